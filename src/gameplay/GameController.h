#pragma once
// Keyboard and gamepad state shared with the screens.
#include <cstdint>

#include "foundation/StartupTables.h"

// A keyboard was found when input was set up.
extern bool keyboardPresent;

// One one-shot flag per input action (see keyBindings): set by a key press,
// cleared by the screen that acts on it or by the key's release.
extern std::uint8_t pendingNavKeys[kInputActionCount];
