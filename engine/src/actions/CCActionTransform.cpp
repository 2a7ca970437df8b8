/*
 * Moves, scales and rotates a node over time. On start an action reads the node's present state,
 * and the updates then set start + delta * t. CCMoveTo and CCScaleBy reuse the update code of
 * their base classes and just work out the delta differently. Progress outside 0 to 1 carries the
 * value past its ends, which overshooting eases depend on.
 */
#include "actions/CCActionTransform.h"

#include "actions/MakeAction.h"
#include "nodes/CCNode.h"

namespace cocos2d {

namespace {

using detail::makeIntervalAction;

// Working from the start value each time keeps rounding from building up over many frames. From 10
// with delta 20, t = 0.25 gives 15.
float lerp(float from, float delta, double t) { return static_cast<float>(from + delta * t); }

}  // namespace

// ---- CCMoveBy / CCMoveTo ----

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& delta) {
  return makeIntervalAction<CCMoveBy>(duration, delta);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& delta) {
  CCActionInterval::initWithDuration(duration);
  m_positionDelta = delta;
  return true;
}

void CCMoveBy::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  // Both positions start equal, so the first update does not mistake the node's position for
  // outside movement.
  m_startPosition = m_previousPosition = target->getPosition();
}

void CCMoveBy::updatePrecise(double t) {
  if (!m_pTarget) return;
  // Whatever moved the node since our last update moves our path too.
  const CCPoint current = m_pTarget->getPosition();
  // Lets several moves on one node add up. With start 0 and delta 100, t = 0.5 sets 50; if
  // something then shifts the node to 60, the start becomes 10 and t = 0.6 gives 70.
  m_startPosition.x += current.x - m_previousPosition.x;
  m_startPosition.y += current.y - m_previousPosition.y;
  const CCPoint next(lerp(m_startPosition.x, m_positionDelta.x, t),
                     lerp(m_startPosition.y, m_positionDelta.y, t));
  m_pTarget->setPosition(next);
  m_previousPosition = next;
}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
  return makeIntervalAction<CCMoveTo>(duration, position);
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
  CCActionInterval::initWithDuration(duration);
  m_endPosition = position;
  return true;
}

// The base class must run first because it fills m_startPosition. From 30 to 100 the delta is 70.
// It stays fixed, so an outside shift of 10 during the move also shifts the end to 110.
void CCMoveTo::startWithTarget(CCNode* target) {
  CCMoveBy::startWithTarget(target);
  m_positionDelta = CCPoint(m_endPosition.x - m_startPosition.x, m_endPosition.y - m_startPosition.y);
}

// ---- CCScaleTo / CCScaleBy ----

CCScaleTo* CCScaleTo::create(float duration, float scale) {
  return makeIntervalAction<CCScaleTo>(duration, scale, scale);
}

CCScaleTo* CCScaleTo::create(float duration, float scaleX, float scaleY) {
  return makeIntervalAction<CCScaleTo>(duration, scaleX, scaleY);
}

bool CCScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
  CCActionInterval::initWithDuration(duration);
  m_fEndScaleX = scaleX;
  m_fEndScaleY = scaleY;
  return true;
}

void CCScaleTo::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_fStartScaleX = target->getScaleX();
  m_fStartScaleY = target->getScaleY();
  m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
  m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

// Unlike the move, this overwrites scale changes made by others since the last update.
void CCScaleTo::updatePrecise(double t) {
  if (!m_pTarget) return;
  m_pTarget->setScaleX(lerp(m_fStartScaleX, m_fDeltaX, t));
  m_pTarget->setScaleY(lerp(m_fStartScaleY, m_fDeltaY, t));
}

CCScaleBy* CCScaleBy::create(float duration, float scale) {
  return makeIntervalAction<CCScaleBy>(duration, scale, scale);
}

CCScaleBy* CCScaleBy::create(float duration, float scaleX, float scaleY) {
  return makeIntervalAction<CCScaleBy>(duration, scaleX, scaleY);
}

void CCScaleBy::startWithTarget(CCNode* target) {
  CCScaleTo::startWithTarget(target);
  // m_fEndScale holds the factors here.
  m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
  m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

// ---- CCRotateBy ----

CCRotateBy* CCRotateBy::create(float duration, float deltaAngle) {
  return makeIntervalAction<CCRotateBy>(duration, deltaAngle);
}

bool CCRotateBy::initWithDuration(float duration, float deltaAngle) {
  CCActionInterval::initWithDuration(duration);
  m_fAngle = deltaAngle;
  return true;
}

void CCRotateBy::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_fStartAngle = target->getRotation();
}

// The angle is set from the start angle, so rotation applied by others in the meantime is lost.
void CCRotateBy::updatePrecise(double t) {
  if (m_pTarget) m_pTarget->setRotation(lerp(m_fStartAngle, m_fAngle, t));
}

}  // namespace cocos2d
