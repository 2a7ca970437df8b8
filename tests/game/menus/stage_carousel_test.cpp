// The STAGE tab's carousel with scripted touches and frame times: drags held
// half an entry past both ends, flings turned by the springs, settling after
// flicks and slow drags, side taps stepping and clamping, the centre band,
// touches outside the band's heights, a frozen selection, long frames.
#include <gtest/gtest.h>

#include <cmath>

#include "stage_tab_support.h"

namespace {

using namespace cocos2d;
using menu_test::StageTabTest;

// Feeds scripted touches and fixed frame times to the tab's carousel and compares
// carouselPosition, a float counted in entries, with selectedStageIndex, the global whole index.
// Touches set the drag target and the fling, ticks move the position, and with neither at work it
// eases to the selection. A test that starts from another entry therefore sets both values, or the
// carousel would first travel between them. Several tests zero flingVelocity after a release so
// that settle() shows the easing alone.
class StageCarouselTest : public StageTabTest {
 protected:
  // Ticks until the carousel rests (no fling, no drag), at most `limit`.
  void settle(float dt = 1.0f / 60, int limit = 600) {
    // Ticks before it checks, so at least one update runs even from rest. Reaching the limit (600
    // ticks of 1/60 s are ten seconds) returns without a failure, so callers check the resting
    // place themselves.
    for (int i = 0; i < limit; ++i) {
      tick(dt);
      if (std::fabs(layer->flingVelocity) <= 0.3f && std::fabs(layer->carouselPosition - selectedStageIndex) < 1e-3f)
        return;
    }
  }
  int last() const { return static_cast<int>(stageInfoList.size()) - 1; }
};

TEST_F(StageCarouselTest, DraggingPastEitherEndStopsHalfAnEntryOutAndEasesBack) {
  ASSERT_NE(tabOn(0), nullptr);
  // The finger moves right, towards lower indices, in 30 moves of 30 points. It stays down,
  // because the hold past the end can only be read before the release.
  drag(CCPoint(centreX(), 300), 900, 30, 1.0f / 60, false);
  EXPECT_NEAR(layer->dragTarget, -0.5f, 1e-4);
  EXPECT_GE(layer->carouselPosition, -0.5f);
  EXPECT_LT(layer->carouselPosition, -0.4f);
  // A new touch object can end the drag because it carries the same id, 7, and the point where the
  // drag stopped.
  send(2, touchAt(7, CCPoint(centreX() + 900, 300)));
  layer->flingVelocity = 0;
  settle();
  EXPECT_EQ(selectedStageIndex, 0);
  EXPECT_NEAR(layer->carouselPosition, 0, 1e-2);

  selectedStageIndex = last();
  layer->carouselPosition = static_cast<float>(last());
  drag(CCPoint(centreX(), 300), -900, 30, 1.0f / 60, false);
  EXPECT_NEAR(layer->dragTarget, last() + 0.5f, 1e-4);
  send(2, touchAt(7, CCPoint(centreX() - 900, 300)));
  layer->flingVelocity = 0;
  settle();
  EXPECT_EQ(selectedStageIndex, last());
  EXPECT_NEAR(layer->carouselPosition, last(), 1e-2);
}

TEST_F(StageCarouselTest, FlingsPastTheEndsAreTurnedBackAndTheSelectionStaysInside) {
  ASSERT_NE(tabOn(0), nullptr);
  // Towards lower indices at the start.
  layer->flingVelocity = -60;
  float lowest = layer->carouselPosition;
  for (int i = 0; i < 300; ++i) {
    tick(1.0f / 60);
    // The extreme is kept on each tick because the carousel is back inside long before the 300
    // ticks end, and the final position would not show how far it went.
    lowest = std::min(lowest, layer->carouselPosition);
    ASSERT_GE(selectedStageIndex, 0);
  }
  EXPECT_GE(lowest, -0.5f);
  // Without this bound a fling that never left the list would also pass the check above.
  EXPECT_LT(lowest, 0.0f) << "the fling went past the start";
  settle();
  EXPECT_EQ(selectedStageIndex, 0);

  // Towards higher indices at the end.
  selectedStageIndex = last();
  layer->carouselPosition = static_cast<float>(last());
  layer->flingVelocity = 60;
  float highest = layer->carouselPosition;
  for (int i = 0; i < 300; ++i) {
    tick(1.0f / 60);
    highest = std::max(highest, layer->carouselPosition);
    ASSERT_LE(selectedStageIndex, last());
  }
  EXPECT_GT(highest, static_cast<float>(last())) << "the fling went past the end";
  settle();
  EXPECT_EQ(selectedStageIndex, last());
  EXPECT_NEAR(layer->carouselPosition, last(), 1e-2);
}

TEST_F(StageCarouselTest, AQuickFlickSettlesThenFlingsOnWithTheSelectionFollowing) {
  ASSERT_NE(tabOn(5), nullptr);
  // 60 points to the left in three quick moves: more than 20 points, well
  // under 0.3 s, and the velocity over 0.3.
  drag(CCPoint(centreX(), 300), -60, 3, 1.0f / 60);
  EXPECT_GT(layer->flingVelocity, 0.3f);
  EXPECT_EQ(layer->pressTime, 0.0f) << "released: the fling may run";
  const int atRelease = selectedStageIndex;
  // Adding 0.499 and truncating picks the nearest entry, with an exact half going to the lower
  // one: 5.5 gives 5.999, so 5. It also keeps the drag limits inside the list: -0.5 gives -0.001,
  // which truncates to 0.
  EXPECT_EQ(atRelease, static_cast<int>(std::trunc(layer->carouselPosition + 0.499f)));
  settle();
  EXPECT_GT(selectedStageIndex, 5) << "the fling carried the selection on";
  EXPECT_NEAR(layer->carouselPosition, selectedStageIndex, 1e-2);
}

TEST_F(StageCarouselTest, ASlowDragSettlesOnTheNearestEntry) {
  ASSERT_NE(tabOn(5), nullptr);
  // 1.6 entries to the left over half a second, slowly.
  drag(CCPoint(centreX(), 300), -320, 30, 1.0f / 60, false);
  // 30 moves of 1/60 s make half a second, past the 0.3 s that the quick flick stays under with
  // its 0.05 s.
  EXPECT_GT(layer->pressTime, 0.3f);
  CCTouch* end = touchAt(7, CCPoint(centreX() - 320, 300));
  send(2, end);
  EXPECT_EQ(selectedStageIndex, static_cast<int>(std::trunc(layer->carouselPosition + 0.499f)));
  layer->flingVelocity = 0;
  settle();
  // The drag aims at 5 + 1.6 = 6.6, and 6.6 + 0.499 = 7.099 truncates to 7.
  EXPECT_EQ(selectedStageIndex, 7);
}

TEST_F(StageCarouselTest, SideTapsStepOneEntryAndClampAtTheEnds) {
  ASSERT_NE(tabOn(3), nullptr);
  struct Case {
    int start;
    float dx;
    int expected;
  };
  // A tap left of the centre goes to the lower index, while a drag to the left goes to higher
  // ones. The last two cases would step to -1 and to one past the end.
  const Case cases[] = {{3, -300, 2}, {3, 300, 4}, {0, -300, 0}, {last(), 300, last()}};
  for (const Case& c : cases) {
    selectedStageIndex = c.start;
    layer->carouselPosition = static_cast<float>(c.start);
    // The click count runs on through all the cases, so each one compares with its own starting
    // value.
    const int before = clicks();
    tap(CCPoint(centreX() + c.dx, 300));
    EXPECT_EQ(selectedStageIndex, c.expected) << c.start << " " << c.dx;
    EXPECT_EQ(clicks(), before + 1) << "a click even when clamped";
    EXPECT_TRUE(layer->snapping);
    settle();
    EXPECT_FALSE(layer->snapping);
  }
}

TEST_F(StageCarouselTest, TouchesOutsideTheCarouselsHeightsAreNotTracked) {
  ASSERT_NE(tabOn(3), nullptr);
  // 170 and 400 are the band's edges and already lie outside it; 171 below is inside. The x is
  // that of a side tap, so a tracked touch would move the selection from 3 to 2.
  for (float y : {170.0f, 100.0f, 400.0f, 450.0f}) {
    CCTouch* touch = touchAt(7, CCPoint(centreX() - 300, y));
    send(0, touch);
    EXPECT_EQ(layer->trackedTouchId, -1) << y;
    send(2, touch);
    EXPECT_EQ(selectedStageIndex, 3) << y;
  }
  CCTouch* inside = touchAt(7, CCPoint(centreX(), 171));
  send(0, inside);
  EXPECT_EQ(layer->trackedTouchId, 7);
  EXPECT_TRUE(layer->pressed);
}

TEST_F(StageCarouselTest, ACentreTapActivatesTheStage) {
  ASSERT_NE(tabOn(1), nullptr);
  tap(CCPoint(centreX() + 50, 300));
  // Read before any tick, since a tick turns the request into a scene change and clears it.
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestVehicleTab);
  EXPECT_TRUE(layer->selectionFrozen);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(StageCarouselTest, AFrozenSelectionLetsTheCarouselMoveButNotTheSelection) {
  ASSERT_NE(tabOn(3), nullptr);
  for (bool raceRequested : {false, true}) {
    // Each pass sets just one of the two conditions, the frozen flag or the pending race request,
    // to show that either alone holds the selection.
    layer->selectionFrozen = !raceRequested;
    layer->mRequestedMenu = raceRequested ? kMenuRequestRace : kMenuRequestNone;
    drag(CCPoint(centreX(), 300), -400, 20, 1.0f / 60, false);
    EXPECT_GT(layer->carouselPosition, 4.0f) << "the carousel follows the finger";
    send(2, touchAt(7, CCPoint(centreX() - 400, 300)));
    tap(CCPoint(centreX() + 300, 300));
    layer->flingVelocity = 0;
    // Calls updateCarousel directly because a full tick would act on the pending race request and
    // leave the tab.
    for (int i = 0; i < 120; ++i) layer->updateCarousel(1.0f / 60);
    EXPECT_EQ(selectedStageIndex, 3);
    EXPECT_NEAR(layer->carouselPosition, 3, 1e-2) << "eases back to the unchanged selection";
  }
  layer->mRequestedMenu = kMenuRequestNone;
  layer->selectionFrozen = false;
}

// However long a frame takes, the easing lands on the selection, never past it.
TEST_F(StageCarouselTest, ALongFrameNeverOvershoots) {
  ASSERT_NE(tabOn(3), nullptr);
  for (float dt : {0.05f, 0.1f, 0.25f, 1.0f, 5.0f}) {
    // The position is put back for each frame time, so every step starts with the same gap of five
    // entries.
    layer->carouselPosition = 3;
    selectedStageIndex = 8;
    layer->updateCarousel(dt);
    EXPECT_LE(layer->carouselPosition, 8.0f + 1e-4f) << dt;
    EXPECT_GT(layer->carouselPosition, 3.0f) << dt;
  }
  layer->carouselPosition = 3;
  layer->updateCarousel(1.0f);
  EXPECT_FLOAT_EQ(layer->carouselPosition, 8.0f);
}

TEST_F(StageCarouselTest, KeyboardStepperDrivesTheSelectionAndTheFocusFrame) {
  keyboardPresent = 1;
  ASSERT_NE(tabOn(3), nullptr);
  // The stepper holds the address of the global selection itself, so a key step changes the same
  // value that taps and drags do. Its maximum is the last valid index, not the count.
  EXPECT_EQ(layer->mStepperValue, &selectedStageIndex);
  EXPECT_EQ(layer->mStepperMax, last());
  EXPECT_EQ(layer->mScreenId, kScreenStageTab);
  layer->mFocus = kFocusContent;
  tick(1.0f / 60);
  // The frame needs both conditions: the focus on the content and the entry being the selected
  // one. Moving the focus to the tab button hides it, though the selection is still 3.
  for (int i = 0; i < layer->entryCount(); ++i)
    EXPECT_EQ(layer->entries[i].focusSprite->isVisible(), i == 3) << i;
  layer->mFocus = kFocusStageTab;
  tick(1.0f / 60);
  EXPECT_FALSE(layer->entries[3].focusSprite->isVisible());
  keyboardPresent = 0;
}

}  // namespace
