// The host's own work per headless frame with an empty scene: the frame
// gate, the queues, the two locks, the size checks and the swap.
#include <benchmark/benchmark.h>

#include <memory>

#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "nodes/CCScene.h"
#include "winrt/App.h"

namespace {

class EmptyApplication : public cocos2d::CCApplication {
 public:
  bool applicationDidFinishLaunching() override {
    cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
    director->setOpenGLView(cocos2d::CCEGLView::sharedOpenGLView());
    director->runWithScene(cocos2d::CCScene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

void BM_HeadlessHostFrame(benchmark::State& state) {
  // No ad library calls: the launch counts as a return to a running game.
  hostAds() = HostAds{};
  cocos2d::App app(cocos2d::EglTarget{nullptr, true});
  cocos2d::PageOptions window;
  window.panel = cocos2d::RenderPanel{0, 320, 240};
  window.virtualClock = true;
  window.makeApplication = [] { return std::make_unique<EmptyApplication>(); };
  app.OnLaunched(cocos2d::PreviousExecutionState::Running, window);
  app.page->onLoaded();
  if (!app.page->runFrames(1)) {
    state.SkipWithError("the frame loop did not start");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.page->runFrames(1));
  }
  app.shutdown();
}
BENCHMARK(BM_HeadlessHostFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
