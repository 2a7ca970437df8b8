/*
 * Runs the host without a window by putting a fault-injecting table between the app and EGL, and
 * by calling the page directly or feeding it made-up SDL events through the router. The EglFaults
 * object is shared by the test and the wrapped EGL calls, so counters set during a run take effect
 * on the next call. Resize and scale changes store the new value first and then route an event,
 * since the router's hooks read it back from the harness. Frames are stepped singly, with the UI
 * queue drained around them on the calling thread.
 */
#include "HeadlessHarness.h"

#include <GLES2/gl2.h>

#include <thread>

#include "platform/Dispatcher.h"

namespace veltrax_test {

namespace {

// A display handle no real EGL call ever sees.
const EGLDisplay kFakeX11Display = reinterpret_cast<EGLDisplay>(0x5EED);
// Just the address matters: it marks a display request as meant for the fake X display.
int fakeX11Native = 0;

// Uses up one injected failure if any is left: a counter at 2 gives true, true, then false. A
// failed exchange reloads left, so the loop retries with the current value, and concurrent callers
// cannot spend the same failure twice or push the counter below zero.
bool take(std::atomic<int>& counter) {
  int left = counter.load();
  while (left > 0) {
    if (counter.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

}  // namespace

// Each wrapper holds the shared faults, the real table or both by value, so the returned table
// outlives this call. noPlatformDisplayFunction is read once, here, and must be set beforehand;
// the counters and x11Works are read at call time.
cocos2d::EglCalls faultyEglCalls(std::shared_ptr<EglFaults> faults) {
  cocos2d::EglCalls real = cocos2d::EglCalls::system();
  cocos2d::EglCalls calls = real;
  if (faults->noPlatformDisplayFunction) {
    calls.getPlatformDisplay = nullptr;
  } else {
    calls.getPlatformDisplay = [faults, real](EGLenum platform, void* native, const EGLint* attribs) {
      // The refusal is spent before the native pointer is looked at, so with the counter at 1 the
      // first request fails whichever display it asks for.
      if (take(faults->failDisplayRequests)) return EGL_NO_DISPLAY;
      if (native == &fakeX11Native) return kFakeX11Display;
      return real.getPlatformDisplay(platform, native, attribs);
    };
  }
  calls.initialize = [faults, real](EGLDisplay display) -> EGLBoolean {
    // Counted before any outcome is decided, so refused attempts and those on the fake display are
    // included.
    ++faults->initializeCalls;
    if (take(faults->failInitializations)) return EGL_FALSE;
    if (display == kFakeX11Display) return faults->x11Works ? EGL_TRUE : EGL_FALSE;
    return real.initialize(display);
  };
  calls.chooseConfig = [faults, real](EGLDisplay d, const EGLint* a, EGLConfig* c, EGLint s, EGLint* n) {
    // EGL reports "no matching config" as success with a count of zero, so this exercises the
    // caller's check of the count and not of the return value.
    if (take(faults->failChooseConfig)) {
      *n = 0;
      return EGLBoolean(EGL_TRUE);
    }
    return real.chooseConfig(d, a, c, s, n);
  };
  calls.createContext = [faults, real](EGLDisplay d, EGLConfig c, EGLContext s, const EGLint* a) {
    if (take(faults->failCreateContext)) return EGL_NO_CONTEXT;
    return real.createContext(d, c, s, a);
  };
  calls.createPbufferSurface = [faults, real](EGLDisplay d, EGLConfig c, const EGLint* a) {
    if (take(faults->failCreateSurface)) return EGL_NO_SURFACE;
    return real.createPbufferSurface(d, c, a);
  };
  calls.makeCurrent = [faults, real](EGLDisplay d, EGLSurface draw, EGLSurface read, EGLContext c) {
    if (take(faults->failMakeCurrent)) return EGLBoolean(EGL_FALSE);
    return real.makeCurrent(d, draw, read, c);
  };
  calls.swapBuffers = [faults, real](EGLDisplay d, EGLSurface s) {
    ++faults->swapCalls;
    if (take(faults->failSwaps)) return EGLBoolean(EGL_FALSE);
    return real.swapBuffers(d, s);
  };
  calls.terminate = [real](EGLDisplay d) {
    // The made-up handle is answered here because the real library must not be given it.
    if (d == kFakeX11Display) return EGLBoolean(EGL_TRUE);
    return real.terminate(d);
  };
  return calls;
}

void* fakeX11Display() { return &fakeX11Native; }

HeadlessHarness::HeadlessHarness(Options options) : HeadlessHarness(options, std::make_shared<EglFaults>()) {}

// The faults must not be null, and fakeX11 has to be set before construction, because the target
// is built from it here.
HeadlessHarness::HeadlessHarness(Options options, std::shared_ptr<EglFaults> faults)
    : mOptions(options), mFaults(std::move(faults)), mWidth(options.width), mHeight(options.height) {
  cocos2d::EglTarget target;
  target.headless = true;
  if (mFaults->fakeX11) target.x11Display = &fakeX11Native;
  mApp = std::make_unique<cocos2d::App>(target, faultyEglCalls(mFaults));
  launch(options.previous);
  if (options.load) loaded();
}

HeadlessHarness::~HeadlessHarness() {
  // The router was built on the app's page, so it goes before the app shuts down. Shutdown may
  // leave posted work behind: the UI queue is drained first, then the game queue is attached to
  // this thread so that its remainder can run here.
  mRouter.reset();
  if (mApp) mApp->shutdown();
  pumpUi();
  platform::gameThreadQueue().attachToCurrentThread();
  platform::gameThreadQueue().drain();
}

void HeadlessHarness::launch(cocos2d::PreviousExecutionState previous) {
  cocos2d::PageOptions window;
  window.panel = cocos2d::RenderPanel{0, mWidth, mHeight};
  window.scale = mOptions.scale;
  window.virtualClock = true;
  window.makeApplication = mOptions.makeApplication;
  mApp->OnLaunched(previous, window);
  // Made on the first launch and kept by later ones. The hooks read the members when asked, so
  // they report the size and scale of that moment.
  if (!mRouter) {
    cocos2d::EventRouter::WindowHooks hooks;
    hooks.pixelSize = [this](int& width, int& height) {
      width = mWidth;
      height = mHeight;
    };
    hooks.displayScale = [this] { return mOptions.scale; };
    mRouter = std::make_unique<cocos2d::EventRouter>(page(), std::move(hooks));
  }
}

void HeadlessHarness::loaded() { page().onLoaded(); }
void HeadlessHarness::setVisible(bool visible) { page().onVisibilityChanged(visible); }
void HeadlessHarness::activate(int state) { page().onWindowActivated(state); }

void HeadlessHarness::resize(int width, int height) {
  // Stored before routing, because the pixelSize hook answers from these members while the event
  // is handled.
  mWidth = width;
  mHeight = height;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  event.window.data1 = width;
  event.window.data2 = height;
  route(event);
}

void HeadlessHarness::setDisplayScale(double scale) {
  mOptions.scale = scale;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
  route(event);
}

void HeadlessHarness::setOrientation(int orientation) { page().onOrientationChanged(orientation); }

void HeadlessHarness::setInteractionModeAndViewState(int interactionMode, int viewState) {
  page().onWindowSizeChanged(interactionMode, viewState);
}

void HeadlessHarness::route(const SDL_Event& event) { mRouter->route(event); }

void HeadlessHarness::key(SDL_Keycode key, bool down, Uint16 modifiers) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  route(event);
}

void HeadlessHarness::padButton(SDL_GameControllerButton button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = static_cast<Uint8>(button);
  route(event);
}

void HeadlessHarness::padAxis(SDL_GameControllerAxis axis, int value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.axis = static_cast<Uint8>(axis);
  // SDL axis values are 16 bits wide, so value should stay within -32768..32767 to survive the
  // cast.
  event.caxis.value = static_cast<Sint16>(value);
  route(event);
}

void HeadlessHarness::mouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  // SDL_Event is a union, so just the member that matches the type is filled. Motion reports the
  // left button as held, which makes every move a drag.
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.x = x;
    event.button.y = y;
    event.button.button = SDL_BUTTON_LEFT;
  }
  route(event);
}

void HeadlessHarness::wheel(int x, int y, int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  event.wheel.preciseY = static_cast<float>(notches);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = x;
  event.wheel.mouseY = y;
  route(event);
}

bool HeadlessHarness::back(bool alreadyHandled) {
  bool handled = alreadyHandled;
  // The page takes the flag by reference and may change it; the caller gets back whatever it holds
  // afterwards.
  page().onBackRequested(handled);
  return handled;
}

void HeadlessHarness::pumpUi() { platform::uiDispatcher().drain(); }

bool HeadlessHarness::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    // One frame at a time, so work the loop posts to the UI thread (a
    // rebuild, a recovery) runs between the frames as it would live.
    bool ran = false;
    // A frame gets three tries, each after a UI pump, since the pumped work may be what restarts a
    // stopped loop. A loop still stopped at the third try ends the run with false. A count of zero
    // or less runs no frame, pumps once and returns true.
    for (int attempt = 0; attempt < 3 && !ran; ++attempt) {
      pumpUi();
      if (!page().isFrameLoopRunning()) continue;
      ran = page().runFrames(1);
    }
    if (!ran) return false;
  }
  pumpUi();
  return true;
}

std::vector<unsigned char> HeadlessHarness::readPixels(int& width, int& height) {
  std::vector<unsigned char> pixels;
  width = 0;
  height = 0;
  // The current EGL surface and context belong to a thread, so the query and the read must happen
  // on the one that draws. The size comes from the surface itself, not from mWidth and mHeight.
  page().runOnGameThread([&] {
    GLint viewport[4] = {0, 0, 0, 0};
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint w = 0;
    EGLint h = 0;
    eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_WIDTH, &w);
    eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_HEIGHT, &h);
    (void)viewport;
    width = w;
    height = h;
    // Four bytes per pixel: 480x320 needs 614400. Rows are thus multiples of four bytes, so GL's
    // default pack alignment adds no padding.
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  });
  return pixels;
}

}  // namespace veltrax_test
