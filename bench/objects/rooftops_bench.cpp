// One headless frame of a RoofTops run with the gas held: the buildings in
// the spawner's window, their chimney smoke, a trigger chimney taking a
// present now and then, the fixed steps and contacts, and the drawing.
#include <benchmark/benchmark.h>

#include "../support/RunWorldBench.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/ComponentSpawner.h"
#include "objects/Building.h"
#include "objects/Present.h"
#include "objects/TriggerField.h"
#include "vehicles/core/PlayerCar.h"

namespace {

void BM_RooftopsFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(480, 320);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  bench_support::RunWorld world(22, 1, harness.scene());
  GameContentLayer* layer = world.layer();

  Building* chimney = nullptr;
  for (ComponentSpawner* s : layer->spawners)
    for (GameComponent* c : s->window)
      if (!chimney) chimney = dynamic_cast<Building*>(c);
  if (chimney) {
    const float top = chimney->getStartPoint().y;
    chimney->addDecoration("building-chimney", true, chimney->getStartPoint().x + 6.0f, top + 1.56f);
  }
  int frame = 0;
  for (auto _ : state) {
    // A present into the chimney every second.
    if (chimney && chimney->getTrigger() && frame % 60 == 0) {
      Present* p = Present::create(layer->physicsWorld, layer, layer->world, "package_green", 0.7f, 0.7f, 2.0f, 0, 0);
      if (p) chimney->getTrigger()->onTriggered(p, &world.run());
    }
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.drawFrame(1.0 / 60.0);
    ++frame;
  }
  state.counters["metres"] = static_cast<double>(layer->bestDistance);
}
BENCHMARK(BM_RooftopsFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
