#include "menus/LongPressGesture.h"

using namespace cocos2d;

namespace {
// A press counts as long once strictly more than this has passed.
constexpr float kLongPressSeconds = 0.5f;
}  // namespace

LongPressGesture* LongPressGesture::create(Delegate* delegate) {
  auto* gesture = new LongPressGesture(delegate);
  gesture->autorelease();
  return gesture;
}

void LongPressGesture::arm(void* target) {
  cancel();
  mElapsed = 0.0f;
  mTarget = target;
  mTimerSelector = schedule_selector(LongPressGesture::tick);
  schedule(mTimerSelector);
}

void LongPressGesture::cancel() {
  if (!mTimerSelector) return;
  unschedule(mTimerSelector);
  mTimerSelector = nullptr;
}

void LongPressGesture::tick(float dt) {
  mElapsed += dt;
  if (mElapsed <= kLongPressSeconds) return;
  // Stop first so a delegate that re-arms from inside keeps its new count.
  cancel();
  if (mDelegate) mDelegate->onLongPress(mTarget);
}
