// The ad overlay's per-frame cost with a house-ad banner up: the snapshot
// the game thread takes every frame, and a headless host frame that draws it.
#include <benchmark/benchmark.h>

#include <memory>

#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "nodes/CCScene.h"
#include "platform/Overlay.h"
#include "platform/WindowEvents.h"
#include "winrt/App.h"

namespace {

// A banner as the banner kits place it: bottom centre of a window-sized grid.
struct BannerOverlay {
  // The member initialisers have already created all three objects when this body runs. The popup
  // is opened last, once the banner and grid are complete.
  BannerOverlay(double width, double height) {
    grid->setSize(width, height);
    banner->setSize(320, 50);
    platform::OverlayContent content;
    content.kind = platform::OverlayContent::Kind::Banner;
    banner->setContent(content);
    grid->add(banner);
    popup->setChild(grid);
    popup->open();
  }
  std::shared_ptr<platform::OverlayPopup> popup = platform::OverlayPopup::create();
  std::shared_ptr<platform::OverlayGrid> grid = platform::OverlayGrid::create();
  std::shared_ptr<platform::OverlayControl> banner = platform::OverlayControl::create();
};

// The overlay is built before the loop, so only the snapshot call is timed.
void BM_OverlaySnapshotWithBanner(benchmark::State& state) {
  BannerOverlay overlay(800, 480);
  for (auto _ : state) benchmark::DoNotOptimize(platform::overlaySnapshot());
}
BENCHMARK(BM_OverlaySnapshotWithBanner);

class EmptyApplication : public cocos2d::CCApplication {
 public:
  // Runs an empty scene, so the measured frame holds little besides the host's own work and the
  // banner.
  bool applicationDidFinishLaunching() override {
    cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
    director->setOpenGLView(cocos2d::CCEGLView::sharedOpenGLView());
    director->runWithScene(cocos2d::CCScene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

void BM_HeadlessFrameDrawingABanner(benchmark::State& state) {
  // Host ad state is global to the process, so it returns to its defaults before the app starts.
  hostAds() = HostAds{};
  cocos2d::App app(cocos2d::EglTarget{nullptr, true});
  cocos2d::PageOptions window;
  window.panel = cocos2d::RenderPanel{0, 320, 240};
  window.virtualClock = true;
  // Set before OnLaunched, which receives these options.
  window.makeApplication = [] { return std::make_unique<EmptyApplication>(); };
  app.OnLaunched(cocos2d::PreviousExecutionState::Running, window);
  app.page->onLoaded();
  // Sized from the window bounds once the page has loaded. Being declared after app, it is
  // destroyed before app on either way out.
  BannerOverlay overlay(platform::windowBounds().width, platform::windowBounds().height);
  // This untimed frame shows that the loop runs and keeps first-frame work out of the measurement.
  if (!app.page->runFrames(1)) {
    state.SkipWithError("the frame loop did not start");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(app.page->runFrames(1));
  app.shutdown();
}
BENCHMARK(BM_HeadlessFrameDrawingABanner)->Unit(benchmark::kMicrosecond);

}  // namespace
