/*
 * Holds input events between the threads that push them and the one that takes them, with a mutex
 * around each access to the list.
 */
#include "input/InputEventQueue.h"

namespace cocos2d {

void InputEventQueue::push(std::shared_ptr<InputEvent> event) {
  if (!event) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_events.push_back(std::move(event));
}

std::vector<std::shared_ptr<InputEvent>> InputEventQueue::takeAll() {
  std::vector<std::shared_ptr<InputEvent>> taken;
  std::lock_guard<std::mutex> lock(m_mutex);
  // Swapping empties the queue in one step, so the lock is held briefly and order is kept.
  taken.swap(m_events);
  return taken;
}

void InputEventQueue::clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_events.clear();
}

bool InputEventQueue::empty() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_events.empty();
}

InputEventQueue& InputEventQueue::shared() {
  static InputEventQueue queue;
  return queue;
}

}  // namespace cocos2d
