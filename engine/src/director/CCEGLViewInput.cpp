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
}

std::vector<std::shared_ptr<InputEvent>> CCEGLView::takeQueuedEvents() {
  std::lock_guard<std::mutex> lock(m_eventMutex);
  std::vector<std::shared_ptr<InputEvent>> taken;
  taken.swap(m_eventQueue);
  return taken;
}

}  // namespace cocos2d
