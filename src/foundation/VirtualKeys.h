#pragma once
// The platform's virtual-key codes: the host maps keyboard keys and pad
// buttons onto them, and the game's key bindings speak them.

enum VirtualKey {
  kVirtualKeyBack = 8,
  kVirtualKeyEnter = 13,
  kVirtualKeyEscape = 27,
  kVirtualKeySpace = 32,
  kVirtualKeyLeft = 37,
  kVirtualKeyUp = 38,
  kVirtualKeyRight = 39,
  kVirtualKeyDown = 40,
  kVirtualKeyGamepadA = 195,
  kVirtualKeyGamepadB = 196,
  kVirtualKeyGamepadX = 197,
  kVirtualKeyGamepadY = 198,
  kVirtualKeyGamepadRightShoulder = 199,
  kVirtualKeyGamepadLeftShoulder = 200,
  kVirtualKeyGamepadLeftTrigger = 201,
  kVirtualKeyGamepadRightTrigger = 202,
  kVirtualKeyGamepadMenu = 207,
  kVirtualKeyGamepadView = 208,
};
