#include "winrt/X11Connection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

void* openX11Connection() {
  // EGL calls come from the game thread while SDL works on the main thread.
  XInitThreads();
  return XOpenDisplay(nullptr);
}

void closeX11Connection(void* display) {
  if (display) XCloseDisplay(static_cast<Display*>(display));
}

const char* x11DisplayName(void* display) { return DisplayString(static_cast<Display*>(display)); }

unsigned long x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

bool x11WindowSize(void* display, unsigned long window, int& width, int& height) {
  if (!display || window == 0) return false;
  // A window destroyed behind our back must not end the process through
  // Xlib's default error handler.
  auto* connection = static_cast<Display*>(display);
  XWindowAttributes attributes;
  XLockDisplay(connection);
  const auto previous = XSetErrorHandler(+[](Display*, XErrorEvent*) { return 0; });
  const Status read = XGetWindowAttributes(connection, static_cast<Window>(window), &attributes);
  XSync(connection, False);
  XSetErrorHandler(previous);
  XUnlockDisplay(connection);
  if (!read) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}
