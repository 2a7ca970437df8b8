#include "DeferredDraws.h"

#include <algorithm>
#include <utility>

#include "SavedGLState.h"
#include "TileBoxes.h"
#include "gl/ccGLBlendCache.h"

namespace cocos2d {

bool DeferredDraws::defer(Draw draw, const std::vector<CCScissorBox>& opaque) {
  if (glIsEnabled(GL_SCISSOR_TEST)) {
    revealAll();
    return false;
  }
  GLint framebuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] <= 0 || viewport[3] <= 0) {
    revealAll();
    return false;
  }
  if (!m_draws.empty() && (framebuffer != m_framebuffer || !std::equal(viewport, viewport + 4, m_viewport))) {
    revealAll();  // the waiting draws belong to another target
  }
  if (m_draws.empty()) {
    m_framebuffer = framebuffer;
    std::copy(viewport, viewport + 4, m_viewport);
    m_gridX = ccTileStart(viewport[0]);
    m_gridY = ccTileStart(viewport[1]);
    m_columns = static_cast<int>((viewport[0] + viewport[2] - m_gridX + kQuadRegionTile - 1) / kQuadRegionTile);
    m_rows = static_cast<int>((viewport[1] + viewport[3] - m_gridY + kQuadRegionTile - 1) / kQuadRegionTile);
  }
  for (const CCScissorBox& box : opaque) coverTiles(box, m_draws.size());
  m_draws.push_back(
      Waiter{std::move(draw), std::vector<Tile>(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), Waiting)});
  return true;
}

CCScissorBox DeferredDraws::tileBox(int column, int row) const {
  const long long x0 = std::max<long long>(m_gridX + static_cast<long long>(column) * kQuadRegionTile, m_viewport[0]);
  const long long y0 = std::max<long long>(m_gridY + static_cast<long long>(row) * kQuadRegionTile, m_viewport[1]);
  const long long x1 = std::min<long long>(m_gridX + static_cast<long long>(column + 1) * kQuadRegionTile,
                                           static_cast<long long>(m_viewport[0]) + m_viewport[2]);
  const long long y1 = std::min<long long>(m_gridY + static_cast<long long>(row + 1) * kQuadRegionTile,
                                           static_cast<long long>(m_viewport[1]) + m_viewport[3]);
  return CCScissorBox{static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0)};
}

void DeferredDraws::cover(const CCScissorBox& box) {
  if (waiting()) coverTiles(box, m_draws.size());
}

void DeferredDraws::coverTiles(const CCScissorBox& box, size_t waiters) {
  if (waiters == 0 || box.width <= 0 || box.height <= 0) return;
  // Only tiles that start inside the box can lie wholly in it.
  const long long c0 = std::max<long long>(0, (box.x - m_gridX) / kQuadRegionTile);
  const long long r0 = std::max<long long>(0, (box.y - m_gridY) / kQuadRegionTile);
  const long long c1 = std::min<long long>(m_columns, (box.x + box.width - m_gridX) / kQuadRegionTile + 1);
  const long long r1 = std::min<long long>(m_rows, (box.y + box.height - m_gridY) / kQuadRegionTile + 1);
  for (long long row = r0; row < r1; ++row) {
    for (long long column = c0; column < c1; ++column) {
      const CCScissorBox t = tileBox(static_cast<int>(column), static_cast<int>(row));
      if (t.x < box.x || t.y < box.y || t.x + t.width > box.x + box.width || t.y + t.height > box.y + box.height) {
        continue;
      }
      const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
      for (size_t w = 0; w < waiters; ++w) {
        Tile& tile = m_draws[w].tiles[index];
        if (tile == Waiting) tile = Covered;
      }
    }
  }
}

void DeferredDraws::reveal(long long x0, long long y0, long long x1, long long y1) {
  if (!waiting()) return;
  x0 = std::max(x0, m_gridX);
  y0 = std::max(y0, m_gridY);
  if (x1 <= x0 || y1 <= y0) return;
  const long long c0 = (x0 - m_gridX) / kQuadRegionTile, r0 = (y0 - m_gridY) / kQuadRegionTile;
  const long long c1 = std::min<long long>((x1 - 1 - m_gridX) / kQuadRegionTile + 1, m_columns);
  const long long r1 = std::min<long long>((y1 - 1 - m_gridY) / kQuadRegionTile + 1, m_rows);
  if (c0 >= c1 || r0 >= r1) return;
  drawTiles(static_cast<int>(c0), static_cast<int>(r0), static_cast<int>(c1), static_cast<int>(r1));
}

