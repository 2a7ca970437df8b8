#pragma once
// The view's event queue: any thread pushes, the game thread takes
// everything queued so far, in arrival order.
#include <memory>
#include <mutex>
#include <vector>

#include "input/InputEvents.h"

namespace cocos2d {

class InputEventQueue {
 public:
  void push(std::shared_ptr<InputEvent> event);
  std::vector<std::shared_ptr<InputEvent>> takeAll();
  void clear();
  bool empty() const;

  // The queue the view's QueuePointerEvent/QueueEvent fill.
  static InputEventQueue& shared();

 private:
  mutable std::mutex m_mutex;
  std::vector<std::shared_ptr<InputEvent>> m_events;
};

}  // namespace cocos2d
