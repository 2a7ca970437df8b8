// The garage main screen's carousel: the slots it shows, the selection it
// starts on, taps, drags and flings, how each view is placed by its offset,
// which slot's icons react, the focus frame, and the selection frozen once
// the workshop is on its way.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/DynamicFont.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "garage_main_support.h"

using namespace cocos2d;
using garage_test::textOf;

namespace {

// Checks how MenuGarageMain turns saved state, touches and elapsed time into a selected slot and a
// place for each view. Slots and selectedGarageCar are set before open(), since the screen takes
// them up as it opens. Touches then go straight to the handlers through tap, drag and send, and
// update() is called by hand, with 0 where only the placement is wanted. A screen has one view
// more than there are stored slots, the buy view at the end, so valid selections run from 0 to the
// stored count.
class GarageCarouselTest : public garage_test::GarageMainTest {
 protected:
  // n stored slots in all: the starting slot and n - 1 bought ones.
  void storeSlotsInAll(int n) {
    for (int i = 1; i < n; ++i) garageCarStore()->addEmptySlot();
  }
};

TEST_F(GarageCarouselTest, WithoutGarageDataTheDefaultCarAndABuyViewAtOneMillion) {
  MenuGarageMain* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->views.size(), 2u);
  const GarageSlotView& car = screen->views[0];
  EXPECT_EQ(car.key, kDefaultCarKey);
  std::string chassisName;
  for (LibChassis* chassis : GaragePartLibrary::getInstance()->getChassisList())
    if (chassis->isDefault) chassisName = chassis->getTitleText();
  // Guards the next comparisons, which an empty name on both sides would pass.
  ASSERT_FALSE(chassisName.empty());
  EXPECT_EQ(car.name, chassisName);
  EXPECT_EQ(textOf(car.nameLabel), chassisName);
  EXPECT_EQ(dynamic_cast<QZSprite*>(car.image), nullptr) << "the default car shows the empty-slot picture";
  EXPECT_NE(car.deleteItem, nullptr);
  EXPECT_NE(car.editItem, nullptr);
  EXPECT_NE(car.shadow, nullptr);

  const GarageSlotView& buy = screen->views[1];
  EXPECT_EQ(buy.key, kNewCarKey);
  ASSERT_NE(buy.priceNode, nullptr);
  std::string price;
  CCObject* child = nullptr;
  CCARRAY_FOREACH(buy.priceNode->getChildren(), child) {
    // The price node may hold other children, so only a DynamicFont child is read as the price.
    if (auto* label = dynamic_cast<DynamicFont*>(child)) price = textOf(label);
  }
  EXPECT_EQ(price, formatThousands(1000000, 3));
  EXPECT_EQ(buy.slotMenu, nullptr);
  EXPECT_EQ(MenuGarageMain::nextSlotPrice(), 1000000);
}

// The upper limit is the stored count, which is the buy view's index: 5 saved with 2 stored gives
// 2, and -3 gives 0.
struct SelectionCase {
  int saved;
  int stored;
  int selected;
};

class SavedSelectionTest : public GarageCarouselTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SavedSelectionTest, IsClampedToTheBuyView) {
  const SelectionCase c = GetParam();
  storeSlotsInAll(c.stored);
  selectedGarageCar = c.saved;
  MenuGarageMain* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->selectedSlot, c.selected);
  // The clamped value is also written back to the global, so the out-of-range one does not survive
  // opening.
  EXPECT_EQ(selectedGarageCar, c.selected);
  EXPECT_EQ(screen->mStepperMax, c.stored);
  EXPECT_EQ(screen->views.size(), static_cast<std::size_t>(c.stored + 1));
}

INSTANTIATE_TEST_SUITE_P(Saved, SavedSelectionTest,
                         ::testing::Values(SelectionCase{5, 2, 2}, SelectionCase{1, 2, 1}, SelectionCase{-3, 2, 0},
                                           SelectionCase{0, 1, 0}));

struct TapCase {
  float dx;
  int selected;
  int request;
};

// A step needs more than 200 points from the middle: from slot 1, -201 selects 0 and 201 selects
// 2. At exactly 200 on either side the tap does nothing, neither stepping nor opening the chooser.
TEST_F(GarageCarouselTest, TapsBeyondTwoHundredPointsStepAndTheCentreRunsNext) {
  storeSlotsInAll(3);
  setWorkshopSceneFactory(nullptr);
  const TapCase cases[] = {
      {-201, 0, kMenuRequestNone}, {-200, 1, kMenuRequestNone}, {200, 1, kMenuRequestNone},
      {201, 2, kMenuRequestNone},
  };
  for (const TapCase& c : cases) {
    // Starting from slot 1 leaves room to step either way.
    selectedGarageCar = 1;
    MenuGarageMain* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(screen, CCPoint(middleX() + c.dx, 300));
    EXPECT_EQ(screen->selectedSlot, c.selected) << c.dx;
    EXPECT_EQ(screen->mRequestedMenu, c.request) << c.dx;
    EXPECT_EQ(screen->chassisDialog, nullptr) << c.dx;
    screen->removeFromParentAndCleanup(true);
  }
  // The centre of an empty slot opens the chassis chooser.
  selectedGarageCar = 1;
  MenuGarageMain* screen = open();
  tap(screen, CCPoint(middleX(), 300));
  EXPECT_NE(screen->chassisDialog, nullptr);
  EXPECT_EQ(screen->selectedSlot, 1);
}

