// The workshop's hands-on part: touches that pick, drag and drop parts, the
// long press, and the keys over the 3 x 3 focus grid with the key drag.
#include <gtest/gtest.h>

#include "foundation/MessageBox.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageStockBar.h"
#include "garage/GarageStockCard.h"
#include "workshop_support.h"

using namespace cocos2d;

namespace {

// Opens one workshop per test and works it by hand: sendTouch calls the screen's touch handlers
// and press runs its key handling, so a test decides when each step happens without waiting for
// frames. Sounds are recorded from before the screen opens, which lets a test count the wrench. A
// library record changed by catalogueItem is put back in TearDown.
class WorkshopPartsTest : public garage_test::WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    // A skip in the base SetUp does not end this function by itself, so it must return before
    // touching the screen.
    if (IsSkipped()) return;
    soundEnabled = true;
    CocosDenshion::AudioTestSeam::startRecording();
    screen = openWorkshop();
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    // Stays null unless catalogueItem ran. Only one record is remembered, so a test may call
    // catalogueItem once: a second call would overwrite the saved values.
    if (changed) {
      changed->cards = savedCards;
      changed->level = savedLevel;
    }
    CocosDenshion::AudioTestSeam::stopRecording();
    WorkshopTest::TearDown();
  }
  // A touch at a point of the screen's space (the window's GL points).
  CCTouch* touchAtNode(const CCPoint& gl) { return touchAt(gl, 3); }
  // Keeps id 3, the one touchAtNode gives, so the screen sees one finger moving. The touch takes
  // window coordinates with y counted downwards, hence the flip: on a window 480 high, a GL y of
  // 100 goes in as 380.
  void moveTouch(CCTouch* touch, const CCPoint& gl) {
    const float h = CCDirector::sharedDirector()->getWinSize().height;
    touch->setTouchInfo(3, gl.x, h - gl.y);
  }
  // Phase 0 is began, 1 moved and 2 ended. The handlers are called directly, so the touch
  // dispatcher and its other listeners take no part.
  void sendTouch(int phase, CCTouch* touch) {
    CCSet touches;
    touches.addObject(touch);
    if (phase == 0) screen->ccTouchesBegan(&touches, nullptr);
    if (phase == 1) screen->ccTouchesMoved(&touches, nullptr);
    if (phase == 2) screen->ccTouchesEnded(&touches, nullptr);
  }
  // The key is set for exactly one pass of the navigation and cleared afterwards, so one the
  // screen did not use up cannot leak into the next press.
  void press(int key) {
    pendingNavKeys[key] = 1;
    screen->updateContentNavigation();
    pendingNavKeys[key] = 0;
  }
  // A node's position is in its parent's space, so the parent does the conversion; the node must
  // have one.
  CCPoint worldOf(CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
  // The last item of the catalogue's shown column, owned or not for the test.
  GaragePart* catalogueItem(bool owned) {
    // Takes the front card of the active panel. An empty column gives null before anything is
    // changed, so TearDown then has nothing to restore.
    GarageStockBar* bar = screen->partMenu->getActivePanel()->stockBar;
    if (bar->getCards().empty()) return nullptr;
    GaragePart* part = bar->getCards().front()->getPart();
    LibPart* record = part->libPart;
    changed = record;
    savedCards = record->cards;
    savedLevel = record->level;
    // Owned means one card at level 1, unowned means zero of both, whatever the player's save
    // holds.
    record->cards = owned ? 1 : 0;
    record->level = owned ? 1 : 0;
    return part;
  }
  LibPart* changed = nullptr;
  int savedCards = 0;
  int savedLevel = 0;
  MenuGarageWorkshop* screen = nullptr;
};

