/*
 * Wraps the Xlib calls the host needs behind plain types, so that callers see void* and unsigned
 * long instead of Xlib's own. A connection from openX11Connection is passed to the other functions
 * and ended by closeX11Connection. The window queries and the placement run through
 * withoutXErrors, which holds the display lock and swallows X errors, so a window that has
 * vanished gives false or no effect instead of ending the process.
 */
#include "winrt/X11Connection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <string>

// XInitThreads must come before the display is opened, or the XLockDisplay in withoutXErrors has
// no effect. The null name makes Xlib use the DISPLAY variable.
void* openX11Connection() {
  // EGL calls come from the game thread while SDL works on the main thread.
  XInitThreads();
  return XOpenDisplay(nullptr);
}

void closeX11Connection(void* display) {
  if (display) XCloseDisplay(static_cast<Display*>(display));
}

// The string belongs to the connection and ends with it; display must not be null here.
const char* x11DisplayName(void* display) { return DisplayString(static_cast<Display*>(display)); }

unsigned long x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct layout the caller was built with, so it must be set
  // before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

namespace {

// Runs call under the display lock with X errors ignored: a window destroyed
// behind our back must not end the process through Xlib's default handler.
template <class Call>
auto withoutXErrors(Display* connection, Call call) {
  XLockDisplay(connection);
  const auto previous = XSetErrorHandler(+[](Display*, XErrorEvent*) { return 0; });
  const auto result = call();
  // Requests are buffered and their errors arrive later. XSync waits for them while the ignoring
  // handler is still installed; without it they would reach the restored one.
  XSync(connection, False);
  XSetErrorHandler(previous);
  XUnlockDisplay(connection);
  return result;
}

}  // namespace

bool x11WindowSize(void* display, unsigned long window, int& width, int& height) {
  if (!display || window == 0) return false;
  auto* connection = static_cast<Display*>(display);
  XWindowAttributes attributes;
  const Status read = withoutXErrors(
      connection, [&] { return XGetWindowAttributes(connection, static_cast<Window>(window), &attributes); });
  if (!read) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool x11WindowManagerRunning(void* display, unsigned long window) {
  if (!display || window == 0) return false;
  auto* connection = static_cast<Display*>(display);
  return withoutXErrors(connection, [&] {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection, static_cast<Window>(window), &attributes)) return false;
    const int screen = XScreenNumberOfScreen(attributes.screen);
    const std::string selection = "WM_S" + std::to_string(screen);
    if (XGetSelectionOwner(connection, XInternAtom(connection, selection.c_str(), False)) != None) return true;
    // Some managers own no selection but name their check window; one that
    // died leaves the name behind, but not the window.
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
    Window named = None;
    if (XGetWindowProperty(connection, attributes.root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                           &value) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
      // Xlib hands out format 32 data as an array of long, even where long has 64 bits, so reading
      // a Window from it is correct.
      named = *reinterpret_cast<Window*>(value);
    }
    if (value) XFree(value);
    XWindowAttributes checkWindow;
    return named != None && XGetWindowAttributes(connection, named, &checkWindow) != 0;
  });
}

bool x11PlaceWindow(void* display, unsigned long window, int x, int y, int width, int height) {
  if (!display || window == 0 || width <= 0 || height <= 0) return false;
  auto* connection = static_cast<Display*>(display);
  withoutXErrors(connection, [&] {
    return XMoveResizeWindow(connection, static_cast<Window>(window), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height));
  });
  // True means the request was sent, not that the window moved: errors from the server are
  // ignored.
  return true;
}