// Both edges are outside: heights 170 and 400 are ignored while 171 counts. The taps are 300
// points off the middle, so an accepted one has to step.
TEST_F(GarageCarouselTest, TouchesOutsideTheBandDoNotDrag) {
  storeSlotsInAll(2);
  MenuGarageMain* screen = open();
  for (float y : {170.0f, 400.0f, 100.0f}) {
    tap(screen, CCPoint(middleX() + 300, y));
    EXPECT_EQ(screen->selectedSlot, 0) << y;
  }
  tap(screen, CCPoint(middleX() + 300, 171));
  EXPECT_EQ(screen->selectedSlot, 1);
}

TEST_F(GarageCarouselTest, ADragIsClampedHalfASlotBeyondBothEnds) {
  storeSlotsInAll(2);  // three views
  MenuGarageMain* screen = open();
  // Views are 300 points apart, so 5000 points is more than 16 slots and is sure to hit the limit.
  // Pulling right goes towards lower slots, hence -0.5; with views 0 to 2 the other limit is 2.5.
  drag(screen, CCPoint(middleX(), 300), CCPoint(middleX() + 5000, 300));
  EXPECT_FLOAT_EQ(screen->dragTarget, -0.5f);
  // drag() sends no end, so the first touch is ended here before another one begins.
  send(screen, 2, touchAt(CCPoint(middleX() + 5000, 300)));
  drag(screen, CCPoint(middleX(), 300), CCPoint(middleX() - 5000, 300));
  EXPECT_FLOAT_EQ(screen->dragTarget, 2.5f);
  // The second drag is still held, so the field keeps that touch's id, 1.
  EXPECT_EQ(screen->draggingTouch, 1);
}

TEST_F(GarageCarouselTest, AFlingPastEitherEndSpringsBackInsideTheSlots) {
  storeSlotsInAll(2);
  MenuGarageMain* screen = open();
  for (float velocity : {-400.0f, 400.0f}) {
    // Both directions start on the middle view, so neither end is already reached.
    screen->scrollPosition = 1;
    screen->selectedSlot = 1;
    screen->flingVelocity = velocity;
    float furthest = screen->scrollPosition;
    // 600 steps of 1/60 s give the spring ten seconds to settle. The selection is checked on the
    // way too, because it must stay within 0 to 2 even while the scroll position is past an end.
    for (int i = 0; i < 600; ++i) {
      screen->update(1.0f / 60);
      // Keeps the extreme position in the fling's direction, to prove below that the end was
      // really passed.
      furthest = velocity < 0 ? std::min(furthest, screen->scrollPosition) : std::max(furthest, screen->scrollPosition);
      EXPECT_GE(screen->selectedSlot, 0);
      EXPECT_LE(screen->selectedSlot, 2);
    }
    EXPECT_TRUE(velocity < 0 ? furthest < 0 : furthest > 2) << "the fling never passed the end";
    EXPECT_NEAR(screen->scrollPosition, velocity < 0 ? 0 : 2, 0.05f);
  }
}

struct OffsetCase {
  float scroll;
  int view;
  float scale;
  int opacity;
};

