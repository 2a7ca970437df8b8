// The garage main screen by keys and pad: the focus grid's columns and rows,
// what confirm runs where, held up and down stepping the slots with the
// menus' repeat, the right-hand list, the popups taking the keys first, and
// Back's order. Also the tutorial's first steps and the daily chest.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "garage/PartsAnimation.h"
#include "garage_main_support.h"
#include "menus/GarageChestButton.h"
#include "menus/InAppNitroMenuButton.h"

using namespace cocos2d;

namespace {

// Steers MenuGarageMain by key flags and direct calls, then reads its focus, selection, popups and
// requested menu. The usual path is open(), which adds the screen to the scene and marks its
// entrance as done, then press(), which sets one flag in pendingNavKeys, runs
// updateContentNavigation and clears the flag. Many tests write focusColumn and focusRow first to
// reach a spot without walking there. Saved state such as stored slots or the tutorial step is
// prepared before open(), and a scene change is checked after frame().
class GarageKeysTest : public garage_test::GarageMainTest {
 protected:
  void storeSlotsInAll(int n) {
    for (int i = 1; i < n; ++i) garageCarStore()->addEmptySlot();
  }
  void presses(MenuGarageMain* screen, const std::vector<int>& keys) {
    for (int key : keys) press(screen, key);
  }
};

struct ColumnCase {
  int slot;  // 0 holds a car, 1 is empty
  std::vector<int> keys;
  int column;
};

// Gas moves right and brake left. From the carousel, column 1, slot 0 goes 1, 2, 3 and back to 2,
// while the empty slot 1 jumps from 1 to 3 and from 3 back to 1. Further presses at column 0 stay
// there.
TEST_F(GarageKeysTest, TheIconColumnIsSkippedOnASlotWithoutIcons) {
  storeSlotsInAll(2);
  const ColumnCase cases[] = {
      {0, {kInputGas}, 2},
      {1, {kInputGas}, 3},
      {1, {kInputGas, kInputBrake}, 1},
      {0, {kInputGas, kInputGas, kInputBrake}, 2},
      {0, {kInputBrake, kInputBrake}, 0},
      {0, {kInputGas, kInputGas, kInputGas}, 3},
  };
  MenuGarageMain* screen = open();
  for (const ColumnCase& c : cases) {
    // One screen serves all the cases, so slot and column are both set again before the keys.
    screen->selectedSlot = c.slot;
    screen->focusColumn = MenuGarageMain::kColumnCarousel;
    presses(screen, c.keys);
    EXPECT_EQ(screen->focusColumn, c.column) << "slot " << c.slot << ", " << c.keys.size() << " keys";
  }
}

// The downs run before the ups: in {2, 1, 3, 0} one down reaches row 1, then three ups stop at row
// 0.
struct RowCase {
  int column;
  int downs;
  int ups;
  int row;
};

// Five downs are more than any column has rows, so the end row shows the clamp: 2 in column 0, 1
// in column 2, and the last list entry in column 3.
TEST_F(GarageKeysTest, RowsAreClampedByColumn) {
  MenuGarageMain* screen = open();
  const int listSize = screen->mDailyChestButton ? 2 : 1;  // the chest and the booster; no video here
  const RowCase cases[] = {
      {0, 5, 0, 2}, {0, 0, 5, 0}, {2, 5, 0, 1}, {2, 1, 3, 0}, {3, 5, 0, listSize - 1}, {3, 0, 2, 0},
  };
  for (const RowCase& c : cases) {
    screen->focusColumn = c.column;
    screen->focusRow = 0;
    for (int i = 0; i < c.downs; ++i) press(screen, kInputDown);
    for (int i = 0; i < c.ups; ++i) press(screen, kInputUp);
    EXPECT_EQ(screen->focusRow, c.row) << "column " << c.column;
  }
}

TEST_F(GarageKeysTest, TheRightHandListHoldsTheChestOnlyWhileThereIsOne) {
  MenuGarageMain* screen = open();
  ASSERT_NE(screen->mDailyChestButton, nullptr);
  ASSERT_NE(screen->mBoosterButton, nullptr);
  screen->focusColumn = MenuGarageMain::kColumnRightList;
  screen->focusRow = 0;
  screen->updateContentNavigation();
  // Either sign of focus is accepted, the flag or the visible icon.
  EXPECT_TRUE(screen->mDailyChestButton->focused || screen->mDailyChestButton->focusIcon->isVisible());
  press(screen, kInputDown);
  EXPECT_EQ(screen->focusRow, 1);
  screen->removeFromParentAndCleanup(true);

  // Every part full and the remote switch set: no chest, the booster alone.
  for (const auto& [id, part] : GaragePartLibrary::getInstance()->parts()) part->cards = 100000;
  remote["hide_daily_chest_full"] = 1;
  screen = open();
  EXPECT_EQ(screen->mDailyChestButton, nullptr);
  screen->focusColumn = MenuGarageMain::kColumnRightList;
  screen->focusRow = 0;
  // With a single entry the focus has nowhere to go, so the confirm that follows still lands on
  // the booster.
  press(screen, kInputDown);
  EXPECT_EQ(screen->focusRow, 0);
  press(screen, kInputSelect);
  EXPECT_NE(screen->mBoosterDialog, nullptr) << "confirm on the booster opens its dialog";
}

TEST_F(GarageKeysTest, ConfirmRunsWhatTheFocusStandsOn) {
  setWorkshopSceneFactory(&garage_test::enterableWorkshop);
  storeSlotsInAll(2);
  // The last three fields are what confirm should leave behind: the requested menu, whether a
  // message box is open, and whether the name dialog is open. In column 2, row 0 opens the box and
  // row 1 the dialog, and neither requests a menu.
  struct Case {
    int column;
    int row;
    int request;
    bool box;
    bool nameDialog;
  };
  const Case cases[] = {
      {0, 1, kMenuRequestShop, false, false}, {0, 2, kMenuRequestWorkbench, false, false},
      {1, 0, kMenuRequestWorkbench, false, false}, {2, 0, kMenuRequestNone, true, false},
      {2, 1, kMenuRequestNone, false, true},
  };
  for (const Case& c : cases) {
    // A new screen for each case keeps a popup left by one confirm from taking the next case's
    // key.
    MenuGarageMain* screen = open();
    screen->selectedSlot = 0;
    screen->focusColumn = c.column;
    screen->focusRow = c.row;
    press(screen, kInputSelect);
    // Checked before a frame is drawn, because drawing lets the screen act on the request and may
    // clear it.
    EXPECT_EQ(screen->mRequestedMenu, c.request) << c.column << "," << c.row;
    EXPECT_EQ(screen->mModal != nullptr, c.box) << c.column << "," << c.row;
    EXPECT_EQ(screen->nameDialog != nullptr, c.nameDialog) << c.column << "," << c.row;
    screen->mRequestedMenu = kMenuRequestNone;
    screen->removeFromParentAndCleanup(true);
  }
  // BACK leaves for the VEHICLE tab; the daily chest opens its screen.
  MenuGarageMain* screen = open();
  screen->focusColumn = MenuGarageMain::kColumnRightList;
  screen->focusRow = 0;
  press(screen, kInputSelect);
  EXPECT_NE(screen->mChestPopup, nullptr);
  // Closes the chest popup, which would otherwise take the confirm meant for the button column.
  screen->onChestOpened();
  screen->focusColumn = MenuGarageMain::kColumnButtons;
  screen->focusRow = 0;
  CCScene* before = harness->director()->getRunningScene();
  press(screen, kInputSelect);
  // The director swaps scenes at the start of a frame, so the running scene is compared only after
  // one.
  frame();
  EXPECT_NE(harness->director()->getRunningScene(), before);
  EXPECT_FALSE(screen->isKeypadEnabled());
}

TEST_F(GarageKeysTest, HeldDownStepsTheSlotsWithTheMenusRepeat) {
  storeSlotsInAll(4);  // five views: 0..4
  MenuGarageMain* screen = open();
  ASSERT_EQ(screen->focusColumn, MenuGarageMain::kColumnCarousel);
  // The flag is left set by hand, since press() would clear it after one call and no repeat would
  // be seen.
  pendingNavKeys[kInputDown] = 1;
  std::vector<int> stepsAt;  // frames at which the selection moved
  int last = screen->selectedSlot;
  // Navigation runs before update in each turn, so the first step falls on frame 0. The run ends
  // 11 frames after the step at 48, time for one more 0.17 s repeat if slot 4 did not stop it.
  for (int frameNo = 0; frameNo < 60; ++frameNo) {
    screen->updateContentNavigation();
    if (screen->selectedSlot != last) stepsAt.push_back(frameNo);
    last = screen->selectedSlot;
    screen->update(1.0f / 60);
  }
  pendingNavKeys[kInputDown] = 0;
  // At once, then after 0.35 s (21 frames) and 0.26 s (16 frames), 0.17 s
  // (11 frames); the last slot, 4, stops it.
  EXPECT_EQ(stepsAt, (std::vector<int>{0, 21, 37, 48}));
  EXPECT_EQ(screen->selectedSlot, 4);
  EXPECT_EQ(selectedGarageCar, 4);
  // Released and held up: at once again.
  screen->updateContentNavigation();
  // The navigation call just before this ran with no key down, which ends the hold on down; only
  // then does up count as a fresh press.
  pendingNavKeys[kInputUp] = 1;
  screen->updateContentNavigation();
  pendingNavKeys[kInputUp] = 0;
  EXPECT_EQ(screen->selectedSlot, 3);
}

TEST_F(GarageKeysTest, AnOpenPopupTakesTheKeysAndWhatItLeavesIsDropped) {
  MenuGarageMain* screen = open();
  screen->onEditName(nullptr);
  ASSERT_NE(screen->nameDialog, nullptr);
  pendingNavKeys[kInputBack] = 1;
  // Down is set in the same call as back: the dialog has no use for it, and it must not stay
  // pending for the grid behind.
  pendingNavKeys[kInputDown] = 1;
  screen->updateContentNavigation();
  EXPECT_EQ(screen->nameDialog, nullptr) << "back closes the dialog";
  EXPECT_EQ(pendingNavKeys[kInputDown], 0);
  CCScene* before = harness->director()->getRunningScene();
  // This second call would leave the screen if the back that closed the dialog were still pending.
  screen->updateContentNavigation();
  frame();
  EXPECT_EQ(harness->director()->getRunningScene(), before) << "the same back also left the screen";

  // The message box comes before the name dialog.
  screen->onDeleteSlot(nullptr);
  UIMessageBox* box = dynamic_cast<UIMessageBox*>(screen->mModal);
  ASSERT_NE(box, nullptr);
  screen->onEditName(nullptr);
  ASSERT_NE(screen->nameDialog, nullptr);
  // Noted with both popups open, so that a gas key reaching the lower one would show as a changed
  // focus.
  const int focus = screen->nameDialog->focus;
  pendingNavKeys[kInputGas] = 1;
  screen->updateContentNavigation();
  EXPECT_EQ(screen->nameDialog->focus, focus) << "the name dialog took a key the box had";
  EXPECT_EQ(pendingNavKeys[kInputGas], 0);
}

TEST_F(GarageKeysTest, BackClosesOneThingAtATimeAndIsIgnoredBeforeTheEntrance) {
  MenuGarageMain* screen = open();
  CCScene* before = harness->director()->getRunningScene();
  // open() marks the entrance as done, so the flag is turned off by hand. Back must then neither
  // leave nor play its click.
  screen->mTransitionDone = false;
  screen->keyBackClicked();
  frame();
  EXPECT_EQ(harness->director()->getRunningScene(), before);
  EXPECT_EQ(garage_test::effectsPlayed("audio/click.ogg"), 0);
  screen->mTransitionDone = true;

  // With both open, the first back closes the booster dialog and leaves the box, and the second
  // closes the box.
  screen->openBoosterDialog(nullptr);
  screen->onDeleteSlot(nullptr);
  ASSERT_NE(screen->mBoosterDialog, nullptr);
  ASSERT_NE(screen->mModal, nullptr);
  screen->keyBackClicked();
  EXPECT_EQ(screen->mBoosterDialog, nullptr);
  EXPECT_NE(screen->mModal, nullptr);
  screen->keyBackClicked();
  EXPECT_EQ(screen->mModal, nullptr);
  screen->openChassisDialog();
  screen->keyBackClicked();
  EXPECT_EQ(screen->chassisDialog, nullptr);
  screen->onEditName(nullptr);
  screen->keyBackClicked();
  EXPECT_EQ(screen->nameDialog, nullptr);
  // The frame gives a wrongly requested scene change the chance to happen before the scene is
  // compared.
  frame();
  EXPECT_EQ(harness->director()->getRunningScene(), before);
  screen->keyBackClicked();
  frame();
  EXPECT_NE(harness->director()->getRunningScene(), before);
}

TEST_F(GarageKeysTest, TutorialStepZeroGlowsOnTheChestAndOpeningItMovesToTheCar) {
  setWorkshopSceneFactory(&garage_test::enterableWorkshop);
  // The fixture's SetUp stores step 2, so a test that needs an earlier step must write it before
  // open().
  SaveStore::setInt("tutorialstep", 0);
  MenuGarageMain* screen = open();
  ASSERT_NE(screen->mDailyChestButton, nullptr);
  ASSERT_NE(screen->tutorialHighlight, nullptr);
  EXPECT_EQ(screen->tutorialHighlight->getParent(), screen->mDailyChestButton);

  // Opening the chest saves step 1 and moves the highlight from the chest button to the first
  // car's picture; onNext below then saves step 2.
  screen->openChest(nullptr);
  EXPECT_EQ(SaveStore::getInt("tutorialstep", 0), 1);
  ASSERT_NE(screen->tutorialHighlight, nullptr);
  EXPECT_EQ(screen->tutorialHighlight->getParent(), screen->views[0].image);
  EXPECT_FLOAT_EQ(screen->tutorialHighlight->baseScale, 0.5f);
  EXPECT_NE(screen->mChestPopup, nullptr) << "the daily chest opens through the chest screen";
  screen->onChestOpened();
  EXPECT_EQ(screen->mChestPopup, nullptr);

  screen->onNext(nullptr);
  frame();
  EXPECT_EQ(SaveStore::getInt("tutorialstep", 0), 2);
}

TEST_F(GarageKeysTest, TutorialStepOneGlowsOnTheFirstCarAndTwoShowsNothing) {
  SaveStore::setInt("tutorialstep", 1);
  MenuGarageMain* screen = open();
  ASSERT_NE(screen->tutorialHighlight, nullptr);
  EXPECT_EQ(screen->tutorialHighlight->getParent(), screen->views[0].image);
  // The highlight is set up for the step found on opening, so step 2 is tried on a new screen.
  screen->removeFromParentAndCleanup(true);
  SaveStore::setInt("tutorialstep", 2);
  screen = open();
  EXPECT_EQ(screen->tutorialHighlight, nullptr);
}

TEST_F(GarageKeysTest, ANullDailyChestNeverOpens) {
  for (const auto& [id, part] : GaragePartLibrary::getInstance()->parts()) part->cards = 100000;
  remote["hide_daily_chest_full"] = 1;
  MenuGarageMain* screen = open();
  ASSERT_EQ(screen->mDailyChestButton, nullptr);
  // Called directly because there is no button to press. The refused call must also leave menu
  // touches switched on.
  screen->openChest(nullptr);
  EXPECT_EQ(screen->mChestPopup, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
}

}  // namespace