TEST_F(WorkshopPartsTest, AMoveBelowTwoPointsStartsNothingAndKeepsTheLongPress) {
  GaragePart* tire = screen->benchCar->getTireAtSlot(0);
  screen->selectPart(tire);
  ASSERT_FALSE(tire->isDimmed());
  CCTouch* touch = touchAtNode(worldOf(tire));
  sendTouch(0, touch);
  ASSERT_EQ(screen->touchedPart, tire);
  // 1.2 on both axes is a distance of about 1.7, under two points, though the axes add up to 2.4.
  moveTouch(touch, worldOf(tire) + CCPoint(1.2f, 1.2f));
  sendTouch(1, touch);
  EXPECT_EQ(screen->draggedPart, nullptr);
  EXPECT_EQ(screen->touchedPart, tire);
  // Past the limit however it is measured: 4 points from the start, about 3 from the last
  // position. The drag takes the part over, so touchedPart is cleared.
  moveTouch(touch, worldOf(tire) + CCPoint(4, 0));
  sendTouch(1, touch);
  EXPECT_EQ(screen->draggedPart, tire);
  EXPECT_EQ(screen->touchedPart, nullptr);
}

TEST_F(WorkshopPartsTest, ALongPressOnACatalogueItemPullsACopyOut) {
  screen->onEnginesTab();
  GaragePart* item = catalogueItem(true);
  ASSERT_NE(item, nullptr);
  CCTouch* touch = touchAtNode(worldOf(item));
  sendTouch(0, touch);
  ASSERT_EQ(screen->touchedPart, item);
  ASSERT_TRUE(screen->longPress->isArmed());
  // The timer is ticked by hand: 0.4 s is too short, and 0.2 more makes 0.6, past the half second.
  screen->longPress->tick(0.4f);
  EXPECT_EQ(screen->draggedPart, nullptr) << "not before half a second";
  screen->longPress->tick(0.2f);
  ASSERT_NE(screen->draggedPart, nullptr);
  EXPECT_NE(screen->draggedPart, item) << "a copy, the catalogue keeps its item";
  EXPECT_EQ(screen->draggedPart->getParent(), screen->benchCar);
  EXPECT_EQ(screen->touchedPart, nullptr);
}

TEST_F(WorkshopPartsTest, AVerticalMoveScrollsWhileAHorizontalOnePullsACopyAboveTheTouch) {
  screen->onEnginesTab();
  GaragePart* item = catalogueItem(true);
  ASSERT_NE(item, nullptr);
  const CCPoint start = worldOf(item);
  CCTouch* touch = touchAtNode(start);
  sendTouch(0, touch);
  moveTouch(touch, start + CCPoint(0, 10));
  sendTouch(1, touch);
  EXPECT_EQ(screen->draggedPart, nullptr);
  EXPECT_TRUE(screen->partMenu->getIsScrolling());
  // Ends the scroll, so the second gesture begins with no finger down.
  sendTouch(2, touch);

  CCTouch* pull = touchAtNode(start);
  sendTouch(0, pull);
  // Ten points sideways against one upwards counts as horizontal. It goes left, towards the car,
  // as the catalogue lies right of the work area.
  moveTouch(pull, start + CCPoint(-10, 1));
  sendTouch(1, pull);
  ASSERT_NE(screen->draggedPart, nullptr);
  // The copy is a child of the car, so the finger is converted to the car's space. The 80 points
  // of lift are car units too and shrink or grow with its scale.
  const CCPoint finger = screen->benchCar->convertTouchToNodeSpace(pull);
  EXPECT_NEAR(screen->draggedPart->getPositionX(), finger.x, 0.01f);
  EXPECT_NEAR(screen->draggedPart->getPositionY(), finger.y + 80, 0.01f);
}

