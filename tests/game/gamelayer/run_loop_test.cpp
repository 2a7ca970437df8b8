// The run loop: fuel burn and its warning, the two end-of-run timers, the
// end-of-run save, pause, the back key, the pedal sprites and the heat blink.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/MessageBox.h"
#include "foundation/SplashText.h"
#include "gamelayer_support.h"

namespace {

using namespace cocos2d;
using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;

// Steps a game layer through frames and checks the state it is left in. Tests set the inputs as
// fields of the car and the layer, then either run a single frame with preFrameUpdate or call
// runUntil, which steps until its condition holds and returns the seconds that took. A condition
// that stays false makes runUntil run for the whole time given as its last argument. Fuel burn,
// the timers, saves and requests are all acted on inside the frame, so a field set by a test shows
// its effect only after the next step.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(GameLayerTest, ConstructionPointsTheGlobalsAtTheNewestLayer) {
  EXPECT_EQ(currentGameLayer, layer);
  // The counts are compared with their values from here, because the fixture's own layer is
  // already included in them.
  const int live = liveGameLayerCount;
  const int runs = runsStarted;
  auto* older = new CountingGameLayer();
  auto* newer = new CountingGameLayer();
  EXPECT_EQ(liveGameLayerCount, live + 2);
  EXPECT_EQ(runsStarted, runs + 2);
  EXPECT_EQ(currentGameLayer, newer);
  // The older layer going (as in a restart) keeps the newer one current.
  older->release();
  EXPECT_EQ(currentGameLayer, newer);
  // The current layer going never leaves the pointer dangling.
  newer->release();
  // The fixture's layer is still alive at this point, yet the pointer becomes null and does not
  // fall back to it.
  EXPECT_EQ(currentGameLayer, nullptr);
  EXPECT_EQ(liveGameLayerCount, live);
}

TEST_F(GameLayerTest, FuelDoesNotBurnInTheFirstSecond) {
  car.consumption = 2.0f;
  layer->runUntil([&] { return layer->runTime >= 0.99f; });
  EXPECT_FLOAT_EQ(layer->fuel, 100.0f);
  // At 5 units a second a frame of 1/60 s burns about 0.083, so the tolerance of 0.2 allows for
  // roughly two frames of difference.
  layer->runUntil([&] { return layer->runTime > 2.0f; });
  // About one second of burning at 2.0 × 2.5 per second.
  EXPECT_NEAR(layer->fuel, 95.0f, 0.2f);
}

// One starting state, and whether a single frame from it is enough to start the warning.
struct WarningCase {
  float fuel;
  bool crashed;
  bool starts;
};

class FuelWarningTest : public GameLayerTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(FuelWarningTest, StartsBelowFifteenAndNotWhileCrashed) {
  const WarningCase c = GetParam();
  // With no consumption the fuel stays exactly at the tested value; otherwise 15.0 could drop
  // under the threshold within the tested frame.
  car.consumption = 0.0f;
  car.crashedNow = c.crashed;
  layer->runTime = 2.0f;
  layer->fuel = c.fuel;
  layer->preFrameUpdate(kFrame);
  EXPECT_EQ(layer->fuelWarningPhase > 0.0f, c.starts);
  EXPECT_EQ(layer->fuelWarning->isVisible(), c.starts);
}

// 15.0 itself does not warn and 14.9 does. The last case repeats 14.9 with a crash, so only the
// crash can hold the warning back.
INSTANTIATE_TEST_SUITE_P(Thresholds, FuelWarningTest,
                         ::testing::Values(WarningCase{15.0f, false, false}, WarningCase{14.9f, false, true},
                                           WarningCase{0.5f, false, true}, WarningCase{14.9f, true, false}));

TEST_F(GameLayerTest, LowFuelBeepsOnceABlinkCycle) {
  car.consumption = 0.0f;
  layer->runTime = 2.0f;
  layer->fuel = 10.0f;
  // Cycles of about 1.05 s beep near their start: at 0.08 s and 1.13 s.
  layer->runUntil([] { return false; }, kFrame, 2.0);
  const auto effects = playedEffects();
  // A third beep would fall at about 0.08 + 2 × 1.05 = 2.18 s, just after the two seconds
  // simulated here.
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "audio/beep.ogg"), 2);
  EXPECT_TRUE(layer->fuelWarning->isVisible());
}

TEST_F(GameLayerTest, CrashBeforeFuelBurnsStillOpensTheResult) {
  // Half a second is within the time in which no fuel burns, so the crash timer has to run without
  // depending on the burn.
  layer->runUntil([&] { return layer->runTime >= 0.5f; });
  car.crashedNow = true;
  const double took = layer->runUntil([&] { return layer->runOver; });
  EXPECT_NEAR(took, 4.0, 2 * kFrame);
  EXPECT_GT(layer->crashTime, 4.0f);
}

