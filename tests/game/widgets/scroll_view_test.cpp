// The scroll view: a tap reaches the menu only when the touch did not travel,
// the bar's geometry, and the lock.
#include <gtest/gtest.h>

#include "foundation/ScrollViewEx.h"
#include "widget_support.h"

namespace {

using namespace cocos2d;
using widget_test::WidgetTest;

// A tap target that records what it is told.
class RecordingTarget : public CCLayer {
 public:
  bool ccTouchBegan(CCTouch*, CCEvent*) override {
    ++began;
    return claim;
  }
  void ccTouchEnded(CCTouch*, CCEvent*) override { ++ended; }
  void ccTouchCancelled(CCTouch*, CCEvent*) override { ++cancelled; }
  bool claim = true;
  int began = 0, ended = 0, cancelled = 0;
};

class ScrollViewTest : public WidgetTest {
 protected:
  ScrollViewEx* view(float contentHeight) {
    ScrollViewEx* made = ScrollViewEx::create(CCSize(400, 200), true);
    made->setDirection(extension::kCCScrollViewDirectionVertical);
    made->getContainer()->setContentSize(CCSize(400, contentHeight));
    made->setPosition(CCPoint(200, 140));
    scene()->addChild(made);
    target = new RecordingTarget();
    target->autorelease();
    made->getContainer()->addChild(target);
    made->tapTarget = target;
    return made;
  }
  // A touch from (x, y) to (x, y + travel), in window coordinates.
  void drag(ScrollViewEx* v, float travel) {
    CCTouch touch;
    touch.setTouchInfo(1, 400, 240);
    ASSERT_TRUE(v->ccTouchBegan(&touch, nullptr));
    touch.setTouchInfo(1, 400, 240 + travel);
    v->ccTouchMoved(&touch, nullptr);
    v->ccTouchEnded(&touch, nullptr);
  }
  RecordingTarget* target = nullptr;
};

TEST_F(ScrollViewTest, ShortTouchPressesLongOneOnlyScrolls) {
  ScrollViewEx* v = view(400);
  drag(v, 9);
  EXPECT_EQ(target->ended, 1);
  EXPECT_EQ(target->cancelled, 0);
  drag(v, 12);
  EXPECT_EQ(target->ended, 1);
  EXPECT_EQ(target->cancelled, 1);
  EXPECT_FALSE(v->tapClaimed);
}

TEST_F(ScrollViewTest, AnUnclaimedTouchIsNotEndedOnTheTarget) {
  ScrollViewEx* v = view(400);
  target->claim = false;
  drag(v, 0);
  EXPECT_EQ(target->began, 1);
  EXPECT_EQ(target->ended, 0);
  EXPECT_EQ(target->cancelled, 0);
}

// A touch beside the view (on a button scrolled out of sight) is refused
// and never reaches the target, which stays free for the next tap.
TEST_F(ScrollViewTest, ATouchOutsideTheViewNeverReachesTheTarget) {
  ScrollViewEx* v = view(400);
  CCTouch outside;
  outside.setTouchInfo(1, 400, 470);  // below the view, in window coordinates
  EXPECT_FALSE(v->ccTouchBegan(&outside, nullptr));
  EXPECT_EQ(target->began, 0);
  EXPECT_FALSE(v->tapClaimed);
  drag(v, 0);
  EXPECT_EQ(target->began, 1);
  EXPECT_EQ(target->ended, 1);
}

TEST_F(ScrollViewTest, BarIsHalfTheTrackForTwiceTheContent) {
  ScrollViewEx* v = view(400);
  ASSERT_NE(v->barTexture, nullptr);
  ASSERT_NE(v->trackTexture, nullptr);
  v->setContentOffset(v->minContainerOffset());  // the top of the content shown
  const ScrollViewEx::BarGeometry g = v->scrollbarGeometry();
  ASSERT_TRUE(g.visible);
  EXPECT_FLOAT_EQ(g.barTop - g.barBottom, 90.0f);
  EXPECT_FLOAT_EQ(g.barTop, 90.0f);  // touches the track's upper end
  EXPECT_FLOAT_EQ(g.trackX0, 30 - 0.495f * 400);
  v->setContentOffset(CCPoint(0, 0));  // the bottom shown
  EXPECT_FLOAT_EQ(v->scrollbarGeometry().barBottom, -90.0f);
}

TEST_F(ScrollViewTest, NoBarWhenTheContentFitsOrWhenSwitchedOff) {
  EXPECT_FALSE(view(200)->scrollbarGeometry().visible);
  EXPECT_FALSE(view(150)->scrollbarGeometry().visible);
  ScrollViewEx* v = view(400);
  v->scrollbarVisible = false;
  EXPECT_FALSE(v->scrollbarGeometry().visible);
}

TEST_F(ScrollViewTest, LockRefusesTouchesAndHidesTheBar) {
  ScrollViewEx* v = view(400);
  v->lock();
  CCTouch touch;
  touch.setTouchInfo(1, 400, 240);
  EXPECT_FALSE(v->ccTouchBegan(&touch, nullptr));
  v->ccTouchEnded(&touch, nullptr);
  EXPECT_EQ(target->began, 0);
  EXPECT_EQ(target->ended, 0);
  EXPECT_FALSE(v->scrollbarGeometry().visible);
}

TEST_F(ScrollViewTest, BarIsDrawn) {
  ScrollViewEx* v = view(400);
  v->setContentOffset(v->minContainerOffset());
  frame();
  // Just inside the view's left edge, in the upper half (the top is shown).
  const int x = 200 + 200 + static_cast<int>(30 - 0.495f * 400) + 12;
  const ccColor4B bar = harness->pixelAt(x, 140 + 100 + 60);
  EXPECT_GT(bar.r + bar.g + bar.b, 0);
  const ccColor4B belowBar = harness->pixelAt(x, 140 + 100 - 60);  // only the grey track
  EXPECT_LT(belowBar.r, bar.r);
}

}  // namespace
