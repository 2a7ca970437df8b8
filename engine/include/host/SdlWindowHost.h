#pragma once
// The desktop host: an SDL2 window with an OpenGL ES 2 context on EGL. It
// launches the application, then pumps events and renders one frame per
// pass until the director ends or the window is closed.
#include <string>

namespace cocos2d {

class CCApplication;

struct WindowHostOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Veltrax";
};

// Returns the process exit status: 0 after a normal end, 1 when no window
// or context could be made or the application failed to launch.
int runWindowHost(CCApplication& app, const WindowHostOptions& options = {});

// Asks the running host to close its window, as the user would.
void requestWindowHostClose();
// Resizes the running host's window (tools and tests; normally the user does).
void resizeWindowHostWindow(int width, int height);

}  // namespace cocos2d
