#pragma once
// The game in a desktop window: SDL for the window, events and game
// controllers on X11, the host's own EGL on its own X connection.
#include <memory>

#include "winrt/HostContract.h"

// The window host; its open() needs an X11 display.
std::unique_ptr<GameHost> makeWindowHost();

// Runs the window host's loop until the game quits (one game at a time);
// returns the exit status.
int runGameWindow();
