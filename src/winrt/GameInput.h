#pragma once
// Connects the host's key, pad and focus events to the game's key handling.
// The host already hands every event to the game thread, where the game
// queues it; the page's frame loop lets the game take its events each frame.

// Installs the game's handlers as the host's input sink (the program does
// this before the window opens; the headless harness keeps its recorder).
void connectGameInput();
