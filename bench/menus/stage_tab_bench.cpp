// The STAGE tab headless over the shipped resources: building the tab with
// the whole stage list (every entry, the challenge panel), and one tick with
// every entry placed while the carousel moves.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "gameplay/ChallengeEngine.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

PixelHarness& harness() {
  static PixelHarness instance(800, 480);
  return instance;
}

void prepare() {
  if (carCatalog.empty()) CarCatalog::build();
  if (stageInfoList.empty()) buildStageInfoList();
  ChallengeEngine::getInstance();
}

void BM_BuildStageTab(benchmark::State& state) {
  if (!harness().ok()) {
    state.SkipWithError(harness().error().c_str());
    return;
  }
  AppDelegate app;
  prepare();
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    MainMenuSelectStageLayer* layer = MainMenuSelectStageLayer::create();
    benchmark::DoNotOptimize(layer);
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["entries"] = static_cast<double>(stageInfoList.size());
}
BENCHMARK(BM_BuildStageTab)->Unit(benchmark::kMillisecond);

void BM_StageTabTick(benchmark::State& state) {
  if (!harness().ok()) {
    state.SkipWithError(harness().error().c_str());
    return;
  }
  AppDelegate app;
  prepare();
  CCPoolManager::sharedPoolManager()->push();
  MainMenuSelectStageLayer* layer = MainMenuSelectStageLayer::create();
  layer->retain();
  CCPoolManager::sharedPoolManager()->pop();
  float direction = 1.0f;
  for (auto _ : state) {
    // Keep the carousel moving so every tick places moving entries.
    if (layer->carouselPosition > layer->entryCount() - 2) direction = -1.0f;
    if (layer->carouselPosition < 1) direction = 1.0f;
    layer->flingVelocity = 30.0f * direction;
    layer->updateStageTab(1.0f / 60.0f);
  }
  layer->release();
}
BENCHMARK(BM_StageTabTick)->Unit(benchmark::kMicrosecond);

}  // namespace
