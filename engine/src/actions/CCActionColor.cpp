/*
 * Animates a node's opacity, colour or visibility over a duration. startWithTarget() captures the
 * starting state, and updatePrecise() works each value out from it and the progress t, so rounding
 * never accumulates between steps. Fades and tints reach the node through CCRGBAProtocol and leave
 * a node without it untouched; blinking uses plain visibility.
 */
#include "actions/CCActionColor.h"

#include <algorithm>
#include <cmath>

#include "actions/MakeAction.h"
#include "nodes/CCNode.h"
#include "nodes/CCNodeRGBA.h"

namespace cocos2d {

namespace {

using detail::makeIntervalAction;

// Eased curves may overshoot; keep the channel in range.
GLubyte channel(double from, double to, double t) {
  // Rounds to nearest: 0 to 255 at t = 0.5 gives 127.5, stored as 128. Unclamped, t = 1.2 would
  // give 306, too large for a byte.
  return static_cast<GLubyte>(std::lround(std::clamp(from + (to - from) * t, 0.0, 255.0)));
}

CCRGBAProtocol* rgbaOf(CCNode* node) { return dynamic_cast<CCRGBAProtocol*>(node); }

}  // namespace

// ---- Fades ----

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity) {
  return makeIntervalAction<CCFadeTo>(duration, opacity);
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity) {
  CCActionInterval::initWithDuration(duration);
  m_toOpacity = opacity;
  return true;
}

CCRGBAProtocol* CCFadeTo::rgba() { return rgbaOf(m_pTarget); }

void CCFadeTo::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  if (CCRGBAProtocol* protocol = rgba()) m_fromOpacity = protocol->getOpacity();
}

void CCFadeTo::updatePrecise(double t) {
  if (CCRGBAProtocol* protocol = rgba()) protocol->setOpacity(channel(m_fromOpacity, m_toOpacity, t));
}

CCFadeIn* CCFadeIn::create(float duration) {
  auto* action = new CCFadeIn();
  action->CCFadeTo::initWithDuration(duration, 255);
  action->autorelease();
  return action;
}

void CCFadeIn::startWithTarget(CCNode* target) {
  CCFadeTo::startWithTarget(target);
  // Must follow the base call, which stores the node's current opacity here; a fade in starts from
  // 0 whatever that was.
  m_fromOpacity = 0.0;
}

CCFadeOut* CCFadeOut::create(float duration) {
  auto* action = new CCFadeOut();
  action->CCFadeTo::initWithDuration(duration, 0);
  action->autorelease();
  return action;
}

void CCFadeOut::startWithTarget(CCNode* target) {
  CCFadeTo::startWithTarget(target);
  m_fromOpacity = 255.0;
}

// ---- CCTintTo ----

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
  return makeIntervalAction<CCTintTo>(duration, red, green, blue);
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
  CCActionInterval::initWithDuration(duration);
  m_to = ccColor3B{red, green, blue};
  return true;
}

void CCTintTo::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  if (CCRGBAProtocol* protocol = rgbaOf(target)) m_from = protocol->getColor();
}

void CCTintTo::updatePrecise(double t) {
  if (CCRGBAProtocol* protocol = rgbaOf(m_pTarget)) {
    protocol->setColor(ccColor3B{channel(m_from.r, m_to.r, t), channel(m_from.g, m_to.g, t),
                                 channel(m_from.b, m_to.b, t)});
  }
}

// ---- CCBlink ----

CCBlink* CCBlink::create(float duration, unsigned int blinks) {
  return makeIntervalAction<CCBlink>(duration, blinks);
}

bool CCBlink::initWithDuration(float duration, unsigned int blinks) {
  CCActionInterval::initWithDuration(duration);
  // At least one blink, since updatePrecise() divides by this count.
  m_nTimes = std::max(1u, blinks);
  return true;
}

void CCBlink::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_bOriginalState = target->isVisible();
}

void CCBlink::stop() {
  // Comes before the base stop because CCAction::stop() clears m_pTarget; a blink cut short while
  // hidden gets its visibility back.
  if (m_pTarget) m_pTarget->setVisible(m_bOriginalState);
  CCActionInterval::stop();
}

void CCBlink::updatePrecise(double t) {
  if (!m_pTarget) return;
  // Each blink is hidden for its first half and shown for its second.
  const double slice = 1.0 / m_nTimes;
  const double within = std::fmod(std::clamp(t, 0.0, 1.0), slice);
  // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, hidden; t = 0.9 leaves 0.4, shown. At t = 1
  // the remainder 0 would hide the node, so the original state is used instead.
  m_pTarget->setVisible(t >= 1.0 ? m_bOriginalState : within > slice / 2.0);
}

}  // namespace cocos2d
