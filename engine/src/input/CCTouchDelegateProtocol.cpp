/*
 * Gives touch delegates do-nothing handlers, so a subclass overrides just what it needs, and
 * unregisters a dying delegate from the live touch dispatchers.
 */
#include "input/CCTouchDelegateProtocol.h"

#include "input/CCTouchDispatcher.h"

namespace cocos2d {

CCTouchDelegate::~CCTouchDelegate() { CCTouchDispatcher::delegateDestroyed(this); }

// False leaves the touch unclaimed, so a targeted delegate gets no later phase of it.
bool CCTouchDelegate::ccTouchBegan(CCTouch*, CCEvent*) { return false; }
void CCTouchDelegate::ccTouchMoved(CCTouch*, CCEvent*) {}
void CCTouchDelegate::ccTouchEnded(CCTouch*, CCEvent*) {}
void CCTouchDelegate::ccTouchCancelled(CCTouch*, CCEvent*) {}

void CCTouchDelegate::ccTouchesBegan(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesMoved(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesEnded(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesCancelled(CCSet*, CCEvent*) {}

}  // namespace cocos2d
