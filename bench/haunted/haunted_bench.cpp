// One frame of the haunted stage's heaviest objects near the car on a real
// run world: a graveyard with its tree and zombie, one with two zombies and
// a pumpkin field of twelve slots, with the physics step they share.
#include <benchmark/benchmark.h>

#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "world/GameContentNode.h"
#include "objects/haunted/HauntedGraveyard.h"
#include "objects/haunted/HauntedPumpkinField.h"
#include "objects/haunted/Pumpkin.h"
#include "vehicles/core/PlayerCar.h"

namespace {

void BM_HauntedObjectsFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(320, 240);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  selectedStageIndex = 26;
  selectedCarIndex = 1;
  soundEnabled = false;
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  GameContentLayer* layer = GameContentLayer::create();
  if (!layer) {
    state.SkipWithError("no run world");
    return;
  }
  layer->retain();
  const float x = layer->car->getPosition(false).x;
  const auto ground = [layer](float at) { return layer->getTerrainHeight(at, false, false); };
  std::vector<cocos2d::CCNode*> objects;
  objects.push_back(HauntedGraveyard::create(layer->contentNode, layer->physicsWorld, layer->stage, layer, 2,
                                             cocos2d::CCPoint(x + 10.0f, ground(x + 10.0f)),
                                             cocos2d::CCPoint(x + 30.0f, ground(x + 10.0f))));
  objects.push_back(HauntedGraveyard::create(layer->contentNode, layer->physicsWorld, layer->stage, layer, 5,
                                             cocos2d::CCPoint(x + 35.0f, ground(x + 35.0f)),
                                             cocos2d::CCPoint(x + 45.0f, ground(x + 35.0f))));
  auto* field = HauntedPumpkinField::create(layer->contentNode, layer->physicsWorld, layer->stage, layer, 11,
                                            cocos2d::CCPoint(x + 50.0f, ground(x + 50.0f)),
                                            cocos2d::CCPoint(x + 57.0f, ground(x + 50.0f)));
  field->hasLightning = false;  // the pumpkins stay whole
  objects.push_back(field);
  // The zombies rise in the first frame and are standing after a second.
  for (int f = 0; f < 90; ++f) {
    for (cocos2d::CCNode* o : objects) o->preFrameUpdate(1.0 / 60.0);
    layer->physicsWorld->step(1.0 / 60.0);
  }
  for (auto _ : state) {
    for (cocos2d::CCNode* o : objects) o->preFrameUpdate(1.0 / 60.0);
    layer->physicsWorld->step(1.0 / 60.0);
  }
  std::size_t zombies = 0;
  for (int i = 0; i < 2; ++i) zombies += static_cast<HauntedGraveyard*>(objects[static_cast<size_t>(i)])->zombies.size();
  state.counters["zombies"] = static_cast<double>(zombies);
  state.counters["pumpkins"] = static_cast<double>(field->pumpkins.size());
  for (cocos2d::CCNode* o : objects) o->removeFromParentAndCleanup(true);
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_HauntedObjectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
