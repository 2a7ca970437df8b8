# The host: the desktop window (SDL and X11), its EGL surface and the page's
# frame loop, the headless host of automated runs, and what draws and routes
# for them (both hosts keep to HostContract.h). It is a library of its own
# so the game library, and every test that only needs the game, links no
# window system; the program and the tests of the window and of the
# headless host link this one. The platform services in this folder that
# the game calls (ads, store, tiles, server time, ...) stay in the game.
set(VELTRAX_HOST_SOURCES
  App.cpp
  Cocos2dRenderer.cpp
  DesktopShare.cpp
  EventRouting.cpp
  FrameGate.cpp
  HeadlessGameHost.cpp
  HostContract.cpp
  KeyMapping.cpp
  LinuxWindow.cpp
  OpenGLES.cpp
  OpenGLESPage.cpp
  OverlayRenderer.cpp
  SharedWindowImage.cpp
  SoftwareFramebuffer.cpp
  WindowSizeWatch.cpp
  X11Connection.cpp
)
list(TRANSFORM VELTRAX_HOST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

find_package(X11 REQUIRED)
# Frames of the software renderer reach the X server through shared memory.
pkg_check_modules(XCB_SHM REQUIRED IMPORTED_TARGET xcb xcb-shm)

add_library(veltrax_host STATIC ${VELTRAX_HOST_SOURCES})
veltrax_defaults(veltrax_host)
veltrax_unity(veltrax_host)
veltrax_precompile(veltrax_host <cocos2d.h>)
# Its headers speak SDL's events and EGL's handles; X11 and shared memory
# stay inside its sources.
target_link_libraries(veltrax_host
  PUBLIC veltrax_game PkgConfig::SDL2 PkgConfig::EGL
  PRIVATE X11::X11 PkgConfig::XCB_SHM)
