/*
 * Turns frame time into progress from 0 to 1. step() adds to m_dElapsed, divides by m_dDuration
 * and passes the result to updatePrecise, while isDone() compares the same two fields. Starting
 * resets the elapsed time, so an action can run again.
 */
#include "actions/CCActionInterval.h"

#include <algorithm>

namespace cocos2d {

CCActionInterval* CCActionInterval::create(float duration) {
  auto* action = new CCActionInterval();
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

// Zero, negative and NaN durations all become 0.
bool CCActionInterval::initWithDuration(float duration) {
  m_dDuration = duration > 0.0f ? duration : 0.0;
  m_dElapsed = 0.0;
  return true;
}

bool CCActionInterval::isDone() { return m_dElapsed >= m_dDuration; }

void CCActionInterval::startWithTarget(CCNode* target) {
  CCFiniteTimeAction::startWithTarget(target);
  m_dElapsed = 0.0;
}

void CCActionInterval::step(float dt) {
  m_dElapsed += dt;
  // An action without length goes straight to 1.0, which avoids dividing by zero. The clamp below
  // makes a late frame land exactly on the end: 1.2 seconds into a 1 second action still gives
  // 1.0.
  const double t = m_dDuration > 0.0 ? m_dElapsed / m_dDuration : 1.0;
  updatePrecise(std::clamp(t, 0.0, 1.0));
}

CCDelayTime* CCDelayTime::create(float duration) {
  auto* action = new CCDelayTime();
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

}  // namespace cocos2d
