// Rebuilding a pit's liquid strip (what a screen resize costs): a 30-unit
// pit whose bottom follows the ground of a CountrySide world, one column
// per quarter unit, and a flat-bottomed one.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "world/GameContentNode.h"
#include "objects/Pit.h"

namespace {

void rebuild(benchmark::State& state, int liquidType) {
  cocos2d::PixelHarness harness(320, 240);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  selectedStageIndex = 1;
  selectedCarIndex = 1;
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  GameContentLayer* layer = GameContentLayer::create();
  layer->retain();
  Pit* pit = Pit::create(liquidType, layer->contentNode, layer->physicsWorld, layer, 0.25f, nullptr, 1.0f, 40.0f, 0.0f,
                         70.0f, 0.0f);
  if (!pit) {
    state.SkipWithError("pit not built");
  } else {
    pit->retain();
    pit->buildMesh();
    for (auto _ : state) pit->onScreenResize(cocos2d::CCSize(800, 480));
    state.counters["columns"] = pit->getSegments() + 1;
    pit->release();
  }
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}

void BM_GroundPitStripRebuild(benchmark::State& state) { rebuild(state, 1); }
void BM_FlatPitStripRebuild(benchmark::State& state) { rebuild(state, 4); }
BENCHMARK(BM_GroundPitStripRebuild);
BENCHMARK(BM_FlatPitStripRebuild);

}  // namespace
