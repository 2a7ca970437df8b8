/*
 * Puts draws off and records, for each window tile, what every waiting draw still owes there, so
 * tiles hidden by later opaque drawing are not drawn at all. defer queues a draw and lets its
 * opaque boxes cancel tiles of earlier ones; cover does the same for a box given by the caller.
 * mark and revealMarked replay the waiting draws on chosen tile rows, and revealAll replays what
 * is left and empties the queue. All waiting draws share one framebuffer, viewport and tile grid,
 * fixed when the first is queued.
 */
#include "DeferredDraws.h"

#include <algorithm>
#include <utility>

#include "SavedGLState.h"
#include "gl/ccGLBlendCache.h"

namespace cocos2d {

namespace {

size_t tileIndex(int column, int row, int columns) {
  return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
}

}  // namespace

// False means the draw was not queued. The waiting draws have then been replayed already, so
// drawing it at once keeps the order. Null regions mean nothing is known about where the draw is
// clear or opaque.
bool DeferredDraws::defer(Draw draw, const CCQuadRegions* regions) {
  // A replay sets scissor boxes of its own, so the clip in force now would be lost if this draw
  // were put off.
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
  // The grid may change only while the queue is empty, because each waiter's tile array is sized
  // and indexed by it.
  if (m_draws.empty()) {
    m_framebuffer = framebuffer;
    std::copy(viewport, viewport + 4, m_viewport);
    m_gridX = ccTileStart(viewport[0]);
    m_gridY = ccTileStart(viewport[1]);
    // Rounds up: a viewport that starts on a tile edge and is two and a half tiles wide gets three
    // columns.
    m_columns = static_cast<int>((viewport[0] + viewport[2] - m_gridX + kQuadRegionTile - 1) / kQuadRegionTile);
    m_rows = static_cast<int>((viewport[1] + viewport[3] - m_gridY + kQuadRegionTile - 1) / kQuadRegionTile);
    m_markedRows.assign(static_cast<size_t>(m_rows), 0);
    m_anyMarked = false;
  }
  const size_t tiles = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
  // Outside a split quad's boxes its texels are clear, or it has none there.
  Waiter waiter{std::move(draw), std::vector<std::uint8_t>(tiles, regions ? kTileClear : kTileBlended)};
  if (regions) {
    // The boxes are made of whole tiles of this grid, cut at the quad's edges.
    for (const auto& [boxes, treatment] : {std::pair{&regions->opaque, kTileOpaque}, {&regions->blended, kTileBlended}}) {
      // Blended boxes come second, so a tile in both lists ends up blended. That can happen, as
      // the planner lets blended rectangles take in opaque tiles.
      for (const CCScissorBox& box : *boxes) {
        CCTileRect r;
        if (!tilesTouched(box.x, box.y, static_cast<long long>(box.x) + box.width,
                          static_cast<long long>(box.y) + box.height, r)) {
          continue;
        }
        for (int row = r.r0; row < r.r1; ++row) {
          for (int column = r.c0; column < r.c1; ++column) waiter.tiles[tileIndex(column, row, m_columns)] = treatment;
        }
      }
    }
    // Done before the new waiter is queued, so the count takes in only earlier draws and this one
    // does not cancel its own tiles.
    for (const CCScissorBox& box : regions->opaque) coverTiles(box, m_draws.size());
  }
  m_draws.push_back(std::move(waiter));
  return true;
}

CCScissorBox DeferredDraws::tileBox(int column, int row) const {
  return boxOf(CCTileRect{column, row, column + 1, row + 1});
}

// The grid can start before the viewport and end after it, so tiles on the rim give smaller boxes.
CCScissorBox DeferredDraws::boxOf(const CCTileRect& tiles) const {
  const long long x0 = std::max<long long>(m_gridX + static_cast<long long>(tiles.c0) * kQuadRegionTile, m_viewport[0]);
  const long long y0 = std::max<long long>(m_gridY + static_cast<long long>(tiles.r0) * kQuadRegionTile, m_viewport[1]);
  const long long x1 = std::min<long long>(m_gridX + static_cast<long long>(tiles.c1) * kQuadRegionTile,
                                           static_cast<long long>(m_viewport[0]) + m_viewport[2]);
  const long long y1 = std::min<long long>(m_gridY + static_cast<long long>(tiles.r1) * kQuadRegionTile,
                                           static_cast<long long>(m_viewport[1]) + m_viewport[3]);
  return CCScissorBox{static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0)};
}

// Finds every tile that the half-open box touches, even in part. Returns false, leaving out
// unchanged, for an empty box or one outside the grid.
bool DeferredDraws::tilesTouched(long long x0, long long y0, long long x1, long long y1, CCTileRect& out) const {
  // Clamped before dividing, since integer division rounds negative values towards zero and would
  // pick the wrong tile.
  x0 = std::max(x0, m_gridX);
  y0 = std::max(y0, m_gridY);
  if (x1 <= x0 || y1 <= y0) return false;
  const long long c0 = (x0 - m_gridX) / kQuadRegionTile, r0 = (y0 - m_gridY) / kQuadRegionTile;
  // x1 - 1 is the last pixel inside. A box that ends exactly on the first tile's far edge
  // therefore gives c1 = 1 and does not touch the second tile.
  const long long c1 = std::min<long long>((x1 - 1 - m_gridX) / kQuadRegionTile + 1, m_columns);
  const long long r1 = std::min<long long>((y1 - 1 - m_gridY) / kQuadRegionTile + 1, m_rows);
  if (c0 >= c1 || r0 >= r1) return false;
  out = CCTileRect{static_cast<int>(c0), static_cast<int>(r0), static_cast<int>(c1), static_cast<int>(r1)};
  return true;
}

