#pragma once
// Turns queued view events into dispatcher calls on the game thread: pointer
// events become CCTouch begin/move/end, the back key goes to the keypad
// dispatcher, editing keys and text to the IME, the wheel to the scroll view
// under the pointer.
#include <map>
#include <memory>

#include "base/CCGeometry.h"
#include "input/InputEvents.h"

namespace cocos2d {

class CCEGLView;
class CCEvent;
class CCKeypadDispatcher;
class CCNode;
class CCTouch;
class CCTouchDispatcher;

struct InputTargets {
  CCEGLView* view = nullptr;
  CCTouchDispatcher* touches = nullptr;
  CCKeypadDispatcher* keypad = nullptr;
  // Where the wheel looks for a scroll view (the running scene).
  CCNode* scene = nullptr;
  // Input is dropped while scenes are switching.
  bool inTransition = false;
};

class InputRouter {
 public:
  InputRouter();
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  void route(const InputEvent& event, const InputTargets& targets);
  // Cancels every touch still down (director teardown).
  void cancelAll(CCTouchDispatcher* touches);
  int activeTouchCount() const { return static_cast<int>(m_touches.size()); }

  // Window pixels (top-left origin) -> design points (top-left origin)
  // through the show-all viewport. Points in the bars are not clamped.
  static CCPoint windowToView(const CCEGLView& view, float x, float y);

 private:
  void routePointer(const PointerEvent& event, const InputTargets& targets);
  void routeKey(const KeyboardEvent& event, const InputTargets& targets);
  void routeWheel(const WheelEvent& event, const InputTargets& targets);
  void sendTouch(CCTouchDispatcher* touches, CCTouch* touch, unsigned int type);

  std::map<int, CCTouch*> m_touches;  // retained, by pointer id
  CCEvent* m_event;
};

}  // namespace cocos2d
