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
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/CCGeometry.h"
#include "winrt/SoftwareFramebuffer.h"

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
  // The driver behind an initialised display ("swrast" for Mesa's software
  // rasterisers); null when the implementation cannot name it.
  std::function<const char*(EGLDisplay)> displayDriverName;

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

// How a surface's frames reach the screen: a headless pbuffer, the
// driver's own window surface, or (software rendering on X11) an off-screen
// framebuffer read back into memory shared with the X server.
enum class Presentation { Pbuffer, WindowSurface, SharedMemory };

// True for the EGL drivers that render on the CPU.
bool isSoftwareDriver(const char* driverName);

class SharedWindowImage;

// What a surface is made on: the window's X11 id, or nothing headless (then
// a pbuffer of the given pixel size is made).
struct RenderPanel {
  unsigned long nativeWindow = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

class OpenGLES {
 public:
  OpenGLES();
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
  // always follows its window. With a software renderer on X11 the frames
  // go through shared memory when the server takes it (else as on a GPU).
  EGLSurface createSurface(const RenderPanel* panel, std::optional<CCSize> renderSize);
  void makeCurrent(EGLSurface surface);
  // Presents the frame. False is a lost device, also when the X server
  // stops taking our shared memory: the surfaces made after that are
  // window surfaces.
  EGLBoolean swapBuffers(EGLSurface surface);
  // What a frame changed, rows counted from the bottom as GL does.
  struct FrameRows {
    bool changed = true;  // false: nothing was drawn, the window keeps its picture
    bool whole = true;
    int firstRow = 0;
    int endRow = 0;
  };
  // Presents only the rows a frame changed where the frames go through
  // shared memory (elsewhere as swapBuffers).
  EGLBoolean swapBuffers(EGLSurface surface, const FrameRows& rows);
  // One more each time the frame the game draws into lost its pixels (a
  // new or resized framebuffer): the next frame must be drawn whole.
  unsigned int framebufferGeneration() const { return mFramebuffer.storageGeneration(); }
  EGLBoolean destroySurface(EGLSurface surface);
  Presentation presentation(EGLSurface surface) const;
  // The display's driver renders on the CPU (read at initialisation).
  bool softwareRenderer() const { return mSoftwareRenderer; }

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
  std::unique_ptr<SharedWindowImage> openSharedImage(const RenderPanel& panel);
  SharedWindowImage* sharedImage(EGLSurface surface) const;
  bool presentShared(SharedWindowImage& image, const FrameRows& rows);
  SoftwareFramebuffer::Format framebufferFormat() const;

  EglTarget mTarget;
  EglCalls mCalls = EglCalls::system();
  EglDisplayKind mDisplayKind = EglDisplayKind::None;
  bool mSoftwareRenderer = false;
  // Set for good once the X server refused our shared memory.
  bool mSharedMemoryRefused = false;
  // Surfaces whose frames go through shared memory (1 x 1 pbuffers that
  // only hold the context), and the framebuffer the game draws into then:
  // it belongs to the context, so a rebuilt surface finds it again.
  std::map<EGLSurface, std::unique_ptr<SharedWindowImage>> mSharedImages;
  SoftwareFramebuffer mFramebuffer;
  bool mFramebufferReady = false;
};

}  // namespace cocos2d
