// The level objects' share of one frame: a hundred live pick-ups updating
// (coins bobbing, gems, canisters and some rising after collection) and the
// run sky recomputing and uploading its quads.
#include <benchmark/benchmark.h>

#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "objects/Coin.h"
#include "objects/FuelCanister.h"
#include "objects/Wrench.h"
#include "world/CreateStage.h"
#include "world/backdrops/Sky.h"

namespace {

constexpr int kPickups = 100;
constexpr double kFrame = 1.0 / 60.0;

// Runs without a GL harness, since it only updates the pick-ups and never draws them.
void BM_HundredPickupsFrame(benchmark::State& state) {
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  selectedStageIndex = 1;
  // Built with new and init instead of create, so the stage and the physics world are put in by
  // hand below. They must be in place before the first pick-up is created with this layer.
  auto* layer = new GameContentLayer();
  layer->init();
  layer->stage = createStage();
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  layer->physicsWorld = &physics;
  layer->world = physics.world;
  cocos2d::CCNode* parent = cocos2d::CCNode::create();
  parent->retain();

  std::vector<Pickup*> pickups;
  for (int i = 0; i < kPickups; ++i) {
    const cocos2d::CCPoint at(2.0f * static_cast<float>(i), 1.0f);
    Pickup* pickup = nullptr;
    // Each ten holds one canister, one wrench and eight coins, so 100 pick-ups make 10, 10 and 80.
    // Collecting every fifth one afterwards takes i = 0, 5, 10 and so on: 10 canisters and 10
    // coins, but no wrench.
    switch (i % 10) {
      case 0: pickup = FuelCanister::create(layer, physics.world, at); break;
      case 1: pickup = Wrench::create(layer, physics.world, at); break;
      default: pickup = Coin::create(layer, physics.world, 5, at); break;
    }
    parent->addChild(pickup);
    pickups.push_back(pickup);
  }
  // A fifth of them have been collected: they rise, fade and then keep
  // asking for a removal the bench never carries out.
  for (int i = 0; i < kPickups; i += 5) pickups[static_cast<std::size_t>(i)]->collect();

  for (auto _ : state) {
    for (Pickup* pickup : pickups) pickup->preFrameUpdate(kFrame);
    // Each queued node carries a reference that is given back here, and clearing the queue stops
    // it growing from one iteration to the next. The pick-ups remain children of parent, so the
    // pointers in the vector stay valid.
    for (cocos2d::CCNode* node : layer->removalQueue) node->release();
    layer->removalQueue.clear();
    // Makes the compiler treat the pick-ups' memory as read, so it cannot drop the writes of the
    // updates.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPickups);

  parent->removeAllChildrenWithCleanup(true);
  parent->release();
  // The physics world is a local of this function, so the layer's pointers to it are cleared
  // before the layer is released.
  layer->physicsWorld = nullptr;
  layer->world = nullptr;
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_HundredPickupsFrame);

void BM_SkyGeometryUpdate(benchmark::State& state) {
  cocos2d::PixelHarness harness(480, 320);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  cocos2d::CCNode* parent = cocos2d::CCNode::create();
  parent->retain();
  Sky* sky = Sky::create(parent, -10, 480.0f, 320.0f, 1.0f, 1.0f);
  const cocos2d::ccColor4F white{1.0f, 1.0f, 1.0f, 1.0f};
  sky->addTexturedLayer("sky-gradient", 1.001f, 0.0f, true, cocos2d::CCSize(256.0f, 256.0f), cocos2d::CCPointZero,
                        white);
  sky->addTexturedLayer("clouds", 1.001f, 0.3f, false, cocos2d::CCSize(256.0f, 256.0f), cocos2d::CCPointZero, white);
  float x = 0.0f;
  for (auto _ : state) {
    // The focus moves on in each iteration, so the quads are computed from a new position each
    // time: after four iterations it is at (1.0, 0.1).
    x += 0.25f;
    sky->focus = cocos2d::CCPoint(x, 0.1f * x);
    sky->updateGeometry();
  }
  parent->removeAllChildrenWithCleanup(true);
  parent->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_SkyGeometryUpdate);

}  // namespace

// Supplies this executable's main, which reads the benchmark flags and runs the benchmarks
// registered in the sources linked with it.
BENCHMARK_MAIN();