void DeferredDraws::revealAll() {
  if (!waiting()) return;
  drawTiles(0, 0, m_columns, m_rows);
  drop();
}

void DeferredDraws::drop() {
  // A draw may hold the last reference to its node, whose end may call GL.
  std::vector<Waiter> done;
  done.swap(m_draws);
  m_columns = m_rows = 0;
}

void DeferredDraws::drawTiles(int c0, int r0, int c1, int r1) {
  bool saved = false;
  SavedGLState state;
  GLenum cachedSource = GL_ONE, cachedDestination = GL_ZERO;
  std::vector<std::uint8_t> revealed;
  // Each waiter in the order it was put off: a tile gets them as it would have.
  for (Waiter& waiter : m_draws) {
    revealed.assign(waiter.tiles.size(), 0);
    bool any = false;
    for (int row = r0; row < r1; ++row) {
      for (int column = c0; column < c1; ++column) {
        const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
        if (waiter.tiles[index] != Waiting) continue;
        waiter.tiles[index] = Drawn;
        revealed[index] = 1;
        any = true;
      }
    }
    if (!any) continue;
    if (!saved) {
      state.capture();
      ccGLGetBlendFunc(&cachedSource, &cachedDestination);
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_framebuffer));
      glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
      glEnable(GL_SCISSOR_TEST);
      saved = true;
    }
    // The waiter's own GL calls must not draw the waiters again.
    m_drawing = true;
    waiter.draw(RevealedTiles(revealed, m_gridX, m_gridY, m_columns, m_rows, m_viewport));
    m_drawing = false;
  }
  if (!saved) return;
  state.restore();
  ccGLBlendFuncLeavingPendingDraws(cachedSource, cachedDestination);
  glBlendFuncSeparate(static_cast<GLenum>(state.blendSrcRgb), static_cast<GLenum>(state.blendDstRgb),
                      static_cast<GLenum>(state.blendSrcAlpha), static_cast<GLenum>(state.blendDstAlpha));
}

std::vector<CCScissorBox> RevealedTiles::within(const CCScissorBox& box) const {
  const long long x0 = std::max<long long>(box.x, m_viewport[0]);
  const long long y0 = std::max<long long>(box.y, m_viewport[1]);
  const long long x1 = std::min<long long>(static_cast<long long>(box.x) + box.width,
                                           static_cast<long long>(m_viewport[0]) + m_viewport[2]);
  const long long y1 = std::min<long long>(static_cast<long long>(box.y) + box.height,
                                           static_cast<long long>(m_viewport[1]) + m_viewport[3]);
  std::vector<CCScissorBox> out;
  if (x1 <= x0 || y1 <= y0) return out;
  TileBoxes boxes;
  const long long c0 = (x0 - m_gridX) / kQuadRegionTile, r0 = (y0 - m_gridY) / kQuadRegionTile;
  const long long c1 = std::min<long long>((x1 - 1 - m_gridX) / kQuadRegionTile + 1, m_columns);
  const long long r1 = std::min<long long>((y1 - 1 - m_gridY) / kQuadRegionTile + 1, m_rows);
  for (long long row = r0; row < r1; ++row) {
    for (long long column = c0; column < c1; ++column) {
      if (!m_revealed[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)]) continue;
      const long long tx = m_gridX + column * kQuadRegionTile, ty = m_gridY + row * kQuadRegionTile;
      const long long bx0 = std::max(tx, x0), by0 = std::max(ty, y0);
      const long long bx1 = std::min(tx + kQuadRegionTile, x1), by1 = std::min(ty + kQuadRegionTile, y1);
      boxes.add(CCScissorBox{static_cast<GLint>(bx0), static_cast<GLint>(by0), static_cast<GLsizei>(bx1 - bx0),
                             static_cast<GLsizei>(by1 - by0)},
                0);
    }
    boxes.endRow();
  }
  for (const auto& [b, kind] : boxes.finish()) out.push_back(b);
  return out;
}

std::vector<CCScissorBox> RevealedTiles::all() const {
  return within(CCScissorBox{m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]});
}

}  // namespace cocos2d
