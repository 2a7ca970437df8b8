#pragma once
// The host's own X connection for EGL (Xlib's macros stay out of the rest).
// Null when no display can be opened.
void* openX11Connection();
void closeX11Connection(void* display);
// The name the connection was opened with (for a second connection to the
// same server).
const char* x11DisplayName(void* display);

struct SDL_Window;
// The X11 window behind an SDL window; 0 when it is not an X11 window.
unsigned long x11WindowOf(SDL_Window* window);

// The X11 window's current size as the server has it (not as a toolkit
// assumes it); false when it cannot be read.
bool x11WindowSize(void* display, unsigned long window, int& width, int& height);

// True when a window manager looks after the window's screen: it owns the
// screen's manager selection, or names itself on the root window.
bool x11WindowManagerRunning(void* display, unsigned long window);

// Moves and sizes the window on the server itself, as only a window manager
// would otherwise; false when the request cannot be made.
bool x11PlaceWindow(void* display, unsigned long window, int x, int y, int width, int height);
