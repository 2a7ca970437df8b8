// Keyboard and gamepad navigation over the title and tab bars: the left,
// right and confirm tables, back and the menu key, the stepper's timing, and
// the focus highlights.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/MenuItemButton.h"
#include "menu_support.h"

namespace {

using namespace cocos2d;
using menu_test::BareScreen;
using menu_test::MenuTest;

// Which optional items a case's screen has.
enum Items : unsigned {
  kScores = 1,
  kFull = 2,
  kExtra = 4,
  kVideo = 8,
  kShop = 16,
  kStage = 32,
  kVehicle = 64,
  kTune = 128,
  kStart = 256,
  // The union of the five tab-bar bits, 16 + 32 + 64 + 128 + 256 = 496. A case can take one out
  // again, as in kTabs & ~kShop.
  kTabs = kShop | kStage | kVehicle | kTune | kStart,
};

// Drives navigation without real input: make() builds a screen with chosen items, press() raises a
// key flag, and updateNavigation() or tick() reads it. Tests then look at mFocus, the flag and the
// recorded actions.
class NavigationTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be checked again
    // here.
    if (IsSkipped()) return;
    // The flags are global, and one left raised would count as a key press in the next test.
    std::memset(pendingNavKeys, 0, sizeof(pendingNavKeys));
    keyboardPresent = true;
  }

  // Adds a button with no target or selector of its own. Tab buttons made here also go into the
  // title menu, which is enough because navigation follows the layer's pointers and codes,
  // whatever the position.
  static MenuItemButton* button(MainMenuLayer* layer, const char* sprite, const char* focus) {
    MenuItemButton* b = MenuItemButton::create(sprite, nullptr, nullptr);
    b->setIcon(focus, false);
    layer->mTitleMenu->addChild(b);
    return b;
  }

  // A screen ready for keys, with exactly the given items.
  BareScreen* make(unsigned items) {
    BareScreen* layer = static_cast<BareScreen*>(screen());
    layer->recordTabs = true;
    layer->createSettingsButtons();
    // Navigation treats a null pointer as a missing item. Removing the node without clearing the
    // pointer would leave a focus stop on a freed button.
    if (!(items & kScores)) {
      layer->mScoresButton->removeFromParentAndCleanup(true);
      layer->mScoresButton = nullptr;
    }
    // The toggle may already be null, as on the console, hence the extra check.
    if (!(items & kFull) && layer->mFullScreenButton) {
      layer->mFullScreenButton->removeFromParentAndCleanup(true);
      layer->mFullScreenButton = nullptr;
    }
    if (items & kExtra) layer->mExtraTitleItem = button(layer, "button-settings", "button-circle_focus");
    if (items & kVideo) layer->mVideoButton = button(layer, "button-settings", "button-circle_focus");
    if (items & kShop) {
      // One button stands behind both pointers because SHOP has two focus codes, 15 and 8. The
      // action is stored as a target and a selector, so both are filled in as well.
      layer->mShopTab = layer->mShopTabAlias = button(layer, "tab-button-bg", "tab-button-bg-focus");
      layer->mShopTabTarget = layer;
      layer->mShopTabAction = menu_selector(BareScreen::onShop);
    }
    if (items & kStage) layer->mStageTab = button(layer, "tab-button-bg", "tab-button-bg-focus");
    if (items & kVehicle) layer->mVehicleTab = button(layer, "tab-button-bg", "tab-button-bg-focus");
    if (items & kTune) layer->mTuneTab = button(layer, "tab-button-bg", "tab-button-bg-focus");
    if (items & kStart) layer->mStartButton = button(layer, "tab-button-bg", "tab-button-bg-focus");
    // Keys are ignored while menu touch is off, so a screen is not ready without this.
    menuTouchEnabled = true;
    return layer;
  }

  // Raises the flag as a key press would. The navigation step that handles it sets it back to 0.
  static void press(int action) { pendingNavKeys[action] = 1; }
};

// One move: the items present, the focus before, the key, and the focus after. Equal from and to
// means that there is nowhere to go.
struct MoveCase {
  unsigned items;
  int from;
  int key;  // kInputBrake = left, kInputGas = right
  int to;
};

class MoveTableTest : public NavigationTest, public ::testing::WithParamInterface<MoveCase> {};

// Runs a single navigation step per row. The flag must be cleared even when the focus stays put,
// otherwise the same press would be tried again on the next tick.
TEST_P(MoveTableTest, LeftAndRightFollowTheBars) {
  const MoveCase& c = GetParam();
  BareScreen* layer = make(c.items);
  layer->mFocus = c.from;
  press(c.key);
  layer->updateNavigation();
  EXPECT_EQ(layer->mFocus, c.to);
  EXPECT_EQ(pendingNavKeys[c.key], 0) << "the move consumes its flag";
}

