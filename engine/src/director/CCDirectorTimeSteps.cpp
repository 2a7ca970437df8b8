// The director's time services: scheduler, actions and the game-thread queue.
#include <utility>

#include "actions/CCActionManager.h"
#include "base/ccMacros.h"
#include "director/CCDirector.h"
#include "scheduler/CCScheduler.h"
#include "platform/Dispatcher.h"

namespace cocos2d {

CCScheduler* CCDirector::getScheduler() {
  if (!m_pScheduler) m_pScheduler = new CCScheduler();
  return m_pScheduler;
}

CCActionManager* CCDirector::getActionManager() {
  if (!m_pActionManager) m_pActionManager = new CCActionManager();
  return m_pActionManager;
}

void CCDirector::runOnGameThread(std::function<void()> work) {
  if (!work) return;
  m_gameThreadQueue.push(std::move(work));
}

// Work queued while this runs (also by the work itself) waits for the next
// frame, so one frame never loops on a queue that keeps refilling.
void CCDirector::runGameThreadQueue() {
  for (auto& item : m_gameThreadQueue.takeAll()) item();
  // Platform completions that touch game state (saves, purchases, server
  // time) arrive on the process-wide game-thread queue; the frame drains it
  // here when this thread owns it.
  platform::Dispatcher& platformQueue = platform::gameThreadQueue();
  if (platformQueue.hasThreadAccess()) platformQueue.drain();
}

void CCDirector::tickSchedulerAndActions(float dt) {
  if (m_bPaused) return;
  getScheduler()->update(dt);
  getActionManager()->update(dt);
}

void CCDirector::releaseTimeServices() {
  CC_SAFE_RELEASE_NULL(m_pScheduler);
  CC_SAFE_RELEASE_NULL(m_pActionManager);
}

}  // namespace cocos2d
