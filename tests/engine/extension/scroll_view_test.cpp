// The scroll view: clipping in readback (scaled parent, nested views),
// offsets and limits, animated offsets, anchor-honouring layout, dragging,
// sliding, bouncing back, the touch flags and stopTouchTracking, and a menu
// driven through its public handlers from inside the list; the mouse wheel
// over the view under the pointer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cocos-ext.h"
#include "engine_testing/PixelHarness.h"
#include "input/InputEvents.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The buffer holds four bytes per pixel, all 255, so the sprite is opaque white. Its anchor is the
// lower left corner, so a position given to it names that corner and the covered area is simply
// position to position plus size.
CCSprite* whiteSprite(float w, float h) {
  std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4), 255);
  auto* texture = new CCTexture2D();
  texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned>(w),
                        static_cast<unsigned>(h), CCSize(w, h));
  CCSprite* sprite = CCSprite::createWithTexture(texture);
  // Drops the reference from new; the sprite holds its own and keeps the texture alive.
  texture->release();
  sprite->setAnchorPoint(CCPointZero);
  return sprite;
}

// Each test gets its own 100x100 window, where one point is one pixel, so view rectangles can be
// compared with pixels directly. Input goes through the queue of the view and takes effect in the
// frame drawn right after it.
class ScrollViewTest : public testing::Test {
 protected:
  static constexpr int kSize = 100;
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    harness.drawFrame();
  }
  // A view of 50x100 over 100x300 of content.
  CCScrollView* makeList() {
    // The view is left at the origin, so it fills the left half of the window. A touch at x 20
    // hits it, one at x 70 misses it.
    CCScrollView* view = CCScrollView::create(CCSize(50, 100));
    view->getContainer()->setContentSize(CCSize(100, 300));
    harness.scene()->addChild(view);
    return view;
  }
  // Tests count y from the bottom, pointer events from the top: y 70 is sent as 30. Each call also
  // draws a frame of 1/60 s, so the distance between two calls sets the speed of a drag, and the
  // result can be checked on return.
  void touch(PointerEventType type, float x, float y) {
    PointerEventArgs args;
    // One id throughout makes a press, its moves and its release a single touch.
    args.pointerId = 0;
    args.x = x;
    args.y = static_cast<float>(kSize) - y;
    harness.view()->QueuePointerEvent(type, args);
    harness.drawFrame(1.0 / 60.0);
  }
  // Flips y as touch() does. Notches are passed on with their sign and may be fractions.
  void wheel(float x, float y, float notchesX, float notchesY) {
    harness.view()->QueueEvent(std::make_shared<WheelEvent>(x, static_cast<float>(kSize) - y, notchesX, notchesY));
    harness.drawFrame(1.0 / 60.0);
  }
  // Red alone tells white content from the black background. It reads the last drawn frame, so
  // changes to the scene need a drawFrame() first.
  bool lit(int x, int y) { return harness.pixelAt(x, y).r > 128; }

  PixelHarness harness{kSize, kSize};
};

// The parent doubles the 20x15 view and moves it by 10, giving x 10 to 50 and y 10 to 40 on
// screen. The 200x200 sprite reaches far beyond that, so dark pixels at x 51 and y 41 can only
// come from clipping.
TEST_F(ScrollViewTest, ClipsToItsRectangleUnderAScaledParent) {
  CCNode* parent = CCNode::create();
  parent->setScale(2.0f);
  parent->setPosition(CCPoint(10, 10));
  harness.scene()->addChild(parent);
  CCScrollView* view = CCScrollView::create(CCSize(20, 15));
  view->setClippingToBounds(true);
  view->getContainer()->addChild(whiteSprite(200, 200));
  parent->addChild(view);
  CCSprite* after = whiteSprite(5, 5);  // drawn after the view, outside it
  after->setPosition(CCPoint(90, 90));
  harness.scene()->addChild(after);
  harness.drawFrame();

  EXPECT_EQ(view->getViewRect(), CCRect(10, 10, 40, 30));
  EXPECT_TRUE(lit(11, 11));
  EXPECT_TRUE(lit(48, 38));
  EXPECT_FALSE(lit(51, 20));
  EXPECT_FALSE(lit(20, 41));
  EXPECT_FALSE(lit(9, 20));
  EXPECT_TRUE(lit(92, 92)) << "the scissor is off again after the view";
}

