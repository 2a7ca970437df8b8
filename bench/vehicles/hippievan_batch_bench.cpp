// One drawn frame of the hippie van: its ten body sprites, the leg and the
// mirror drawn from one sheet through one batch, the hippie through his
// own, on a GL context.
#include <benchmark/benchmark.h>

#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/bikes/PlayerCarHippieVan.h"
#include "world/stages/ProceduralStages.h"

namespace {

void BM_HippieVanBatchFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(256, 160);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  soundEnabled = false;
  StageCountrySide stage;
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  cocos2d::CCNode* layer = cocos2d::CCNode::create();
  layer->setScale(20.0f);
  layer->setPosition(cocos2d::CCPoint(128.0f, 20.0f));
  harness.scene()->addChild(layer);
  {
    PlayerCarHippieVan van(&physics, layer, nullptr, &stage, cocos2d::CCPoint(0.0f, 0.0f));
    if (!van.spriteBatch) state.SkipWithError("the van's sheet is missing");
    for (auto _ : state) harness.drawFrame();
    layer->removeFromParentAndCleanup(true);
  }
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_HippieVanBatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