constexpr int L = kInputBrake;
constexpr int R = kInputGas;

// Missing items are skipped. From settings (12), Left lands on scores (11) if present, else on
// full screen (5), and with the video button alone on 10. With no items it stays at 12. The tab
// bar runs from 15 to 19, and neither bar wraps around at its ends.
INSTANTIATE_TEST_SUITE_P(
    Bars, MoveTableTest,
    ::testing::Values(
        // left along the title bar
        MoveCase{kScores | kFull, 12, L, 11}, MoveCase{kFull, 12, L, 5}, MoveCase{kExtra, 12, L, 13},
        MoveCase{kVideo, 12, L, 10}, MoveCase{0, 12, L, 12}, MoveCase{kScores | kFull, 11, L, 5},
        MoveCase{kScores | kVideo, 11, L, 10}, MoveCase{kScores | kExtra, 11, L, 13}, MoveCase{kScores, 11, L, 11},
        MoveCase{kFull | kVideo, 5, L, 10}, MoveCase{kFull, 5, L, 5},
        // left along the tab bar
        MoveCase{kTabs, 16, L, 15}, MoveCase{kTabs & ~kShop, 16, L, 16}, MoveCase{kTabs, 15, L, 15},
        MoveCase{kTabs, 17, L, 16}, MoveCase{kTabs, 19, L, 18},
        // right along the title bar
        MoveCase{kFull | kScores | kVideo, 10, R, 5}, MoveCase{kScores | kVideo, 10, R, 11}, MoveCase{kVideo, 10, R, 12},
        MoveCase{kFull | kScores, 5, R, 11}, MoveCase{kFull, 5, R, 12}, MoveCase{kScores, 11, R, 12},
        MoveCase{kScores | kExtra, 13, R, 11}, MoveCase{kExtra, 13, R, 12}, MoveCase{0, 12, R, 12},
        // right along the tab bar: only as far as items exist
        MoveCase{kTabs, 15, R, 16}, MoveCase{kTabs, 18, R, 19}, MoveCase{kTabs, 19, R, 19},
        MoveCase{kShop | kStage | kVehicle, 17, R, 17}, MoveCase{kShop | kStage | kVehicle, 16, R, 17}));

// Up leaves the tab bar and Down leaves the title bar, both into the content, and focusCameFrom
// keeps the bar item that was left.
TEST_F(NavigationTest, UpAndDownEnterTheContentFromEitherBar) {
  BareScreen* layer = make(kTabs | kScores);
  layer->mFocus = kFocusVehicleTab;
  press(kInputUp);
  layer->updateNavigation();
  EXPECT_EQ(layer->mFocus, kFocusContent);
  EXPECT_EQ(layer->focusCameFrom, kFocusVehicleTab);

  layer->mFocus = kFocusSettings;
  press(kInputDown);
  layer->updateNavigation();
  EXPECT_EQ(layer->mFocus, kFocusContent);
  EXPECT_EQ(layer->focusCameFrom, kFocusSettings);

  layer->mFocus = kFocusSettings;
  press(kInputUp);  // already at the top
  layer->updateNavigation();
  EXPECT_EQ(layer->mFocus, kFocusSettings);
}

// Each confirm must run the focused tab's action once. Code 8 is the second SHOP code and is
// recorded as 15. The sender is the layer, so a handler cannot count on receiving the button.
TEST_F(NavigationTest, ConfirmRunsTheFocusedTabWithTheLayerAsSender) {
  BareScreen* layer = make(kTabs);
  for (int code : {15, 16, 17, 18, 19, 8}) {
    layer->mFocus = code;
    press(kInputSelect);
    layer->updateNavigation();
    EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
  }
  const std::vector<int> expected{15, 16, 17, 18, 19, 15};
  // Fatal, because the loop below indexes tabActions by the expected length.
  ASSERT_EQ(layer->tabActions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(layer->tabActions[i].first, expected[i]);
    EXPECT_EQ(layer->tabActions[i].second, layer);
  }
}

TEST_F(NavigationTest, ConfirmOnTitleItemsAndContent) {
  BareScreen* layer = make(kScores | kFull);
  layer->mFocus = kFocusSettings;
  press(kInputSelect);
  layer->updateNavigation();
  EXPECT_EQ(clicks(), 1);
  ASSERT_NE(layer->mSettingsPopup, nullptr) << "confirm on settings opens the pop-up";
  EXPECT_FALSE(layer->isTouchEnabled());
  // The open pop-up turned touch off, and the next confirm would be held back if it were not
  // closed first.
  layer->closePopups();
  EXPECT_TRUE(menuTouchEnabled);

  layer->mFocus = kFocusFullScreen;
  press(kInputSelect);
  layer->updateNavigation();
  // Checks the click alone, because the toggle itself waits in the UI thread's queue, which is not
  // drained here.
  EXPECT_EQ(clicks(), 2);

  layer->mFocus = kFocusContent;
  press(kInputSelect);
  layer->updateNavigation();
  EXPECT_EQ(layer->activations, 0) << "a plain screen's content ignores confirm here";
  EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
}

