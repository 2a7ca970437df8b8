#pragma once
// Turns the window host's SDL events into queued view events: left mouse
// button = pointer 0, fingers = pointers from 1, Escape and the system back
// key = Back, text input = TextInputEvent, focus loss releases every pointer.
union SDL_Event;

namespace cocos2d {

// Returns true when the event was input the engine took.
bool forwardSdlEvent(const SDL_Event& event);

}  // namespace cocos2d
