// A hundred mud splats drawn into the Jeep's body on a GL context (the work
// of a muddy stretch of road, and a fiftieth of the largest restore).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "world/stages/ProceduralStages.h"

namespace {

struct MudPool : StageCountrySide {
  int getTerrainKind() override { return 4; }
};

void BM_HundredSplatsIntoTheBody(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  AppDelegate app;
  displayFacts().resolutionTier = 1;
  displayFacts().screenLongSide = 1280;
  renderDirt = true;
  soundEnabled = false;
  MudPool stage;
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  cocos2d::CCNode* layer = cocos2d::CCNode::create();
  layer->retain();
  {
    PlayerCarJeep jeep(&physics, layer, nullptr, &stage, cocos2d::CCPoint(0.0f, 0.0f), false);
    for (auto _ : state) jeep.addDirt(0, 100, 0, false);
    state.SetItemsProcessed(state.iterations() * 100);
  }
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_HundredSplatsIntoTheBody)->Unit(benchmark::kMicrosecond);

}  // namespace
