/*
 * Opens an EGL display, builds an OpenGL ES 2 context on it and brings finished frames to a window
 * or a pbuffer. initialize() has to succeed before surfaces are created or made current, because
 * they use the display, config and context it stores. With a software driver on X11, frames can go
 * through memory shared with the X server: createSurface() pairs a 1x1 pbuffer with an image,
 * makeCurrent() binds a framebuffer of the window's size, and swapBuffers() copies its pixels
 * over. Once that path is refused, mSharedMemoryRefused sends later surfaces to ordinary window
 * surfaces.
 */
#include "winrt/OpenGLES.h"

#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/DeviceFamily.h"
#include "platform/DebugOutput.h"
#include "platform/Error.h"
#include "winrt/SharedWindowImage.h"
#include "winrt/X11Connection.h"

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

// Throws instead of returning, so code after a failed check can rely on the handle that was
// checked.
[[noreturn]] void fail(const char* message, ErrorCode code = ErrorCode::Fail) {
  throw PlatformError(code, message);
}

}  // namespace

// The two extension functions are looked up at run time and stay unset when EGL lacks them.
// initialize() refuses to go on without getPlatformDisplay, while a missing displayDriverName only
// means the driver counts as hardware.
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
  auto driverName = reinterpret_cast<PFNEGLGETDISPLAYDRIVERNAMEPROC>(eglGetProcAddress("eglGetDisplayDriverName"));
  if (driverName) calls.displayDriverName = [driverName](EGLDisplay display) { return driverName(display); };
  return calls;
}

// A null name counts as hardware, which keeps the ordinary window surface.
bool isSoftwareDriver(const char* driverName) {
  // Mesa's llvmpipe and softpipe both load as its "swrast" driver.
  return driverName && std::strcmp(driverName, "swrast") == 0;
}

// The switch has no default, so a compiler can warn when a new kind is left out; None falls
// through to the final return.
const char* describe(EglDisplayKind kind) {
  switch (kind) {
    case EglDisplayKind::X11: return "X11";
    case EglDisplayKind::X11Software: return "X11 (software renderer)";
    case EglDisplayKind::Surfaceless: return "surfaceless";
    case EglDisplayKind::None: break;
  }
  return "none";
}

OpenGLES::OpenGLES() = default;

OpenGLES::OpenGLES(EglTarget target, EglCalls calls) : mTarget(target), mCalls(std::move(calls)) {}

OpenGLES::~OpenGLES() { cleanup(); }

// Only stores the values; an open display stays as it is until reset() or initialize() runs.
// cleanup() then also goes through the new table.
void OpenGLES::setTarget(EglTarget target, EglCalls calls) {
  mTarget = target;
  mCalls = std::move(calls);
}

// False means this kind did not initialise and the next may be tried. Getting no display at all
// throws instead, which ends the whole chain.
bool OpenGLES::tryDisplay(EglDisplayKind kind) {
  EGLenum platform = EGL_PLATFORM_SURFACELESS_MESA;
  void* native = EGL_DEFAULT_DISPLAY;
  if (kind != EglDisplayKind::Surfaceless) {
    platform = EGL_PLATFORM_X11_KHR;
    native = mTarget.x11Display;
  }
  // Mesa reads this when a display is initialised.
  if (kind == EglDisplayKind::X11Software) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // Both X11 kinds pass the same platform and connection, so the environment variable is all that
  // sets the second try apart from the first.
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
  // A target with an X display and headless false tries X11, then X11Software; a headless one
  // without a display tries only Surfaceless. With neither, the chain is empty and initialize()
  // throws.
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
    // tryDisplay() leaves the handle of its last failed attempt here; cleared, it tells cleanup()
    // that there is nothing to terminate.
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
  // EGL reports success even when no config matches, so the count is checked as well.
  if (mCalls.chooseConfig(display, configAttribs, &config, 1, &count) != EGL_TRUE || count == 0) {
    fail("Failed to choose first EGLConfig");
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context = mCalls.createContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) fail("Failed to create EGL context");
  // The driver is known only once the display is initialised. The answer decides whether
  // openSharedImage() may take the shared memory path.
  mSoftwareRenderer = mCalls.displayDriverName && isSoftwareDriver(mCalls.displayDriverName(display));
}

