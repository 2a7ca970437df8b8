// The long press: counted from the frame times the scheduler hands out,
// firing once on the first frame past half a second, and only while armed.
#include <gtest/gtest.h>

#include <vector>

#include "menu_support.h"
#include "menus/LongPressGesture.h"

namespace {

using menu_test::MenuTest;

// Stands in for the workbench: arms on touch-down, cancels on a move of two
// pixels or more and on touch-up, and records what was long-pressed.
class FakeOwner : public LongPressGesture::Delegate {
 public:
  void onLongPress(void* target) override { fired.push_back(target); }
  void touchBegan(LongPressGesture* gesture, void* part) {
    gesture->arm(part);
    downX = 0;
  }
  void touchMoved(LongPressGesture* gesture, float x) {
    if (x - downX >= 2.0f || downX - x >= 2.0f) gesture->cancel();
  }
  void touchEnded(LongPressGesture* gesture) { gesture->cancel(); }

  std::vector<void*> fired;
  float downX = 0;
};

class LongPressTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    gesture = LongPressGesture::create(&owner);
    harness->scene()->addChild(gesture);
  }
  // Frame times that add up exactly in binary, so the threshold is exact.
  void frames(int count, double dt = 0.125) {
    for (int i = 0; i < count; ++i) frame(dt);
  }

  FakeOwner owner;
  LongPressGesture* gesture = nullptr;
  int partA = 0;
  int partB = 0;
};

TEST_F(LongPressTest, FiresOnceOnTheFrameAfterExactlyHalfASecond) {
  owner.touchBegan(gesture, &partA);
  frames(4);  // 0.5 s exactly: not yet
  EXPECT_TRUE(owner.fired.empty());
  EXPECT_TRUE(gesture->isArmed());
  frames(1);
  ASSERT_EQ(owner.fired.size(), 1u);
  EXPECT_EQ(owner.fired[0], &partA);
  EXPECT_FALSE(gesture->isArmed());
  frames(20);
  EXPECT_EQ(owner.fired.size(), 1u);
}

TEST_F(LongPressTest, ATouchThatEndsMovesOrIsCancelledNeverFires) {
  struct Case {
    const char* name;
    void (*interrupt)(FakeOwner&, LongPressGesture*);
  };
  const Case cases[] = {
      {"ended", [](FakeOwner& o, LongPressGesture* g) { o.touchEnded(g); }},
      {"moved two pixels", [](FakeOwner& o, LongPressGesture* g) { o.touchMoved(g, 2.0f); }},
      {"moved back two pixels", [](FakeOwner& o, LongPressGesture* g) { o.touchMoved(g, -2.5f); }},
      {"cancelled", [](FakeOwner&, LongPressGesture* g) { g->cancel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.fired.clear();
    owner.touchBegan(gesture, &partA);
    frames(3);
    c.interrupt(owner, gesture);
    EXPECT_FALSE(gesture->isArmed());
    frames(10);
    EXPECT_TRUE(owner.fired.empty());
  }
}

TEST_F(LongPressTest, ASmallMoveKeepsCounting) {
  owner.touchBegan(gesture, &partA);
  frames(2);
  owner.touchMoved(gesture, 1.5f);
  frames(3);
  EXPECT_EQ(owner.fired.size(), 1u);
}

TEST_F(LongPressTest, ReArmingRestartsTheCountWithTheNewTarget) {
  owner.touchBegan(gesture, &partA);
  frames(3);
  owner.touchBegan(gesture, &partB);
  frames(4);  // 0.5 s since the re-arm, 0.875 s since the first
  EXPECT_TRUE(owner.fired.empty());
  frames(1);
  ASSERT_EQ(owner.fired.size(), 1u);
  EXPECT_EQ(owner.fired[0], &partB);

  // Fired gestures stay quiet until armed again, then count afresh.
  frames(8);
  EXPECT_EQ(owner.fired.size(), 1u);
  owner.touchBegan(gesture, &partA);
  frames(5);
  ASSERT_EQ(owner.fired.size(), 2u);
  EXPECT_EQ(owner.fired[1], &partA);
}

TEST_F(LongPressTest, CancellingAnIdleGestureDoesNothing) {
  gesture->cancel();
  EXPECT_FALSE(gesture->isArmed());
  owner.touchBegan(gesture, &partA);
  frames(5);
  gesture->cancel();
  EXPECT_EQ(owner.fired.size(), 1u);
}

}  // namespace