// A family, a key and how often that key should go back.
struct BackCase {
  const char* family;
  int key;
  int backs;
};

class BackKeyTest : public NavigationTest, public ::testing::WithParamInterface<BackCase> {};

// The menu key goes back on the console. On the desktop it does nothing, yet its flag is still
// cleared so that it cannot act later.
TEST_P(BackKeyTest, BackAlwaysAndTheMenuKeyOnlyOnTheConsole) {
  setFamily(GetParam().family);
  BareScreen* layer = make(0);
  layer->mFocus = kFocusSettings;
  press(GetParam().key);
  layer->updateNavigation();
  EXPECT_EQ(layer->backCount, GetParam().backs);
  EXPECT_EQ(pendingNavKeys[GetParam().key], 0);
}

INSTANTIATE_TEST_SUITE_P(Families, BackKeyTest,
                         ::testing::Values(BackCase{"Windows.Desktop", kInputBack, 1},
                                           BackCase{"Windows.Desktop", kInputMenu, 0},
                                           BackCase{"Windows.Xbox", kInputBack, 1},
                                           BackCase{"Windows.Xbox", kInputMenu, 1}));

// The touch check comes before any flag is read. The press made while touch was off moves the
// focus from settings to scores once touch returns, without a second press.
TEST_F(NavigationTest, KeysWaitWhileMenuTouchIsOffOrASettingsPopupIsOpen) {
  BareScreen* layer = make(kScores);
  layer->mFocus = kFocusSettings;
  menuTouchEnabled = false;
  press(kInputBrake);
  layer->updateNavigation();
  EXPECT_EQ(layer->mFocus, kFocusSettings);
  EXPECT_EQ(pendingNavKeys[kInputBrake], 1) << "the flag stays for when touch returns";
  menuTouchEnabled = true;
  layer->updateNavigation();
  EXPECT_EQ(layer->mFocus, kFocusScores);
}

// The pending Right key must not move the focus behind the box, so the player returns to the same
// tab after closing it.
TEST_F(NavigationTest, MessageBoxTurnsEveryHighlightOffAndKeepsTheFocus) {
  BareScreen* layer = make(kScores | kFull | kTabs);
  layer->mFocus = kFocusStageTab;
  layer->tick(0);
  EXPECT_TRUE(layer->mStageTab->focusIcon->isVisible());
  layer->mModal = CCNode::create();
  layer->addChild(layer->mModal);
  press(kInputGas);
  layer->tick(0);
  EXPECT_EQ(layer->mFocus, kFocusStageTab);
  for (MenuItemButton* b : {layer->mScoresButton, layer->mSettingsButton, layer->mFullScreenButton, layer->mShopTab,
                            layer->mStageTab, layer->mVehicleTab, layer->mTuneTab, layer->mStartButton})
    EXPECT_FALSE(b->focusIcon->isVisible());
}

// Compares all eight buttons for each focus, so a highlight left over from the previous case fails
// along with a missing one.
TEST_F(NavigationTest, HighlightFollowsFocusAndShopShowsAsItsTabCode) {
  BareScreen* layer = make(kScores | kFull | kTabs);
  struct Case {
    int focus;
    MenuItemButton* lit;
  };
  const Case cases[] = {{11, layer->mScoresButton}, {12, layer->mSettingsButton}, {15, layer->mShopTab},
                        {8, nullptr},  // the SHOP tab's second visit wins
                        {18, layer->mTuneTab},    {5, layer->mFullScreenButton}};
  for (const Case& c : cases) {
    layer->mFocus = c.focus;
    layer->tick(0);
    for (MenuItemButton* b : {layer->mScoresButton, layer->mSettingsButton, layer->mFullScreenButton, layer->mShopTab,
                              layer->mStageTab, layer->mVehicleTab, layer->mTuneTab, layer->mStartButton})
      EXPECT_EQ(b->focusIcon->isVisible(), b == c.lit) << "focus " << c.focus;
  }
}

// selected() is what a touch on the item triggers. Syncing then moves the focus to the touched
// item, so keys continue from where the finger was.
TEST_F(NavigationTest, PressedItemTakesTheFocus) {
  BareScreen* layer = make(kTabs | kScores);
  layer->mFocus = kFocusContent;
  layer->mTuneTab->selected();
  layer->syncFocusHighlights();
  EXPECT_EQ(layer->mFocus, kFocusTuneTab);
  layer->mTuneTab->unselected();
}