// Scale is 0.7 less 0.3 per slot of distance, down to 0.4: a quarter slot gives 0.625, half a slot
// 0.55. Opacity falls with the full distance but stops at half: a quarter gives 255 * 0.75 = 191,
// and half a slot or more gives 127.
TEST_F(GarageCarouselTest, PositionOpacityAndScaleFollowTheOffset) {
  storeSlotsInAll(3);  // four views
  MenuGarageMain* screen = open();
  const OffsetCase cases[] = {
      {0, 0, 0.7f, 255}, {0, 1, 0.4f, 127}, {0.5f, 0, 0.55f, 127}, {0.25f, 0, 0.625f, 191}, {1, 3, 0.4f, 127},
  };
  for (const OffsetCase& c : cases) {
    screen->scrollPosition = c.scroll;
    // Kept at the slot nearest the scroll position, as 0.5 gives 1 and 0.25 gives 0.
    screen->selectedSlot = static_cast<int>(c.scroll + 0.5f);
    // No time passes, so the views are placed without the scroll position moving on.
    screen->update(0);
    const GarageSlotView& view = screen->views[static_cast<std::size_t>(c.view)];
    EXPECT_FLOAT_EQ(view.offset, c.view - c.scroll);
    EXPECT_NEAR(view.container->getPositionX(), middleX() + (c.view - c.scroll) * 300, 0.01f);
    EXPECT_FLOAT_EQ(view.container->getPositionY(), 210);
    EXPECT_NEAR(view.container->getScale(), c.scale, 1e-4f) << c.scroll << " " << c.view;
    auto* sprite = dynamic_cast<CCSprite*>(view.image);
    CCObject* first = view.image->getChildren() ? view.image->getChildren()->objectAtIndex(0) : nullptr;
    // The picture is either a sprite itself or a node whose first child is one, and the opacity is
    // read from whichever it is.
    if (!sprite) sprite = dynamic_cast<CCSprite*>(first);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOpacity(), c.opacity) << c.scroll << " " << c.view;
  }
}

TEST_F(GarageCarouselTest, OnlyTheSelectedSlotsIconsReact) {
  storeSlotsInAll(3);
  // Every stored slot holds a car: the default one is built on its chassis.
  MenuGarageMain* screen = open();
  for (int selected : {0, 1}) {
    screen->selectedSlot = selected;
    screen->refreshSlotMenus();
    for (int i = 0; i < static_cast<int>(screen->views.size()); ++i) {
      const GarageSlotView& view = screen->views[static_cast<std::size_t>(i)];
      // The buy view has no icon menu, so it is passed over.
      if (view.slotMenu) {
        EXPECT_EQ(view.slotMenu->isEnabled(), i == selected) << i;
      }
    }
  }
}

TEST_F(GarageCarouselTest, TheSlotFocusFrameShowsOnlyInTheCarouselColumnWithoutABox) {
  // The frame is for key users, so a keyboard is reported here; TearDown turns this off again for
  // later tests.
  keyboardPresent = true;
  storeSlotsInAll(2);
  MenuGarageMain* screen = open();
  screen->update(0);
  EXPECT_TRUE(screen->views[0].focusSprite->isVisible());
  EXPECT_FALSE(screen->views[1].focusSprite->isVisible());
  screen->focusColumn = MenuGarageMain::kColumnButtons;
  screen->update(0);
  EXPECT_FALSE(screen->views[0].focusSprite->isVisible());
  screen->focusColumn = MenuGarageMain::kColumnCarousel;
  // The column is back on the carousel, so only the open box can be what hides the frame.
  screen->onDeleteSlot(nullptr);
  ASSERT_NE(screen->mModal, nullptr);
  screen->update(0);
  EXPECT_FALSE(screen->views[0].focusSprite->isVisible());
}

TEST_F(GarageCarouselTest, OnceTheWorkshopIsRequestedSwipesAndTapsKeepTheSelection) {
  setWorkshopSceneFactory(&garage_test::enterableWorkshop);
  storeSlotsInAll(2);
  MenuGarageMain* screen = open();
  screen->onNext(nullptr);  // the default car's file parses
  ASSERT_TRUE(screen->leaving);
  ASSERT_EQ(screen->mRequestedMenu, kMenuRequestWorkbench);
  // 250 points is past the 200 needed for a step, so this tap would select slot 1 on a screen
  // still in use.
  tap(screen, CCPoint(middleX() + 250, 300));
  EXPECT_EQ(screen->selectedSlot, 0);
  // 400 points is more than one slot's width of 300, enough to change the selection if the drag
  // were taken.
  drag(screen, CCPoint(middleX(), 300), CCPoint(middleX() - 400, 300));
  send(screen, 2, touchAt(CCPoint(middleX() - 400, 300)));
  EXPECT_EQ(screen->selectedSlot, 0);
  // The speed is set directly, to cover a fling already under way when the workshop was requested.
  screen->flingVelocity = 300;
  screen->update(1.0f / 60);
  EXPECT_EQ(selectedGarageCar, 0);
}

TEST_F(GarageCarouselTest, AWorkshopThatCannotBeBuiltLeavesTheScreenUsable) {
  setWorkshopSceneFactory(nullptr);
  MenuGarageMain* screen = open();
  screen->onNext(nullptr);
  // The request is only recorded by onNext. The next frame tries to build the workshop, fails for
  // lack of a factory, and clears both the request and the leaving flag.
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestWorkbench);
  frame();
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestNone);
  EXPECT_FALSE(screen->leaving);
  // A tap that steps again proves the selection is no longer frozen.
  tap(screen, CCPoint(middleX() + 250, 300));
  EXPECT_EQ(screen->selectedSlot, 1);
}

}  // namespace
