/*
 * Runs an application in an SDL window until the director ends. It opens the window and its GLES2
 * context, connects the view's swap and end requests to them, launches the application, and then
 * loops: drain events, render, sleep if needed. Teardown runs in a fixed order while the GL
 * context still exists. The two functions at the end act on the running host through SDL itself,
 * without a handle to it.
 */
#include "host/SdlWindowHost.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "base/CCAutoreleasePool.h"
#include "base/CCCommon.h"
#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "gl/ccGLStateCache.h"
#include "input/SdlInputBridge.h"

namespace cocos2d {

namespace {

// Owns the SDL window and its GL context.
class SdlWindow {
 public:
  // Releases in reverse order of creation, with a test for each step because open may have stopped
  // halfway.
  ~SdlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) SDL_Quit();
  }

  bool open(const WindowHostOptions& options) {
    // GLES through EGL rather than desktop GL through GLX.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Both hints have to be set before SDL_Init starts the video driver, which reads them then.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL_Init");
    m_sdlStarted = true;

    // GL attributes take effect when the window and context are created, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Nothing tests depth or stencil: no stencil, a 16-bit depth buffer (the
    // software rasteriser rounds a few edge pixels differently with none).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) return fail("SDL_CreateWindow");
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) return fail("SDL_GL_CreateContext");
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) return fail("SDL_GL_MakeCurrent");
    // Swap control may be refused; the result is kept so that the main loop knows it must pace
    // itself.
    m_vsync = SDL_GL_SetSwapInterval(1) == 0;
    SDL_StartTextInput();
    return true;
  }

  // Gives the size in pixels, which on a high-DPI display can be larger than the window size in
  // the options.
  void drawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(m_window, width, height); }
  void swap() { SDL_GL_SwapWindow(m_window); }
  bool vsync() const { return m_vsync; }
  SDL_Window* handle() const { return m_window; }

 private:
  static bool fail(const char* what) {
    CCLogError("window host: %s failed: %s", what, SDL_GetError());
    return false;
  }

  SDL_Window* m_window = nullptr;
  SDL_GLContext m_context = nullptr;
  bool m_sdlStarted = false;
  bool m_vsync = false;
};

void applyDrawableSize(const SdlWindow& window, CCEGLView& view) {
  int width = 0, height = 0;
  window.drawableSize(&width, &height);
  view.UpdateForWindowSizeChange(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace

int runWindowHost(CCApplication& app, const WindowHostOptions& options) {
  int status = 0;
  {
    // Declared before the view and the handlers that refer to it, so it outlives them. The
    // enclosing block closes the window before the function returns.
    SdlWindow window;
    if (!window.open(options)) return 1;
    ccGLInvalidateStateCache();

    int width = 0, height = 0;
    window.drawableSize(&width, &height);
    CCEGLView view;
    view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    bool running = true;
    // The handlers hold references to locals of this block, so they must not be called once it has
    // ended.
    view.setSwapBuffersHandler([&window] { window.swap(); });
    view.setEndHandler([&running] { running = false; });
    CCSetMessageBoxHandler([&window](const std::string& text, const std::string& title) {
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window.handle());
    });

    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(&view);
    if (app.run() != 0) {
      CCLogError("window host: the application failed to launch");
      status = 1;
      // Skips the loop but not the teardown below, which a failed launch needs as well.
      running = false;
    }

    using Clock = std::chrono::steady_clock;
    bool backgrounded = false;
    while (running && !director->hasEnded()) {
      const auto frameStart = Clock::now();
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
          // Closing goes through the director, whose hasEnded ends the loop; the remaining events
          // and one more Render still run in this pass.
          director->end();
        } else if (event.type == SDL_WINDOWEVENT) {
          switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              applyDrawableSize(window, view);
              break;
            case SDL_WINDOWEVENT_MINIMIZED:
              // The flag keeps the two notifications paired: a second minimise event, or a restore
              // without an earlier minimise, is not passed on.
              if (!backgrounded) app.applicationDidEnterBackground();
              backgrounded = true;
              break;
            case SDL_WINDOWEVENT_RESTORED:
              if (backgrounded) app.applicationWillEnterForeground();
              backgrounded = false;
              break;
            default:
              break;
          }
        }
        // Quit and window events are forwarded too, after they have been handled here.
        forwardSdlEvent(event);
      }

      view.Render();

      // Without vsync (or with a swap that returns at once) pace the loop.
      const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
      const auto elapsed = Clock::now() - frameStart;
      // With an interval of 16.7 ms, a vsynced frame that took 10 ms is left alone, but one that
      // took 3 ms means the swap did not wait, so the loop sleeps the other 13.7 ms. Without vsync
      // the remainder is slept whatever the time taken; a late frame gets no sleep.
      if (!window.vsync() || elapsed < interval / 2) {
        const auto remaining = interval - elapsed;
        if (remaining.count() > 0) std::this_thread::sleep_for(remaining);
      }
    }

    // This handler is global and captures the window by reference, so it is removed before the
    // window goes.
    CCSetMessageBoxHandler(nullptr);
    // The director goes first, then the autorelease pool is popped, both while the view and GL
    // context still exist for objects that need them when released.
    CCDirector::purgeSharedDirector();
    CCPoolManager::sharedPoolManager()->pop();
  }
  return status;
}

// Queues the same event as the user closing the window, so shutdown takes the normal path through
// the event loop.
void requestWindowHostClose() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void resizeWindowHostWindow(int width, int height) {
  // Finds the window through the GL context current on the calling thread and does nothing without
  // one. The size is in window units; the loop picks up the new pixel size from the resulting
  // event.
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_SetWindowSize(window, width, height);
}

}  // namespace cocos2d
