// The director's time services: scheduler, actions and the game-thread queue.
#include <utility>

#include "director/CCDirector.h"

namespace cocos2d {

CCScheduler* CCDirector::getScheduler() { return m_pScheduler; }
CCActionManager* CCDirector::getActionManager() { return m_pActionManager; }

void CCDirector::runOnGameThread(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(m_gameThreadMutex);
  m_gameThreadQueue.push_back(std::move(work));
}

void CCDirector::runGameThreadQueue() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(m_gameThreadMutex);
    work.swap(m_gameThreadQueue);
  }
  for (auto& item : work) item();
}

void CCDirector::tickSchedulerAndActions(float) {}

void CCDirector::releaseTimeServices() {
  m_pScheduler = nullptr;
  m_pActionManager = nullptr;
}

}  // namespace cocos2d
