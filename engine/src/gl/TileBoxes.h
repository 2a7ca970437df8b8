#pragma once
// Engine-internal: merges tiles judged one by one into few boxes. Tiles come
// row by row (bottom row first), left to right; neighbours of one kind in a
// row form a run, and a run exactly above a box of its kind grows that box.
#include <utility>
#include <vector>

#include "gl/CCQuadRegions.h"

namespace cocos2d {

class TileBoxes {
 public:
  // Tiles of a row must touch; a gap (a tile in no box) is simply not added.
  void add(const CCScissorBox& tile, int kind) {
    if (!m_row.empty() && m_row.back().kind == kind && m_row.back().box.x + m_row.back().box.width == tile.x &&
        m_row.back().box.y == tile.y && m_row.back().box.height == tile.height) {
      m_row.back().box.width += tile.width;
    } else {
      m_row.push_back(Open{tile, kind, false});
    }
  }

  void endRow() {
    for (Open& run : m_row) {
      for (Open& below : m_open) {
        if (!below.grown && below.kind == run.kind && below.box.x == run.box.x && below.box.width == run.box.width &&
            below.box.y + below.box.height == run.box.y) {
          below.box.height += run.box.height;
          below.grown = true;
          run.grown = true;  // now part of the box below
          break;
        }
      }
    }
    std::vector<Open> next;
    for (Open& below : m_open) {
      if (below.grown) {
        below.grown = false;
        next.push_back(below);
      } else {
        m_done.emplace_back(below.box, below.kind);
      }
    }
    for (const Open& run : m_row) {
      if (!run.grown) next.push_back(run);
    }
    m_open.swap(next);
    m_row.clear();
  }

  // Every box with its kind.
  const std::vector<std::pair<CCScissorBox, int>>& finish() {
    if (!m_row.empty()) endRow();
    for (const Open& open : m_open) m_done.emplace_back(open.box, open.kind);
    m_open.clear();
    return m_done;
  }

 private:
  struct Open {
    CCScissorBox box;
    int kind;
    bool grown;
  };
  std::vector<Open> m_row;
  std::vector<Open> m_open;
  std::vector<std::pair<CCScissorBox, int>> m_done;
};

}  // namespace cocos2d
