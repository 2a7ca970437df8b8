#include "winrt/KeyMapping.h"

std::optional<int> virtualKeyForSdlKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT: return VirtualKey::Left;
    case SDLK_UP: return VirtualKey::Up;
    case SDLK_RIGHT: return VirtualKey::Right;
    case SDLK_DOWN: return VirtualKey::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VirtualKey::Enter;
    case SDLK_SPACE: return VirtualKey::Space;
    case SDLK_BACKSPACE: return VirtualKey::Back;
    case SDLK_ESCAPE: return VirtualKey::Escape;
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
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return 96;
  return std::nullopt;
}

std::optional<int> virtualKeyForPadButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return VirtualKey::GamepadA;
    case SDL_CONTROLLER_BUTTON_B: return VirtualKey::GamepadB;
    case SDL_CONTROLLER_BUTTON_X: return VirtualKey::GamepadX;
    case SDL_CONTROLLER_BUTTON_Y: return VirtualKey::GamepadY;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return VirtualKey::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return VirtualKey::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_START: return VirtualKey::GamepadMenu;
    case SDL_CONTROLLER_BUTTON_BACK: return VirtualKey::GamepadView;
    // Menus and nitro read the arrow keys, so the D-pad sends those.
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VirtualKey::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return VirtualKey::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VirtualKey::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VirtualKey::Down;
    default: return std::nullopt;
  }
}

std::optional<int> virtualKeyForPadAxis(SDL_GameControllerAxis axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return VirtualKey::GamepadLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return VirtualKey::GamepadRightTrigger;
    default: return std::nullopt;
  }
}

TriggerKey::Change TriggerKey::update(int value) {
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
bool isBackButton(SDL_GameControllerButton button) { return button == SDL_CONTROLLER_BUTTON_B; }