// The outer view spans 10 to 40 on both axes and the inner one x 20 to 60, y 20 to 30, which
// leaves x 20 to 40 visible of the inner content. Pixel (45, 25) lies in the inner rectangle but
// past the outer edge at 40.
TEST_F(ScrollViewTest, NestedViewsClipToTheIntersection) {
  CCScrollView* outer = CCScrollView::create(CCSize(30, 30));
  outer->setPosition(CCPoint(10, 10));
  harness.scene()->addChild(outer);
  CCScrollView* inner = CCScrollView::create(CCSize(40, 10));
  inner->setPosition(CCPoint(10, 10));  // (20..60, 20..30) on screen
  inner->getContainer()->addChild(whiteSprite(100, 100));
  outer->getContainer()->addChild(inner);
  CCSprite* sibling = whiteSprite(100, 100);
  // On screen the sibling starts at y 35, which is 10 for the outer view plus 25. Pixels at y 38
  // therefore show it and not the inner view, which ends at 30.
  sibling->setPosition(CCPoint(0, 25));  // outer content above the inner view
  outer->getContainer()->addChild(sibling, -1);
  harness.drawFrame();

  EXPECT_TRUE(lit(25, 25));
  EXPECT_FALSE(lit(45, 25)) << "outside the outer view";
  EXPECT_TRUE(lit(15, 38)) << "the outer scissor is back for the outer content";
  EXPECT_FALSE(lit(45, 38));
}

TEST_F(ScrollViewTest, OffsetsAndTheirLimits) {
  CCScrollView* view = makeList();
  // The lower limit is view size minus content size: 50 - 100 = -50 across and 100 - 300 = -200
  // up.
  EXPECT_EQ(view->minContainerOffset(), CCPoint(-50, -200));
  EXPECT_EQ(view->maxContainerOffset(), CCPoint(0, 0));
  view->setBounceable(false);
  // Both axes are out of range here: without bounce x is raised from -80 to -50 and y is lowered
  // from 50 to 0.
  view->setContentOffset(CCPoint(-80, 50));
  EXPECT_EQ(view->getContentOffset(), CCPoint(-50, 0));
  view->setBounceable(true);
  view->setContentOffset(CCPoint(-80, 50));
  EXPECT_EQ(view->getContentOffset(), CCPoint(-80, 50)) << "bouncing views may overshoot";
  // The offset is the position of the container itself, overshoot included.
  EXPECT_EQ(view->getContainer()->getPosition(), CCPoint(-80, 50));
}

TEST_F(ScrollViewTest, AnimatedOffsetsTakeTheirTimeWithMinusOneMeaningAFewFrames) {
  CCScrollView* view = makeList();
  harness.drawFrame(0.0);
  // A duration of -1 runs for 0.15 s at constant speed: one frame of 0.075 s covers half the way,
  // to -50, and the second lands exactly on the target and ends the animation.
  view->setContentOffset(CCPoint(0, -100), true, -1.0f);
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, 0)) << "nothing moves before the next frame";
  harness.drawFrame(0.075);
  EXPECT_NEAR(view->getContentOffset().y, -50, 0.5);
  harness.drawFrame(0.075);
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, -100));
  EXPECT_FALSE(view->isAnimatingOffset());

  // A quarter of the second covers a quarter of the way from -100 to -200, hence -125.
  view->setContentOffsetInDuration(CCPoint(0, -200), 1.0f);
  harness.drawFrame(0.25);
  EXPECT_NEAR(view->getContentOffset().y, -125, 0.5);
}

