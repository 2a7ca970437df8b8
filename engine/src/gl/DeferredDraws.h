#pragma once
// Engine-internal: draws that wait, tile by tile, until something else is
// about to draw over a tile (or the frame's drawing ends). A tile that a
// later opaque draw replaces whole is never drawn by the draws waiting
// under it. Putting a draw off is exact where nothing touched its pixels
// meanwhile: every other draw first reveals the tiles it touches, and the
// waiting draws are drawn in their own order.
#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gl/CCQuadRegions.h"

namespace cocos2d {

// The tiles a waiting draw is to be drawn in now.
class RevealedTiles {
 public:
  RevealedTiles(const std::vector<std::uint8_t>& revealed, long long gridX, long long gridY, int columns, int rows,
                const GLint viewport[4])
      : m_revealed(revealed), m_gridX(gridX), m_gridY(gridY), m_columns(columns), m_rows(rows), m_viewport(viewport) {}
  // The revealed part of `box`, in few boxes.
  std::vector<CCScissorBox> within(const CCScissorBox& box) const;
  // All of it.
  std::vector<CCScissorBox> all() const;

 private:
  const std::vector<std::uint8_t>& m_revealed;  // one per tile, row-major
  long long m_gridX, m_gridY;
  int m_columns, m_rows;
  const GLint* m_viewport;
};

class DeferredDraws {
 public:
  // Draws in the revealed tiles only (scissor boxes of its own, with the
  // scissor test on); it sets every other GL state it needs itself.
  using Draw = std::function<void(const RevealedTiles& tiles)>;

  bool waiting() const { return !m_draws.empty() && !m_drawing; }
  // Puts a draw off in the current framebuffer and viewport; `opaque` are
  // the boxes it replaces whole, which hide the draws waiting before it.
  // False (nothing kept) when it must be drawn now: the scissor test is on.
  bool defer(Draw draw, const std::vector<CCScissorBox>& opaque);
  // Tiles inside `box` will be replaced whole by a draw about to be made.
  void cover(const CCScissorBox& box);
  // Draws the waiting draws in every waiting tile [x0, x1) x [y0, y1) touches.
  void reveal(long long x0, long long y0, long long x1, long long y1);
  // Draws everything that waits and stops waiting.
  void revealAll();
  // Forgets what waits (the context went away).
  void drop();

 private:
  enum Tile : std::uint8_t { Waiting, Drawn, Covered };
  struct Waiter {
    Draw draw;
    std::vector<Tile> tiles;
  };
  // Window rectangle of tile (column, row), within the view.
  CCScissorBox tileBox(int column, int row) const;
  void coverTiles(const CCScissorBox& box, size_t waiters);
  // Draws every waiter in its waiting tiles of columns [c0, c1) x rows [r0, r1).
  void drawTiles(int c0, int r0, int c1, int r1);

  std::vector<Waiter> m_draws;
  bool m_drawing = false;
  GLint m_framebuffer = 0;
  GLint m_viewport[4] = {0, 0, 0, 0};
  long long m_gridX = 0, m_gridY = 0;  // window position of tile (0, 0)
  int m_columns = 0, m_rows = 0;
};

}  // namespace cocos2d
