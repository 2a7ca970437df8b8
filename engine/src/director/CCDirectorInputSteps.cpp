// The director's input services: dispatchers and the queued-input step.
#include <memory>

#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouchDispatcher.h"
#include "input/InputRouter.h"
#include "nodes/CCScene.h"
#include "transitions/CCTransitionScene.h"

namespace cocos2d {

namespace {
// Touches in progress; there is one director per process.
std::unique_ptr<InputRouter>& inputRouter() {
  static std::unique_ptr<InputRouter> router;
  if (!router) router = std::make_unique<InputRouter>();
  return router;
}

// The one place that decides whether scenes are switching: a transition
// scene runs as the running scene until its fade is over.
bool sceneTransitionRunning(CCDirector* director) {
  return ccTransitionOf(director->getRunningScene()) != nullptr;
}
}  // namespace

CCTouchDispatcher* CCDirector::getTouchDispatcher() {
  if (!m_pTouchDispatcher) m_pTouchDispatcher = new CCTouchDispatcher();
  return m_pTouchDispatcher;
}

CCKeypadDispatcher* CCDirector::getKeypadDispatcher() {
  if (!m_pKeypadDispatcher) m_pKeypadDispatcher = new CCKeypadDispatcher();
  return m_pKeypadDispatcher;
}

void CCDirector::dispatchQueuedInput() {
  if (!m_pobOpenGLView) return;
  const auto events = m_pobOpenGLView->takeQueuedEvents();
  if (events.empty()) return;
  InputRouter& router = *inputRouter();
  for (const auto& event : events) {
    InputTargets targets;
    targets.view = m_pobOpenGLView;
    targets.touches = getTouchDispatcher();
    targets.keypad = getKeypadDispatcher();
    targets.scene = getRunningScene();
    // Asked per event: a handler may start a scene change.
    targets.inTransition = sceneTransitionRunning(this);
    router.route(*event, targets);
  }
}

void CCDirector::releaseInputServices() {
  inputRouter().reset();
  CC_SAFE_RELEASE_NULL(m_pTouchDispatcher);
  CC_SAFE_RELEASE_NULL(m_pKeypadDispatcher);
}

}  // namespace cocos2d
