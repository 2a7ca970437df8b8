// Drawing two soft tyres for one frame (each rewrites and uploads its 52
// vertices), on a GL context, with the rings squashed a little.
#include <benchmark/benchmark.h>

#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/SoftTire.h"
#include "world/stages/ProceduralStages.h"

namespace {

struct Owner : PhysicsObject {
  Owner() : PhysicsObject(8, 0) {}
};

void BM_DrawTwoSoftTires(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  // Autoreleased objects made from here on go into this pool and are dropped at the matching pop,
  // while the harness, declared first, still holds the GL context.
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  StageCountrySide stage;
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  Owner owner;
  SoftTire* tires[2];
  for (int i = 0; i < 2; ++i) {
    tires[i] = new SoftTire(i ? "car-tractor-tire" : "car-dragster-rear-tire", &stage, physics.world,
                            16.0f + 32.0f * static_cast<float>(i), 32.0f, 14.0f, 0.3f, 6.0f, 0.65f, 0.8f, 0xB3C6,
                            &owner);
    tires[i]->retain();
    physics.addSprite(tires[i]);
    // Stepping inside the loop runs the shared world twice for the first tyre and once for the
    // second before timing starts.
    physics.step(1.0 / 60.0);
  }
  for (auto _ : state) {
    for (SoftTire* tire : tires) tire->draw();
  }
  // Waits for the queued GL work before the tyres are released; the timed loop has already ended,
  // so this wait is not measured.
  glFinish();
  state.SetItemsProcessed(state.iterations() * 2);
  for (SoftTire* tire : tires) tire->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_DrawTwoSoftTires)->Unit(benchmark::kMicrosecond);

}  // namespace
