#include "gl/CCTileBoxes.h"

#include <algorithm>

namespace cocos2d {

namespace {

size_t at(int column, int row, int columns) {
  return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
}

long tilesIn(const std::vector<CCTileRect>& rects) {
  long tiles = 0;
  for (const CCTileRect& r : rects) tiles += static_cast<long>(r.c1 - r.c0) * (r.r1 - r.r0);
  return tiles;
}

}  // namespace

const std::vector<CCTileRect>& CCTileBoxes::merge(const std::uint8_t* kinds, int columns, const CCTileRect& area,
                                                  std::uint8_t kind) {
  sweep(kinds, columns, area, kind, true, m_alongRows);
  if (m_alongRows.size() <= 1) return m_alongRows;
  sweep(kinds, columns, area, kind, false, m_alongColumns);
  return m_alongColumns.size() < m_alongRows.size() ? m_alongColumns : m_alongRows;
}

void CCTileBoxes::sweep(const std::uint8_t* kinds, int columns, const CCTileRect& area, std::uint8_t kind,
                        bool alongRows, std::vector<CCTileRect>& out) {
  out.clear();
  m_open.clear();
  // Lines are rows (runs go along x) or columns (runs go along y); `a` is
  // the position along a line, `b` the line.
  const int a0 = alongRows ? area.c0 : area.r0, a1 = alongRows ? area.c1 : area.r1;
  const int b0 = alongRows ? area.r0 : area.c0, b1 = alongRows ? area.r1 : area.c1;
  const auto is = [&](int a, int b) {
    const int column = alongRows ? a : b, row = alongRows ? b : a;
    return kinds[at(column, row, columns)] == kind;
  };
  // Rectangles in (a, b) terms while sweeping: c0/c1 the span along a line,
  // r0/r1 the lines; open ones end at the line before the current one.
  for (int b = b0; b < b1; ++b) {
    m_next.clear();
    size_t below = 0;  // open rectangles are in order of their span
    for (int a = a0; a < a1;) {
      if (!is(a, b)) {
        ++a;
        continue;
      }
      const int start = a;
      while (a < a1 && is(a, b)) ++a;
      while (below < m_open.size() && m_open[below].c0 < start) out.push_back(m_open[below++]);
      if (below < m_open.size() && m_open[below].c0 == start && m_open[below].c1 == a) {
        CCTileRect grown = m_open[below++];
        grown.r1 = b + 1;
        m_next.push_back(grown);
      } else {
        m_next.push_back(CCTileRect{start, b, a, b + 1});
      }
    }
    while (below < m_open.size()) out.push_back(m_open[below++]);
    m_open.swap(m_next);
  }
  out.insert(out.end(), m_open.begin(), m_open.end());
  if (!alongRows) {
    for (CCTileRect& r : out) r = CCTileRect{r.r0, r.c0, r.r1, r.c1};
  }
}

double CCTileBoxes::cover(int columns, const CCTileRect& area, std::vector<CCTileRect>& out) {
  // Exactly the needed tiles.
  out = merge(m_need.data(), columns, area, 1);
  if (out.empty()) return 0;
  double best = static_cast<double>(tilesIn(out)) + kDrawCost * static_cast<double>(out.size());

  // Row bands: within a row, needed runs joined over the tiles between them
  // where all of those may be drawn.
  m_bands = m_need;
  for (int row = area.r0; row < area.r1; ++row) {
    int lastNeeded = -1;
    for (int column = area.c0; column < area.c1; ++column) {
      if (!m_need[at(column, row, columns)]) continue;
      if (lastNeeded >= 0 && column - lastNeeded > 1) {
        bool joinable = true;
        for (int c = lastNeeded + 1; c < column && joinable; ++c) joinable = m_may[at(c, row, columns)] != 0;
        if (joinable) {
          for (int c = lastNeeded + 1; c < column; ++c) m_bands[at(c, row, columns)] = 1;
        }
      }
      lastNeeded = column;
    }
  }
  const std::vector<CCTileRect>& bands = merge(m_bands.data(), columns, area, 1);
  const double bandsCost = static_cast<double>(tilesIn(bands)) + kDrawCost * static_cast<double>(bands.size());
  if (bandsCost < best) {
    best = bandsCost;
    out = bands;
  }

  // One box around all needed tiles, if every tile in it may be drawn.
  CCTileRect box{area.c1, area.r1, area.c0, area.r0};
  for (const CCTileRect& r : out) {
    box = CCTileRect{std::min(box.c0, r.c0), std::min(box.r0, r.r0), std::max(box.c1, r.c1), std::max(box.r1, r.r1)};
  }
  bool drawable = true;
  for (int row = box.r0; row < box.r1 && drawable; ++row) {
    for (int column = box.c0; column < box.c1 && drawable; ++column) {
      const size_t i = at(column, row, columns);
      drawable = m_need[i] || m_may[i];
    }
  }
  const double boxCost = static_cast<double>(box.c1 - box.c0) * (box.r1 - box.r0) + kDrawCost;
  if (drawable && boxCost < best) {
    best = boxCost;
    out.assign(1, box);
  }
  return best;
}

void CCTileBoxes::plan(const std::uint8_t* kinds, int columns, const CCTileRect& area, CCTilePlan& out) {
  const size_t size = at(0, area.r1, columns);
  m_need.assign(size, 0);
  m_may.assign(size, 0);

  // Opaque tiles drawn without blending; blended rectangles may take them in too.
  out.opaque = merge(kinds, columns, area, kTileOpaque);
  long opaqueTiles = 0;
  for (int row = area.r0; row < area.r1; ++row) {
    for (int column = area.c0; column < area.c1; ++column) {
      const size_t i = at(column, row, columns);
      m_need[i] = kinds[i] == kTileBlended;
      m_may[i] = kinds[i] == kTileClear || kinds[i] == kTileOpaque;
      opaqueTiles += kinds[i] == kTileOpaque;
    }
  }
  out.cost = cover(columns, area, out.blended) + kOpaqueTileCost * static_cast<double>(opaqueTiles) +
             kDrawCost * static_cast<double>(out.opaque.size());
  if (out.opaque.empty()) return;

  // Or the opaque tiles blended with the rest: fewer draws, dearer pixels.
  for (int row = area.r0; row < area.r1; ++row) {
    for (int column = area.c0; column < area.c1; ++column) {
      const size_t i = at(column, row, columns);
      m_need[i] = kinds[i] == kTileBlended || kinds[i] == kTileOpaque;
      m_may[i] = kinds[i] == kTileClear;
    }
  }
  m_candidate.opaque.clear();
  m_candidate.cost = cover(columns, area, m_candidate.blended);
  if (m_candidate.cost < out.cost) std::swap(out, m_candidate);
}

}  // namespace cocos2d
