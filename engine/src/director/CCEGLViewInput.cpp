// Input queued by the host from any thread; taken on the game thread at the
// frame's input step, in arrival order.
#include "director/CCEGLView.h"
#include "input/InputEvents.h"

namespace cocos2d {

void CCEGLView::QueuePointerEvent(PointerEventType type, const PointerEventArgs& args) {
  QueueEvent(std::make_shared<PointerEvent>(type, args.pointerId, args.x, args.y));
}

void CCEGLView::QueueEvent(const std::shared_ptr<InputEvent>& event) {
  if (!event) return;
  std::lock_guard<std::mutex> lock(m_eventMutex);
  m_eventQueue.push_back(event);
  m_eventsQueued.store(true);
}

std::vector<std::shared_ptr<InputEvent>> CCEGLView::takeQueuedEvents() {
  std::vector<std::shared_ptr<InputEvent>> taken;
  // An event queued after this load is taken at the next frame's input
  // step, as it would have been behind the lock.
  if (!m_eventsQueued.load()) return taken;
  std::lock_guard<std::mutex> lock(m_eventMutex);
  taken.swap(m_eventQueue);
  m_eventsQueued.store(false);
  return taken;
}

}  // namespace cocos2d
