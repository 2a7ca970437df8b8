// The boxes the ground fill hides whole, from its line in window pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "world/terrain/TerrainCover.h"

using cocos2d::CCScissorBox;

namespace {

constexpr GLint kView[4] = {0, 0, 320, 200};

bool inside(const CCScissorBox& b, double x, double y) {
  return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

}  // namespace

TEST(TerrainCover, BoxesStayUnderTheLineWithAPixelToSpare) {
  // Down from y 150 to y 90 and up again; the fill runs to the bottom edge.
  const std::vector<WindowPoint> line{{-10, 150}, {100, 150}, {160, 90}, {240, 130}, {330, 130}};
  const std::vector<CCScissorBox> boxes = groundCoverBoxes(line, -5.0, kView);
  ASSERT_EQ(boxes.size(), static_cast<size_t>(320 / cocos2d::kQuadRegionTile)) << "one box per tile column";
  for (const CCScissorBox& b : boxes) {
    EXPECT_EQ(b.y, 0) << "from the bottom of the view";
    EXPECT_EQ(b.width, cocos2d::kQuadRegionTile);
    // The line's lowest point over the column, less the margin.
    const double x0 = b.x - 1.0, x1 = b.x + b.width + 1.0;
    double low = 1e9;
    for (double x = x0; x <= x1; x += 0.25) {
      double y = 150;
      if (x > 100 && x <= 160) y = 150 - (x - 100);
      if (x > 160 && x <= 240) y = 90 + (x - 160) * 0.5;
      if (x > 240) y = 130;
      low = std::min(low, y);
    }
    EXPECT_LE(b.y + b.height, low - 1.0 + 1e-9) << "column at " << b.x;
    EXPECT_GE(b.y + b.height, low - 2.0) << "column at " << b.x << " gives too much away";
  }
}

TEST(TerrainCover, NoBoxWhereTheFillDoesNotSpanTheColumnOrCrossesItsEdge) {
  // Starts at x 50: the column holding it is not wholly filled.
  const std::vector<WindowPoint> partial{{50, 100}, {400, 100}};
  for (const CCScissorBox& b : groundCoverBoxes(partial, 0.0, kView)) EXPECT_GE(b.x, 50);
  // Edge above the line: the fill runs upwards (a window flipped upside down).
  const std::vector<WindowPoint> level{{-1, 40}, {321, 40}};
  const std::vector<CCScissorBox> up = groundCoverBoxes(level, 250.0, kView);
  ASSERT_FALSE(up.empty());
  for (const CCScissorBox& b : up) {
    EXPECT_GE(b.y, 41);
    EXPECT_EQ(b.y + b.height, 200);
    EXPECT_FALSE(inside(b, b.x + 1, 40.5));
  }
  // The line crosses the edge row at x 160: that column has no box, and
  // every other box keeps to its own side.
  const std::vector<WindowPoint> crossing{{-1, -20}, {321, 120}};
  const auto lineY = [](double x) { return -20.0 + 140.0 * (x + 1.0) / 322.0; };
  for (const CCScissorBox& b : groundCoverBoxes(crossing, 50.0, kView)) {
    EXPECT_FALSE(b.x <= 160 && 160 < b.x + b.width) << "box in the crossing column";
    for (double x : {b.x + 0.5, b.x + b.width - 0.5}) {
      const double lo = std::min(lineY(x), 50.0), hi = std::max(lineY(x), 50.0);
      EXPECT_GE(b.y, lo) << "column at " << b.x;
      EXPECT_LE(b.y + b.height, hi) << "column at " << b.x;
    }
  }
  // Going backwards or too short: nothing.
  EXPECT_TRUE(groundCoverBoxes({{300, 50}, {0, 50}}, 0.0, kView).empty());
  EXPECT_TRUE(groundCoverBoxes({{0, 50}}, 0.0, kView).empty());
}

TEST(TerrainCover, RowsAtTheFlatEdgeAreFilledWhereTheirPixelCentresAreInside) {
  // The fill's edge lies on the view's bottom, off by rounding: the bottom
  // row of pixels is filled (its centres half a pixel inside), so the boxes
  // start at row 0 and hide the bottom row of tiles. Nearer than a quarter
  // pixel to the centres, the row may fall either way and is left out.
  const std::vector<WindowPoint> level{{-2, 150}, {322, 150}};
  struct Case {
    double edge;
    GLint firstRow;
  };
  for (const Case c : {Case{0.0, 0}, Case{2.7e-5, 0}, Case{-3.0, 0}, Case{0.2, 0}, Case{0.3, 1}, Case{1.5, 2}}) {
    const std::vector<CCScissorBox> boxes = groundCoverBoxes(level, c.edge, kView);
    ASSERT_EQ(boxes.size(), static_cast<size_t>(320 / cocos2d::kQuadRegionTile)) << "edge " << c.edge;
    for (const CCScissorBox& b : boxes) EXPECT_EQ(b.y, c.firstRow) << "edge " << c.edge;
  }
  // The same at an edge above the line (the fill runs upwards).
  const std::vector<WindowPoint> low{{-2, 40}, {322, 40}};
  for (const Case c : {Case{200.0, 200}, Case{199.8, 200}, Case{199.7, 199}}) {
    const std::vector<CCScissorBox> boxes = groundCoverBoxes(low, c.edge, kView);
    ASSERT_FALSE(boxes.empty()) << "edge " << c.edge;
    for (const CCScissorBox& b : boxes) EXPECT_EQ(b.y + b.height, c.firstRow) << "edge " << c.edge;
  }
}
