#pragma once
// Keyboard and gamepad input. Gamepad buttons arrive as virtual keys, so one
// key path serves both. The host calls the handlers on its UI thread; they
// only post the change to the game thread, which alone writes the pedal bytes
// of the running run and the one-shot navigation flags (MenuNavigation.h,
// where the screens read them).
#include <cstddef>
#include <functional>

#include "foundation/MenuNavigation.h"

// While set (a rewarded video plays) key events change nothing.
extern bool keyInputBlocked;

// The kind of controller the input code reports: 0 none, 1 keyboard; 2 and
// 3 are the two gamepad models the controller guide explains (no host
// reports them yet).
extern int controllerKind;

class GameController {
 public:
  // Whether a virtual key is down now (the window's key-state query).
  using KeyStateQuery = std::function<bool(int virtualKey)>;

  // Start-up: records whether a keyboard is present, installs the key-state
  // query (none: no key counts as held) and clears the flags.
  static void initialize(bool keyboardFound, KeyStateQuery keyState);

  // The host's key events, from any thread.
  static void onKeyDown(int virtualKey);
  static void onKeyUp(int virtualKey);
  // The window lost or regained activation, from any thread.
  static void releaseAllKeys();

  // ---- game thread ----
  // Writes the key's pedal (when a run is on) and its flag.
  static void setKeyState(int virtualKey, bool pressed);
  static void applyKeyDown(int virtualKey);
  static void applyKeyUp(int virtualKey);
  static void applyReleaseAllKeys();

  // ---- game thread: the host's keys, in order, a frame at a time ----
  static void queueKeyEvent(int virtualKey, bool down);
  // Losing focus clears the pedals and flags and pauses a run; regaining it
  // releases everything and marks again the keys still held.
  static void queueFocusChange(bool deactivated);
  static void applyFocusChange(bool deactivated);
  // Once per frame, before the game reads its keys: applies what fits into
  // one frame. While scenes are switching the events wait, so a key pressed
  // during a fade counts on the screen that comes in.
  static void applyQueuedKeys();
  static std::size_t queuedKeyEvents();
  static void clearQueuedKeys();
};