void OpenGLES::cleanup() {
  // The framebuffer dies with the context, the images with their surfaces.
  mFramebuffer.forget();
  mFramebufferReady = false;
  mSharedImages.clear();
  if (display == EGL_NO_DISPLAY) return;
  // A context that is still current is not really destroyed until it is released, so it is unbound
  // first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context != EGL_NO_CONTEXT) {
    mCalls.destroyContext(display, context);
    context = EGL_NO_CONTEXT;
  }
  mCalls.terminate(display);
  display = EGL_NO_DISPLAY;
  mDisplayKind = EglDisplayKind::None;
  mSoftwareRenderer = false;
}

// Surfaces made earlier belong to the terminated display and must be created again. A refusal of
// shared memory is kept across the reset.
void OpenGLES::reset() {
  cleanup();
  initialize();
}

// renderSize matters only for the surfaceless pbuffer; other surfaces take their size from the
// window. The caller gives the surface back through destroySurface(), which also drops its shared
// image.
EGLSurface OpenGLES::createSurface(const RenderPanel* panel, std::optional<CCSize> renderSize) {
  if (!panel) fail("SwapChainPanel parameter is invalid", ErrorCode::InvalidArgument);
  EGLSurface surface = EGL_NO_SURFACE;
  if (mDisplayKind == EglDisplayKind::Surfaceless) {
    int width = panel->pixelWidth;
    int height = panel->pixelHeight;
    if (renderSize) {
      // The cast drops the fraction: 1279.9 becomes 1279, and 0.5 becomes 0, which the attributes
      // below raise to 1.
      width = static_cast<int>(renderSize->width);
      height = static_cast<int>(renderSize->height);
    }
    const EGLint attribs[] = {EGL_WIDTH, width > 0 ? width : 1, EGL_HEIGHT, height > 0 ? height : 1,
                              EGL_NONE};
    surface = mCalls.createPbufferSurface(display, config, attribs);
  } else if (auto image = openSharedImage(*panel)) {
    // The context needs a surface to be current; the game draws into the
    // framebuffer, which follows the window.
    const EGLint attribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = mCalls.createPbufferSurface(display, config, attribs);
    if (surface != EGL_NO_SURFACE) mSharedImages[surface] = std::move(image);
  } else {
    surface = mCalls.createWindowSurface(display, config,
                                         static_cast<EGLNativeWindowType>(panel->nativeWindow), nullptr);
  }
  if (surface == EGL_NO_SURFACE) fail("Failed to create EGL surface");
  return surface;
}

// Null is not an error: createSurface() then makes an ordinary window surface.
std::unique_ptr<SharedWindowImage> OpenGLES::openSharedImage(const RenderPanel& panel) {
  // A GPU's window surface is left exactly as it is.
  if (!mSoftwareRenderer || mSharedMemoryRefused || panel.nativeWindow == 0 || !mTarget.x11Display) return nullptr;
  EGLint surfaceTypes = 0;
  eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaceTypes);
  // The config was chosen for windows only, and the 1x1 pbuffer needs one that supports pbuffers
  // too.
  if ((surfaceTypes & EGL_PBUFFER_BIT) == 0) return nullptr;
  std::string reason;
  auto image = SharedWindowImage::open(x11DisplayName(mTarget.x11Display), panel.nativeWindow, reason);
  if (!image) {
    // Once: the next surfaces would fail the same way.
    mSharedMemoryRefused = true;
    platform::debugOutput("frames go to the X server through its socket: " + reason);
  }
  return image;
}

SharedWindowImage* OpenGLES::sharedImage(EGLSurface surface) const {
  const auto found = mSharedImages.find(surface);
  return found == mSharedImages.end() ? nullptr : found->second.get();
}

// Reads the chosen config rather than the requested sizes, which are only minimums: a config asked
// for with alpha 0 may still have 8 bits.
SoftwareFramebuffer::Format OpenGLES::framebufferFormat() const {
  EGLint alpha = 0;
  EGLint depth = 0;
  eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &alpha);
  eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &depth);
  return {alpha > 0, depth > 0};
}

