#include "winrt/LinuxWindow.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "audio/SimpleAudioEngine.h"
#include "foundation/DeviceFamily.h"
#include "foundation/FirstScreenPictures.h"
#include "foundation/HostBridge.h"
#include "platform/Async.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "platform/Error.h"
#include "platform/HostConfig.h"
#include "platform/NamedLock.h"
#include "support/CCFileUtils.h"
#include "textures/TextureDecodeAhead.h"
#include "winrt/App.h"
#include "winrt/EventRouting.h"
#include "winrt/HostContract.h"
#include "winrt/WindowSizeWatch.h"
#include "winrt/DesktopShare.h"
#include "winrt/WindowsTools.h"
#include "winrt/X11Connection.h"

namespace {

constexpr int kWindowedWidth = 1280;
constexpr int kWindowedHeight = 720;
// How often the window's real size is checked against the page's.
constexpr Uint32 kSizeCheckMs = 250;
// The longest wait for the page's loop to present its next frame (the
// first comes after the game's start-up).
constexpr std::chrono::seconds kFrameWait{30};

bool isFullScreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

double desktopScale(SDL_Window* window) {
  float dpi = 0.0f;
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, nullptr, &dpi, nullptr) != 0) dpi = 0.0f;
  return cocos2d::displayScaleFor(dpi);
}

// Quit requests come from any thread; the loop ends on the UI thread.
void pushQuitEvent() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

class WindowHost final : public GameHost {
 public:
  bool open() override;
  bool pumpEvents() override;
  bool presentFrame() override;
  void requestQuit() override { pushQuitEvent(); }
  void close() override;

 private:
  bool createWindow(bool fullScreen);
  void setFullScreen(bool on);
  void placeFullScreenWithoutWindowManager();

  void* mEglDisplay = nullptr;
  SDL_Window* mWindow = nullptr;
  unsigned long mNativeWindow = 0;
  // Where the window goes when it leaves full screen.
  SDL_Rect mWindowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowedWidth, kWindowedHeight};
  std::unique_ptr<cocos2d::App> mApp;
  std::unique_ptr<cocos2d::EventRouter> mRouter;
  std::map<SDL_JoystickID, SDL_GameController*> mPads;
  std::unique_ptr<cocos2d::WindowSizeWatch> mSizeWatch;
  // Opens the sound device while the window system and the GL driver start;
  // the game's first sound call waits for it.
  std::jthread mSoundOpening;
  Uint32 mLastSizeCheck = 0;
  bool mQuit = false;
  void checkWindowSize();
};

bool WindowHost::open() {
  // EGL runs on the game thread with its own X connection, never SDL's.
  mEglDisplay = openX11Connection();
  if (!mEglDisplay) {
    mError = "Veltrax needs an X11 display (DISPLAY is not usable).";
    return false;
  }
  mSoundOpening = std::jthread([] { CocosDenshion::SimpleAudioEngine::sharedEngine(); });
  // Loading the GL driver is the longest step before the first frame and
  // needs nothing of SDL's: it runs beside SDL's start.
  std::string driverError;
  std::jthread driver([this, &driverError] {
    try {
      mApp = std::make_unique<cocos2d::App>(cocos2d::EglTarget{mEglDisplay, false});
    } catch (const platform::PlatformError& error) {
      driverError = "Veltrax: " + error.message();
    }
  });
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const bool sdlStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  driver.join();
  if (!sdlStarted) {
    mError = std::string("Veltrax: the window system could not start: ") + SDL_GetError();
    return false;
  }
  if (!mApp) {
    mError = driverError;
    return false;
  }
  // What the loading screen showed last time decodes on worker threads while
  // the window opens and the game starts: its first frame with pictures then
  // only uploads them. (Beside the driver's loading, their page faults would
  // slow its mapping of libraries.)
  const std::string resources = cocos2d::CCFileUtils::sharedFileUtils()->getResourceRoot();
  for (const std::string& picture : loading_screen_pictures::load())
    cocos2d::TextureDecodeAhead::shared().request(resources + picture);
  // The window takes the visual of the EGL configuration.
  SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(mApp->egl.nativeVisualId()).c_str());
  const bool fullScreen = platform::hostBool("full_screen").value_or(getDeviceFamily() == kDeviceFamilyDesktop);
  if (!createWindow(fullScreen)) return false;
  const unsigned long nativeWindow = mNativeWindow;
  // SDL's size is the one it asked for; the server's is the one we draw into.
  void* eglDisplay = mEglDisplay;
  SDL_Window* sdlWindow = mWindow;
  auto windowSize = [eglDisplay, nativeWindow, sdlWindow](int& w, int& h) {
    if (!x11WindowSize(eglDisplay, nativeWindow, w, h)) SDL_GetWindowSizeInPixels(sdlWindow, &w, &h);
  };
  mSizeWatch = std::make_unique<cocos2d::WindowSizeWatch>(
      [eglDisplay, nativeWindow](int& w, int& h) { return x11WindowSize(eglDisplay, nativeWindow, w, h); });
  int width = 0;
  int height = 0;
  windowSize(width, height);
  mSizeWatch->note(width, height);

  SDL_Window* window = mWindow;
  WindowsTools::getInstance()->setFullScreenControl(
      {[window] { return isFullScreen(window); }, [this] { setFullScreen(!isFullScreen(mWindow)); }});
  // A desktop has no share pane: shares land in the pictures folder and the clipboard.
  WindowsTools::getInstance()->setShareTarget(desktopShareTarget());
  setHostQuitHandler(pushQuitEvent);

  cocos2d::PageOptions options;
  options.panel = cocos2d::RenderPanel{nativeWindow, width, height};
  options.scale = desktopScale(mWindow);
  mApp->OnLaunched(cocos2d::PreviousExecutionState::NotRunning, options);
  mApp->page->onLoaded();

  cocos2d::EventRouter::WindowHooks hooks;
  hooks.pixelSize = [this, windowSize](int& w, int& h) {
    windowSize(w, h);
    mSizeWatch->note(w, h);
  };
  hooks.displayScale = [window] { return desktopScale(window); };
  hooks.openPad = [this](int index) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
      mPads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
  };
  hooks.closePad = [this](SDL_JoystickID id) {
    if (auto found = mPads.find(id); found != mPads.end()) {
      SDL_GameControllerClose(found->second);
      mPads.erase(found);
    }
  };
  mRouter = std::make_unique<cocos2d::EventRouter>(*mApp->page, std::move(hooks));
  mLastSizeCheck = SDL_GetTicks();
  return true;
}