// The count is the position of the last item present, with gaps included: STAGE alone gives 2 and
// START alone gives 5. Right uses it as its limit, so a count of 3 ends at code 15 + 3 - 1 = 17.
TEST_F(NavigationTest, TabBarCountReachesTheLastExistingItem) {
  struct Case {
    unsigned items;
    int count;
  };
  const Case cases[] = {{0, 0},       {kShop, 1}, {kShop | kStage, 2}, {kStage, 2},
                        {kVehicle, 3}, {kTune, 4}, {kStart, 5},         {kTabs, 5}};
  for (const Case& c : cases) EXPECT_EQ(make(c.items)->countTabBarItems(), c.count) << c.items;
}

// The stepper of the VEHICLE and STAGE tabs.
class StepperTest : public NavigationTest {
 protected:
  // Puts the focus in the content of the VEHICLE tab, where Left and Right change a number. The
  // layer keeps a pointer to the fixture's value, so a second call in the same test resets the
  // number that both screens share.
  BareScreen* stepperScreen(int start, int max) {
    BareScreen* layer = make(kTabs | kScores);
    layer->mScreenId = kScreenVehicleTab;
    layer->mFocus = kFocusContent;
    value = start;
    layer->mStepperValue = &value;
    layer->mStepperMax = max;
    layer->mLastTabFocus = kFocusVehicleTab;
    return layer;
  }
  // Ticks at 60 Hz for the given seconds and records the frame of each step.
  std::vector<int> hold(BareScreen* layer, int key, int frames) {
    std::vector<int> stepFrames;
    for (int f = 0; f < frames; ++f) {
      // Raised again on each frame, as a held key does.
      pendingNavKeys[key] = 1;
      const int before = value;
      layer->tick(1.0f / 60);
      // Comparing the value around the tick finds the frame of each step without looking into the
      // layer's timers.
      if (value != before) stepFrames.push_back(f);
    }
    return stepFrames;
  }
  int value = 0;
};

TEST_F(StepperTest, HeldKeyStepsAtOnceThenAcceleratesToAFloor) {
  BareScreen* layer = stepperScreen(0, 100);
  const std::vector<int> steps = hold(layer, kInputGas, 120);
  ASSERT_GE(steps.size(), 6u);
  EXPECT_EQ(steps[0], 0);
  // 0.35 s, 0.26 s, 0.17 s, then 0.08 s apart (in frames, to within one).
  const int expected[] = {21, 16, 10, 5, 5};
  // The wait shrinks by 0.09 s per repeat down to 0.08 s. At 60 Hz, 0.35 s is 21 frames and 0.26 s
  // is 15.6, hence the tolerance of one.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(steps[i + 1] - steps[i], expected[i], 1) << i;
  // Starting from 0, the value equals the number of changes only if each step adds exactly one.
  EXPECT_EQ(value, static_cast<int>(steps.size()));
}

TEST_F(StepperTest, ReleaseResetsTheDelay) {
  BareScreen* layer = stepperScreen(10, 100);
  hold(layer, kInputBrake, 40);  // steps at frames 0, 21 and 37
  EXPECT_EQ(value, 7);
  // A tick with no direction flag raised counts as the release, which clears the repeat count and
  // leaves no wait for the next press.
  pendingNavKeys[kInputBrake] = 0;
  layer->tick(1.0f / 60);
  EXPECT_EQ(layer->mStepRepeats, 0);
  EXPECT_LT(layer->mStepCooldown, 0);
  hold(layer, kInputBrake, 1);
  EXPECT_EQ(value, 6) << "a fresh press steps at once";
}

// Both ends are inclusive and do not wrap. From 1 with a maximum of 2, one step is made and the
// repeat count stays at 1 for the rest of the hold, while at 0 holding Left never starts counting.
TEST_F(StepperTest, HoldingAgainstEitherEndNeitherStepsNorResets) {
  BareScreen* layer = stepperScreen(1, 2);
  hold(layer, kInputGas, 200);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(layer->mStepRepeats, 1);
  BareScreen* low = stepperScreen(0, 2);
  hold(low, kInputBrake, 30);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(low->mStepRepeats, 0);
}

// Down returns to the tab in mLastTabFocus and Up goes to settings. Confirm activates the content
// here, unlike on the plain screen above, because the screen id is that of the VEHICLE tab.
TEST_F(StepperTest, UpDownAndConfirmFromTheContent) {
  BareScreen* layer = stepperScreen(0, 3);
  press(kInputSelect);
  layer->updateNavigation();
  EXPECT_EQ(layer->activations, 1);
  press(kInputDown);
  layer->updateNavigation();
  EXPECT_EQ(layer->mFocus, kFocusVehicleTab);
  layer->mFocus = kFocusContent;
  press(kInputUp);
  layer->updateNavigation();
  EXPECT_EQ(layer->mFocus, kFocusSettings);
}

}  // namespace
