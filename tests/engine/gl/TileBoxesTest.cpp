// Merging the tiles of one treatment into few scissor rectangles: exactly
// those tiles, none twice, and few rectangles for the shapes frames have.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gl/CCTileBoxes.h"

using namespace cocos2d;

namespace {

struct Grid {
  int columns = 0, rows = 0;
  std::vector<std::uint8_t> kinds;
};

// Rows top to bottom as text: '.' = 0, '1', '2' = that kind. Row 0 of the
// grid is the last text row (window rows grow upwards).
Grid gridOf(const std::vector<std::string>& text) {
  Grid grid;
  grid.rows = static_cast<int>(text.size());
  grid.columns = static_cast<int>(text.front().size());
  grid.kinds.resize(static_cast<size_t>(grid.columns * grid.rows));
  for (int row = 0; row < grid.rows; ++row) {
    const std::string& line = text[static_cast<size_t>(grid.rows - 1 - row)];
    for (int column = 0; column < grid.columns; ++column) {
      const char c = line[static_cast<size_t>(column)];
      grid.kinds[static_cast<size_t>(row * grid.columns + column)] = c == '.' ? 0 : static_cast<std::uint8_t>(c - '0');
    }
  }
  return grid;
}

// How often each tile of `area` lies in one of `rects`.
std::vector<int> timesCovered(const Grid& grid, const std::vector<CCTileRect>& rects) {
  std::vector<int> times(grid.kinds.size(), 0);
  for (const CCTileRect& r : rects) {
    for (int row = r.r0; row < r.r1; ++row) {
      for (int column = r.c0; column < r.c1; ++column) ++times[static_cast<size_t>(row * grid.columns + column)];
    }
  }
  return times;
}

struct Case {
  const char* name;
  std::vector<std::string> tiles;
  std::uint8_t kind;
  size_t mostRects;
};

}  // namespace

TEST(TileBoxes, RectanglesCoverExactlyTheTilesOfTheKindInFewDraws) {
  const std::vector<Case> cases = {
      {"whole grid", {"111", "111"}, 1, 1},
      {"nothing of the kind", {"222", "222"}, 1, 0},
      {"L shape", {"1..", "1..", "111"}, 1, 2},
      {"tall column beside clear tiles", {"1.", "1.", "1.", "1."}, 1, 1},
      {"ring around a hole", {"1111", "1..1", "1111"}, 1, 4},
      {"checkerboard", {"12", "21"}, 2, 2},
      {"sky above a ragged hill", {"11111111", "11111111", "11.111.1", "2.2.2.2."}, 1, 4},
      {"hill tiles below the sky", {"11111111", "11111111", "11.111.1", "2.2.2.2."}, 2, 4},
  };
  CCTileBoxes merger;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Grid grid = gridOf(c.tiles);
    const std::vector<CCTileRect> rects =
        merger.merge(grid.kinds.data(), grid.columns, CCTileRect{0, 0, grid.columns, grid.rows}, c.kind);
    const std::vector<int> times = timesCovered(grid, rects);
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_EQ(times[i], grid.kinds[i] == c.kind ? 1 : 0) << "tile " << i % grid.columns << "," << i / grid.columns;
    }
    EXPECT_LE(rects.size(), c.mostRects);
  }
}

TEST(TileBoxes, OnlyTheGivenAreaIsMerged) {
  const Grid grid = gridOf({"1111", "1111", "1111"});
  CCTileBoxes merger;
  const std::vector<CCTileRect> rects = merger.merge(grid.kinds.data(), grid.columns, CCTileRect{1, 0, 3, 2}, 1);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].c0, 1);
  EXPECT_EQ(rects[0].r0, 0);
  EXPECT_EQ(rects[0].c1, 3);
  EXPECT_EQ(rects[0].r1, 2);
}

namespace {

// How often each tile lies in one of `rects`.
std::vector<int> countIn(size_t tiles, int columns, const std::vector<CCTileRect>& rects) {
  std::vector<int> times(tiles, 0);
  for (const CCTileRect& r : rects) {
    for (int row = r.r0; row < r.r1; ++row) {
      for (int column = r.c0; column < r.c1; ++column) ++times[static_cast<size_t>(row * columns + column)];
    }
  }
  return times;
}

}  // namespace

// What makes a plan exact: a blended tile is blended once, an opaque tile
// drawn (unblended once, or blended, which leaves it the same), a clear tile
// at most blended, a skipped tile never touched.
TEST(TileBoxes, EveryPlanDrawsEachTileAsItsKindAllows) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  CCTileBoxes boxes;
  CCTilePlan plan;
  for (int round = 0; round < 400; ++round) {
    Grid grid;
    grid.columns = 1 + static_cast<int>(next() % 12);
    grid.rows = 1 + static_cast<int>(next() % 9);
    grid.kinds.resize(static_cast<size_t>(grid.columns * grid.rows));
    // Mostly clumps, as real pictures have: runs of one kind along a row.
    std::uint8_t kind = kTileClear;
    for (std::uint8_t& k : grid.kinds) {
      if (next() % 4 == 0) kind = static_cast<std::uint8_t>(next() % 4);
      k = kind;
    }
    SCOPED_TRACE("round " + std::to_string(round));
    boxes.plan(grid.kinds.data(), grid.columns, CCTileRect{0, 0, grid.columns, grid.rows}, plan);
    const std::vector<int> opaque = countIn(grid.kinds.size(), grid.columns, plan.opaque);
    const std::vector<int> blended = countIn(grid.kinds.size(), grid.columns, plan.blended);
    for (size_t i = 0; i < grid.kinds.size(); ++i) {
      switch (grid.kinds[i]) {
        case kTileSkipped:
          ASSERT_EQ(opaque[i] + blended[i], 0) << "tile " << i;
          break;
        case kTileBlended:
          ASSERT_EQ(opaque[i], 0) << "tile " << i;
          ASSERT_EQ(blended[i], 1) << "tile " << i;
          break;
        case kTileOpaque:
          ASSERT_LE(opaque[i], 1) << "tile " << i;
          ASSERT_GE(opaque[i] + blended[i], 1) << "tile " << i;
          break;
        case kTileClear:
          ASSERT_EQ(opaque[i], 0) << "tile " << i;
          break;
      }
    }
  }
}

TEST(TileBoxes, ClearTilesJoinARaggedOutlineIntoFewDraws) {
  // A hill's edge: blended tiles at a different height in every column,
  // opaque below, clear above.
  const Grid grid = gridOf({
      "33333333",
      "32333323",
      "12232212",
      "11121121",
      "11111111",
  });
  CCTileBoxes boxes;
  CCTilePlan plan;
  boxes.plan(grid.kinds.data(), grid.columns, CCTileRect{0, 0, grid.columns, grid.rows}, plan);
  const std::vector<CCTileRect> exact = boxes.merge(grid.kinds.data(), grid.columns,
                                                    CCTileRect{0, 0, grid.columns, grid.rows}, kTileBlended);
  EXPECT_LT(plan.blended.size(), exact.size());
  EXPECT_LE(plan.opaque.size() + plan.blended.size(), 4u);
}
