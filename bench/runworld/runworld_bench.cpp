// One world-layer frame of the Jeep driving CountrySide with the gas held:
// the physics tick (fixed steps and contacts) and the per-frame hook
// (spawners, streaming, pick-up placement), without drawing.
#include <benchmark/benchmark.h>

#include "../support/RunWorldBench.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsSprite.h"
#include "vehicles/core/PlayerCar.h"

namespace {

void BM_WorldFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(480, 320);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  bench_support::RunWorld world(1, 1);
  GameContentLayer* layer = world.layer();
  for (auto _ : state) {
    layer->stepWorld(false, 1.0f / 60.0f);
    // Drawing moves the chassis sprite onto its body; do only that part.
    if (layer->car->chassisSprite) layer->car->chassisSprite->nodeToParentTransform();
    layer->preFrameUpdate(1.0 / 60.0);
  }
  state.counters["metres"] = static_cast<double>(layer->bestDistance);
}
BENCHMARK(BM_WorldFrame)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