TEST_F(WorkshopPartsTest, ARefusedCopyIsRemovedAndACarPartGoesHome) {
  screen->onEnginesTab();
  GaragePart* item = catalogueItem(true);
  ASSERT_NE(item, nullptr);
  const CCPoint start = worldOf(item);
  CCTouch* touch = touchAtNode(start);
  sendTouch(0, touch);
  moveTouch(touch, start + CCPoint(-10, 1));
  sendTouch(1, touch);
  GaragePart* copy = screen->draggedPart;
  ASSERT_NE(copy, nullptr);
  // Held by the test, because the refused drop takes the copy off the car and its parent is still
  // read afterwards.
  copy->retain();
  moveTouch(touch, CCPoint(5, 5));
  sendTouch(1, touch);
  sendTouch(2, touch);
  EXPECT_EQ(screen->draggedPart, nullptr);
  EXPECT_EQ(copy->getParent(), nullptr);
  copy->release();

  GaragePart* tire = screen->benchCar->getTireAtSlot(0);
  const CCPoint home = tire->homePosition;
  // Set directly to skip the pick-up; only the release is under test. The tyre is a mounted part,
  // not a copy, so a refused drop must return it to homePosition instead of removing it.
  screen->draggedPart = tire;
  tire->setPosition(home + CCPoint(4000, 4000));
  sendTouch(2, touchAtNode(CCPoint(5, 5)));
  EXPECT_EQ(screen->draggedPart, nullptr);
  EXPECT_EQ(tire->getPosition(), home);
  EXPECT_EQ(tire->getParent(), screen->benchCar->getTireAtSlot(0)->getParent());
}

TEST_F(WorkshopPartsTest, AMountedPartIsSavedWithTheWrench) {
  GaragePart* tire = screen->benchCar->getTireAtSlot(0);
  screen->selectPart(tire);
  // Opening the screen already leaves a save pending, so the flag is cleared to show that the drop
  // sets it.
  screen->saveFilePending = false;
  const int before = garage_test::wrenchPlays();
  screen->draggedPart = tire;
  sendTouch(2, touchAtNode(worldOf(tire)));
  EXPECT_EQ(screen->draggedPart, nullptr);
  EXPECT_EQ(garage_test::wrenchPlays(), before + 1);
  EXPECT_TRUE(screen->saveFilePending);
  EXPECT_EQ(screen->benchCar->getSelected(), tire);
  // Home follows the accepted drop, so a later refused drop returns the part here.
  EXPECT_EQ(tire->homePosition, tire->getPosition());
}

TEST_F(WorkshopPartsTest, ATapOutsideThePanelClosesItUnlessTheChassisIsSelected) {
  GaragePart* engine = screen->benchCar->getEngine();
  screen->onPartSelected(engine);
  ASSERT_TRUE(screen->partPanel->isVisible());
  const CCRect box = screen->partPanel->boundingBox();
  // Just beside the box but inside its widened edge: still on the panel.
  sendTouch(0, touchAtNode(CCPoint(box.getMaxX() + 3, box.getMidY())));
  sendTouch(2, touchAtNode(CCPoint(box.getMaxX() + 3, box.getMidY())));
  EXPECT_TRUE(screen->partPanel->isVisible());
  sendTouch(0, touchAtNode(CCPoint(2, 2)));
  sendTouch(2, touchAtNode(CCPoint(2, 2)));
  EXPECT_FALSE(screen->partPanel->isVisible());

  screen->onBodyTab();
  ASSERT_TRUE(screen->partPanel->isVisible());
  // The same corner tap that closed the engine's panel leaves the chassis panel open.
  sendTouch(0, touchAtNode(CCPoint(2, 2)));
  sendTouch(2, touchAtNode(CCPoint(2, 2)));
  EXPECT_TRUE(screen->partPanel->isVisible());
}

TEST_F(WorkshopPartsTest, ATapOnAnUnownedPartOffersMoreParts) {
  screen->onEnginesTab();
  GaragePart* item = catalogueItem(false);
  ASSERT_NE(item, nullptr);
  CCTouch* touch = touchAtNode(worldOf(item));
  sendTouch(0, touch);
  // An unowned item is still remembered as touched; the release without a move then makes it a tap
  // and opens the box.
  ASSERT_EQ(screen->touchedPart, item);
  sendTouch(2, touch);
  EXPECT_NE(dynamic_cast<UIMessageBox*>(screen->mModal), nullptr);
  EXPECT_FALSE(menuTouchEnabled);
}

