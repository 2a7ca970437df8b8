// The part catalogue: its columns sorted by order id, the content height and
// the first card at the top, the kinds shown, touches that wobble, scroll or
// let a part be dragged out, key navigation, tapping a new part, and
// scrolling a part's card into view for every part of the shipped library.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/MenuNavigation.h"
#include "garage/GarageChassis.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageStockBar.h"
#include "garage/GarageStockCard.h"
#include "garage/ScrollViewParts.h"
#include "workbench_fixture.h"

using namespace cocos2d;

namespace {

using garage_test::WorkbenchTest;

// Fixture for the catalogue on a workbench scene. Tests change library records first and then call
// catalogue(), which builds the columns from them. Touches are made in world coordinates and
// handed to the menu directly.
class PartCatalogueTest : public WorkbenchTest {
 protected:
  GaragePartMenu* catalogue() {
    GaragePartMenu* made = GaragePartMenu::create(&delegate);
    // A failed create is passed on as null, so each test asserts on the result before using it.
    if (made) {
      made->setPosition(CCPoint(640, 240));
      harness->scene()->addChild(made);
      harness->drawFrame();
    }
    return made;
  }
  static void setState(int libid, int cards, int level) {
    LibPart* record = GaragePartLibrary::getInstance()->findPart(libid);
    record->cards = cards;
    record->level = level;
  }
  // A touch at a world point, in the view's top-down coordinates.
  CCTouch* touchAt(const CCPoint& world) {
    // The autorelease gives up the reference taken by new, so callers do not release the touch
    // themselves.
    auto* touch = new CCTouch();
    touch->autorelease();
    // World y runs upwards and view y downwards. In a window 720 high, world y 240 becomes view y
    // 480.
    touch->setTouchInfo(0, world.x, harness->height() - world.y);
    return touch;
  }
  void moveTouch(CCTouch* touch, const CCPoint& worldStep) {
    const CCPoint now = touch->getLocationInView();
    // The step's y is subtracted for the same reason: a world step of (2, 3) raises view x by 2
    // and lowers view y by 3. Using the same touch again keeps its last point as the previous one,
    // from which a move is measured.
    touch->setTouchInfo(0, now.x + worldStep.x, now.y - worldStep.y);
  }
  // A card's position is given in its parent's space, so the parent has to convert it, not the
  // card.
  CCPoint worldCentreOf(GarageStockCard* card) { return card->getParent()->convertToWorldSpace(card->getPosition()); }
  static std::vector<int> idsOf(const GarageStockBar* bar) {
    std::vector<int> ids;
    for (GarageStockCard* card : bar->getCards()) ids.push_back(card->getPart()->libPart->libid);
    return ids;
  }
  // The pending keys are global, so a press left over from elsewhere would otherwise be read as
  // the first key.
  static void clearNavKeys() { std::fill(std::begin(pendingNavKeys), std::end(pendingNavKeys), 0); }
};

TEST_F(PartCatalogueTest, ColumnsFollowTheOrderIdAndKeepTheLibraryOrderOnTies) {
  // The order ids are changed before the catalogue is built. Tyre 15 comes first with 1, then 11
  // and 12, which tie at 5 and keep their library order.
  library->findTire(15)->orderid = 1;
  library->findTire(11)->orderid = 5;
  library->findTire(12)->orderid = 5;
  library->findEngine(30)->orderid = 0;
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  std::vector<int> tires = {15, 11, 12, 10};
  // The remaining tyres follow by id, leaving out 15, which has already moved to the front.
  for (int id = 13; id <= 20; ++id)
    if (id != 15) tires.push_back(id);
  EXPECT_EQ(idsOf(menu->getTirePanel().stockBar), tires);
  const std::vector<int> engines = idsOf(menu->getEnginePanel().stockBar);
  ASSERT_EQ(engines.size(), library->getEngineList().size());
  EXPECT_EQ(engines.front(), 30);
  // Engine 30 was pulled to the front by its order id 0, so only the engines after it are expected
  // in rising id order.
  EXPECT_TRUE(std::is_sorted(engines.begin() + 1, engines.end()));
  EXPECT_TRUE(menu->getChassisPanel().stockBar->getCards().empty());
  for (GarageStockCard* card : menu->getTirePanel().stockBar->getCards())
    EXPECT_EQ(card->getPart()->getDelegate(), &delegate);
}

TEST_F(PartCatalogueTest, ContentIsACardAndGapPerPartAndTheFirstCardStartsAtTheTop) {
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  const CCSize panel = menu->getSize();
  const float card = menu->getTirePanel().stockBar->getCards()[0]->getContentSize().height;
  const std::size_t tires = library->getTireList().size();
  // Each card takes its height plus a gap of 8, with 4 more for the column. With cards 100 high,
  // 11 tyres would need 108 * 11 + 4 = 1192.
  EXPECT_FLOAT_EQ(menu->getTirePanel().container->getContentSize().height, (card + 8) * tires + 4);
  // The chassis column is built empty, and its content is then as high as the panel instead of
  // shrinking to nothing.
  EXPECT_FLOAT_EQ(menu->getChassisPanel().container->getContentSize().height, panel.height);  // fewer than fit
  for (const CataloguePanel* shown : {&menu->getTirePanel(), &menu->getEnginePanel()}) {
    GarageStockCard* first = shown->stockBar->getCards()[0];
    // The card and the menu have different parents, so both edges are taken to world space before
    // they are compared. The card's top belongs 4 units below the panel's top, its left side 5
    // units in.
    const CCPoint top = first->getParent()->convertToWorldSpace(CCPoint(0, first->boundingBox().getMaxY()));
    const CCPoint expected = menu->convertToWorldSpace(CCPoint(0, panel.height - 4));
    EXPECT_NEAR(top.y, expected.y, 1e-3f);
    const CCPoint left = first->getParent()->convertToWorldSpace(CCPoint(first->boundingBox().getMinX(), 0));
    EXPECT_NEAR(left.x, menu->convertToWorldSpace(CCPoint(5, 0)).x, 1e-3f);
    EXPECT_FALSE(shown->scrollView->scrollbarVisible);
    EXPECT_FALSE(shown->scrollView->swallowTouches);
  }
}

TEST_F(PartCatalogueTest, ShowKindShowsOneColumnAndTheChassisColumnNever) {
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  const struct {
    int type;
    const CataloguePanel* active;
    // Type 7 matches no kind and ends up on the chassis panel. The last row returns to the tyres
    // to show that a hidden column comes back.
    bool tires, engines;
  } cases[] = {{PART_TIRE, &menu->getTirePanel(), true, false},
               {PART_ENGINE, &menu->getEnginePanel(), false, true},
               {PART_CHASSIS, &menu->getChassisPanel(), false, false},
               {7, &menu->getChassisPanel(), false, false},
               {PART_TIRE, &menu->getTirePanel(), true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    menu->setNavigationActive(true);
    // On a column with several cards this moves the focus off the first one, so the index 0
    // expected below shows that showKind resets it.
    pendingNavKeys[kInputDown] = 1;
    menu->updateNavigation();
    menu->showKind(c.type);
    EXPECT_EQ(menu->getActivePanel(), c.active);
    EXPECT_EQ(menu->getFocusIndex(), 0);
    EXPECT_EQ(menu->getTirePanel().scrollView->isVisible(), c.tires);
    EXPECT_EQ(menu->getEnginePanel().scrollView->isVisible(), c.engines);
    // Hidden even when it is the active panel, so for a chassis no column is visible at all.
    EXPECT_FALSE(menu->getChassisPanel().scrollView->isVisible());
  }
}

TEST_F(PartCatalogueTest, ALockedPartIsFoundButNeitherWobblesNorDrags) {
  setState(11, 0, 0);
  setState(12, 2, 0);
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  GarageStockBar* bar = menu->getTirePanel().stockBar;
  // The lookup is given a newly made tyre for the same record, so cards are matched by the library
  // part behind them and not by the workbench object.
  GarageStockCard* locked = bar->getCards()[bar->indexOfPart(GarageTire::create(library->findTire(11), nullptr))];
  CCTouch* touch = touchAt(worldCentreOf(locked));
  // The part is returned even though it is locked, but nothing is stored as pressed, and the
  // sideways move below therefore cannot drag it out.
  EXPECT_EQ(menu->beginTouch(touch), locked->getPart());
  EXPECT_EQ(locked->numberOfRunningActions(), 0u);
  EXPECT_EQ(menu->getPressedPart(), nullptr);
  moveTouch(touch, CCPoint(6, 1));
  EXPECT_FALSE(menu->moveTouch(touch, locked->getPart()));

  GarageStockCard* owned = bar->getCards()[bar->indexOfPart(GarageTire::create(library->findTire(12), nullptr))];
  CCTouch* second = touchAt(worldCentreOf(owned));
  EXPECT_EQ(menu->beginTouch(second), owned->getPart());
  // The one running action is the wobble, which starts at once when an owned part is touched.
  EXPECT_EQ(owned->numberOfRunningActions(), 1u);
  EXPECT_EQ(menu->getPressedPart(), owned->getPart());
  // A touch on no card finds nothing, and ends the last wobble.
  EXPECT_EQ(menu->beginTouch(touchAt(CCPoint(5, 5))), nullptr);
  EXPECT_EQ(owned->numberOfRunningActions(), 0u);
  EXPECT_EQ(owned->getRotation(), 0);
}

TEST_F(PartCatalogueTest, AnOwnedChassisCardIsPressedButNeverWobbles) {
  setState(1, 1, 0);
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  GarageStockBar* bar = menu->getChassisPanel().stockBar;
  // The catalogue leaves this column empty, so a card is added by hand to have a chassis to press.
  bar->addCard(GarageChassis::create(library->findChassis(1), &delegate));
  ASSERT_EQ(bar->getCards().size(), 1u);
  // Touches are looked up in the active column, so the chassis panel has to be chosen before the
  // press.
  menu->showKind(PART_CHASSIS);
  harness->drawFrame();
  GarageStockCard* card = bar->getCards()[0];
  EXPECT_EQ(menu->beginTouch(touchAt(worldCentreOf(card))), card->getPart());
  EXPECT_EQ(menu->getPressedPart(), card->getPart());
  EXPECT_EQ(card->numberOfRunningActions(), 0u);
}

TEST_F(PartCatalogueTest, AMostlyUpwardMoveScrollsAndAMostlySidewaysOneDragsThePartOut) {
  setState(12, 2, 0);
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  GarageStockBar* bar = menu->getTirePanel().stockBar;
  ScrollViewParts* view = menu->getTirePanel().scrollView;
  GarageStockCard* card = bar->getCards()[bar->indexOfPart(GarageTire::create(library->findTire(12), nullptr))];

  CCTouch* up = touchAt(worldCentreOf(card));
  GaragePart* part = menu->beginTouch(up);
  ASSERT_EQ(part, card->getPart());
  // Gives the wobble time to tilt the card, so that the zero rotation checked below means it was
  // straightened and not that it never moved.
  harness->updateFrame(0.05);
  // 3 up against 2 sideways counts as a scroll: the wobble stops and the pressed part is
  // forgotten. The long sideways move that follows comes too late to turn it into a drag.
  moveTouch(up, CCPoint(2, 3));
  EXPECT_FALSE(menu->moveTouch(up, part));
  EXPECT_TRUE(menu->getIsScrolling());
  EXPECT_EQ(card->numberOfRunningActions(), 0u);
  EXPECT_EQ(card->getRotation(), 0);
  EXPECT_EQ(menu->getPressedPart(), nullptr);
  moveTouch(up, CCPoint(-9, 0));
  EXPECT_FALSE(menu->moveTouch(up, part));  // a scroll stays a scroll

  // Sideways: the list lets go of the touch, so dragging on does not scroll it.
  CCTouch* side = touchAt(worldCentreOf(card));
  // A new press clears the scrolling state left by the touch before, otherwise this one could not
  // become a drag.
  ASSERT_EQ(menu->beginTouch(side), part);
  // The list must be following this touch as well, or the unchanged offset below would say nothing
  // about it letting go.
  ASSERT_TRUE(view->ccTouchBegan(side, nullptr));
  // 3 sideways against 2 up is the drag case, and moveTouch answers true so that the caller takes
  // the part out.
  moveTouch(side, CCPoint(3, 2));
  EXPECT_TRUE(menu->moveTouch(side, part));
  EXPECT_FALSE(menu->getIsScrolling());
  const CCPoint offset = view->getContentOffset();
  moveTouch(side, CCPoint(0, -60));
  view->ccTouchMoved(side, nullptr);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, offset.y);

  // Without the drag the same move scrolls the list.
  CCTouch* scroll = touchAt(worldCentreOf(card));
  ASSERT_TRUE(view->ccTouchBegan(scroll, nullptr));
  moveTouch(scroll, CCPoint(0, -60));
  view->ccTouchMoved(scroll, nullptr);
  // The counterpart to the unchanged offset above: the same step of 60 units does scroll when no
  // drag has taken the touch away.
  EXPECT_NE(view->getContentOffset().y, offset.y);
}

TEST_F(PartCatalogueTest, KeysWalkTheCardsAndLeaveDownwardsOrToTheLeft) {
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  clearNavKeys();
  GarageStockBar* bar = menu->getTirePanel().stockBar;
  const int n = static_cast<int>(bar->getCards().size());
  // Lists every card whose frame is visible, so a frame left behind on an earlier card shows up as
  // a second entry.
  auto framesShown = [bar] {
    std::vector<int> shown;
    for (std::size_t i = 0; i < bar->getCards().size(); ++i)
      if (bar->getCards()[i]->focusFrame->isVisible()) shown.push_back(static_cast<int>(i));
    return shown;
  };
  menu->setNavigationActive(true);
  pendingNavKeys[kInputUp] = 1;
  // -1 means the focus stays in the catalogue. Leaving returns the way out instead: 0 downwards
  // and 2 to the left.
  EXPECT_EQ(menu->updateNavigation(), -1);
  EXPECT_EQ(menu->getFocusIndex(), 0);  // up on the first card keeps it
  EXPECT_EQ(framesShown(), std::vector<int>{0});
  EXPECT_EQ(pendingNavKeys[kInputUp], 0);
  pendingNavKeys[kInputGas] = 1;
  EXPECT_EQ(menu->updateNavigation(), -1);
  // The key is used up although the focus stays put, so nothing that reads the keys afterwards
  // acts on the same press.
  EXPECT_EQ(pendingNavKeys[kInputGas], 0);
  EXPECT_EQ(menu->getFocusIndex(), 0);
  // n - 1 presses lead from the first card to the last. Only one more press from there leaves the
  // column.
  for (int i = 1; i < n; ++i) {
    pendingNavKeys[kInputDown] = 1;
    EXPECT_EQ(menu->updateNavigation(), -1);
  }
  EXPECT_EQ(menu->getFocusIndex(), n - 1);
  EXPECT_EQ(menu->getFocusedPart(), bar->getCards()[n - 1]->getPart());
  EXPECT_EQ(framesShown(), std::vector<int>{n - 1});
  pendingNavKeys[kInputDown] = 1;
  EXPECT_EQ(menu->updateNavigation(), 0);
  EXPECT_FALSE(menu->isNavigationActive());
  EXPECT_TRUE(framesShown().empty());

  menu->setNavigationActive(true);
  pendingNavKeys[kInputUp] = 1;
  EXPECT_EQ(menu->updateNavigation(), -1);
  pendingNavKeys[kInputBrake] = 1;
  EXPECT_EQ(menu->updateNavigation(), 2);
  EXPECT_FALSE(menu->isNavigationActive());
  EXPECT_TRUE(framesShown().empty());
  menu->setNavigationActive(true);
  menu->updateNavigation();
  EXPECT_FALSE(framesShown().empty());
  // Switching navigation off hides the frame straight away, with no update in between.
  menu->setNavigationActive(false);
  EXPECT_TRUE(framesShown().empty());
}

TEST_F(PartCatalogueTest, TappingANewPartHidesItsMarkAndStoresItAsSeen) {
  setState(14, 1, 0);
  library->findTire(14)->newFlag = 1;
  // The saved mark starts at 1, so the 2 read back at the end must have been written by
  // selectPart.
  SaveStore::setInt("GP_14NP", 1);
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  GarageStockBar* bar = menu->getTirePanel().stockBar;
  GarageStockCard* card = bar->getCards()[bar->indexOfPart(GarageTire::create(library->findTire(14), nullptr))];
  ASSERT_TRUE(card->newIcon->isVisible());
  // Selecting through another tyre object for the same record still finds the card, and the mark
  // changes in the icon, the record and the save store.
  menu->selectPart(GarageTire::create(library->findTire(14), nullptr));
  EXPECT_FALSE(card->newIcon->isVisible());
  EXPECT_EQ(library->findTire(14)->newFlag, 2);
  EXPECT_EQ(SaveStore::getInt("GP_14NP"), 2);
}

TEST_F(PartCatalogueTest, ScrollToPartBringsEveryShippedPartsCardIntoViewOneSpacingBelowTheTop) {
  GaragePartMenu* menu = catalogue();
  ASSERT_NE(menu, nullptr);
  for (int type : {PART_TIRE, PART_ENGINE}) {
    menu->showKind(type);
    const CataloguePanel* panel = menu->getActivePanel();
    harness->drawFrame();
    const auto& cards = panel->stockBar->getCards();
    const float ch = cards[0]->getContentSize().height;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "kind " << type << " card " << i);
      menu->scrollToPart(cards[i]->getPart());
      // Scrolling takes time, so a quarter of a second passes before positions are read.
      for (int frame = 0; frame < 15; ++frame) harness->updateFrame(1.0 / 60);
      const CCRect view = panel->scrollView->getViewRect();
      const CCRect box = cards[i]->boundingBox();
      const CCPoint low = cards[i]->getParent()->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
      const CCPoint high = cards[i]->getParent()->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
      EXPECT_GE(low.y, view.getMinY() - 0.5f);
      EXPECT_LE(high.y, view.getMaxY() + 0.5f);
      // The scroll distance from the top that card i asks for. With cards 100 high, card 0 gives
      // -100 and card 3 gives 3 * 108 - 100 = 224.
      const float d = i * (ch + 8) - ch;
      // A negative distance would go above the top of the list, and an offset over 0 past its end.
      // Such cards stop at the limit, so they need only be in view. With a smallest offset of
      // -500, a distance of 600 gives 100 and is clamped.
      const bool clamped = d < 0 || panel->scrollView->minContainerOffset().y + d > 0;
      if (!clamped) {
        EXPECT_NEAR(view.getMaxY() - high.y, ch + 8, 0.5f);
      }
    }
  }
  // A part of another column leaves the list where it is.
  menu->showKind(PART_TIRE);
  const CCPoint before = menu->getTirePanel().scrollView->getContentOffset();
  menu->scrollToPart(menu->getEnginePanel().stockBar->getCards()[3]->getPart());
  // The same wait as above, so a scroll started by mistake would have moved the list by now.
  for (int frame = 0; frame < 15; ++frame) harness->updateFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(menu->getTirePanel().scrollView->getContentOffset().y, before.y);
}

}  // namespace