TEST_F(ScrollViewTest, HonoursItsAnchorPoint) {
  CCScrollView* view = CCScrollView::create(CCSize(40, 20));
  EXPECT_EQ(view->getAnchorPoint(), CCPointZero);
  view->setAnchorPoint(CCPoint(0.5f, 0.5f));
  view->setPosition(CCPoint(50, 50));
  harness.scene()->addChild(view);
  // Half of 40x20 is taken off the position (50, 50), which puts the lower left corner at (30,
  // 40).
  EXPECT_EQ(view->getViewRect(), CCRect(30, 40, 40, 20));
}

TEST_F(ScrollViewTest, DragsAlongItsDirectionWithTheTouchFlags) {
  CCScrollView* view = makeList();
  view->setDirection(kCCScrollViewDirectionVertical);
  view->setContentOffset(CCPoint(0, -100));
  touch(PointerEventType::Pressed, 20, 50);
  EXPECT_TRUE(view->isDragging());
  EXPECT_FALSE(view->isTouchMoved());
  // The finger is about 3.6 points from where it went down, too little to count as a drag, so the
  // content stays put.
  touch(PointerEventType::Moved, 22, 53);  // under the drag threshold
  EXPECT_FALSE(view->isTouchMoved());
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, -100));
  // The offset follows the whole distance from the press, 70 - 50 = 20, including the part that
  // was under the threshold. The 10 points sideways are dropped because the list is vertical.
  touch(PointerEventType::Moved, 30, 70);
  EXPECT_TRUE(view->isTouchMoved());
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, -80)) << "vertical only, finger-tracking";

  // Called with the finger still down. Both flags clear at once, the next 20 points of movement
  // have no effect, and the release starts no slide.
  view->stopTouchTracking();
  EXPECT_FALSE(view->isDragging());
  EXPECT_FALSE(view->isTouchMoved());
  touch(PointerEventType::Moved, 30, 90);
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, -80)) << "the touch is ignored until it ends";
  touch(PointerEventType::Released, 30, 90);
  EXPECT_FALSE(view->isDecelerating());

  touch(PointerEventType::Pressed, 20, 50);
  EXPECT_TRUE(view->isDragging()) << "the next touch is tracked again";
  touch(PointerEventType::Released, 20, 50);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotClaimed) {
  CCScrollView* view = makeList();
  // The content is 100 wide and reaches x 70, but the view ends at 50: the view's rectangle
  // decides who gets the touch, not the content's.
  touch(PointerEventType::Pressed, 70, 50);
  EXPECT_FALSE(view->isDragging());
  touch(PointerEventType::Released, 70, 50);
  // A hidden view must refuse even a touch inside its rectangle.
  view->setVisible(false);
  touch(PointerEventType::Pressed, 20, 50);
  EXPECT_FALSE(view->isDragging());
  touch(PointerEventType::Released, 20, 50);
}

// Content narrower than a vertical view (a centred column of buttons): no
// tap, drag or fling moves it sideways, and a fling slides on.
TEST_F(ScrollViewTest, AVerticalListNarrowerThanItsViewNeverMovesSideways) {
  CCScrollView* view = CCScrollView::create(CCSize(50, 100));
  // View width minus content width is +20 here, above the upper limit of 0. Clamping x between the
  // two as they stand would push the column sideways, so x has to stay at 0.
  view->getContainer()->setContentSize(CCSize(30, 300));
  view->setDirection(kCCScrollViewDirectionVertical);
  harness.scene()->addChild(view);
  view->setContentOffset(CCPoint(0, -100));
  touch(PointerEventType::Pressed, 20, 50);
  touch(PointerEventType::Released, 20, 50);
  // Long enough for a return animation, if the release had started one, to show in the offset.
  harness.drawFrame(0.2);
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, -100)) << "a tap";

  touch(PointerEventType::Pressed, 20, 10);
  touch(PointerEventType::Moved, 20, 20);
  touch(PointerEventType::Moved, 20, 25);
  touch(PointerEventType::Released, 20, 25);
  // The drag itself ends at -100 + 15 = -85, so an offset above -85 after two seconds of frames
  // proves that the slide carried on.
  EXPECT_TRUE(view->isDecelerating()) << "a fling slides on";
  for (int i = 0; i < 120; ++i) harness.drawFrame(1.0 / 60.0);
  EXPECT_EQ(view->getContentOffset().x, 0.0f);
  EXPECT_GT(view->getContentOffset().y, -85.0f);

  // Limits are applied differently without bounce, so the sideways check is repeated with a drag
  // the other way.
  view->setBounceable(false);
  touch(PointerEventType::Pressed, 20, 50);
  touch(PointerEventType::Moved, 20, 30);
  touch(PointerEventType::Released, 20, 30);
  harness.drawFrame(0.2);
  EXPECT_EQ(view->getContentOffset().x, 0.0f) << "without bounce too";
}

