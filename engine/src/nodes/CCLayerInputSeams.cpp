// A layer's touch and key input. Switches are stored; registration with the
// dispatchers comes with input dispatch.
#include "nodes/CCLayer.h"

namespace cocos2d {

void CCLayer::registerWithTouchDispatcher() {}
bool CCLayer::isTouchEnabled() { return m_bTouchEnabled; }
void CCLayer::setTouchEnabled(bool enabled) { m_bTouchEnabled = enabled; }
void CCLayer::setTouchMode(ccTouchesMode mode) { m_eTouchMode = mode; }
int CCLayer::getTouchMode() { return m_eTouchMode; }
void CCLayer::setTouchPriority(int priority) { m_nTouchPriority = priority; }
int CCLayer::getTouchPriority() { return m_nTouchPriority; }
bool CCLayer::isKeypadEnabled() { return m_bKeypadEnabled; }
void CCLayer::setKeypadEnabled(bool enabled) { m_bKeypadEnabled = enabled; }
void CCLayer::keyBackClicked() {}
void CCLayer::keyMenuClicked() {}

bool CCLayer::ccTouchBegan(CCTouch*, CCEvent*) { return false; }
void CCLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchesBegan(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesMoved(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesEnded(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesCancelled(CCSet*, CCEvent*) {}

void CCLayer::registerInputDelegates() {}
void CCLayer::unregisterInputDelegates() {}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch*) { return CCPointZero; }
CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch*) { return CCPointZero; }

}  // namespace cocos2d
