#pragma once
// The game's host without a window: the same App and page on Mesa's
// surfaceless platform with a pbuffer for a virtual panel, frames on a
// virtual clock (1/60 s each, no sleeping), made-up SDL events for input,
// and EGL fault injection. The test thread plays the UI thread.
#include <SDL2/SDL_events.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "director/CCApplication.h"
#include "winrt/App.h"
#include "winrt/EventRouting.h"

namespace veltrax_test {

// EGL failures to inject. Counters fail that many calls, then calls pass.
struct EglFaults {
  bool noPlatformDisplayFunction = false;
  // Pretend an X display exists: its two attempts (hardware, software)
  // reach a fake display whose initialisation fails unless x11Works.
  bool fakeX11 = false;
  bool x11Works = false;
  std::atomic<int> failDisplayRequests{0};
  std::atomic<int> failInitializations{0};
  std::atomic<int> failChooseConfig{0};
  std::atomic<int> failCreateContext{0};
  std::atomic<int> failCreateSurface{0};
  std::atomic<int> failMakeCurrent{0};
  std::atomic<int> failSwaps{0};
  // What happened.
  std::atomic<int> initializeCalls{0};
  std::atomic<int> swapCalls{0};
};

cocos2d::EglCalls faultyEglCalls(std::shared_ptr<EglFaults> faults);
// The stand-in X display faultyEglCalls recognises (EglFaults::fakeX11).
void* fakeX11Display();

class HeadlessHarness {
 public:
  struct Options {
    int width = 480;   // the virtual panel in physical pixels
    int height = 320;
    double scale = 1.0;
    cocos2d::PreviousExecutionState previous = cocos2d::PreviousExecutionState::NotRunning;
    bool load = true;  // raise Loaded after the launch
    // The application the renderer makes; the game's AppDelegate when empty.
    std::function<std::unique_ptr<cocos2d::CCApplication>()> makeApplication;
  };

  explicit HeadlessHarness(Options options);
  HeadlessHarness(Options options, std::shared_ptr<EglFaults> faults);
  ~HeadlessHarness();

  cocos2d::App& app() { return *mApp; }
  cocos2d::OpenGLESPage& page() { return *mApp->page; }
  EglFaults& faults() { return *mFaults; }

  // Launch and lifecycle.
  void launch(cocos2d::PreviousExecutionState previous);
  void loaded();
  void setVisible(bool visible);
  void activate(int state);
  void resize(int width, int height);
  void setDisplayScale(double scale);
  void setOrientation(int orientation);
  void setInteractionModeAndViewState(int interactionMode, int viewState);

  // Input, routed as the window routes SDL's events.
  void route(const SDL_Event& event);
  void key(SDL_Keycode key, bool down, Uint16 modifiers = KMOD_NONE);
  void padButton(SDL_GameControllerButton button, bool down);
  void padAxis(SDL_GameControllerAxis axis, int value);
  void mouse(Uint32 type, int x, int y);
  // A wheel turn at window pixel (x, y): notches > 0 away from the player.
  void wheel(int x, int y, int notches);
  bool back(bool alreadyHandled = false);

  // Frames: grants count frames and waits, running UI-thread work (rebuilds,
  // recoveries) as it arrives. False when the loop stopped first.
  bool runFrames(int count);
  void pumpUi();
  // RGBA, bottom row first, of the surface as last drawn.
  std::vector<unsigned char> readPixels(int& width, int& height);

 private:
  Options mOptions;
  std::shared_ptr<EglFaults> mFaults;
  std::unique_ptr<cocos2d::App> mApp;
  std::unique_ptr<cocos2d::EventRouter> mRouter;
  int mWidth;
  int mHeight;
};

}  // namespace veltrax_test
