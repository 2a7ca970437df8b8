// The STAGE tab headless over the shipped resources: building the tab with
// the whole stage list (every entry, the challenge panel), and one tick with
// every entry placed while the carousel moves.
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "gameplay/ChallengeEngine.h"
#include "menus/MainMenuSelectStageLayer.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

void prepare() {
  prepareMenuTables();
  ChallengeEngine::getInstance();
}

void BM_BuildStageTab(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
  AppDelegate app;
  prepare();
  buildEachIteration(state, [] { return MainMenuSelectStageLayer::create(); });
  state.counters["entries"] = static_cast<double>(stageInfoList.size());
}
BENCHMARK(BM_BuildStageTab)->Unit(benchmark::kMillisecond);

void BM_StageTabTick(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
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
