/*
 * Turns window events into engine calls: pointers become touches, keys and text go to the keypad
 * or IME dispatcher, and the wheel scrolls the list under the cursor. A press creates a CCTouch
 * that m_touches owns by pointer id until it is released or cancelled, so one object carries the
 * whole gesture. During a scene transition events are dropped, but a touch that is already down
 * gets cancelled when its next event arrives.
 */
#include "input/InputRouter.h"

#include "base/CCSet.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "extension/CCScrollView.h"
#include "input/CCEvent.h"
#include "input/CCIMEDispatcher.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"

namespace cocos2d {

InputRouter::InputRouter() : m_event(new CCEvent()) {}

InputRouter::~InputRouter() {
  for (auto& [id, touch] : m_touches) touch->release();
  m_event->release();
}

CCPoint InputRouter::windowToView(const CCEGLView& view, float x, float y) {
  const CCRect& viewport = view.getViewPortRect();  // pixels, bottom-left origin
  // A scale of zero would divide by zero and a negative one would mirror the point, so both count
  // as 1.
  const float scaleX = view.getScaleX() > 0.0f ? view.getScaleX() : 1.0f;
  const float scaleY = view.getScaleY() > 0.0f ? view.getScaleY() : 1.0f;
  // Window y grows downward, while the viewport is measured from the bottom. With a frame height
  // of 720 and a viewport top at 660 the border above is 60 pixels, so y = 360 at scale 2 becomes
  // (360 - 60) / 2 = 150.
  const float viewportTop = view.getFrameSize().height - viewport.getMaxY();
  return CCPoint((x - viewport.origin.x) / scaleX, (y - viewportTop) / scaleY);
}

void InputRouter::route(const InputEvent& event, const InputTargets& targets) {
  switch (event.kind()) {
    case InputEventKind::Pointer:
      routePointer(static_cast<const PointerEvent&>(event), targets);
      break;
    case InputEventKind::Keyboard:
      routeKey(static_cast<const KeyboardEvent&>(event), targets);
      break;
    case InputEventKind::Wheel:
      routeWheel(static_cast<const WheelEvent&>(event), targets);
      break;
    case InputEventKind::TextInput: {
      if (targets.inTransition) break;
      const std::string& text = static_cast<const TextInputEvent&>(event).text();
      CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(),
                                                              static_cast<int>(text.size()));
      break;
    }
  }
}

void InputRouter::sendTouch(CCTouchDispatcher* touches, CCTouch* touch, unsigned int type) {
  if (!touches) return;
  // The dispatcher works on sets, so the touch travels in one of its own. The new set starts with
  // one reference, which the release below gives up.
  CCSet* set = new CCSet();
  set->addObject(touch);
  touches->touches(set, m_event, type);
  set->release();
}

void InputRouter::routePointer(const PointerEvent& event, const InputTargets& targets) {
  auto active = m_touches.find(event.pointerId());
  if (targets.inTransition) {
    // The event itself is dropped, but a touch that began before the switch
    // must not stay pressed forever in whoever claimed it.
    if (active != m_touches.end()) {
      CCTouch* touch = active->second;
      // Taken out of the map before handlers run, so a nested call cannot find and release the
      // same touch. The map's reference passes to this function, which releases it after the call.
      m_touches.erase(active);
      sendTouch(targets.touches, touch, CCTOUCHCANCELLED);
      touch->release();
    }
    return;
  }
  if (!targets.view) return;
  const CCPoint point = windowToView(*targets.view, event.x(), event.y());

  switch (event.type()) {
    case PointerEventType::Pressed: {
      if (active != m_touches.end()) {
        // A press without its release: finish the old touch first.
        CCTouch* old = active->second;
        m_touches.erase(active);
        sendTouch(targets.touches, old, CCTOUCHCANCELLED);
        old->release();
      }
      CCTouch* touch = new CCTouch();
      touch->setTouchInfo(event.pointerId(), point.x, point.y);
      m_touches[event.pointerId()] = touch;
      sendTouch(targets.touches, touch, CCTOUCHBEGAN);
      break;
    }
    case PointerEventType::Moved:
      if (active == m_touches.end()) return;  // hover without a press
      active->second->setTouchInfo(event.pointerId(), point.x, point.y);
      sendTouch(targets.touches, active->second, CCTOUCHMOVED);
      break;
    case PointerEventType::Released: {
      // The touch may be gone already, for instance after a transition or cancelAll.
      if (active == m_touches.end()) return;
      CCTouch* touch = active->second;
      m_touches.erase(active);
      // The end position is set before sending, so handlers of the ended phase read where the
      // pointer was let go.
      touch->setTouchInfo(event.pointerId(), point.x, point.y);
      sendTouch(targets.touches, touch, CCTOUCHENDED);
      touch->release();
      break;
    }
  }
}

void InputRouter::routeKey(const KeyboardEvent& event, const InputTargets& targets) {
  if (targets.inTransition) return;
  switch (event.key()) {
    case Cocos2dKeyEvent::Back:
      if (targets.keypad) targets.keypad->dispatchKeypadMSG(kTypeBackClicked);
      break;
    case Cocos2dKeyEvent::Backspace:
      CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
      break;
    case Cocos2dKeyEvent::Return:
      CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
      break;
  }
}

void InputRouter::routeWheel(const WheelEvent& event, const InputTargets& targets) {
  if (targets.inTransition || !targets.view || !targets.scene) return;
  const CCPoint inView = windowToView(*targets.view, event.x(), event.y());
  // windowToView measures from the top left, while the scene is searched in its own bottom-left
  // coordinates.
  const CCPoint point = CCDirector::sharedDirector()->convertToGL(inView);
  if (extension::CCScrollView* list = extension::CCScrollView::wheelTargetAt(targets.scene, point))
    list->scrollByWheel(CCPoint(event.notchesX(), event.notchesY()));
}

void InputRouter::cancelAll(CCTouchDispatcher* touches) {
  std::map<int, CCTouch*> old;
  // Swapped out first, so the loop is not disturbed if a handler causes m_touches to change.
  old.swap(m_touches);
  for (auto& [id, touch] : old) {
    sendTouch(touches, touch, CCTOUCHCANCELLED);
    touch->release();
  }
}

}  // namespace cocos2d
