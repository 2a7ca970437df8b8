/*
 * Translates SDL mouse, finger, key and text events into the engine's own events and queues them
 * on the shared view. forwardSdlEvent is the entry point and returns true for events it has dealt
 * with. BridgeState remembers which pointers are down and where they last were, so stray moves and
 * releases are ignored and a loss of focus can release what is still held. The first call also
 * ties SDL's text input to the IME dispatcher.
 */
#include "input/SdlInputBridge.h"

#include <SDL.h>

#include <map>
#include <memory>

#include "director/CCEGLView.h"
#include "input/CCIMEDispatcher.h"
#include "input/InputEvents.h"

namespace cocos2d {

namespace {

// Window-host state; SDL events arrive on the host's main thread only.
struct BridgeState {
  bool mouseDown = false;
  PointerEventArgs mouse;
  std::map<SDL_FingerID, PointerEventArgs> fingers;
  bool textSwitchInstalled = false;
};

BridgeState& state() {
  static BridgeState s;
  return s;
}

// Without a view the event is dropped, though the caller's record of what is pressed still
// changes.
void queuePointer(PointerEventType type, const PointerEventArgs& args) {
  if (CCEGLView* view = CCEGLView::sharedOpenGLView()) view->QueuePointerEvent(type, args);
}

void queueKey(Cocos2dKeyEvent key) {
  if (CCEGLView* view = CCEGLView::sharedOpenGLView()) {
    view->QueueEvent(std::make_shared<KeyboardEvent>(key));
  }
}

// Mouse coordinates are in window units; the view works in drawable pixels,
// which differ on high-density displays.
PointerEventArgs mouseArgs(Uint32 windowId, int x, int y) {
  // The factors stay at 1 if the window is unknown or a size is not positive, which also keeps
  // zero out of the divisions.
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    if (w > 0 && h > 0 && pw > 0 && ph > 0) {
      // A window 800 units wide with a drawable of 1600 pixels gives 2, so x = 100 becomes 200.
      scaleX = static_cast<float>(pw) / static_cast<float>(w);
      scaleY = static_cast<float>(ph) / static_cast<float>(h);
    }
  }
  PointerEventArgs args;
  args.pointerId = 0;
  args.x = static_cast<float>(x) * scaleX;
  args.y = static_cast<float>(y) * scaleY;
  return args;
}

// Fingers come normalised to the window; pointer ids are the lowest free
// number from 1 up, so a second finger does not collide with the mouse.
PointerEventArgs fingerArgs(const SDL_TouchFingerEvent& finger, int pointerId) {
  CCSize frame;
  if (CCEGLView* view = CCEGLView::sharedOpenGLView()) frame = view->getFrameSize();
  PointerEventArgs args;
  args.pointerId = pointerId;
  // Position 0.5 on a frame 1600 wide becomes 800.
  args.x = finger.x * frame.width;
  args.y = finger.y * frame.height;
  return args;
}

// Starts over after each hit, because the map is ordered by SDL's finger id and not by pointer id.
// With 2 and 1 taken in that order, the first round moves id to 2, the second to 3, and the third
// finds 3 free.
int freeFingerId() {
  int id = 1;
  for (bool taken = true; taken; ) {
    taken = false;
    for (const auto& [fingerId, args] : state().fingers) {
      if (args.pointerId == id) {
        taken = true;
        ++id;
        break;
      }
    }
  }
  return id;
}

// Uses the last known positions. With the state cleared, a button-up or finger-up that arrives
// later finds nothing pressed, so no pointer is released twice.
void releaseEveryPointer() {
  BridgeState& s = state();
  if (s.mouseDown) {
    s.mouseDown = false;
    queuePointer(PointerEventType::Released, s.mouse);
  }
  for (const auto& [fingerId, args] : s.fingers) queuePointer(PointerEventType::Released, args);
  s.fingers.clear();
}

void installTextInputSwitch() {
  BridgeState& s = state();
  // forwardSdlEvent calls this for each event, but the switch is set only once.
  if (s.textSwitchInstalled) return;
  s.textSwitchInstalled = true;
  CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
  ime->setTextInputSwitch([](bool on) {
    if (on) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  });
  // SDL starts with text input on; only an attached field wants it.
  if (!ime->isTextInputOn()) SDL_StopTextInput();
}

}  // namespace

