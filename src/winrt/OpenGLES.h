#pragma once
// The host's EGL object: display, configuration and context for the life of
// the process, window (or, headless, pbuffer) surfaces on demand. Every
// failure raises platform::PlatformError with a fixed message; nothing is
// retried here, the page decides what a failure means.
// EGL without Xlib: its macros (None, Bool, Status) clash with ordinary names.
#ifndef EGL_NO_X11
#define EGL_NO_X11
#endif
#include <EGL/egl.h>

#include <functional>
#include <optional>
#include <string>

#include "base/CCGeometry.h"

namespace cocos2d {

// The EGL entry points the object uses. The host runs the real ones; the
// test harness wraps them to inject failures.
struct EglCalls {
  // Null when the implementation has no eglGetPlatformDisplayEXT.
  std::function<EGLDisplay(EGLenum platform, void* nativeDisplay, const EGLint* attribs)>
      getPlatformDisplay;
  std::function<EGLBoolean(EGLDisplay)> initialize;
  std::function<EGLBoolean(EGLDisplay, const EGLint*, EGLConfig*, EGLint, EGLint*)> chooseConfig;
  std::function<EGLContext(EGLDisplay, EGLConfig, EGLContext, const EGLint*)> createContext;
  std::function<EGLSurface(EGLDisplay, EGLConfig, EGLNativeWindowType, const EGLint*)>
      createWindowSurface;
  std::function<EGLSurface(EGLDisplay, EGLConfig, const EGLint*)> createPbufferSurface;
  std::function<EGLBoolean(EGLDisplay, EGLSurface, EGLSurface, EGLContext)> makeCurrent;
  std::function<EGLBoolean(EGLDisplay, EGLSurface)> swapBuffers;
  std::function<EGLBoolean(EGLDisplay, EGLSurface)> destroySurface;
  std::function<EGLBoolean(EGLDisplay, EGLContext)> destroyContext;
  std::function<EGLBoolean(EGLDisplay)> terminate;

  static EglCalls system();
};

// Where surfaces go: an X11 display and its windows, or headless pbuffers.
struct EglTarget {
  void* x11Display = nullptr;  // the host's own X connection; null headless
  bool headless = false;
};

// One attempt of the display fallback chain.
enum class EglDisplayKind { None, X11, X11Software, Surfaceless };
const char* describe(EglDisplayKind kind);

// What a surface is made on: the window's X11 id, or nothing headless (then
// a pbuffer of the given pixel size is made).
struct RenderPanel {
  unsigned long nativeWindow = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

class OpenGLES {
 public:
  OpenGLES() = default;
  OpenGLES(EglTarget target, EglCalls calls);
  ~OpenGLES();
  OpenGLES(const OpenGLES&) = delete;
  OpenGLES& operator=(const OpenGLES&) = delete;

  void setTarget(EglTarget target, EglCalls calls);

  void initialize();
  void cleanup();
  void reset();
  // panel may be null only by mistake (raises invalid argument). With a
  // render size a headless surface takes that size; an X11 window surface
  // always follows its window.
  EGLSurface createSurface(const RenderPanel* panel, std::optional<CCSize> renderSize);
  void makeCurrent(EGLSurface surface);
  EGLBoolean swapBuffers(EGLSurface surface);
  EGLBoolean destroySurface(EGLSurface surface);

  // The chosen configuration's X visual id (for creating the window on it).
  EGLint nativeVisualId() const;
  EglDisplayKind displayKind() const { return mDisplayKind; }

  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLConfig config = nullptr;
  // 0 on the console family, else 1. Mesa has no such attribute; kept so the
  // rule stays visible and testable.
  EGLint renderToBackBuffer = 1;

 private:
  bool tryDisplay(EglDisplayKind kind);

  EglTarget mTarget;
  EglCalls mCalls = EglCalls::system();
  EglDisplayKind mDisplayKind = EglDisplayKind::None;
};

}  // namespace cocos2d
