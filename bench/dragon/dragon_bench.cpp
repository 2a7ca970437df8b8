// One frame of the neon dragon in its foreground pass, the busiest one:
// head and 25 segments moved, each checked against the vehicle for light
// and given its colour, with half of them already lit. The dragon is put
// back at the start of its pass every frame so every frame is a full one.
#include <benchmark/benchmark.h>

#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsWorld.h"
#include "objects/neon/NeonDragon.h"
#include "vehicles/core/PlayerCar.h"

namespace {

class StandingCar : public PlayerCar {
 public:
  cocos2d::CCPoint at{10.0f, 2.0f};
  cocos2d::CCPoint getPosition(bool) override { return at; }
  cocos2d::CCPoint getBoundingBox(cocos2d::CCPoint& centreOffset) override {
    centreOffset = cocos2d::CCPoint(0, 0);
    return cocos2d::CCPoint(3.0f, 2.0f);
  }
};

void BM_DragonFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(800, 480);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  auto physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  StandingCar car;
  physics->vehicle = &car;
  cocos2d::CCNode* layer = cocos2d::CCNode::create();
  cocos2d::CCNode* content = cocos2d::CCNode::create();
  content->setScale(20.0f);
  layer->addChild(content);
  harness.scene()->addChild(layer);
  NeonDragon* dragon = NeonDragon::create(content, physics.get());
  content->addChild(dragon, -8);
  dragon->preFrameUpdate(1.0 / 60.0);  // placed
  dragon->state = 2;
  for (int i = 2; i < 14; ++i) dragon->segments[i].lit = dragon->litTime;
  const cocos2d::CCPoint base = dragon->screenPoint(0.25f, 0.3f);
  for (auto _ : state) {
    dragon->time = 1.0f;
    dragon->base = base;
    dragon->preFrameUpdate(1.0 / 60.0);
    benchmark::DoNotOptimize(dragon->segments.back().body->GetPosition());
  }
  state.counters["segments"] = static_cast<double>(dragon->segments.size());
  harness.scene()->removeAllChildrenWithCleanup(true);
  physics->vehicle = nullptr;
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_DragonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
