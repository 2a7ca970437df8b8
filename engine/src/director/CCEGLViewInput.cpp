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
  m_eventQueue.push(event);
}

std::vector<std::shared_ptr<InputEvent>> CCEGLView::takeQueuedEvents() { return m_eventQueue.takeAll(); }

}  // namespace cocos2d
