#include "winrt/OpenGLES.h"

#include <EGL/eglext.h>

#include <cstdlib>
#include <vector>

#include "platform/Error.h"
#include "winrt/DeviceFamily.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif
#ifndef EGL_PLATFORM_X11_KHR
#define EGL_PLATFORM_X11_KHR 0x31D5
#endif

namespace cocos2d {

namespace {

using platform::ErrorCode;
using platform::PlatformError;

[[noreturn]] void fail(const char* message, ErrorCode code = ErrorCode::Fail) {
  throw PlatformError(code, message);
}

}  // namespace

EglCalls EglCalls::system() {
  EglCalls calls;
  auto lookup = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (lookup) {
    calls.getPlatformDisplay = [lookup](EGLenum platform, void* native, const EGLint* attribs) {
      return lookup(platform, native, attribs);
    };
  }
  calls.initialize = [](EGLDisplay display) { return eglInitialize(display, nullptr, nullptr); };
  calls.chooseConfig = eglChooseConfig;
  calls.createContext = eglCreateContext;
  calls.createWindowSurface = eglCreateWindowSurface;
  calls.createPbufferSurface = eglCreatePbufferSurface;
  calls.makeCurrent = eglMakeCurrent;
  calls.swapBuffers = eglSwapBuffers;
  calls.destroySurface = eglDestroySurface;
  calls.destroyContext = eglDestroyContext;
  calls.terminate = eglTerminate;
  return calls;
}

const char* describe(EglDisplayKind kind) {
  switch (kind) {
    case EglDisplayKind::X11: return "X11";
    case EglDisplayKind::X11Software: return "X11 (software renderer)";
    case EglDisplayKind::Surfaceless: return "surfaceless";
    case EglDisplayKind::None: break;
  }
  return "none";
}

OpenGLES::OpenGLES(EglTarget target, EglCalls calls) : mTarget(target), mCalls(std::move(calls)) {}

OpenGLES::~OpenGLES() { cleanup(); }

void OpenGLES::setTarget(EglTarget target, EglCalls calls) {
  mTarget = target;
  mCalls = std::move(calls);
}

bool OpenGLES::tryDisplay(EglDisplayKind kind) {
  EGLenum platform = EGL_PLATFORM_SURFACELESS_MESA;
  void* native = EGL_DEFAULT_DISPLAY;
  if (kind != EglDisplayKind::Surfaceless) {
    platform = EGL_PLATFORM_X11_KHR;
    native = mTarget.x11Display;
  }
  // Mesa reads this when a display is initialised.
  if (kind == EglDisplayKind::X11Software) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  display = mCalls.getPlatformDisplay(platform, native, nullptr);
  if (display == EGL_NO_DISPLAY) fail("Failed to get EGL display");
  if (mCalls.initialize(display) == EGL_TRUE) {
    mDisplayKind = kind;
    return true;
  }
  return false;
}

void OpenGLES::initialize() {
  renderToBackBuffer = getDeviceFamily() == kDeviceFamilyConsole ? 0 : 1;
  if (!mCalls.getPlatformDisplay) fail("Failed to get function eglGetPlatformDisplayEXT");

  // Hardware first, then the software renderer on the same display; the
  // surfaceless platform only where no window is ever shown.
  std::vector<EglDisplayKind> chain;
  if (mTarget.x11Display) {
    chain.push_back(EglDisplayKind::X11);
    chain.push_back(EglDisplayKind::X11Software);
  }
  if (mTarget.headless) chain.push_back(EglDisplayKind::Surfaceless);
  bool initialized = false;
  for (EglDisplayKind kind : chain) {
    if (tryDisplay(kind)) {
      initialized = true;
      break;
    }
  }
  if (!initialized) {
    display = EGL_NO_DISPLAY;
    mDisplayKind = EglDisplayKind::None;
    fail("Failed to initialize EGL");
  }

  // A window with alpha turns see-through under a compositor, so only the
  // pbuffer asks for it. Nothing tests depth or stencil: no stencil, and the
  // smallest depth buffer (the software rasteriser rounds a few edge pixels
  // differently with none at all).
  const EGLint alpha = mDisplayKind == EglDisplayKind::Surfaceless ? 8 : 0;
  const EGLint surfaceType = mDisplayKind == EglDisplayKind::Surfaceless ? EGL_PBUFFER_BIT : EGL_WINDOW_BIT;
  const EGLint configAttribs[] = {EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,
                                  EGL_BLUE_SIZE,    8,           EGL_ALPHA_SIZE,      alpha,
                                  EGL_DEPTH_SIZE,   16,          EGL_STENCIL_SIZE,    0,
                                  EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                  EGL_NONE};
  EGLint count = 0;
  if (mCalls.chooseConfig(display, configAttribs, &config, 1, &count) != EGL_TRUE || count == 0) {
    fail("Failed to choose first EGLConfig");
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context = mCalls.createContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) fail("Failed to create EGL context");
}

void OpenGLES::cleanup() {
  if (display == EGL_NO_DISPLAY) return;
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context != EGL_NO_CONTEXT) {
    mCalls.destroyContext(display, context);
    context = EGL_NO_CONTEXT;
  }
  mCalls.terminate(display);
  display = EGL_NO_DISPLAY;
  mDisplayKind = EglDisplayKind::None;
}

void OpenGLES::reset() {
  cleanup();
  initialize();
}

EGLSurface OpenGLES::createSurface(const RenderPanel* panel, std::optional<CCSize> renderSize) {
  if (!panel) fail("SwapChainPanel parameter is invalid", ErrorCode::InvalidArgument);
  EGLSurface surface = EGL_NO_SURFACE;
  if (mDisplayKind == EglDisplayKind::Surfaceless) {
    int width = panel->pixelWidth;
    int height = panel->pixelHeight;
    if (renderSize) {
      width = static_cast<int>(renderSize->width);
      height = static_cast<int>(renderSize->height);
    }
    const EGLint attribs[] = {EGL_WIDTH, width > 0 ? width : 1, EGL_HEIGHT, height > 0 ? height : 1,
                              EGL_NONE};
    surface = mCalls.createPbufferSurface(display, config, attribs);
  } else {
    surface = mCalls.createWindowSurface(display, config,
                                         static_cast<EGLNativeWindowType>(panel->nativeWindow), nullptr);
  }
  if (surface == EGL_NO_SURFACE) fail("Failed to create EGL surface");
  return surface;
}

void OpenGLES::makeCurrent(EGLSurface surface) {
  if (mCalls.makeCurrent(display, surface, surface, context) != EGL_TRUE) {
    fail("Failed to make EGLSurface current");
  }
}

EGLBoolean OpenGLES::swapBuffers(EGLSurface surface) { return mCalls.swapBuffers(display, surface); }

EGLBoolean OpenGLES::destroySurface(EGLSurface surface) {
  return mCalls.destroySurface(display, surface);
}

EGLint OpenGLES::nativeVisualId() const {
  EGLint visual = 0;
  if (display != EGL_NO_DISPLAY && config) eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visual);
  return visual;
}

}  // namespace cocos2d