TEST_F(ScrollViewTest, PulledPastTheEndItBouncesBack) {
  CCScrollView* view = makeList();
  view->setDirection(kCCScrollViewDirectionVertical);
  touch(PointerEventType::Pressed, 20, 50);
  touch(PointerEventType::Moved, 20, 30);  // pull the top down: offset goes negative...
  touch(PointerEventType::Moved, 20, 80);  // ...and then past the top end
  // Movement counts from the press at 50: the first move gives -20, the second 80 - 50 = 30, which
  // is 30 past the limit of 0. After the release one frame of 0.2 s is enough to bring it back.
  EXPECT_EQ(view->getContentOffset().y, 30);
  harness.drawFrame();
  harness.drawFrame();  // held still: no speed left
  touch(PointerEventType::Released, 20, 80);
  harness.drawFrame(0.2);
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, 0));
}

TEST_F(ScrollViewTest, ReleasedDragKeepsSlidingAndSlowsDown) {
  CCScrollView* view = makeList();
  view->setDirection(kCCScrollViewDirectionVertical);
  view->setContentOffset(CCPoint(0, -200));
  touch(PointerEventType::Pressed, 20, 10);
  touch(PointerEventType::Moved, 20, 20);
  touch(PointerEventType::Moved, 20, 25);  // 5 points in 1/60 s: 300 points/s
  touch(PointerEventType::Released, 20, 25);
  ASSERT_TRUE(view->isDecelerating());
  // The steps are measured from the offset at release, so the 15 points of the drag itself are not
  // counted. The second step must be shorter than the first, which shows the slide losing speed.
  const float released = view->getContentOffset().y;
  harness.drawFrame(1.0 / 60.0);
  const float step1 = view->getContentOffset().y - released;
  harness.drawFrame(1.0 / 60.0);
  const float step2 = view->getContentOffset().y - released - step1;
  EXPECT_GT(step1, 0.0f);
  EXPECT_LT(step2, step1);
  // Two seconds of frames let the slide run out; it must then rest without having ended above the
  // upper limit.
  for (int i = 0; i < 120; ++i) harness.drawFrame(1.0 / 60.0);
  EXPECT_FALSE(view->isDecelerating());
  EXPECT_LE(view->getContentOffset().y, 0.0f);
}