TEST_F(GameLayerTest, EmptyTankEndsTheRunFourSecondsLaterUnlessRefuelled) {
  car.consumption = 0.0f;
  layer->runTime = 2.0f;
  layer->fuel = 0.0f;
  // Three of the four seconds have passed here. If refuelling did not reset the timer, the second
  // empty tank would end the run after about one second instead of four.
  layer->runUntil([&] { return layer->outOfFuelTime > 3.0f; });
  EXPECT_TRUE(layer->outOfFuel);
  layer->fuel = 100.0f;  // a canister while still rolling
  layer->preFrameUpdate(kFrame);
  EXPECT_FALSE(layer->outOfFuel);
  EXPECT_EQ(layer->outOfFuelTime, 0.0f);
  layer->fuel = 0.0f;
  const double took = layer->runUntil([&] { return layer->runOver; });
  EXPECT_NEAR(took, 4.0, 2 * kFrame);
}

TEST_F(GameLayerTest, TheRunIsSavedOnceInTheFrameThatOpensTheResult) {
  layer->preFrameUpdate(kFrame);
  EXPECT_TRUE(layer->inGame);
  car.crashedNow = true;
  layer->runUntil([&] { return layer->runOver; });
  EXPECT_EQ(layer->runSaves, 1);
  EXPECT_FALSE(layer->inGame);
  // Five more seconds are longer than either four-second timer, so a timer that started over would
  // show up as a second save.
  layer->runUntil([] { return false; }, kFrame, 5.0);
  EXPECT_EQ(layer->runSaves, 1);
}

TEST_F(GameLayerTest, RestartAndExitSaveAgainAndActOnce) {
  layer->restartRequested = true;
  layer->preFrameUpdate(kFrame);
  // The second frame shows that the request was used up by the first; a request left standing
  // would save and restart again.
  layer->preFrameUpdate(kFrame);
  EXPECT_EQ(layer->runSaves, 1);
  EXPECT_EQ(layer->restarts, 1);
  layer->exitRequested = true;
  layer->preFrameUpdate(kFrame);
  layer->preFrameUpdate(kFrame);
  EXPECT_EQ(layer->exitSaves, 1);
  EXPECT_EQ(layer->menuLeaves, 1);
}

TEST_F(GameLayerTest, PauseFreezesTheRunClockAndStopsTheEngineSound) {
  layer->runUntil([&] { return layer->runTime > 2.0f; });
  const float fuel = layer->fuel;
  const float clock = layer->runTime;
  layer->setPaused(true);
  EXPECT_TRUE(layer->isPaused());
  layer->runUntil([] { return false; }, kFrame, 1.0);
  // Exact equality is meant: frames go on being stepped during the pause, and none of them may add
  // even a rounding error to the clock.
  EXPECT_EQ(layer->runTime, clock);
  EXPECT_EQ(layer->fuel, fuel);
  EXPECT_FALSE(layer->engineSoundOn);
  EXPECT_FALSE(layer->hudControls->isVisible());
  layer->setPaused(false);
  layer->preFrameUpdate(kFrame);
  EXPECT_GT(layer->runTime, clock);
  EXPECT_TRUE(layer->hudControls->isVisible());
}

TEST_F(GameLayerTest, PauseNeverOpensOverTheResult) {
  layer->showResult();
  layer->setPaused(true);
  EXPECT_FALSE(layer->isPaused());
}

// This test leaves out the onEnterTransitionDidFinish call that the other back key tests make
// first.
TEST_F(GameLayerTest, BackKeyIsIgnoredUntilTheSceneHasEntered) {
  layer->keyBackClicked();
  EXPECT_FALSE(layer->isPaused());
  EXPECT_TRUE(playedEffects().empty());
}

TEST_F(GameLayerTest, BackKeyTogglesPauseWhileDriving) {
  layer->onEnterTransitionDidFinish();
  layer->keyBackClicked();
  EXPECT_TRUE(layer->isPaused());
  layer->keyBackClicked();
  EXPECT_FALSE(layer->isPaused());
  // One sound for each accepted press, the one that pauses and the one that resumes.
  EXPECT_EQ(playedEffects().size(), 2u);
}

TEST_F(GameLayerTest, BackKeyClosesTheExitDialog) {
  layer->onEnterTransitionDidFinish();
  layer->onExitButton(nullptr);
  ASSERT_NE(layer->exitDialog, nullptr);
  EXPECT_EQ(layer->exitDialog->getParent(), layer);
  // Counted while the dialog is still a child, so closing it must bring the number down by exactly
  // one.
  const unsigned children = layer->getChildrenCount();
  layer->keyBackClicked();
  EXPECT_EQ(layer->exitDialog, nullptr);
  EXPECT_EQ(layer->getChildrenCount(), children - 1);
  EXPECT_FALSE(layer->exitRequested);
}