void OpenGLES::makeCurrent(EGLSurface surface) {
  if (mCalls.makeCurrent(display, surface, surface, context) != EGL_TRUE) {
    fail("Failed to make EGLSurface current");
  }
  // Binding the framebuffer issues GL calls, so it has to follow the successful makeCurrent above.
  if (SharedWindowImage* image = sharedImage(surface)) {
    const auto [width, height] = image->windowSize();
    // A framebuffer GL refuses fails the first swap: the page's recovery
    // then makes a window surface.
    mFramebufferReady = mFramebuffer.bind(width, height, framebufferFormat());
  }
}

EGLBoolean OpenGLES::swapBuffers(EGLSurface surface) { return swapBuffers(surface, FrameRows{}); }

// For a surface with a shared image, an unchanged frame skips EGL's swap but still reaches
// presentShared(), which restores exposed parts and follows a resize. Without an image, EGL's own
// result is returned.
EGLBoolean OpenGLES::swapBuffers(EGLSurface surface, const FrameRows& rows) {
  SharedWindowImage* image = sharedImage(surface);
  // A frame that drew nothing has nothing to swap.
  const EGLBoolean swapped = image && !rows.changed ? EGL_TRUE : mCalls.swapBuffers(display, surface);
  if (!image || swapped != EGL_TRUE) return swapped;
  if (presentShared(*image, rows)) return EGL_TRUE;
  // Set before reporting failure, so that a surface created in response is a window surface and
  // does not meet the same error.
  mSharedMemoryRefused = true;
  platform::debugOutput("the X server stopped taking frames through shared memory");
  return EGL_FALSE;
}

// False makes the swap fail. An unchanged frame is sent again only if part of the window was lost;
// a changed one is read back whole or, when the window still holds the rest, just in its changed
// rows.
bool OpenGLES::presentShared(SharedWindowImage& image, const FrameRows& rows) {
  if (!mFramebufferReady) return false;
  if (!rows.changed && !image.needsWholeFrame()) {
    // Nothing new: the window keeps its picture, unless the server lost
    // part of it; the memory still holds it.
    if (image.exposed() && (!image.prepare(mFramebuffer.width(), mFramebuffer.height()) || !image.put())) {
      return false;
    }
  } else {
    if (!image.prepare(mFramebuffer.width(), mFramebuffer.height())) return false;
    const int height = mFramebuffer.height();
    if (rows.whole || image.needsWholeFrame() || image.exposed()) {
      mFramebuffer.readBgraTopFirst(image.pixels());
      if (!image.put()) return false;
    } else {
      mFramebuffer.readRowsBgraTopFirst(image.pixels(), rows.firstRow, rows.endRow);
      // GL counts rows from the bottom and the image from the top, with endRow exclusive. At
      // height 720, rows 100 to 150 start at image row 720 - 150 = 570 and cover 50 rows.
      if (!image.putRows(height - rows.endRow, rows.endRow - rows.firstRow)) return false;
    }
  }
  // The next frame is drawn at the window's size as the server last gave it.
  const auto [width, height] = image.windowSize();
  // Resizing waits until the current frame is out, since rebinding earlier would replace the
  // pixels being read. If the new size is refused, this frame still succeeds and the next swap
  // fails.
  if (width != mFramebuffer.width() || height != mFramebuffer.height()) {
    mFramebufferReady = mFramebuffer.bind(width, height, framebufferFormat());
  }
  return true;
}

// The image goes first, because EGL may reuse the handle's value and a later surface would then
// find a stale image. Surfaces without one are unaffected by the erase.
EGLBoolean OpenGLES::destroySurface(EGLSurface surface) {
  mSharedImages.erase(surface);
  return mCalls.destroySurface(display, surface);
}

Presentation OpenGLES::presentation(EGLSurface surface) const {
  if (sharedImage(surface)) return Presentation::SharedMemory;
  return mDisplayKind == EglDisplayKind::Surfaceless ? Presentation::Pbuffer : Presentation::WindowSurface;
}

// Needs initialize() first; before it the result is 0. An X window must be created with this
// visual, or EGL may reject a window surface for it as mismatched.
EGLint OpenGLES::nativeVisualId() const {
  EGLint visual = 0;
  if (display != EGL_NO_DISPLAY && config) eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visual);
  return visual;
}

}  // namespace cocos2d
