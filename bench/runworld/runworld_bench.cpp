// One world-layer frame of the Jeep driving CountrySide with the gas held:
// the physics tick (fixed steps and contacts) and the per-frame hook
// (spawners, streaming, pick-up placement), without drawing.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "gameplay/GameContentLayer.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/RunEvents.h"

namespace {

class GasHeld : public RunEvents {
 public:
  void awardFlip() override {}
  void awardBackFlip() override {}
  void awardLoop() override {}
  void awardNeckFlip() override {}
  void showSecretFound() override {}
  void showJumpDistance(float) override {}
  void increaseToxicLevel() override {}
  float toxicLevel() const override { return 0.0f; }
  float nitroForce() const override { return 0.0f; }
  bool isGasPressed() const override { return true; }
};

void BM_WorldFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(480, 320);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  selectedStageIndex = 1;
  selectedCarIndex = 1;
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  GasHeld run;
  GameContentLayer* layer = GameContentLayer::create();
  layer->retain();
  layer->gameLayer = &run;
  layer->onEnterTransitionDidFinish();
  for (auto _ : state) {
    layer->stepWorld(false, 1.0f / 60.0f);
    // Drawing moves the chassis sprite onto its body; do only that part.
    if (layer->car->chassisSprite) layer->car->chassisSprite->nodeToParentTransform();
    layer->preFrameUpdate(1.0 / 60.0);
  }
  state.counters["metres"] = static_cast<double>(layer->bestDistance);
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_WorldFrame)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
