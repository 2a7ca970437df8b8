// A 30-plank bridge carrying a Jeep-sized load, one fixed physics step per
// iteration (sleep off, so every step solves the whole chain).
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "foundation/PhysicsWorld.h"
#include "objects/Bridge.h"

namespace {

b2Body* addLoad(b2World* world, b2Vec2 at) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = at;
  b2Body* body = world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(1.5f, 0.4f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 2.0f;  // about the Jeep
  fixture.friction = 1.0f;
  fixture.filter.categoryBits = 8;
  body->CreateFixture(&fixture);
  return body;
}

void BM_LoadedBridgeStep(benchmark::State& state) {
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  {
    PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    physics.world->SetAllowSleeping(false);
    b2BodyDef groundDef;
    b2Body* ground = physics.world->CreateBody(&groundDef);
    Bridge* bridge = Bridge::create(nullptr, &physics, ground, 30, 0.3f, 0.0f, 10.0f, 30.0f, 10.0f);
    if (!bridge) {
      state.SkipWithError("bridge not built");
    } else {
      addLoad(physics.world, b2Vec2(15.0f, 11.0f));
      for (int i = 0; i < 60; ++i) physics.step(PhysicsWorld::kStepTime);  // settled under the load
      for (auto _ : state) physics.step(PhysicsWorld::kStepTime);
      state.counters["sag"] = static_cast<double>(10.0f - bridge->getPlanks()[15]->GetPosition().y);
    }
    // The bridge goes before its world.
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_LoadedBridgeStep);

}  // namespace