TEST_F(GameLayerTest, BackKeyOnTheResultRequestsTheExit) {
  layer->onEnterTransitionDidFinish();
  layer->showResult();
  layer->keyBackClicked();
  EXPECT_TRUE(layer->exitRequested);
  // With the keypad off, further presses no longer reach the layer, so the exit is requested once.
  EXPECT_FALSE(layer->isKeypadEnabled());
}

TEST_F(GameLayerTest, DisplayModeHidesEveryPedalSprite) {
  // The loop goes over the addresses of the members, so that each assignment sets the layer's own
  // pointer. addChild then keeps the autoreleased sprite alive.
  for (CCNode** pedal : {&layer->gasPedal, &layer->gasPedalPressed, &layer->brakePedal, &layer->brakePedalPressed}) {
    *pedal = CCSprite::create();
    layer->addChild(*pedal);
  }
  layer->gasPressed = true;
  layer->preFrameUpdate(kFrame);
  EXPECT_TRUE(layer->gasPedalPressed->isVisible());
  EXPECT_FALSE(layer->gasPedal->isVisible());
  EXPECT_TRUE(layer->brakePedal->isVisible());
  EXPECT_FALSE(layer->brakePedalPressed->isVisible());

  displayMode = 1;
  // The gas is still held from before, so now both pedals are pressed and neither the pressed nor
  // the released sprites may show.
  layer->brakePressed = true;
  layer->preFrameUpdate(kFrame);
  for (CCNode* pedal : {layer->gasPedal, layer->gasPedalPressed, layer->brakePedal, layer->brakePedalPressed})
    EXPECT_FALSE(pedal->isVisible());
}

TEST_F(GameLayerTest, HeatWarningBlinksAQuarterSecondOnAndOff) {
  selectedCarIndex = 3;
  layer->heatWarning = CCSprite::create();
  layer->addChild(layer->heatWarning);
  car.heatMeter = true;
  car.heatLevel = 0.8f;
  car.boostValue = 0.5f;
  layer->preFrameUpdate(kFrame);
  EXPECT_FALSE(layer->heatWarning->isVisible());

  car.boostValue = 0.8f;  // at the level counts
  std::vector<bool> shown;
  // Sixty frames make one second, and a quarter second is 15 frames, so the sprite switches after
  // about 15, 30 and 45 frames.
  for (int frame = 0; frame < 60; ++frame) {
    layer->preFrameUpdate(kFrame);
    shown.push_back(layer->heatWarning->isVisible());
  }
  int changes = 0;
  // Adds 1 for each pair of neighbouring frames that differ, which counts the switches and not the
  // lit frames.
  for (std::size_t i = 1; i < shown.size(); ++i) changes += shown[i] != shown[i - 1];
  EXPECT_TRUE(shown.front());
  EXPECT_EQ(changes, 3);  // on, off, on, off in one second
  car.boostValue = 0.1f;
  layer->preFrameUpdate(kFrame);
  EXPECT_FALSE(layer->heatWarning->isVisible());
  // Back at zero, the next warning begins with its lit quarter second again.
  EXPECT_EQ(layer->heatBlinkTime, 0.0f);
}

TEST_F(GameLayerTest, BarOwnerReadsTheCarsWarningLightAndTheToxicPhase) {
  car.warningLight = true;
  layer->toxicWarningPhase = 2.5f;
  ValueBarOwner* owner = layer;
  EXPECT_TRUE(owner->vehicleWarningFlag());
  EXPECT_FLOAT_EQ(owner->risingMeterIndicator(), 2.5f);
  EXPECT_EQ(owner->barGameMode(), 0);
}

TEST_F(GameLayerTest, ResultRevealsItsStepsAndThenTheContinuePrompt) {
  car.crashedNow = true;
  layer->showResult();
  layer->runUntil([&] { return layer->continuePromptShown; });
  EXPECT_NEAR(layer->resultTime, 3.0f, 2 * kFrame);
  // Eight reveal steps and the prompt, all held on screen.
  EXPECT_EQ(layer->heldPopups.size(), 9u);
  EXPECT_FALSE(layer->hudRoot->isVisible());
  // Three more seconds give a popup with a limited lifetime the chance to disappear before the
  // states are checked.
  layer->runUntil([] { return false; }, kFrame, 3.0);
  for (SplashText* popup : layer->heldPopups) EXPECT_NE(popup->state, SplashText::kHidden);
}

}  // namespace
