#pragma once
// The game in a desktop window: SDL for the window, events and game
// controllers on X11, the host's own EGL on its own X connection. Runs the
// UI thread's event loop until the game quits; returns the exit status.
int runGameWindow();
