/*
 * Translates SDL keys, pad buttons and triggers into the virtual-key numbers the game takes. The
 * lookups hold no state and answer an unmapped input with nullopt. TriggerKey alone remembers
 * something, whether its trigger counts as pressed, and so turns a stream of analogue values into
 * single presses and releases.
 */
#include "winrt/KeyMapping.h"

std::optional<int> virtualKeyForSdlKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT: return kVirtualKeyLeft;
    case SDLK_UP: return kVirtualKeyUp;
    case SDLK_RIGHT: return kVirtualKeyRight;
    case SDLK_DOWN: return kVirtualKeyDown;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kVirtualKeyEnter;
    case SDLK_SPACE: return kVirtualKeySpace;
    case SDLK_BACKSPACE: return kVirtualKeyBack;
    // Escape and Backspace give the same virtual key, so the game cannot tell them apart;
    // isBackKey() matches neither.
    case SDLK_ESCAPE: return kVirtualKeyBack;
    case SDLK_TAB: return 9;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    default: break;
  }
  // SDL's letter codes are the lower-case characters, virtual keys the upper-case ones: SDLK_c
  // gives 'A' + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  // SDL numbers the keypad 1 to 9 and then 0, so zero needs its own test below: SDLK_KP_5 gives 97
  // + 4 = 101.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return 96;
  return std::nullopt;
}

WindowKeyAction windowActionForKey(SDL_Keycode key, Uint16 modifiers) {
  if (key == SDLK_F11) return WindowKeyAction::ToggleFullScreen;
  // KMOD_ALT holds the bits of both Alt keys, so either one is enough, whatever other modifiers
  // are down.
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) return WindowKeyAction::ToggleFullScreen;
  return WindowKeyAction::None;
}

std::optional<int> virtualKeyForPadButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return kVirtualKeyGamepadA;
    case SDL_CONTROLLER_BUTTON_B: return kVirtualKeyGamepadB;
    case SDL_CONTROLLER_BUTTON_X: return kVirtualKeyGamepadX;
    case SDL_CONTROLLER_BUTTON_Y: return kVirtualKeyGamepadY;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kVirtualKeyGamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kVirtualKeyGamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_START: return kVirtualKeyGamepadMenu;
    case SDL_CONTROLLER_BUTTON_BACK: return kVirtualKeyGamepadView;
    // Menus and nitro read the arrow keys, so the D-pad sends those.
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kVirtualKeyLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kVirtualKeyUp;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kVirtualKeyRight;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kVirtualKeyDown;
    default: return std::nullopt;
  }
}

std::optional<int> virtualKeyForPadAxis(SDL_GameControllerAxis axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return kVirtualKeyGamepadLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return kVirtualKeyGamepadRightTrigger;
    default: return std::nullopt;
  }
}

TriggerKey::Change TriggerKey::update(int value) {
  // The gap between the two limits keeps a trigger that trembles around one of them from sending
  // press after press. Integer division makes them 16383 and 8191, and both comparisons are
  // strict: the values 16383, 16384, 9000, 8191, 8190 give None, Pressed, None, None, Released.
  // The state belongs to one trigger, so each needs its own object.
  constexpr int kPressAt = 32767 / 2;
  constexpr int kReleaseBelow = 32767 / 4;
  if (!mDown && value > kPressAt) {
    mDown = true;
    return Change::Pressed;
  }
  if (mDown && value < kReleaseBelow) {
    mDown = false;
    return Change::Released;
  }
  return Change::None;
}

bool isBackKey(SDL_Keycode key) { return key == SDLK_AC_BACK; }
// B also has a virtual key in virtualKeyForPadButton(), so a caller has to choose which of the two
// answers comes first.
bool isBackButton(SDL_GameControllerButton button) { return button == SDL_CONTROLLER_BUTTON_B; }
