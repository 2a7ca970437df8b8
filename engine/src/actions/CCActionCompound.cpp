/*
 * Runs other actions as one: in order, side by side, a set number of times, or over and over. The
 * sequence, spawn and repeat work out their duration at init from their members and then turn
 * their own progress into progress for the members. A member goes through startWithTarget, updates
 * that end with 1.0, and stop; the containers track which members are still open so that stop()
 * skips those already ended. A member's update may run a callback that stops the container, so
 * m_pTarget is tested again after a member's final update before the container goes on.
 */
#include "actions/CCActionCompound.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "base/CCArray.h"
#include "base/ccMacros.h"

namespace cocos2d {

namespace {

// The list ends at the first null, so callers must close their arguments with one. A null first
// argument gives an empty list, which initWithActions refuses. The caller keeps charge of va_start
// and va_end.
std::vector<CCFiniteTimeAction*> collect(CCFiniteTimeAction* first, va_list rest) {
  std::vector<CCFiniteTimeAction*> actions;
  for (CCFiniteTimeAction* action = first; action;
       action = va_arg(rest, CCFiniteTimeAction*)) {
    actions.push_back(action);
  }
  return actions;
}

// Entries that are not finite-time actions are skipped without notice. A null array gives an empty
// list, so the create call built on it returns null.
std::vector<CCFiniteTimeAction*> collect(CCArray* array) {
  std::vector<CCFiniteTimeAction*> actions;
  if (!array) return actions;
  for (CCObject* object : array->data()) {
    if (auto* action = dynamic_cast<CCFiniteTimeAction*>(object)) actions.push_back(action);
  }
  return actions;
}

// A failed object is deleted directly because it has not reached the autorelease pool yet. On
// success the pool takes over the creation reference, so a caller who keeps the result must retain
// it.
template <typename T>
T* createFrom(const std::vector<CCFiniteTimeAction*>& actions) {
  auto* result = new T();
  if (!result->initWithActions(actions)) {
    delete result;
    return nullptr;
  }
  result->autorelease();
  return result;
}

// An action listed twice is retained twice, and releaseAll releases once per entry, so the counts
// match.
void retainAll(const std::vector<CCFiniteTimeAction*>& actions) {
  for (CCFiniteTimeAction* action : actions) action->retain();
}

void releaseAll(std::vector<CCFiniteTimeAction*>& actions) {
  for (CCFiniteTimeAction* action : actions) action->release();
  actions.clear();
}

}  // namespace

// ---- CCSequence ----

CCSequence* CCSequence::create(CCFiniteTimeAction* first, ...) {
  va_list rest;
  va_start(rest, first);
  std::vector<CCFiniteTimeAction*> actions = collect(first, rest);
  va_end(rest);
  return createFrom<CCSequence>(actions);
}

CCSequence* CCSequence::create(CCArray* actions) { return createFrom<CCSequence>(collect(actions)); }

// A null here is an error, whereas in the variadic create a null second argument merely ends the
// list and gives a sequence of one.
CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
  if (!one || !two) return nullptr;
  return createFrom<CCSequence>({one, two});
}

// m_starts holds the time at which each member begins. Durations of 1, 0 and 2 give starts 0, 1
// and 1 and a total of 3.
bool CCSequence::initWithActions(const std::vector<CCFiniteTimeAction*>& actions) {
  if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
    return false;
  }
  releaseAll(m_actions);
  m_actions = actions;
  retainAll(m_actions);
  m_starts.clear();
  double total = 0.0;
  for (CCFiniteTimeAction* action : m_actions) {
    m_starts.push_back(total);
    total += action->getDurationPrecise();
  }
  // Set directly because initWithDuration takes a float and would round the sum.
  m_dDuration = total;
  m_dElapsed = 0.0;
  return true;
}

CCSequence::~CCSequence() { releaseAll(m_actions); }

// No member is started here. Each one starts when updatePrecise reaches it, so a CCMoveTo, say,
// reads the position that the member before it left behind.
void CCSequence::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_current = 0;
  m_currentStarted = false;
}

// Members before m_current were stopped as they ended, so at most one is open. Clearing the flag
// keeps a second stop() from reaching it again.
void CCSequence::stop() {
  if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
  m_currentStarted = false;
  CCActionInterval::stop();
}

