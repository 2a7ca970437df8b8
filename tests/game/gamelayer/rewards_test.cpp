// What a run pays: trick value classes, air-time levels paid once each, the
// level-bonus ticks, toxic exposure ending the run and counters that
// saturate instead of overflowing.
#include <gtest/gtest.h>

#include <climits>

#include "../vehicles/test_stage.h"
#include "gamelayer_support.h"

namespace {

using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;

// Sets a run's fields by hand, steps it one update at a time and reads what was paid as the change
// in coinsEarned. The class cases pin down what a flip and the air levels are worth for a vehicle
// and stage. The jump and bonus tests then follow payments across updates, and the last two cover
// the toxic limit and the counters' upper end.
struct ClassCase {
  int vehicle;
  int stageId;
  int settingMode;
  int flip;
  int airSmall;
  int airBig;
  int airInsane;
};

class TrickClassTest : public GameLayerTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(TrickClassTest, PaysByVehicleAndStage) {
  const ClassCase c = GetParam();
  vehicle_test::TestStage stage;
  stage.stageId = c.stageId;
  car.vehicleIndex = c.vehicle;
  CountingGameLayer* run = CountingGameLayer::create(&car, &stage);
  run->gameSettingMode = c.settingMode;
  const int before = run->coinsEarned;
  run->awardFlip();
  EXPECT_EQ(run->coinsEarned - before, c.flip);
  EXPECT_EQ(run->flipCount, 1);
  // Levels 1, 8 and 9 are one sample from each of the three value bands.
  EXPECT_EQ(run->airTimeValue(1), c.airSmall);
  EXPECT_EQ(run->airTimeValue(8), c.airBig);
  EXPECT_EQ(run->airTimeValue(9), c.airInsane);
}

INSTANTIATE_TEST_SUITE_P(Classes, TrickClassTest,
                         ::testing::Values(ClassCase{1, 1, 0, 1000, 25, 100, 500},   // the Jeep
                                           ClassCase{27, 1, 0, 500, 15, 50, 250},    // mini bike
                                           ClassCase{0, 1, 0, 200, 5, 20, 100},      // garage vehicle
                                           ClassCase{1, 7, 1, 500, 15, 50, 250},     // Moon, mode 1
                                           ClassCase{1, 7, 2, 700, 20, 70, 350},     // Moon, mode 2
                                           ClassCase{1, 7, 0, 1000, 25, 100, 500},   // Moon, switch off
                                           ClassCase{27, 7, 2, 500, 15, 50, 250}));  // the bike wins

TEST_F(GameLayerTest, ATwoSecondJumpPaysEachLevelOnce) {
  car.vehicleIndex = 1;
  layer->runTime = 3.0f;
  const int before = layer->coinsEarned;
  // The extra 0.0001 leaves room for rounding in the repeated sums, so the step at two seconds is
  // not lost.
  for (double air = 0.0; air <= 2.0001; air += 1.0 / 60.0) {
    layer->airTime = static_cast<float>(air);
    layer->preFrameUpdate(1.0 / 60.0);
  }
  EXPECT_EQ(layer->airLevel, 7);
  // Levels 1 to 4 pay 25 each and 5 to 7 pay 100 each, 400 together. All seven belong to one jump,
  // so the air-time count rises by one.
  EXPECT_EQ(layer->coinsEarned - before, 4 * 25 + 3 * 100);
  EXPECT_EQ(layer->airCoins, 400);
  EXPECT_EQ(layer->airTimeCount, 1);
  // Landing ends the jump; the next one counts again.
  layer->airTime = 0.0f;
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(layer->airLevel, 0);
  layer->airTime = 0.8f;
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(layer->airTimeCount, 2);
}

TEST_F(GameLayerTest, AirLevelsSkippedInOneFramePayOnce) {
  car.vehicleIndex = 1;
  layer->runTime = 3.0f;
  layer->airTime = 1.6f;  // straight to level 5
  const int before = layer->coinsEarned;
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(layer->airLevel, 5);
  // Only the level reached is paid. Paying the four skipped ones as well would give 4 * 25 + 100 =
  // 200.
  EXPECT_EQ(layer->coinsEarned - before, 100);
}

// Coins paid per tick of the count-up.
std::vector<int> bonusTicks(CountingGameLayer* run, int bonus) {
  run->runTime = 3.0f;
  run->levelBannerActive = true;
  run->levelBonus = bonus;
  std::vector<int> ticks;
  // Stops after 480 updates, eight seconds of run time, if the banner never ends.
  for (int frame = 0; frame < 60 * 8 && run->levelBannerActive; ++frame) {
    const int before = run->coinsEarned;
    run->preFrameUpdate(1.0 / 60.0);
    if (run->coinsEarned != before) ticks.push_back(run->coinsEarned - before);
  }
  return ticks;
}

TEST_F(GameLayerTest, LevelBonusCountsUpInTicks) {
  // Ticks shrink as the rest does: two of 1500 leave 9500, five of 1000 leave 4500, and nine of
  // 500 finish it.
  std::vector<int> expected = {1500, 1500, 1000, 1000, 1000, 1000, 1000};
  expected.insert(expected.end(), 9, 500);
  EXPECT_EQ(bonusTicks(layer, 12500), expected);
  EXPECT_FALSE(layer->levelBannerActive);
}

TEST_F(GameLayerTest, LevelBonusRoundsUpToFiveHundreds) {
  // 2700 is no multiple of 500, so the sixth tick pays in full and the total is 3000.
  EXPECT_EQ(bonusTicks(layer, 2700), std::vector<int>(6, 500));
}

TEST_F(GameLayerTest, ToxicExposureOfAHundredEndsTheRun) {
  vehicle_test::TestStage toxic;
  toxic.toxic = true;
  CountingGameLayer* run = CountingGameLayer::create(&car, &toxic);
  run->increaseToxicLevel();
  EXPECT_NEAR(run->toxicLevel(), 0.1f, 1e-6);
  EXPECT_GT(run->toxicWarningPhase, 0.0f);
  // One increase adds 0.1, which would give 100.05 from here, so the exact 100 below shows the
  // cap.
  run->setToxicLevel(99.95f);
  run->increaseToxicLevel();
  EXPECT_EQ(run->toxicLevel(), 100.0f);
  EXPECT_TRUE(car.isCrashed());
  const double took = run->runUntil([&] { return run->runOver; });
  // The crash comes at once, but the run is over only about four seconds later.
  EXPECT_NEAR(took, 4.0, 2.0 / 60.0);
}

TEST_F(GameLayerTest, RunCountersSaturate) {
  layer->addCoins(INT_MAX - 10);
  // The plain sum would pass INT_MAX by 90, and signed overflow is undefined in C++.
  layer->addCoins(100);
  EXPECT_EQ(layer->coinsEarned, INT_MAX);
  layer->addGems(INT_MAX);
  layer->addGems(INT_MAX);
  EXPECT_EQ(layer->gemsEarned, INT_MAX);
}

}  // namespace