bool WindowHost::createWindow(bool fullScreen) {
  // A full-screen window is made at the desktop's size, so the game starts
  // at the size it is shown at: its first size sets the design size and the
  // art's resolution tier. Made at the windowed size instead, it would wait
  // for a window manager to grow it, and without one it never grows.
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = kWindowedWidth;
  int height = kWindowedHeight;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  SDL_Rect desktop{};
  if (fullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_GetDisplayBounds(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
      x = desktop.x;
      y = desktop.y;
      width = desktop.w;
      height = desktop.h;
    }
  }
  mWindow = SDL_CreateWindow("Veltrax", x, y, width, height, flags);
  if (!mWindow) {
    mError = std::string("Veltrax: the window could not be created: ") + SDL_GetError();
    return false;
  }
  mNativeWindow = x11WindowOf(mWindow);
  if (mNativeWindow == 0) {
    mError = "Veltrax: the window is not an X11 window";
    return false;
  }
  if (fullScreen) placeFullScreenWithoutWindowManager();
  return true;
}

void WindowHost::setFullScreen(bool on) {
  if (on) {
    SDL_GetWindowPosition(mWindow, &mWindowed.x, &mWindowed.y);
    SDL_GetWindowSize(mWindow, &mWindowed.w, &mWindowed.h);
    SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    placeFullScreenWithoutWindowManager();
    return;
  }
  SDL_SetWindowFullscreen(mWindow, 0);
  // The windowed size it had, or the default for a window made full screen:
  // SDL would keep the desktop's.
  SDL_SetWindowSize(mWindow, mWindowed.w, mWindowed.h);
  SDL_SetWindowPosition(mWindow, mWindowed.x, mWindowed.y);
}

void WindowHost::placeFullScreenWithoutWindowManager() {
  // Full screen is a request to the window manager; with none (a bare X
  // server, a kiosk) nobody grants it and the window keeps its size while
  // SDL reports the desktop's. Then the window is placed by hand.
  if (x11WindowManagerRunning(mEglDisplay, mNativeWindow)) return;
  const int display = SDL_GetWindowDisplayIndex(mWindow);
  SDL_Rect desktop{};
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &desktop) != 0) return;
  x11PlaceWindow(mEglDisplay, mNativeWindow, desktop.x, desktop.y, desktop.w, desktop.h);
}

void WindowHost::checkWindowSize() {
  const auto size = mSizeWatch->poll();
  if (!size) return;
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.windowID = SDL_GetWindowID(mWindow);
  resized.window.data1 = size->first;
  resized.window.data2 = size->second;
  mRouter->route(resized);
}

bool WindowHost::pumpEvents() {
  if (mQuit) return false;
  // The UI dispatcher cannot wake SDL's wait, so the wait is short.
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, 5)) {
    try {
      mQuit = mRouter->route(event);
      while (!mQuit && SDL_PollEvent(&event)) mQuit = mRouter->route(event);
    } catch (const platform::PlatformError& error) {
      platform::debugOutput("WinRT Exception: " + error.message());
    }
  }
  if (!mQuit && SDL_GetTicks() - mLastSizeCheck >= kSizeCheckMs) {
    mLastSizeCheck = SDL_GetTicks();
    try {
      checkWindowSize();
    } catch (const platform::PlatformError& error) {
      platform::debugOutput("WinRT Exception: " + error.message());
    }
  }
  try {
    platform::uiDispatcher().drain();
  } catch (const std::exception& error) {
    platform::debugOutput(std::string("WinRT Exception: ") + error.what());
  }
  return !mQuit;
}

bool WindowHost::presentFrame() { return mApp && mApp->page && mApp->page->runFrames(1, kFrameWait); }

void WindowHost::close() {
  // One way out: the game saves while hidden, then everything is torn down.
  if (mApp) mApp->shutdown();
  mApp.reset();
  // The game thread is gone: close the sound device before the process ends,
  // so OpenAL's exit check finds nothing open.
  if (mSoundOpening.joinable()) mSoundOpening.join();
  CocosDenshion::SimpleAudioEngine::end();
  for (auto& [id, pad] : mPads) SDL_GameControllerClose(pad);
  if (!platform::shutdown(std::chrono::seconds(10))) {
    platform::logWarning("some pending work did not finish before exit");
  }
  SDL_DestroyWindow(mWindow);
  SDL_Quit();
  closeX11Connection(mEglDisplay);
}

}  // namespace

int runGameWindow() {
  // One game at a time, so two processes never write the same save.
  auto lock = platform::NamedLock::open("veltrax-instance");
  if (!lock.ok() || !lock.value().tryLock()) {
    std::fprintf(stderr, "Veltrax is already running.\n");
    return 1;
  }
  WindowHost host;
  return runHost(host);
}

std::unique_ptr<GameHost> makeWindowHost() { return std::make_unique<WindowHost>(); }
