#pragma once
// The game's application object: owns the EGL object from before any window
// exists, creates the page on the first launch, records the display scale
// and configures the ad library once per process.
#include <functional>
#include <memory>

#include "winrt/HostAds.h"
#include "winrt/OpenGLES.h"
#include "winrt/OpenGLESPage.h"

namespace cocos2d {

// How the previous run of the application ended.
enum class PreviousExecutionState { NotRunning = 0, Running = 1, Suspended = 2, Terminated = 3, ClosedByUser = 4 };

class App {
 public:
  // Initialises EGL; its failures (PlatformError) end the start.
  App(EglTarget target, EglCalls calls = EglCalls::system());
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // UI thread. window describes the window the page draws into.
  void OnLaunched(PreviousExecutionState previous, const PageOptions& window);

  // The one quit path, on the UI thread: the hidden path (the game saves),
  // the loop stopped, the page and then EGL torn down.
  void shutdown();

  OpenGLES egl;
  std::unique_ptr<OpenGLESPage> page;
  float displayScale = 1.0f;
  int adConfigurations() const { return mAdConfigurations; }

 private:
  void configureAds();
  int mAdConfigurations = 0;
};

// The ad configuration of a device family: priorities, then the providers
// whose identifiers the host configuration holds, then Initialize. Each call
// is guarded on its own; a failure is logged (never an identifier) and the
// rest still runs, so Initialize is always attempted.
void configureAdLibrary(HostAds& ads, int deviceFamily);

// The display scale: the host configuration's "display_scale_percent" when
// set, else dpi / 96, else 1.
double displayScaleFor(double dpi);

}  // namespace cocos2d