bool forwardSdlEvent(const SDL_Event& event) {
  installTextInputSwitch();
  BridgeState& s = state();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can report a finger as a mouse too. Those copies are refused, or one finger would
      // press as two pointers.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        return false;
      }
      // Two presses with no release between them: the first is closed at its last point, so
      // presses and releases stay paired.
      if (s.mouseDown) queuePointer(PointerEventType::Released, s.mouse);
      s.mouseDown = true;
      s.mouse = mouseArgs(event.button.windowID, event.button.x, event.button.y);
      queuePointer(PointerEventType::Pressed, s.mouse);
      return true;
    case SDL_MOUSEMOTION:
      if (!s.mouseDown || event.motion.which == SDL_TOUCH_MOUSEID) return false;
      s.mouse = mouseArgs(event.motion.windowID, event.motion.x, event.motion.y);
      queuePointer(PointerEventType::Moved, s.mouse);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !s.mouseDown ||
          event.button.which == SDL_TOUCH_MOUSEID) {
        return false;
      }
      s.mouseDown = false;
      s.mouse = mouseArgs(event.button.windowID, event.button.x, event.button.y);
      queuePointer(PointerEventType::Released, s.mouse);
      return true;
    case SDL_FINGERDOWN: {
      auto it = s.fingers.find(event.tfinger.fingerId);
      // A finger that is still listed keeps its pointer id, so the router cancels its old touch
      // instead of tracking a second one.
      const int id = it != s.fingers.end() ? it->second.pointerId : freeFingerId();
      const PointerEventArgs args = fingerArgs(event.tfinger, id);
      s.fingers[event.tfinger.fingerId] = args;
      queuePointer(PointerEventType::Pressed, args);
      return true;
    }
    case SDL_FINGERMOTION: {
      auto it = s.fingers.find(event.tfinger.fingerId);
      if (it == s.fingers.end()) return false;
      it->second = fingerArgs(event.tfinger, it->second.pointerId);
      queuePointer(PointerEventType::Moved, it->second);
      return true;
    }
    case SDL_FINGERUP: {
      auto it = s.fingers.find(event.tfinger.fingerId);
      if (it == s.fingers.end()) return false;
      // A copy, because the map entry is erased before the event is queued.
      const PointerEventArgs args = fingerArgs(event.tfinger, it->second.pointerId);
      s.fingers.erase(it);
      queuePointer(PointerEventType::Released, args);
      return true;
    }
    case SDL_KEYDOWN: {
      // A held key repeats. Backspace may, to go on deleting, while a repeated Escape or Return
      // would act several times for one press.
      if (event.key.repeat != 0 && event.key.keysym.sym != SDLK_BACKSPACE) return false;
      const SDL_Keycode key = event.key.keysym.sym;
      // Comes before the text input check, so Back works whether or not a field is attached.
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        queueKey(Cocos2dKeyEvent::Back);
        return true;
      }
      // Editing keys matter only while a text field has the IME.
      if (!SDL_IsTextInputActive()) return false;
      if (key == SDLK_BACKSPACE) {
        queueKey(Cocos2dKeyEvent::Backspace);
        return true;
      }
      if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        queueKey(Cocos2dKeyEvent::Return);
        return true;
      }
      return false;
    }
    case SDL_TEXTINPUT:
      if (CCEGLView* view = CCEGLView::sharedOpenGLView()) {
        view->QueueEvent(std::make_shared<TextInputEvent>(event.text.text));
      }
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        releaseEveryPointer();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace cocos2d
