// Daily-challenge runs headless: the world set-up builds stage 0 for the
// day's slot (the clock fixed to a day of each slot) and the Jeep drives a
// minute on it; the run accounting pays a reached goal once, with gems only
// while the day comes from the server's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/QZClock.h"
#include "foundation/SaveData.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/GameContentLayer.h"
#include "platform/Clock.h"
#include "runworld_support.h"
#include "support/CCUserDefault.h"
#include "vehicles/core/PlayerCar.h"
#include "world/CreateStage.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/stages/StageChallenge.h"
#include "world/terrain/Terrain.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

// Noon UTC on 1 January 2026 + `days`: day of year `days`, so slot days % 7.
std::int64_t noonOfDay(int days) { return (1767225600LL + days * 86400LL + 43200LL) * 1000; }

class ChallengeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
    harness = std::make_unique<PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    SaveData::load();
    ObjectFactory::shared().replace(object_names::kTrackFuelCanister, [](const ObjectPlacement& p) {
      CCNode* node = CCNode::create();
      node->setPosition(p.position);
      return CreatedObject{.node = node};
    });
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    ObjectFactory::shared().replace(object_names::kTrackFuelCanister, nullptr);
    registerChallengeStageMaker(nullptr);
    delete ChallengeEngine::instance;
    QZClock::sharedClock()->valid = false;
    TerrainBlockProvider::destroyInstance();
    harness.reset();
  }
  // Start-up's part: the engine for the clock's day and the stage maker.
  ChallengeEngine* startChallenge(std::int64_t ms) {
    clock = std::make_unique<platform::ScopedManualClock>(ms);
    ChallengeEngine* engine = new ChallengeEngine();
    registerChallengeStageMaker(&ChallengeEngine::makeChallengeStage);
    engine->dayCheckEnabled = false;  // as a challenge run's start does
    return engine;
  }

  std::unique_ptr<PixelHarness> harness;
  std::unique_ptr<platform::ScopedManualClock> clock;
};

class ChallengeRunBySlot : public ChallengeRun, public ::testing::WithParamInterface<int> {};

TEST_P(ChallengeRunBySlot, JeepDrivesAMinuteOnTheDaysStage) {
  const int slot = GetParam();
  ChallengeEngine* engine = startChallenge(noonOfDay(slot + 7));
  ASSERT_EQ(engine->slotIndex, slot);
  challengeGoal = 1000000;  // out of reach: this run only drives

  DrivingRun drive(0, 1, harness->scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  auto* stage = dynamic_cast<StageChallenge*>(layer->stage);
  ASSERT_NE(stage, nullptr) << "stage 0 is the challenge";
  EXPECT_EQ(stage->getSlot(), slot);
  if (stage->isBlockBuilt()) {
    EXPECT_FALSE(stage->getBlockSequence().empty());
  }

  // The car starts metres over the road; gas held through that drop tips
  // it over on the factory and nuclear looks, whose first obstacles stand
  // close to the start. The gas goes down once it has landed.
  drive.run.gas = false;
  const float startX = layer->car->getPosition(true).x;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    if (frame == 90) drive.run.gas = true;
    layer->stepWorld(false, 1.0f / 60.0f);
    harness->driveFrame(frame);
    const CCPoint at = layer->car->getPosition(true);
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << frame;
    ASSERT_GT(layer->terrain->getLastX(), at.x) << frame << ": the ground streams ahead of the car";
  }
  const float driven = layer->car->getPosition(true).x - startX;
  EXPECT_GT(driven, 40.0f) << "slot " << slot;
  EXPECT_EQ(engine->currentDistance, static_cast<int>(layer->car->getPosition(true).x));
  EXPECT_FALSE(engine->completed);
}

INSTANTIATE_TEST_SUITE_P(EverySlot, ChallengeRunBySlot, ::testing::Range(0, 7));

// Drives the countryside look until the low goal is passed.
void driveToTheGoal(PixelHarness& harness, GameContentLayer* layer, ChallengeEngine* engine) {
  for (int frame = 0; frame < 60 * 20 && !engine->completed; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);
  }
  for (int frame = 0; frame < 60; ++frame) {  // and on: nothing is paid twice
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.drawFrame(1.0 / 60.0);
  }
}

TEST_F(ChallengeRun, AReachedGoalPaysOnceWithServerTime) {
  QZClock::sharedClock()->serverTimeMs = noonOfDay(3);
  QZClock::sharedClock()->valid = true;
  ChallengeEngine* engine = startChallenge(noonOfDay(3));
  ASSERT_TRUE(engine->serverTimeKnown);
  challengeGoal = 12;
  const int reward = challengeReward, gemsBefore = totalGems;
  ASSERT_GT(reward, 0);

  DrivingRun drive(0, 1, harness->scene());
  ASSERT_NE(drive.layer, nullptr);
  driveToTheGoal(*harness, drive.layer, engine);
  EXPECT_TRUE(engine->completed);
  EXPECT_TRUE(engine->completedThisRun);
  EXPECT_EQ(engine->currentDistance, 12 + 1);  // the metre that passed the goal
  EXPECT_EQ(challengeCompleted, 1);
  EXPECT_EQ(std::count(drive.run.gems.begin(), drive.run.gems.end(), reward), 1);
  EXPECT_GE(totalGems, gemsBefore + reward);
  EXPECT_EQ(drive.run.challengeShown, 1);
  CCUserDefault::purgeSharedUserDefault();
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("chal", 0), 1);
  EXPECT_GE(CCUserDefault::sharedUserDefault()->getIntegerForKey("gems", 0), gemsBefore + reward);
}

TEST_F(ChallengeRun, WithoutServerTimeTheGoalCompletesButPaysNoGems) {
  ChallengeEngine* engine = startChallenge(noonOfDay(3));
  ASSERT_FALSE(engine->serverTimeKnown);
  challengeGoal = 12;
  const int reward = challengeReward;

  DrivingRun drive(0, 1, harness->scene());
  ASSERT_NE(drive.layer, nullptr);
  driveToTheGoal(*harness, drive.layer, engine);
  EXPECT_TRUE(engine->completed);
  EXPECT_EQ(challengeCompleted, 1);
  EXPECT_EQ(std::count(drive.run.gems.begin(), drive.run.gems.end(), reward), 0);
  EXPECT_EQ(drive.run.challengeShown, 1);
}

}  // namespace
