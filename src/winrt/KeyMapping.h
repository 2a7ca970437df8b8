#pragma once
// SDL keys and game-controller inputs to the virtual-key codes the game's
// key handling speaks (arrows 37..40, Return 13, gamepad A 195, ...).
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_keycode.h>

#include <optional>

#include "foundation/VirtualKeys.h"

// The virtual key of a keyboard key, or nothing for keys without one.
// Escape is the desktop's back key: it sends Backspace's code, so a menu goes
// back and a run pauses (the game gives Escape's own code to the menu
// button, which only the console's pad has).
std::optional<int> virtualKeyForSdlKey(SDL_Keycode key);

// What a key press means to the window itself; such a key (press and
// release) never reaches the game.
enum class WindowKeyAction { None, ToggleFullScreen };
// F11, and Alt with Return or the keypad's Enter, toggle full screen.
WindowKeyAction windowActionForKey(SDL_Keycode key, Uint16 modifiers);
// The virtual key of a pad button (the D-pad gives the arrow keys).
std::optional<int> virtualKeyForPadButton(SDL_GameControllerButton button);
// The virtual key a trigger stands for, or nothing for the sticks.
std::optional<int> virtualKeyForPadAxis(SDL_GameControllerAxis axis);

// A trigger as a key: pressed past half travel, released below a quarter,
// so a finger resting near the threshold does not chatter.
class TriggerKey {
 public:
  enum class Change { None, Pressed, Released };
  // value: SDL's axis value, 0 .. 32767 for a trigger.
  Change update(int value);
  bool isDown() const { return mDown; }

 private:
  bool mDown = false;
};

// Whether a key or button asks to go back (SDL's AC_BACK key, the pad's B).
bool isBackKey(SDL_Keycode key);
bool isBackButton(SDL_GameControllerButton button);
