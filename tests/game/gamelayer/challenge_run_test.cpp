// A daily-challenge run: it uses up a free attempt and counts a run (each
// saved), stops the day check, and its goal marker shows the challenge goal
// until the challenge is completed.
#include <gtest/gtest.h>

#include "../vehicles/test_stage.h"
#include "foundation/GameState.h"
#include "gamelayer_support.h"
#include "gameplay/ChallengeEngine.h"
#include "support/CCUserDefault.h"
#include "winrt/LiveTileNotifier.h"

namespace {

using namespace cocos2d;
using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;

// The run layer with the game's own save of the challenge counters.
class SavingRun : public CountingGameLayer {
 protected:
  void saveChallengeCounters() override { GameLayer::saveChallengeCounters(); }
};

class ChallengeRunTest : public GameLayerTest {
 protected:
  void SetUp() override {
    GameLayerTest::SetUp();
    if (IsSkipped()) return;
    savedAttempts = challengeFreeAttempts;
    savedRuns = challengeRunCount;
    savedGoal = challengeGoal;
    engine = ChallengeEngine::getInstance();
    savedCompleted = engine->completed;
    challenge.stageId = 0;
  }
  void TearDown() override {
    challengeFreeAttempts = savedAttempts;
    challengeRunCount = savedRuns;
    challengeGoal = savedGoal;
    if (engine) {
      engine->completed = savedCompleted;
      engine->dayCheckEnabled = true;
    }
    GameLayerTest::TearDown();
  }

  vehicle_test::TestStage challenge;
  ChallengeEngine* engine = nullptr;
  int savedAttempts = 0;
  int savedRuns = 0;
  int savedGoal = 0;
  bool savedCompleted = false;
};

TEST_F(ChallengeRunTest, UsesAnAttemptAndCountsTheRun) {
  challengeFreeAttempts = 3;
  challengeRunCount = 7;
  engine->dayCheckEnabled = true;
  CountingGameLayer* run = CountingGameLayer::create(&car, &challenge);
  EXPECT_EQ(challengeFreeAttempts, 2);
  EXPECT_EQ(challengeRunCount, 8);
  EXPECT_EQ(run->challengeSaves, 2);
  EXPECT_FALSE(engine->dayCheckEnabled);
  // The exit lets the day check run again.
  run->exitRequested = true;
  run->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(engine->dayCheckEnabled);
}

// Each count is written at once, and the live tile is refreshed with it.
TEST_F(ChallengeRunTest, TheStartSavesTheCountersAndRefreshesTheTile) {
  challengeFreeAttempts = 3;
  challengeRunCount = 7;
  const int refreshes = LiveTileNotifier::getInstance()->updateCount();
  ASSERT_NE(CountingGameLayer::create<SavingRun>(&car, &challenge), nullptr);
  EXPECT_EQ(LiveTileNotifier::getInstance()->updateCount(), refreshes + 2);
  cocos2d::CCUserDefault* store = cocos2d::CCUserDefault::sharedUserDefault();
  EXPECT_EQ(store->getIntegerForKey("chalfa"), 2);
  EXPECT_EQ(store->getIntegerForKey("chalrc"), 8);
}

TEST_F(ChallengeRunTest, NoAttemptsLeftStaysAtNone) {
  challengeFreeAttempts = 0;
  CountingGameLayer::create(&car, &challenge);
  EXPECT_EQ(challengeFreeAttempts, 0);
}

TEST_F(ChallengeRunTest, AnOrdinaryRunLeavesTheCountersAlone) {
  challengeFreeAttempts = 3;
  challengeRunCount = 7;
  CountingGameLayer* run = CountingGameLayer::create(&car);
  EXPECT_EQ(challengeFreeAttempts, 3);
  EXPECT_EQ(challengeRunCount, 7);
  EXPECT_EQ(run->challengeSaves, 0);
}

TEST_F(ChallengeRunTest, TheGoalMarkerShowsTheChallengeGoalUntilCompleted) {
  challengeGoal = 1500;
  engine->completed = false;
  CountingGameLayer* run = CountingGameLayer::create(&car, &challenge);
  ASSERT_NE(run->goalLabel, nullptr);
  EXPECT_TRUE(run->goalMarker->isVisible());
  EXPECT_STREQ(run->goalLabel->getString(), "1500m");
  run->showLevelComplete(1200);
  EXPECT_EQ(run->goalMarker->getParent(), run->barTrack);
  EXPECT_EQ(run->goalMarker->getPosition(), CCPoint(1500, 0));
  engine->completed = true;
  run->showLevelComplete(1501);
  EXPECT_FALSE(run->goalMarker->isVisible());
}

}  // namespace