// A list that hands touches to a menu inside it, as the game's lists do: a
// touch that travels less than 10 points presses, a longer one scrolls.
class TapList : public CCScrollView {
 public:
  // The list is returned autoreleased, so a caller that wants to keep it has to add it to a parent
  // or retain it.
  static TapList* create(CCSize size) {
    auto* list = new TapList();
    list->initWithViewSize(size);
    list->autorelease();
    return list;
  }
  // A plain pointer that holds no reference. The menu must live as long as the list can receive
  // touches; in the test below it is also the container, which keeps it alive.
  CCMenu* tapTarget = nullptr;
  void registerWithTouchDispatcher() override {
    // Lower priority numbers are served first, so the list hears of a touch before the other
    // delegates. The false leaves the touch available to them as well.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -999999, false);
  }
  bool ccTouchBegan(CCTouch* touch, CCEvent* event) override {
    m_start = touch->getLocationInView();
    // The menu's answer is only remembered. The base class gets the touch either way, because at
    // this point it may still turn out to be a tap or a scroll.
    m_claimed = tapTarget && tapTarget->ccTouchBegan(touch, event);
    return CCScrollView::ccTouchBegan(touch, event);
  }
  void ccTouchEnded(CCTouch* touch, CCEvent* event) override {
    if (m_claimed) {
      // Compares only start and end, not the path between: a finger that wanders off and returns
      // to within 10 points still presses. From (25, 50) to (26, 55) is about 5.1 and presses; to
      // (25, 70) is 20 and cancels.
      if ((touch->getLocationInView() - m_start).getLength() < 10) {
        tapTarget->ccTouchEnded(touch, event);
      } else {
        tapTarget->ccTouchCancelled(touch, event);
      }
    }
    // Cleared before the base class finishes the touch, so a claim never carries over to the next
    // one.
    m_claimed = false;
    CCScrollView::ccTouchEnded(touch, event);
  }

 private:
  CCPoint m_start;
  bool m_claimed = false;
};

class PressCount : public CCObject {
 public:
  int presses = 0;
  void press(CCObject*) { ++presses; }
};

// The menu gets its touches from the list's handlers, and must end every one either pressed or
// cancelled, back in its waiting state.
TEST_F(ScrollViewTest, MenuInsideAListPressesOnTapsAndCancelsOnDrags) {
  PressCount target;
  CCMenuItem* item = CCMenuItem::create(&target, menu_selector(PressCount::press));
  item->setContentSize(CCSize(40, 20));
  item->setPosition(CCPoint(25, 150));
  CCMenu* menu = CCMenu::create(item, nullptr);
  // With position and anchor at zero, item positions are content coordinates. Offset -100 then
  // shows the item at 150 at y 50 of the view, where the touches land.
  menu->setPosition(CCPointZero);
  menu->setAnchorPoint(CCPointZero);
  menu->setContentSize(CCSize(50, 300));
  TapList* list = TapList::create(CCSize(50, 100));
  list->setDirection(kCCScrollViewDirectionVertical);
  // As the container, the menu gives the list its scroll range: 300 high in a view of 100 allows
  // offsets from -200 to 0.
  list->setContainer(menu);
  list->tapTarget = menu;
  harness.scene()->addChild(list);
  list->setContentOffset(CCPoint(0, -100));  // item at y 50 in the view

  touch(PointerEventType::Pressed, 25, 50);
  EXPECT_EQ(menu->getState(), kCCMenuStateTrackingTouch);
  touch(PointerEventType::Moved, 26, 55);
  touch(PointerEventType::Released, 26, 55);
  EXPECT_EQ(target.presses, 1);
  EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);

  touch(PointerEventType::Pressed, 25, 50);
  touch(PointerEventType::Moved, 25, 70);
  touch(PointerEventType::Released, 25, 70);
  EXPECT_EQ(target.presses, 1) << "a drag scrolls instead of pressing";
  EXPECT_FALSE(item->isSelected());
  // The drag moves the offset by 20 and a slide may add more, so only the direction is checked.
  EXPECT_GT(list->getContentOffset().y, -100);
}

