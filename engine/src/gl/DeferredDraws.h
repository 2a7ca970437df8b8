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
#include "gl/CCTileBoxes.h"

namespace cocos2d {

class DeferredDraws {
 public:
  // Draws in the given boxes only (scissor boxes of its own, with the
  // scissor test on), opaque ones without blending; it sets every other GL
  // state it needs itself. Blended boxes do not overlap each other; one may
  // lie over an opaque box's tile, drawn after it (an opaque texel drawn
  // again stays the same).
  using Draw = std::function<void(const std::vector<CCScissorBox>& opaque, const std::vector<CCScissorBox>& blended)>;

  bool waiting() const { return !m_draws.empty() && !m_drawing; }
  // Puts a draw off in the current framebuffer and viewport. With `regions`
  // it draws only in their tiles, and its opaque boxes hide the draws
  // waiting before it; without, it draws everywhere, every box as blended.
  // False (nothing kept) when it must be drawn now: the scissor test is on.
  bool defer(Draw draw, const CCQuadRegions* regions);
  // Tiles inside `box` will be replaced whole by a draw about to be made.
  void cover(const CCScissorBox& box);
  // Draws the waiting draws in every waiting tile of the tile rows
  // [x0, x1) x [y0, y1) touches (whole rows: fewer reveals, fewer draws).
  void reveal(long long x0, long long y0, long long x1, long long y1);
  // The same for several areas at once, in fewer boxes: mark each, then
  // reveal what is marked.
  void mark(long long x0, long long y0, long long x1, long long y1);
  void revealMarked();
  // Draws everything that waits and stops waiting.
  void revealAll();
  // Forgets what waits (the context went away).
  void drop();

 private:
  struct Waiter {
    Draw draw;
    std::vector<std::uint8_t> tiles;  // what each tile still needs; kTileSkipped once drawn or covered
  };
  // Window rectangle of tile (column, row), within the view.
  CCScissorBox tileBox(int column, int row) const;
  CCScissorBox boxOf(const CCTileRect& tiles) const;
  // The tiles [x0, x1) x [y0, y1) touches; false when none.
  bool tilesTouched(long long x0, long long y0, long long x1, long long y1, CCTileRect& out) const;
  void coverTiles(const CCScissorBox& box, size_t waiters);
  // Draws every waiter in its waiting tiles of `area` (only in the marked
  // rows, if `marked`).
  void drawTiles(const CCTileRect& area, bool marked);

  std::vector<Waiter> m_draws;
  bool m_drawing = false;
  GLint m_framebuffer = 0;
  GLint m_viewport[4] = {0, 0, 0, 0};
  long long m_gridX = 0, m_gridY = 0;  // window position of tile (0, 0)
  int m_columns = 0, m_rows = 0;
  // Scratch, kept between calls: marked tile rows (and the span they lie
  // in), one waiter's revealed tiles and its boxes.
  std::vector<std::uint8_t> m_markedRows;
  int m_markedFirstRow = 0, m_markedEndRow = 0;
  bool m_anyMarked = false;
  std::vector<std::uint8_t> m_revealed;
  CCTileBoxes m_merger;
  CCTilePlan m_plan;
  std::vector<CCScissorBox> m_opaqueBoxes;
  std::vector<CCScissorBox> m_blendedBoxes;
};

}  // namespace cocos2d
