// Scheduler and action services of a node. A node without its own scheduler
// or action manager uses the director's.
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base/ccMacros.h"
#include "director/CCDirector.h"
#include "nodes/CCNode.h"
#include "scheduler/CCScheduler.h"

namespace cocos2d {

void CCNode::setScheduler(CCScheduler* scheduler) {
  if (scheduler == m_pScheduler) return;
  // Timers live in one scheduler at a time.
  unscheduleAllSelectors();
  CC_SAFE_RETAIN(scheduler);
  CC_SAFE_RELEASE(m_pScheduler);
  m_pScheduler = scheduler;
}

CCScheduler* CCNode::getScheduler() {
  return m_pScheduler ? m_pScheduler : CCDirector::sharedDirector()->getScheduler();
}

void CCNode::setActionManager(CCActionManager* actionManager) {
  if (actionManager == m_pActionManager) return;
  stopAllActions();
  CC_SAFE_RETAIN(actionManager);
  CC_SAFE_RELEASE(m_pActionManager);
  m_pActionManager = actionManager;
}

CCActionManager* CCNode::getActionManager() {
  return m_pActionManager ? m_pActionManager : CCDirector::sharedDirector()->getActionManager();
}

void CCNode::releaseTimeServices() {
  // Timers and actions of a destroyed node are dropped by the services
  // themselves when they hear of the destruction.
  CC_SAFE_RELEASE_NULL(m_pScheduler);
  CC_SAFE_RELEASE_NULL(m_pActionManager);
}

// ---- Scheduler ----

void CCNode::scheduleUpdate() { schedule(static_cast<SEL_SCHEDULE>(&CCNode::update)); }

void CCNode::scheduleUpdateWithPriority(int) { scheduleUpdate(); }

void CCNode::unscheduleUpdate() { unschedule(static_cast<SEL_SCHEDULE>(&CCNode::update)); }

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval) {
  schedule(selector, interval, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  // A node that is not running waits for onEnter.
  getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void CCNode::unschedule(SEL_SCHEDULE selector) {
  if (selector) getScheduler()->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() { getScheduler()->unscheduleAllSelectorsForTarget(this); }

void CCNode::pauseSchedulerAndActions() {
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions() {
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
}

// ---- Actions ----

CCAction* CCNode::runAction(CCAction* action) {
  if (!action) return nullptr;
  getActionManager()->addAction(action, this, !m_bRunning);
  return action;
}

void CCNode::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void CCNode::stopAction(CCAction* action) { getActionManager()->removeAction(action); }

void CCNode::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

CCAction* CCNode::getActionByTag(int tag) { return getActionManager()->getActionByTag(tag, this); }

unsigned int CCNode::numberOfRunningActions() {
  return getActionManager()->numberOfRunningActionsInTarget(this);
}

}  // namespace cocos2d
