// Keys and gamepad buttons: pedals held while their key is down, confirm on
// release, the navigation flags on the run layer and its pause screen, and
// key events from another thread applied only at the next frame.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "../vehicles/test_stage.h"
#include "foundation/MenuItemButton.h"
#include "gamelayer_support.h"
#include "gameplay/GameController.h"

namespace {

using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;

// Feeds keys to the run layer through GameController. applyKeyDown and applyKeyUp act at once, on
// the pedals or on the flags in pendingNavKeys, which preFrameUpdate or updateKeyNavigation then
// turns into actions. onKeyDown and releaseAllKeys instead wait for the next frame. The
// controller, keyboardPresent and keyInputBlocked are global, so the fixture sets the controller
// up before each test and resets all three afterwards.
class KeyInputTest : public GameLayerTest {
 protected:
  void SetUp() override {
    GameLayerTest::SetUp();
    if (IsSkipped()) return;
    savedKeyboard = keyboardPresent;
    // The callback tells the controller which keys are still down, here read from heldKeys. It
    // captures the fixture, so TearDown replaces it with null before the fixture goes away.
    GameController::initialize(true, [this](int key) { return heldKeys.count(key) > 0; });
    // The layer is not in a running scene here, so the call a finished scene transition would make
    // is made by hand.
    layer->onEnterTransitionDidFinish();
  }
  void TearDown() override {
    keyboardPresent = savedKeyboard;
    keyInputBlocked = false;
    GameController::initialize(false, nullptr);
    GameLayerTest::TearDown();
  }
  void down(int key) { GameController::applyKeyDown(key); }
  void up(int key) { GameController::applyKeyUp(key); }

  std::set<int> heldKeys;
  bool savedKeyboard = false;
};

TEST_F(KeyInputTest, RightAndTheRightTriggerShareOnePedal) {
  down(kVirtualKeyRight);
  down(kVirtualKeyGamepadRightTrigger);
  EXPECT_TRUE(layer->gasPressed);
  up(kVirtualKeyGamepadRightTrigger);  // releasing either releases the pedal
  EXPECT_FALSE(layer->gasPressed);
  down(kVirtualKeyLeft);
  EXPECT_TRUE(layer->brakePressed);
  up(kVirtualKeyLeft);
  EXPECT_FALSE(layer->brakePressed);
}

TEST_F(KeyInputTest, ConfirmFiresOnReleaseAndAPressClearsAnOldOne) {
  down(kVirtualKeyEnter);
  EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
  up(kVirtualKeyEnter);
  EXPECT_EQ(pendingNavKeys[kInputSelect], 1);
  // Space shares the select flag with Enter, so its press wipes the confirm that Enter's release
  // left behind.
  down(kVirtualKeySpace);
  EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
}

TEST_F(KeyInputTest, UnboundKeysAndBlockedInputChangeNothing) {
  down(198);  // GamepadY stays unbound
  for (auto flag : pendingNavKeys) EXPECT_EQ(flag, 0);
  // Stays set until TearDown clears it, so later tests receive keys again.
  keyInputBlocked = true;
  down(kVirtualKeyRight);
  EXPECT_FALSE(layer->gasPressed);
}

TEST_F(KeyInputTest, EscapeAndBackPauseAndResume) {
  for (int key : {kVirtualKeyEscape, kVirtualKeyBack, kVirtualKeyGamepadView}) {
    down(key);
    layer->preFrameUpdate(1.0 / 60.0);
    EXPECT_TRUE(layer->isPaused()) << key;
    // No key-up comes between the two presses: each press toggles the pause by itself, once a
    // frame has handled it.
    down(key);
    layer->preFrameUpdate(1.0 / 60.0);
    EXPECT_FALSE(layer->isPaused()) << key;
  }
}

TEST_F(KeyInputTest, UpWhileDrivingStartsTheBooster) {
  down(kVirtualKeyUp);
  layer->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(layer->nitroStarts, 1);
  EXPECT_EQ(pendingNavKeys[kInputUp], 0);
}

// Each updateKeyNavigation call handles one press, so the focus goes from 0 to 1 to 2, and the
// third press is held at 2.
TEST_F(KeyInputTest, PauseFocusWalksTheButtons) {
  layer->setPaused(true);
  down(kVirtualKeyDown);
  layer->updateKeyNavigation();
  EXPECT_EQ(layer->pauseSelection, 1);
  down(kVirtualKeyDown);
  layer->updateKeyNavigation();
  down(kVirtualKeyDown);  // stays on the last button
  layer->updateKeyNavigation();
  EXPECT_EQ(layer->pauseSelection, 2);
  EXPECT_TRUE(layer->exitButton->focusIcon == nullptr || layer->exitButton->focusIcon->isVisible());
}

TEST_F(KeyInputTest, PauseFocusSkipsTheMissingRestartButton) {
  vehicle_test::TestStage challenge;
  // With stageId 0 the pause screen has no restart button. Its index 1 stays reserved, so the
  // focus jumps from 0 to 2 and back.
  challenge.stageId = 0;
  CountingGameLayer* run = CountingGameLayer::create(&car, &challenge);
  run->setPaused(true);
  down(kVirtualKeyDown);
  run->updateKeyNavigation();
  EXPECT_EQ(run->pauseSelection, 2);
  down(kVirtualKeyUp);
  run->updateKeyNavigation();
  EXPECT_EQ(run->pauseSelection, 0);
}

TEST_F(KeyInputTest, ConfirmOnThePauseScreenResumes) {
  layer->setPaused(true);
  // The release alone is enough, because confirm is raised on key up.
  up(kVirtualKeyGamepadA);
  layer->updateKeyNavigation();
  EXPECT_FALSE(layer->isPaused());
}

TEST_F(KeyInputTest, ConfirmOnTheResultRequestsTheExit) {
  layer->showResult();
  up(kVirtualKeyEnter);
  layer->updateKeyNavigation();
  EXPECT_TRUE(layer->exitRequested);
}

TEST_F(KeyInputTest, ReleasingAllKeysReArmsFlagsButNotPedals) {
  down(kVirtualKeyRight);
  down(kVirtualKeyDown);
  // Right is still held and Down is not. After the release the gas pedal is up although Right is
  // held, the gas flag is set again, and Down's flag is cleared.
  heldKeys = {kVirtualKeyRight};
  GameController::applyReleaseAllKeys();
  EXPECT_FALSE(layer->gasPressed);
  EXPECT_EQ(pendingNavKeys[kInputGas], 1);
  EXPECT_EQ(pendingNavKeys[kInputDown], 0);
}

TEST_F(KeyInputTest, KeysFromAnotherThreadApplyAtTheNextFrame) {
  std::thread host([] { GameController::onKeyDown(kVirtualKeyRight); });
  // Joining first guarantees the event has been delivered, so the unpressed pedal shows that it is
  // waiting for the frame and not merely late.
  host.join();
  EXPECT_FALSE(layer->gasPressed);
  frame();
  EXPECT_TRUE(layer->gasPressed);
  std::thread release([] { GameController::releaseAllKeys(); });
  release.join();
  // The release is deferred in the same way: the pedal stays down until the next frame.
  EXPECT_TRUE(layer->gasPressed);
  frame();
  EXPECT_FALSE(layer->gasPressed);
}

}  // namespace