void DeferredDraws::cover(const CCScissorBox& box) {
  if (waiting()) coverTiles(box, m_draws.size());
}

// Unlike tilesTouched, counts only tiles that lie wholly inside the box, because a partly hidden
// tile still shows what is beneath. Only the first `waiters` draws are affected.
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
      // The ranges above may include tiles that stick out of the box, so each is tested exactly.
      // The tile is already cut to the viewport, so a box that stops at the viewport's edge can
      // still cover a rim tile.
      if (t.x < box.x || t.y < box.y || t.x + t.width > box.x + box.width || t.y + t.height > box.y + box.height) {
        continue;
      }
      const size_t index = tileIndex(static_cast<int>(column), static_cast<int>(row), m_columns);
      for (size_t w = 0; w < waiters; ++w) m_draws[w].tiles[index] = kTileSkipped;
    }
  }
}

// To replay for several boxes in one pass, call mark for each and revealMarked once.
void DeferredDraws::reveal(long long x0, long long y0, long long x1, long long y1) {
  mark(x0, y0, x1, y1);
  revealMarked();
}

void DeferredDraws::mark(long long x0, long long y0, long long x1, long long y1) {
  if (!waiting()) return;
  CCTileRect r;
  if (!tilesTouched(x0, y0, x1, y1, r)) return;
  // Whole rows: each reveal costs every waiter a draw per box, and a row
  // drawn now leaves nothing waiting for the next small draw beside it.
  std::fill(m_markedRows.begin() + r.r0, m_markedRows.begin() + r.r1, 1);
  // The stored range has meaning only while m_anyMarked is set, so the first mark replaces it
  // instead of widening it.
  m_markedFirstRow = m_anyMarked ? std::min(m_markedFirstRow, r.r0) : r.r0;
  m_markedEndRow = m_anyMarked ? std::max(m_markedEndRow, r.r1) : r.r1;
  m_anyMarked = true;
}

void DeferredDraws::revealMarked() {
  if (!m_anyMarked) return;
  // The area runs from the first to the last marked row, and drawTiles passes over the rows
  // between that are not marked. With rows 2 and 5 marked, the area is 2 to 6 and rows 3 and 4 go
  // on waiting.
  if (waiting()) drawTiles(CCTileRect{0, m_markedFirstRow, m_columns, m_markedEndRow}, true);
  std::fill(m_markedRows.begin() + m_markedFirstRow, m_markedRows.begin() + m_markedEndRow, 0);
  m_anyMarked = false;
}

// Ignores the marks, and drop then clears them with the queue.
void DeferredDraws::revealAll() {
  if (!waiting()) return;
  drawTiles(CCTileRect{0, 0, m_columns, m_rows}, false);
  drop();
}

void DeferredDraws::drop() {
  // A draw may hold the last reference to its node, whose end may call GL.
  std::vector<Waiter> done;
  // The draws are destroyed when `done` leaves scope, after the members are reset, so calls back
  // into this object from there find an empty queue.
  done.swap(m_draws);
  m_columns = m_rows = 0;
  m_markedRows.clear();
  m_anyMarked = false;
}

// Plans and replays each waiter's remaining tiles within the area, at most once per tile. With
// `marked` set, only rows flagged in m_markedRows are drawn.
void DeferredDraws::drawTiles(const CCTileRect& area, bool marked) {
  bool saved = false;
  SavedGLState state;
  GLenum cachedSource = GL_ONE, cachedDestination = GL_ZERO;
  // Each waiter in the order it was put off: a tile gets them as it would have.
  for (Waiter& waiter : m_draws) {
    // The planner neither needs nor may draw a skipped tile, so no merged box runs over tiles that
    // are hidden, already drawn or still waiting.
    m_revealed.assign(waiter.tiles.size(), kTileSkipped);
    bool any = false;
    for (int row = area.r0; row < area.r1; ++row) {
      for (int column = area.c0; column < area.c1; ++column) {
        const size_t index = tileIndex(column, row, m_columns);
        const std::uint8_t tile = waiter.tiles[index];
        // Its clear tiles may be drawn over at any time: nothing changes there.
        if (tile == kTileClear) {
          // Passed on as clear even in unmarked rows, which lets the planner join boxes across it.
          // It does not set `any`, as it is no reason to draw.
          m_revealed[index] = kTileClear;
          continue;
        }
        if (tile == kTileSkipped || (marked && !m_markedRows[static_cast<size_t>(row)])) continue;
        m_revealed[index] = tile;
        // The tile is settled for this waiter, so a later reveal will not blend it a second time.
        waiter.tiles[index] = kTileSkipped;
        any = true;
      }
    }
    if (!any) continue;
    m_merger.plan(m_revealed.data(), m_columns, area, m_plan);
    m_opaqueBoxes.clear();
    m_blendedBoxes.clear();
    for (const CCTileRect& r : m_plan.opaque) m_opaqueBoxes.push_back(boxOf(r));
    for (const CCTileRect& r : m_plan.blended) m_blendedBoxes.push_back(boxOf(r));
    // State is captured at the first waiter that has something to draw, so a pass that finds
    // nothing skips the capture and restore.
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
    waiter.draw(m_opaqueBoxes, m_blendedBoxes);
    m_drawing = false;
  }
  if (!saved) return;
  state.restore();
  // The blend cache holds one source and destination pair, while GL may have had separate alpha
  // factors. The full set is therefore put back last, after the cache is brought up to date.
  ccGLBlendFuncLeavingPendingDraws(cachedSource, cachedDestination);
  glBlendFuncSeparate(static_cast<GLenum>(state.blendSrcRgb), static_cast<GLenum>(state.blendDstRgb),
                      static_cast<GLenum>(state.blendSrcAlpha), static_cast<GLenum>(state.blendDstAlpha));
}

}  // namespace cocos2d
