#pragma once
// The keyboard and gamepad navigation state that the key input writes and
// every screen reads: the run's pause screen, the menus and the foundation's
// dialogs.
#include <cstdint>

#include "foundation/StartupTables.h"

// A keyboard was found when input was set up.
extern bool keyboardPresent;

// Menus move their keyboard and gamepad focus only while this is set; pointer
// actions clear it, confirming by key sets it.
extern bool keyNavigationActive;

// One one-shot flag per input action (see keyBindings): set by a key press,
// cleared by the screen that acts on it or by the key's release.
extern std::uint8_t pendingNavKeys[kInputActionCount];

// Takes and clears one navigation flag.
bool takeNavKey(int action);
