/*
 * Bends the timing of an inner interval action. An ease retains the inner action, takes over its
 * duration, passes start and stop on to it, and hands it ease(t) in place of t. The subclasses
 * supply the curves. The back and elastic ones leave the range 0 to 1 for a while, so the inner
 * action has to cope with progress outside it.
 */
#include "actions/CCActionEase.h"

#include <cmath>
#include <numbers>

#include "base/ccMacros.h"

namespace cocos2d {

namespace {

constexpr double kBackOvershoot = 1.70158;
constexpr double kPi = std::numbers::pi;

// Gives null for a null inner action, so create methods that set a parameter afterwards must test
// the result first.
template <typename T>
T* wrap(CCActionInterval* inner) {
  auto* ease = new T();
  if (!ease->initWithAction(inner)) {
    delete ease;
    return nullptr;
  }
  ease->autorelease();
  return ease;
}

}  // namespace

CCActionEase* CCActionEase::create(CCActionInterval* action) { return wrap<CCActionEase>(action); }

bool CCActionEase::initWithAction(CCActionInterval* action) {
  if (!action) return false;
  // This call resets the elapsed time but takes a float, so the next line puts back the exact
  // length and the ease and its inner action agree on it.
  initWithDuration(action->getDuration());
  m_dDuration = action->getDurationPrecise();
  action->retain();
  CC_SAFE_RELEASE(m_pInner);
  m_pInner = action;
  return true;
}

CCActionEase::~CCActionEase() { CC_SAFE_RELEASE(m_pInner); }

void CCActionEase::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_pInner->startWithTarget(target);
}

void CCActionEase::stop() {
  if (m_pTarget) m_pInner->stop();
  CCActionInterval::stop();
}

void CCActionEase::updatePrecise(double t) {
  // Every curve runs from 0 to 1; pinning the ends keeps rounding in a curve
  // from leaving the inner action just short of its end.
  m_pInner->updatePrecise(t == 0.0 || t == 1.0 ? t : ease(t));
}

CCEaseOut* CCEaseOut::create(CCActionInterval* action, float rate) {
  CCEaseOut* ease = wrap<CCEaseOut>(action);
  if (ease) ease->m_fRate = rate;
  return ease;
}

// With a rate of 2, 0.25 becomes 0.5 and -0.25 becomes -0.5.
double CCEaseOut::ease(double t) const {
  // Odd extension, so an outer overshooting curve never yields NaN.
  return t < 0.0 ? -std::pow(-t, 1.0 / m_fRate) : std::pow(t, 1.0 / m_fRate);
}

CCEaseSineIn* CCEaseSineIn::create(CCActionInterval* action) { return wrap<CCEaseSineIn>(action); }

double CCEaseSineIn::ease(double t) const { return 1.0 - std::cos(t * kPi / 2.0); }

CCEaseSineInOut* CCEaseSineInOut::create(CCActionInterval* action) {
  return wrap<CCEaseSineInOut>(action);
}

double CCEaseSineInOut::ease(double t) const { return -0.5 * (std::cos(kPi * t) - 1.0); }

CCEaseBackIn* CCEaseBackIn::create(CCActionInterval* action) { return wrap<CCEaseBackIn>(action); }

// Dips below zero before it rises: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
double CCEaseBackIn::ease(double t) const {
  return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot);
}

CCEaseBackOut* CCEaseBackOut::create(CCActionInterval* action) {
  return wrap<CCEaseBackOut>(action);
}

// The back-in curve turned round both ends, so it passes 1 and then settles: t = 0.5 gives about
// 1.088.
double CCEaseBackOut::ease(double t) const {
  const double u = t - 1.0;
  return u * u * ((kBackOvershoot + 1.0) * u + kBackOvershoot) + 1.0;
}

CCEaseBackInOut* CCEaseBackInOut::create(CCActionInterval* action) {
  return wrap<CCEaseBackInOut>(action);
}

// Each half covers half the distance. The halves meet at t = 0.5, where both formulas give 0.5, so
// the motion does not jump.
double CCEaseBackInOut::ease(double t) const {
  const double s = kBackOvershoot * 1.525;
  const double u = t * 2.0;
  if (u < 1.0) return u * u * ((s + 1.0) * u - s) / 2.0;
  const double v = u - 2.0;
  return v * v * ((s + 1.0) * v + s) / 2.0 + 1.0;
}

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* action) {
  return wrap<CCEaseElasticOut>(action);
}

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* action, float period) {
  CCEaseElasticOut* ease = wrap<CCEaseElasticOut>(action);
  if (ease) ease->m_fPeriod = period;
  return ease;
}

double CCEaseElasticOut::ease(double t) const {
  // Progress outside 0 to 1, as from an outer overshooting ease, passes through unchanged.
  if (t <= 0.0 || t >= 1.0) return t;
  const double period = m_fPeriod;
  // A shift of a quarter period starts the sine at -1, so the curve begins at 0 whatever the
  // period.
  const double shift = period / 4.0;
  return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2.0 * kPi / period) + 1.0;
}

}  // namespace cocos2d
