// The base answers of Stage and the rules every stage inherits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/GameRandom.h"
#include "plain_stage.h"
#include "reference_table.h"
#include "world/Stage.h"

namespace {

// Sections of 10, 0 (counts as 60) and 30, repeating.
class ShortSectionStage : public PlainStage {
 public:
  // Valid for indexes from 0 up only: % keeps the sign in C++, so a negative index would read
  // before the table.
  float getSectionLength(int index) override {
    static const float kLengths[3] = {10.0f, 0.0f, 30.0f};
    return kLengths[index % 3];
  }
};

TEST(StageBase, StartsNeutral) {
  PlainStage stage;
  EXPECT_EQ(stage.getBackgroundLayerCount(), 0);
  EXPECT_EQ(stage.getLevelValue(0), -1.0f);
  EXPECT_EQ(stage.getBridgeGap(3), -1.0f);
  EXPECT_EQ(stage.getBuildingSize(2), -1);
  EXPECT_STREQ(stage.getBuildingSprite(0), "");
  EXPECT_EQ(stage.getSkyTexture(), nullptr);
  EXPECT_STREQ(stage.getGroundTextureAt(5), "ground");
  EXPECT_STREQ(stage.getSurfaceTextureVariant(3), "surface");
  EXPECT_EQ(stage.getCameraZoom(1.0f / 60.0f), 1.0f);
  EXPECT_EQ(stage.getFloorHeight(123.0f), -100.0f);
  EXPECT_STREQ(stage.getMusicFile(), "audio/bgmusic01.ogg");
  EXPECT_EQ(stage.spareFloatA(), 70.0f);
  const cocos2d::CCPoint offset = stage.getCameraOffset(250.0f);
  EXPECT_EQ(offset.x, 0.0f);
  EXPECT_EQ(offset.y, 0.0f);
}

// The ranges are open below and closed above: shape[6] may be exactly 40 but not exactly 20.
TEST(StageBase, SeededShapeValuesAreRepeatableAndInRange) {
  PlainStage a, b;
  a.setSeed(2026);
  b.setSeed(2026);
  const float lows[7] = {0.5f, 0.15f, 0.1f, 0.05f, 0.2f, 1.9f, 20.0f};
  const float highs[7] = {1.0f, 0.25f, 0.2f, 0.1f, 1.0f, 2.1f, 40.0f};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(a.shape[i], b.shape[i]) << i;
    EXPECT_GT(a.shape[i], lows[i]) << i;
    EXPECT_LE(a.shape[i], highs[i]) << i;
  }
}

TEST(StageBase, SeededShapeValuesMatchTheReference) {
  for (const char* seed : {"0", "1", "2026", "4294967295"}) {
    // Seeds at both ends of the 32-bit range are included; 4294967295 is the largest. The values
    // are compared by their bits, so a difference in the last binary digit fails too.
    const std::vector<std::string> expected = referenceWords("shape", seed);
    ASSERT_EQ(expected.size(), 7u) << seed;
    PlainStage stage;
    stage.setSeed(static_cast<unsigned>(std::stoul(seed)));
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(bitsOf(stage.shape[i]), bitsOf(floatFromBits(expected[static_cast<std::size_t>(i)])))
          << "seed " << seed << " value " << i;
  }
}

// The two functions count differently. Section 1 starts at x = 60, but the index at x = 60 is 2:
// the index is one more than the number of the section containing x. A position on a border
// belongs to the section that starts there, and anything left of zero gives index 0, just as a
// negative section starts at 0.
TEST(StageBase, SectionStartAndIndexWithTheBaseLength) {
  PlainStage stage;
  EXPECT_EQ(stage.getSectionStartX(3), 180.0f);
  EXPECT_EQ(stage.getSectionStartX(0), 0.0f);
  EXPECT_EQ(stage.getSectionStartX(-2), 0.0f);
  EXPECT_EQ(stage.getSectionIndexAt(59.9f), 1);
  EXPECT_EQ(stage.getSectionIndexAt(60.0f), 2);
  EXPECT_EQ(stage.getSectionIndexAt(0.0f), 1);
  EXPECT_EQ(stage.getSectionIndexAt(-5.0f), 0);
}

// The starts are 0, 10, 70 and 100. At x = 100 three whole sections lie behind, so the index is 4;
// taking the zero length literally would put the third start at 40 instead.
TEST(StageBase, SectionWalkCountsNonPositiveLengthsAsSixty) {
  ShortSectionStage stage;
  EXPECT_EQ(stage.getSectionStartX(3), 100.0f);  // 10 + 60 + 30
  EXPECT_EQ(stage.getSectionIndexAt(9.9f), 1);
  EXPECT_EQ(stage.getSectionIndexAt(10.0f), 2);
  EXPECT_EQ(stage.getSectionIndexAt(100.0f), 4);
}