// A notch is a drag of kWheelNotchPoints: the wheel leaves the content where
// that drag, let go, leaves it, ends included.
TEST_F(ScrollViewTest, AWheelNotchMovesTheContentAsADragOfItsDistance) {
  constexpr float kNotch = CCScrollView::kWheelNotchPoints;
  static_assert(kNotch < 50, "the drag below fits in the window");
  CCScrollView* dragged = makeList();
  dragged->setDirection(kCCScrollViewDirectionVertical);
  dragged->setContentOffset(CCPoint(0, -150));
  touch(PointerEventType::Pressed, 20, 50);
  touch(PointerEventType::Moved, 20, 50 + kNotch);
  harness.drawFrame();
  harness.drawFrame();  // held still: no slide
  touch(PointerEventType::Released, 20, 50 + kNotch);
  const CCPoint afterDrag = dragged->getContentOffset();
  EXPECT_EQ(afterDrag, CCPoint(0, -150 + kNotch));
  // Both lists would cover the same area, so the first goes away to leave the second as the only
  // target of the wheel.
  harness.scene()->removeChild(dragged, true);

  CCScrollView* view = makeList();
  view->setDirection(kCCScrollViewDirectionVertical);
  view->setContentOffset(CCPoint(0, -150));
  wheel(20, 50, 0, -1);  // towards the player
  EXPECT_EQ(view->getContentOffset(), afterDrag);
  // A positive turn lowers the offset. With a notch under 50 points the result stays above -175,
  // inside the limits, so the exact sum can be checked.
  wheel(20, 50, 0, 1.5f);  // a smooth wheel's fraction, away
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, -150 + kNotch - 1.5f * kNotch));
  wheel(20, 50, 0, 10);
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, view->minContainerOffset().y)) << "stops at the top, no overshoot";
  wheel(20, 50, 0, -10);
  EXPECT_EQ(view->getContentOffset(), CCPoint(0, view->maxContainerOffset().y)) << "and at the bottom";
  wheel(20, 50, 3, 0);
  EXPECT_EQ(view->getContentOffset().x, 0) << "a vertical list ignores sideways turns";

  // A horizontal list takes the plain wheel as forward and back.
  view->setDirection(kCCScrollViewDirectionHorizontal);
  // x starts at 0 and may go down to -50, so one notch fits without being cut off.
  wheel(20, 50, 0, -1);
  EXPECT_EQ(view->getContentOffset().x, -kNotch) << "towards the player shows what lies right";
  // Sideways turns carry the opposite sign: -0.5 raises x by half a notch, from -kNotch to -kNotch
  // / 2.
  wheel(20, 50, -0.5f, 0);
  EXPECT_EQ(view->getContentOffset().x, -kNotch / 2);
}

TEST_F(ScrollViewTest, TheWheelGoesToTheTopmostViewUnderThePointerThatTakesTouches) {
  // Both lists fill the same rectangle with equal z, so the order of adding them decides which is
  // drawn last and lies on top.
  CCScrollView* below = makeList();
  CCScrollView* above = makeList();
  below->setContentOffset(CCPoint(0, -100));
  above->setContentOffset(CCPoint(0, -100));
  struct Case {
    const char* name;
    bool aboveVisible;
    bool aboveTouches;
    float x;
    // The one view whose offset must change, or null if neither may. Both views are checked
    // against it, so a turn that moved both would fail.
    CCScrollView* moved;
  };
  const Case cases[] = {
      {"both under the pointer: the one drawn last", true, true, 20, above},
      {"the top one hidden", false, true, 20, below},
      {"the top one takes no touches", true, false, 20, below},
      {"beside both", true, true, 70, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    above->setVisible(c.aboveVisible);
    above->setTouchEnabled(c.aboveTouches);
    // Offsets carry over from one case to the next, so each is compared with its value just before
    // the turn. The lower list moves in two cases, and with notches under 50 it is still below 0
    // and free to move in the last check.
    const CCPoint belowBefore = below->getContentOffset();
    const CCPoint aboveBefore = above->getContentOffset();
    wheel(c.x, 50, 0, -1);
    EXPECT_EQ(below->getContentOffset() != belowBefore, c.moved == below);
    EXPECT_EQ(above->getContentOffset() != aboveBefore, c.moved == above);
  }
  // A parent drawn on top of a child beneath it: z order, not tree order.
  above->setVisible(true);
  above->setTouchEnabled(true);
  // Although added last, this list now lies beneath the other, so a turn must reach the one with
  // the higher z.
  harness.scene()->reorderChild(above, -1);
  const CCPoint belowBefore = below->getContentOffset();
  wheel(20, 50, 0, -1);
  EXPECT_NE(below->getContentOffset(), belowBefore) << "the lower z is drawn first";
}

}  // namespace
