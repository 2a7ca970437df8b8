// Scheduler and action services of a node. Empty until the scheduler and
// action manager exist.
#include "nodes/CCNode.h"

namespace cocos2d {

void CCNode::setScheduler(CCScheduler* scheduler) { m_pScheduler = scheduler; }
CCScheduler* CCNode::getScheduler() { return m_pScheduler; }
void CCNode::setActionManager(CCActionManager* actionManager) { m_pActionManager = actionManager; }
CCActionManager* CCNode::getActionManager() { return m_pActionManager; }
void CCNode::releaseTimeServices() {
  m_pScheduler = nullptr;
  m_pActionManager = nullptr;
}

void CCNode::scheduleUpdate() {}
void CCNode::scheduleUpdateWithPriority(int) {}
void CCNode::unscheduleUpdate() {}
void CCNode::schedule(SEL_SCHEDULE) {}
void CCNode::schedule(SEL_SCHEDULE, float) {}
void CCNode::schedule(SEL_SCHEDULE, float, unsigned int, float) {}
void CCNode::scheduleOnce(SEL_SCHEDULE, float) {}
void CCNode::unschedule(SEL_SCHEDULE) {}
void CCNode::unscheduleAllSelectors() {}
void CCNode::pauseSchedulerAndActions() {}
void CCNode::resumeSchedulerAndActions() {}

CCAction* CCNode::runAction(CCAction* action) { return action; }
void CCNode::stopAllActions() {}
void CCNode::stopAction(CCAction*) {}
void CCNode::stopActionByTag(int) {}
CCAction* CCNode::getActionByTag(int) { return nullptr; }
unsigned int CCNode::numberOfRunningActions() { return 0; }

}  // namespace cocos2d
