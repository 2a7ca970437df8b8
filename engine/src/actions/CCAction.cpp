/*
 * Base behaviour for actions: done at once, steps change nothing, and stop() forgets only the
 * current target.
 */
#include "actions/CCAction.h"

namespace cocos2d {

bool CCAction::isDone() { return true; }

void CCAction::startWithTarget(CCNode* target) {
  m_pOriginalTarget = target;
  m_pTarget = target;
}

void CCAction::stop() { m_pTarget = nullptr; }

void CCAction::step(float) {}

void CCAction::update(float) {}

}  // namespace cocos2d