// Converting NaN or an infinity to int is undefined in C++, and a walk that adds up lengths until
// it passes x would not end at plus infinity. Such positions have to be sorted out first.
TEST(StageBase, SectionIndexOfABlownUpPositionIsZero) {
  PlainStage stage;
  EXPECT_EQ(stage.getSectionIndexAt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(stage.getSectionIndexAt(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(stage.getSectionIndexAt(-std::numeric_limits<float>::infinity()), 0);
}

TEST(StageBase, TreeGapNeverBelowOneAndGroupFadesOut) {
  PlainStage stage;
  // The odd step keeps the samples from falling on the same fractions of a unit over and over, so
  // a dip between round positions has a chance to show.
  for (float x = -200.0f; x < 2000.0f; x += 0.37f) ASSERT_GE(stage.getTreeGap(x, 0), 1.0f) << x;
  // From group 15 on, the (1 - t) term is gone: larger groups answer the same.
  for (float x : {0.0f, 3.3f, 250.0f}) EXPECT_EQ(stage.getTreeGap(x, 15), stage.getTreeGap(x, 40));
}

TEST(StageBase, WideZoomFlagStaysClearedOnStagesThatIgnoreIt) {
  PlainStage stage;
  stage.setWideZoom(true);
  EXPECT_FALSE(stage.isWideZoom());
}

TEST(StageBase, GravityScaleIsRelativeToTheDefault) {
  EXPECT_FLOAT_EQ(makeStage(7)->getGravityScale(), 0.35f);
  EXPECT_FLOAT_EQ(makeStage(9)->getGravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(makeStage(1)->getGravityScale(), 1.0f);
}

// Moves of the origin add up, (3, -2) and (1, 1) giving (4, -1), while the layer offset and the
// zoom range simply take the values they are given.
TEST(StageBase, SectionOriginAndLayerOffsetMove) {
  PlainStage stage;
  stage.moveSectionOrigin(cocos2d::CCPoint(3, -2));
  stage.moveSectionOrigin(cocos2d::CCPoint(1, 1));
  EXPECT_EQ(stage.getSectionOrigin().x, 4.0f);
  EXPECT_EQ(stage.getSectionOrigin().y, -1.0f);
  stage.setLayerOffset(2.5f);
  EXPECT_EQ(stage.getLayerOffset(), 2.5f);
  stage.setCameraZoomRange(0.3f, 0.9f);
  EXPECT_EQ(stage.zoomMin, 0.3f);
  EXPECT_EQ(stage.zoomMax, 0.9f);
}

// Pins the first twelve draws for each seed. Levels are built from these numbers, so a change in
// the generator would change the ground of known seeds.
TEST(GameRandom, FirstDrawsMatchTheReference) {
  for (const char* seed : {"0", "1", "2026", "4294967295"}) {
    const std::vector<std::string> expected = referenceWords("random", seed);
    ASSERT_EQ(expected.size(), 12u);
    GameRandom random(static_cast<std::uint32_t>(std::stoul(seed)));
    for (const std::string& value : expected) EXPECT_EQ(random.next(), std::stoi(value)) << seed;
  }
}

// A generator made without a seed has a row of its own in the table, so its start is checked
// directly and not through a seeded one.
TEST(GameRandom, UnseededSequenceStartsFromOne) {
  const std::vector<std::string> expected = referenceWords("random", "unseeded");
  ASSERT_EQ(expected.size(), 12u);
  GameRandom random;
  for (const std::string& value : expected) EXPECT_EQ(random.next(), std::stoi(value));
}

// The shared sequence is global state. Seeding it again restarts it, and a separate GameRandom
// with the same seed gives the same numbers without advancing it.
TEST(GameRandom, SharedSequenceFollowsItsSeed) {
  gameSrand(2026);
  const int first = gameRand();
  const int second = gameRand();
  gameSrand(2026);
  EXPECT_EQ(gameRand(), first);
  EXPECT_EQ(gameRand(), second);
  GameRandom own(2026);
  EXPECT_EQ(own.next(), first);
  // Both ends of the range are allowed, 0 as well as kGameRandomMax.
  for (int i = 0; i < 1000; ++i) {
    const int v = gameRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, kGameRandomMax);
  }
}

}  // namespace
