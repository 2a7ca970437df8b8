// The director's input services: dispatchers and the queued-input step.
#include "director/CCDirector.h"

namespace cocos2d {

CCTouchDispatcher* CCDirector::getTouchDispatcher() { return m_pTouchDispatcher; }
CCKeypadDispatcher* CCDirector::getKeypadDispatcher() { return m_pKeypadDispatcher; }

void CCDirector::dispatchQueuedInput() {}

void CCDirector::releaseInputServices() {
  m_pTouchDispatcher = nullptr;
  m_pKeypadDispatcher = nullptr;
}

}  // namespace cocos2d
