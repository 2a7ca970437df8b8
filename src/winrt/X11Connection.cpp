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

unsigned long x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}
