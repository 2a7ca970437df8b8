#pragma once
// The game state, the saved keys and the text lookup belong to the game
// thread. Work that finishes on another thread (store, share, file import)
// hands its result over with this; the frame loop runs it before the next frame.
#include <functional>

// Any thread. False (logged by the queue) once the game is shutting down.
bool runOnGameThread(std::function<void()> work);
