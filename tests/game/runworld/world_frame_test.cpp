/*
 * Drives preFrameUpdate directly, one call per frame, and checks what it passes on to the car, the
 * spawners and the run. The stub car logs the calls it receives as strings, and the run double
 * stores the values reported to it in lists, so both the order and the number of reports can be
 * compared. State builds up from call to call within a test, which is why several tests repeat a
 * frame to show that nothing is reported or paid twice.
 */
#include <string>
#include <vector>

#include "foundation/GameState.h"
#include "gameplay/ChallengeEngine.h"
#include "runworld_support.h"

using namespace runworld_test;

namespace {

class WorldFrameTest : public BareWorld {
 protected:
  // The pedal calls of one frame, without the effects switch.
  std::vector<std::string> pedalCalls() {
    // Clearing first limits the log to this one frame, so the helper can be called again in a
    // test.
    car->calls.clear();
    layer->preFrameUpdate(1.0 / 60.0);
    std::vector<std::string> pedals;
    for (const std::string& c : car->calls)
      if (c != "effectsRunning") pedals.push_back(c);
    return pedals;
  }
};

struct PedalCase {
  const char* name;
  bool crashed, outOfFuel, gas, brake;
  int vehicleIndex;
  std::vector<std::string> expected;
};

class PedalTest : public WorldFrameTest, public ::testing::WithParamInterface<PedalCase> {};

TEST_P(PedalTest, PedalsBecomeVehicleCalls) {
  const PedalCase& c = GetParam();
  car->crashedState = c.crashed;
  car->vehicleIndex = c.vehicleIndex;
  run.outOfFuel = c.outOfFuel;
  run.gas = c.gas;
  run.brake = c.brake;
  EXPECT_EQ(pedalCalls(), c.expected);
}

// The order inside each list counts: the pedal call comes before preStep and "both" after it. With
// both pedals down the brake wins. A crash or an empty tank turns any pedal into "released",
// except for vehicle 6, which still gets "gas" when empty, even with the brake held.
INSTANTIATE_TEST_SUITE_P(
    Table, PedalTest,
    ::testing::Values(PedalCase{"none", false, false, false, false, 1, {"released", "preStep"}},
                      PedalCase{"gas", false, false, true, false, 1, {"gas", "preStep"}},
                      PedalCase{"brake", false, false, false, true, 1, {"brake", "preStep"}},
                      PedalCase{"both", false, false, true, true, 1, {"brake", "preStep", "both"}},
                      PedalCase{"crashed", true, false, true, true, 1, {"released", "preStep"}},
                      PedalCase{"emptyGas", false, true, true, false, 1, {"released", "preStep"}},
                      PedalCase{"emptyBrake", false, true, false, true, 1, {"released", "preStep"}},
                      PedalCase{"emptyOneWheeler", false, true, true, true, 6, {"gas", "preStep"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldFrameTest, HaltedRunPausesSpawnersAndEffectsAndDoesNothingElse) {
  RecordingCreator creator(ComponentSpawner::kPit);
  stage->pits = true;
  ComponentSpawner* s = addSpawner(ComponentSpawner::kPit);
  // Places the first pit, so there is a current component for the halted frame to pause.
  s->advanceTo(0.0f);
  run.halted = true;
  run.gas = true;
  // Without the halt, this position would raise bestDistance and be reported.
  car->x = 20.0f;
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(car->calls, std::vector<std::string>{"effectsPaused"});
  auto* pit = static_cast<TestComponent*>(s->current);
  EXPECT_EQ(pit->pausedCalls, std::vector<bool>{true});
  EXPECT_TRUE(run.levelComplete.empty());
  EXPECT_EQ(layer->bestDistance, 0);
}

// A zero step has no rate, as 1 / 0 would not be finite, so the previous one stands: 60 before any
// real step, then 1 / 0.025 = 40.
TEST_F(WorldFrameTest, FrameRateKeepsItsLastValueForAZeroStep) {
  layer->preFrameUpdate(0.0);
  EXPECT_FLOAT_EQ(layer->frameRate(), 60.0f);
  layer->preFrameUpdate(0.025);
  EXPECT_FLOAT_EQ(layer->frameRate(), 40.0f);
  layer->preFrameUpdate(0.0);
  EXPECT_FLOAT_EQ(layer->frameRate(), 40.0f);
}

TEST_F(WorldFrameTest, DistanceIsReportedAsTheCarAdvances) {
  // The metre is the whole part of x: 3.7 and 3.9 are both metre 3, so the second frame refreshes
  // only the distance bar.
  car->x = 3.7f;
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(run.levelComplete, std::vector<int>{3});
  EXPECT_EQ(run.fuelDistanceUpdates, 1);  // new best and changed metre: one refresh
  EXPECT_EQ(run.distanceBar, std::vector<float>{3.7f});
  car->x = 3.9f;
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(run.fuelDistanceUpdates, 1);
  EXPECT_EQ(run.distanceBar.size(), 2u);
  car->x = 1.0f;  // rolling back reports a changed metre, no record
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(run.fuelDistanceUpdates, 2);
  EXPECT_EQ(run.levelComplete.size(), 1u);
  car->x = 4.2f;  // a new best again
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(run.fuelDistanceUpdates, 3);
  EXPECT_EQ(run.levelComplete, (std::vector<int>{3, 4}));
}

// The goal must be passed, not just reached: 10.5 counts as 10 and leaves a goal of 10 open, while
// 11.5 counts as 11 and completes it.
TEST_F(WorldFrameTest, ChallengeIsCompletedAndPaidOnce) {
  stage->id = 0;
  ChallengeEngine* challenge = ChallengeEngine::getInstance();
  challenge->completed = false;
  challenge->completedThisRun = false;
  challenge->currentDistance = 0;
  challenge->serverTimeKnown = true;
  // These globals outlive the test. The checks below are EXPECT, which carries on after a failure,
  // so the restoring lines at the end are still reached.
  const int savedGoal = challengeGoal, savedReward = challengeReward, savedGems = totalGems;
  challengeGoal = 10;
  challengeReward = 5;
  totalGems = 2147483645;
  car->x = 10.5f;
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(challenge->currentDistance, 10);
  EXPECT_FALSE(challenge->completed);
  car->x = 11.5f;
  layer->preFrameUpdate(1.0 / 60.0);
  // The same position once more, then a farther one: neither may pay a second time.
  layer->preFrameUpdate(1.0 / 60.0);
  car->x = 40.0f;
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(challenge->completed);
  EXPECT_TRUE(challenge->completedThisRun);
  EXPECT_EQ(challenge->currentDistance, 11);  // frozen once completed
  EXPECT_EQ(totalGems, 2147483647);           // saturated, not wrapped
  EXPECT_EQ(run.gems, std::vector<int>{5});
  EXPECT_EQ(run.challengeShown, 1);
  challengeGoal = savedGoal;
  challengeReward = savedReward;
  totalGems = savedGems;
  challengeCompleted = 0;
}

TEST_F(WorldFrameTest, HornSoundsOnlyAfterMoreThan21Seconds) {
  stage->ambient = "audio/horn.ogg";
  // Whole seconds add up exactly in a float, so the timer stands at 21.0 and tests the limit
  // itself. The next half second makes 21.5, which passes it and starts the timer again from 0.
  for (int i = 0; i < 21; ++i) layer->preFrameUpdate(1.0);
  EXPECT_FLOAT_EQ(layer->hornTimer, 21.0f);  // exactly 21: not yet
  layer->preFrameUpdate(0.5);
  EXPECT_FLOAT_EQ(layer->hornTimer, 0.0f);
  stage->ambient = nullptr;
  layer->preFrameUpdate(1.0);
  EXPECT_FLOAT_EQ(layer->hornTimer, 0.0f);
}

}  // namespace
