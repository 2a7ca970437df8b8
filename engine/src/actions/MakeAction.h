#pragma once
// The create() convention for interval actions: new, initWithDuration(...),
// autorelease; null when the initialiser refuses its arguments.
#include <utility>

namespace cocos2d::detail {

template <typename T, typename... Args>
T* makeIntervalAction(Args&&... args) {
  auto* action = new T();
  if (!action->initWithDuration(std::forward<Args>(args)...)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

}  // namespace cocos2d::detail
