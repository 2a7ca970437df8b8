// The terrain's program choice, texture origins and drawn index range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/terrain/TerrainMath.h"

namespace {

// Calls the terrain's arithmetic directly, with no Box2D world or GL context, and compares exact
// results. The program and range tests are table-driven: each row holds the inputs followed by the
// expected outputs, and the test body hands the inputs on unchanged. Plain tests cover the texture
// origins and the rings too short to draw.
struct ProgramCase {
  float side;
  bool electric;
  bool night;
  int gameMode;
  const char* ground;
  const char* surface;
  bool electricUniforms;
  bool lightUniforms;
};

class TerrainProgramChoiceTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(TerrainProgramChoiceTest, PicksTheProgramsOfItsCase) {
  const ProgramCase c = GetParam();
  const TerrainPrograms chosen = chooseTerrainPrograms(c.side, c.electric, c.night, c.gameMode);
  // Compares the characters, so the chosen name need not be the same pointer as the literal in the
  // row.
  EXPECT_STREQ(chosen.ground, c.ground);
  EXPECT_STREQ(chosen.surface, c.surface);
  EXPECT_EQ(chosen.electricUniforms, c.electricUniforms);
  EXPECT_EQ(chosen.lightUniforms, c.lightUniforms);
}

// The rows fix the precedence. The side decides first, and 0 already counts as the top even with
// both flags set. On the ground, electric beats night, and night beats the game mode. Mode 1
// changes only the surface program, and only when neither flag is set; mode 2 gives the same
// result as mode 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerrainProgramChoiceTest,
    ::testing::Values(
        ProgramCase{-20, true, false, 0, "terrain_electric_shader", "terrain_surface_shader", true, false},
        ProgramCase{-20, true, true, 1, "terrain_electric_shader", "terrain_surface_shader", true, false},
        ProgramCase{-20, false, true, 0, "terrain_night_shader", "terrain_night_surface_shader", false, true},
        ProgramCase{-20, false, true, 1, "terrain_night_shader", "terrain_night_surface_shader", false, true},
        ProgramCase{-20, false, false, 1, "terrain_shader", "terrain_surface_black_shader", false, false},
        ProgramCase{-20, false, false, 0, "terrain_shader", "terrain_surface_shader", false, false},
        ProgramCase{-20, false, false, 2, "terrain_shader", "terrain_surface_shader", false, false},
        ProgramCase{20, false, false, 0, "terrain_shader_top", "terrain_top_surface_shader", false, false},
        ProgramCase{0, true, true, 1, "terrain_shader_top", "terrain_top_surface_shader", false, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(TerrainTextureOriginTest, WholeNumbersNearTheMiddleOfTheRing) {
  // Ring of 199 points ending at x = 1000: middle at 950.25 -> 95.025 -> 2 × trunc(47.51) = 94.
  TextureOrigin origin = terrainTextureOrigin(1000.0f, 37.0f, 199, 0.5f, -20.0f, 10.0f);
  EXPECT_EQ(origin.horizontal, 94.0f);
  EXPECT_EQ(origin.vertical, 2.0f);  // trunc((-10 + 37) / 10)
  // Truncation goes toward zero on both sides of the origin.
  origin = terrainTextureOrigin(-1000.0f, -37.0f, 199, 0.5f, 20.0f, 10.0f);
  // Rounding down instead would give 2 × -53 = -106.
  EXPECT_EQ(origin.horizontal, -104.0f);  // -1049.75 / 10 / 2 = -52.49 -> -52
  EXPECT_EQ(origin.vertical, -2.0f);      // (10 - 37) / 10 = -2.7 -> -2
}

struct RangeCase {
  float left;
  float right;
  int first;
  int last;
};

class TerrainVisibleRangeTest : public ::testing::TestWithParam<RangeCase> {};

// 100 records from x = 0 to 49.5: step = 49.5 / 100 = 0.495.
TEST_P(TerrainVisibleRangeTest, CoversTheScreenPlusTwoLeftAndFourRight) {
  const RangeCase c = GetParam();
  // The step divides the span by the 100 records, not by the 99 gaps between them. With 0.5
  // instead of 0.495 the second screen would end at 100 - 59 + 4 = 45, not 44.
  const IndexRange range = terrainVisibleRange(0.0f, 49.5f, 100, c.left, c.right);
  EXPECT_EQ(range.first, c.first);
  EXPECT_EQ(range.last, c.last);
}

INSTANTIATE_TEST_SUITE_P(Screens, TerrainVisibleRangeTest,
                         ::testing::Values(RangeCase{-10.0f, 5.0f, 0, 14},     // 100 - (49.5 - 5) / 0.495 + 4 = 14.1
                                           RangeCase{10.0f, 20.0f, 18, 44},    // 10/0.495 - 2 = 18.2; 100 - 59.6 + 4 = 44.4
                                           RangeCase{40.0f, 80.0f, 78, 100},   // clamped to the ring
                                           RangeCase{80.0f, 120.0f, 100, 100}  // all of the ring to the left: empty
                                           ),
                         [](const auto& info) { return "Screen" + std::to_string(info.index); });

// With no record or one, the span is zero and gives no usable step. Two records are the smallest
// ring drawn: both ends clamp to it, so the range is 0 to 2, with the end exclusive.
TEST(TerrainVisibleRangeTest, FewerThanTwoRecordsDrawNothing) {
  EXPECT_EQ(terrainVisibleRange(0, 0, 0, -10, 10).size(), 0);
  EXPECT_EQ(terrainVisibleRange(3, 3, 1, -10, 10).size(), 0);
  EXPECT_EQ(terrainVisibleRange(0, 0.5f, 2, -10, 10).size(), 2);
}

}  // namespace