TEST_F(WorkshopPartsTest, TheFocusGridMoves) {
  struct Case { int row, column, key, toRow, toColumn; };
  // Rows count upwards from the bottom, gas goes right and brake left. The middle row is reached
  // at columns 0 and 1 only: up from (0,2) lands on (1,1), up from (0,1) on (1,0). At an outer
  // edge the focus stays, as with gas on (0,2).
  const Case cases[] = {
      {0, 2, kInputUp, 1, 1},   {0, 1, kInputUp, 1, 0},    {0, 0, kInputUp, 1, 0},
      {1, 0, kInputUp, 2, 0},   {1, 0, kInputDown, 0, 0},  {2, 1, kInputDown, 1, 0},
      {2, 2, kInputGas, 1, 1},  {2, 0, kInputGas, 2, 1},   {0, 0, kInputBrake, 0, 0},
      {0, 1, kInputGas, 0, 2},  {0, 2, kInputGas, 0, 2},   {2, 0, kInputUp, 2, 0},
  };
  for (const Case& c : cases) {
    // A move can end on the catalogue or the panel, which then handle keys themselves; both are
    // switched off so each case starts on the grid.
    screen->partMenu->setNavigationActive(false);
    screen->partPanel->navigationActive = false;
    screen->navRow = c.row;
    screen->navColumn = c.column;
    press(c.key);
    EXPECT_EQ(screen->navRow, c.toRow) << c.row << "," << c.column << " key " << c.key;
    EXPECT_EQ(screen->navColumn, c.toColumn) << c.row << "," << c.column << " key " << c.key;
  }
}

TEST_F(WorkshopPartsTest, TheFocusShowsOnItsCellOnly) {
  screen->navRow = 1;
  screen->navColumn = 1;
  screen->updateContentNavigation();
  EXPECT_TRUE(screen->partMenu->isNavigationActive());
  // The catalogue keeps its own flag, so it is cleared before the focus is put on the parts button
  // at (0,1).
  screen->partMenu->setNavigationActive(false);
  screen->navRow = 0;
  screen->navColumn = 1;
  screen->updateContentNavigation();
  EXPECT_FALSE(screen->partMenu->isNavigationActive());
  EXPECT_TRUE(screen->getPartsButton->focusIcon && screen->getPartsButton->focusIcon->isVisible());
  EXPECT_FALSE(screen->startButton->focusIcon && screen->startButton->focusIcon->isVisible());
}

TEST_F(WorkshopPartsTest, AKeyDragMovesSixPointsPerPressWithoutATouchOffset) {
  GaragePart* engine = screen->benchCar->getEngine();
  // A touch left its grip offset on the part.
  engine->setOffset(CCPoint(15, 9));
  screen->navRow = 1;
  screen->navColumn = 0;
  // Cell (1,0) is the car. Select picks up its selected part, which is the engine on a freshly
  // opened screen.
  press(kInputSelect);
  ASSERT_EQ(screen->draggedPart, engine);
  const CCPoint start = engine->getPosition();
  press(kInputBrake);
  // The expected point goes through the same clamp, so the check also holds where the slot ends
  // less than six points away. Had the offset of 15 and 9 been applied, the part would land
  // elsewhere.
  const CCPoint expected = screen->benchCar->clampToSlot(engine, start + CCPoint(-6, 0));
  EXPECT_NEAR(engine->getPositionX(), expected.x, 0.01f);
  EXPECT_NEAR(engine->getPositionY(), expected.y, 0.01f);
  EXPECT_LE(std::fabs(engine->getPositionX() - start.x), 6.01f);
  // Far beyond the slot: the car holds it back.
  for (int i = 0; i < 200; ++i) press(kInputUp);
  // Clamping a position already inside the slot changes nothing, so equality shows the part was
  // held. Unclamped, 200 presses would carry it 1200 points.
  EXPECT_EQ(engine->getPosition(), screen->benchCar->clampToSlot(engine, engine->getPosition()));
  EXPECT_LT(engine->getPositionY() - start.y, 200 * 6.0f);
  press(kInputBack);
  EXPECT_EQ(screen->draggedPart, nullptr) << "back ends it whether or not the part is mounted";
  EXPECT_EQ(screen->mModal, nullptr);
  EXPECT_EQ(shownScene(), harness->scene()) << "that back does not leave the workshop";
}

}  // namespace