// Members only ever advance within a run: a member that was passed over has
// run to its end and stays finished, so an easing curve that swings back
// (back, elastic) moves the current member below its start instead.
void CCSequence::updatePrecise(double t) {
  // One call can cross several members. With lengths 1 and 3 and t = 0.5, time is 2: the first
  // member gets its final 1.0 and is stopped, then the second starts and gets (2 - 1) / 3 = 0.33.
  const double time = t * m_dDuration;
  CCNode* target = m_pTarget;
  while (target && m_current < m_actions.size()) {
    CCFiniteTimeAction* action = m_actions[m_current];
    if (!m_currentStarted) {
      action->startWithTarget(target);
      m_currentStarted = true;
    }
    const double start = m_starts[m_current];
    const double length = action->getDurationPrecise();
    const bool last = m_current + 1 == m_actions.size();
    // The last timed member keeps following t (eases may overshoot 1); it
    // ends when the sequence stops.
    if (time >= start + length && !(last && length > 0.0)) {
      action->updatePrecise(1.0);
      if (!m_pTarget) return;  // a callback stopped us
      action->stop();
      ++m_current;
      m_currentStarted = false;
      continue;
    }
    action->updatePrecise(length > 0.0 ? (time - start) / length : 1.0);
    return;
  }
}

// ---- CCSpawn ----

CCSpawn* CCSpawn::create(CCFiniteTimeAction* first, ...) {
  va_list rest;
  va_start(rest, first);
  std::vector<CCFiniteTimeAction*> actions = collect(first, rest);
  va_end(rest);
  return createFrom<CCSpawn>(actions);
}

CCSpawn* CCSpawn::create(CCArray* actions) { return createFrom<CCSpawn>(collect(actions)); }

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
  if (!one || !two) return nullptr;
  return createFrom<CCSpawn>({one, two});
}

// A spawn lasts as long as its longest member: lengths 1 and 3 give 3.
bool CCSpawn::initWithActions(const std::vector<CCFiniteTimeAction*>& actions) {
  if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
    return false;
  }
  releaseAll(m_actions);
  m_actions = actions;
  retainAll(m_actions);
  m_dDuration = 0.0;
  for (CCFiniteTimeAction* action : m_actions) {
    m_dDuration = std::max(m_dDuration, action->getDurationPrecise());
  }
  m_dElapsed = 0.0;
  return true;
}

CCSpawn::~CCSpawn() { releaseAll(m_actions); }

void CCSpawn::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_finished.assign(m_actions.size(), false);
  for (CCFiniteTimeAction* action : m_actions) action->startWithTarget(target);
}

// m_finished guards against a second stop() for members that ended during an update. The size test
// covers a spawn that was never started, whose m_finished may still be empty.
void CCSpawn::stop() {
  for (size_t i = 0; i < m_actions.size(); ++i) {
    if (i < m_finished.size() && !m_finished[i]) m_actions[i]->stop();
  }
  m_finished.assign(m_actions.size(), true);
  CCActionInterval::stop();
}

void CCSpawn::updatePrecise(double t) {
  // A member of length 1 in a spawn of 4 gets 0.4 at t = 0.1, and ends once t reaches 0.25.
  const double time = t * m_dDuration;
  for (size_t i = 0; i < m_actions.size() && m_pTarget; ++i) {
    if (m_finished[i]) continue;
    CCFiniteTimeAction* action = m_actions[i];
    const double length = action->getDurationPrecise();
    // The zero test matters when the whole spawn has no length: such members are not shorter than
    // the spawn, yet they must still end once and must not be divided by.
    if (length < m_dDuration || length <= 0.0) {
      // A shorter member ends once, when the spawn passes its length.
      if (time >= length) {
        action->updatePrecise(1.0);
        if (!m_pTarget) return;
        action->stop();
        m_finished[i] = true;
      } else {
        action->updatePrecise(time / length);
      }
    } else {
      // The longest members follow t itself, overshoot included.
      action->updatePrecise(t);
    }
  }
}

// ---- CCRepeat ----

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times) {
  auto* repeat = new CCRepeat();
  if (!repeat->initWithAction(action, times)) {
    delete repeat;
    return nullptr;
  }
  repeat->autorelease();
  return repeat;
}

