#pragma once
// SDL's events to the page: window changes to its handlers, mouse and touch
// to the input thread, keys and pad inputs to the game thread as virtual
// keys, back sources to the back request. The window host feeds it from
// SDL's queue; the test harness feeds it made-up events.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "winrt/KeyMapping.h"

namespace cocos2d {

class OpenGLESPage;

class EventRouter {
 public:
  struct WindowHooks {
    // The window's size in physical pixels (touch positions are fractions).
    std::function<void(int& width, int& height)> pixelSize;
    // The display scale of the window's current display.
    std::function<double()> displayScale;
    std::function<void(int deviceIndex)> openPad;
    std::function<void(SDL_JoystickID id)> closePad;
  };

  EventRouter(OpenGLESPage& page, WindowHooks hooks);

  // UI thread. True for a quit request.
  bool route(const SDL_Event& event);

 private:
  void routeWindowEvent(const SDL_WindowEvent& event);
  void pointer(int type, int id, float x, float y);
  void key(int virtualKey, bool down);
  void back();
  // The ad overlay's turn first: full-screen ads and the promotion dialog
  // take all presses, a banner takes the taps on it. True when taken.
  bool routeToOverlay(const SDL_Event& event);
  bool overlayPointer(int type, double dipX, double dipY);
  bool overlayKey(int virtualKey, bool backSource);
  // F11 and Alt+Enter: full screen. True when the key was the window's.
  bool routeWindowKey(const SDL_Event& event);

  OpenGLESPage& mPage;
  WindowHooks mHooks;
  std::map<SDL_JoystickID, TriggerKey> mLeftTriggers;
  std::map<SDL_JoystickID, TriggerKey> mRightTriggers;
  std::map<SDL_FingerID, int> mTouchIds;
  int mNextTouchId = 1;  // the mouse is pointer 0
  struct OverlayPress {
    std::uint64_t id = 0;
    std::optional<std::string> action;
  };
  std::optional<OverlayPress> mOverlayPress;
  // Keys whose press the overlay took: their release is the overlay's too.
  std::set<int> mOverlayKeys;
  // Keys whose press the window took (by SDL key code).
  std::set<SDL_Keycode> mWindowKeys;
};

}  // namespace cocos2d
