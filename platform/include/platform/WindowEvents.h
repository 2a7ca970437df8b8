#pragma once
// Window events the host raises for listeners outside the engine (the ad
// library lays out its banner container and promotion dialog by them).
#include "platform/Event.h"

namespace platform {

struct WindowSize {
  double width = 0;
  double height = 0;
};

// Raised by the host, on the UI thread, with the window's new size in
// device-independent pixels.
Event<WindowSize>& windowSizeChanged();

// The window's bounds as last raised; 800 x 480 until the host reports one.
WindowSize windowBounds();

}  // namespace platform
