// The seasons stage's backdrop work while the player drives: one frame of a
// season cross-fade over the run's real sky and doubled background layers,
// and making one section's weather, whose 25-second pre-warm runs at once
// when the section is laid ahead of the car (one per kind).
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "gameplay/GameContentLayer.h"
#include "objects/backdrops/BackgroundParticles.h"
#include "objects/backdrops/BackgroundSwapper.h"
#include "world/Stage.h"

namespace {

constexpr int kSeasonsStage = 2;

void BM_SeasonSwapperFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(800, 480);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  const int savedStage = selectedStageIndex, savedCar = selectedCarIndex;
  const bool savedScrolling = scrollingBackground;
  scrollingBackground = true;  // the doubled background layers come with it
  selectedStageIndex = kSeasonsStage;
  selectedCarIndex = 1;
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  GameContentLayer* layer = GameContentLayer::create();
  if (!layer || !layer->sky || layer->stage->getBackgroundLayerCount() == 0) {
    state.SkipWithError("seasons run not built");
  } else {
    layer->retain();
    BackgroundSwapper swapper(1, "seasons-summer-sky", layer, 60.0f);
    float distance = 59.0f;
    for (auto _ : state) {
      swapper.update(distance);
      distance = distance > 1.0f ? distance - 0.25f : 59.0f;
    }
    state.counters["layers"] = static_cast<double>(swapper.incomingLayers.size());
    layer->release();
  }
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  selectedStageIndex = savedStage;
  selectedCarIndex = savedCar;
  scrollingBackground = savedScrolling;
}
BENCHMARK(BM_SeasonSwapperFrame);

void BM_WeatherCreationWithPreWarm(benchmark::State& state) {
  cocos2d::PixelHarness harness(320, 240);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  const int kind = static_cast<int>(state.range(0));
  unsigned particles = 0;
  for (auto _ : state) {
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    BackgroundParticles* weather = BackgroundParticles::create(cocos2d::CCPoint(0, 0), kind, 60.0f);
    particles = weather && weather->emitter ? weather->emitter->getParticleCount() : 0;
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["particles"] = particles;
}
BENCHMARK(BM_WeatherCreationWithPreWarm)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