// The new action is retained before the old one is released, so passing the action already held
// cannot destroy it. Three rounds of a 0.5 second action last 1.5 seconds.
bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times) {
  if (!action || times == 0) return false;
  action->retain();
  CC_SAFE_RELEASE(m_pInnerAction);
  m_pInnerAction = action;
  m_uTimes = times;
  m_dDuration = action->getDurationPrecise() * times;
  m_dElapsed = 0.0;
  return true;
}

CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_pInnerAction); }

void CCRepeat::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_uCycle = 0;
  m_pInnerAction->startWithTarget(target);
}

// m_uCycle equal to m_uTimes means the inner action is already stopped. Setting it here makes a
// repeated stop() skip the inner action.
void CCRepeat::stop() {
  if (m_uCycle < m_uTimes) m_pInnerAction->stop();
  m_uCycle = m_uTimes;
  CCActionInterval::stop();
}

// Closes the running cycle and opens the next one if any remain. The restart makes the inner
// action read the node again, so a CCMoveBy carries on from where it ended. False means a callback
// stopped the repeat, and the caller must return at once.
bool CCRepeat::finishCycle() {
  m_pInnerAction->updatePrecise(1.0);
  if (!m_pTarget) return false;
  m_pInnerAction->stop();
  if (++m_uCycle < m_uTimes) m_pInnerAction->startWithTarget(m_pTarget);
  return true;
}

void CCRepeat::updatePrecise(double t) {
  if (m_uCycle >= m_uTimes || !m_pTarget) return;
  const double length = m_pInnerAction->getDurationPrecise();
  if (length <= 0.0) {
    // Instant members: every cycle happens as soon as the repeat ends.
    while (t >= 1.0 && m_uCycle < m_uTimes) {
      if (!finishCycle()) return;
    }
    return;
  }
  // Elapsed cycles, computed from t in double precision; the last cycle
  // keeps following t (eases may overshoot) until the repeat stops.
  const double cycles = t * m_uTimes;
  // Init refuses zero times, so this unsigned subtraction cannot wrap.
  const double lastCycle = m_uTimes - 1;
  // With 3 times and t = 0.5, cycles is 1.5: one cycle is finished and the inner action gets 0.5.
  // At t = 1 the clamp holds wanted at 2, so the third cycle gets 3 - 2 = 1.0 and stays open until
  // stop().
  const double wanted = std::clamp(std::floor(cycles), 0.0, lastCycle);
  while (m_uCycle < wanted) {
    if (!finishCycle()) return;
  }
  m_pInnerAction->updatePrecise(cycles - m_uCycle);
}

// ---- CCRepeatForever ----

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action) {
  auto* repeat = new CCRepeatForever();
  if (!repeat->initWithAction(action)) {
    delete repeat;
    return nullptr;
  }
  repeat->autorelease();
  return repeat;
}

bool CCRepeatForever::initWithAction(CCActionInterval* action) {
  if (!action) return false;
  action->retain();
  CC_SAFE_RELEASE(m_pInnerAction);
  m_pInnerAction = action;
  return true;
}

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

void CCRepeatForever::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_dCycleTime = 0.0;
  m_pInnerAction->startWithTarget(target);
}

void CCRepeatForever::stop() {
  if (m_pTarget) m_pInnerAction->stop();
  CCActionInterval::stop();
}

// Overrides step() rather than updatePrecise because there is no total length to measure progress
// against.
void CCRepeatForever::step(float dt) {
  if (!m_pTarget) return;
  m_dElapsed += dt;
  m_dCycleTime += dt;
  const double length = m_pInnerAction->getDurationPrecise();
  // Only the time into the running cycle is kept, so it never loses
  // precision however long the action runs.
  while (m_dCycleTime >= length) {
    // A long frame may close several cycles. With a length of 0.5 and 1.2 in hand, two cycles end
    // and 0.2 is left, so the inner action gets 0.4.
    m_pInnerAction->updatePrecise(1.0);
    if (!m_pTarget) return;
    m_pInnerAction->stop();
    m_pInnerAction->startWithTarget(m_pTarget);
    // Subtracting a zero length would never end the loop.
    if (length <= 0.0) {
      m_dCycleTime = 0.0;  // an instant body runs once per frame
      return;
    }
    m_dCycleTime -= length;
  }
  m_pInnerAction->updatePrecise(m_dCycleTime / length);
}

}  // namespace cocos2d
