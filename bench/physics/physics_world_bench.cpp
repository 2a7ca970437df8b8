// One frame of a busy run: a few hundred bodies, physics sprites and
// registered objects; and the sprites' transforms as drawing asks for them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"

namespace {

class Ticker : public PhysicsObject {
 public:
  explicit Ticker(PhysicsWorld* world) : PhysicsObject(world, 64, 0) {}
  void physicsStep(double stepTime) override { elapsed += stepTime; }
  double elapsed = 0.0;
};

struct BusyRun {
  explicit BusyRun(int count) : world(b2Vec2(0, -10), nullptr, nullptr) {
    b2BodyDef groundDef;
    b2Body* ground = world.world->CreateBody(&groundDef);
    b2EdgeShape floor;
    floor.SetTwoSided(b2Vec2(-500, 0), b2Vec2(500, 0));
    ground->CreateFixture(&floor, 0);
    for (int i = 0; i < count; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.allowSleep = false;  // a busy run: everything keeps moving
      def.position.Set(static_cast<float>(i % 50) * 1.5f - 37.0f, 1.0f + static_cast<float>(i / 50) * 1.2f);
      b2Body* body = world.world->CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.5f);
      body->CreateFixture(&box, 1.0f);
      auto* sprite = new PhysicsSprite();
      sprite->init();  // no image: only the transform matters
      sprite->body = body;
      world.addSprite(sprite);
      sprites.push_back(sprite);
      objects.push_back(std::make_unique<Ticker>(&world));
    }
    // Settle into resting contacts, as in a run.
    for (int i = 0; i < 120; ++i) world.step(1.0 / 60.0);
  }
  ~BusyRun() {
    for (PhysicsSprite* sprite : sprites) sprite->release();
  }
  PhysicsWorld world;
  std::vector<PhysicsSprite*> sprites;
  std::vector<std::unique_ptr<Ticker>> objects;
};

void BM_WorldStepOneFrame(benchmark::State& state) {
  BusyRun run(static_cast<int>(state.range(0)));
  for (auto _ : state) run.world.step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldStepOneFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_SpriteTransforms(benchmark::State& state) {
  BusyRun run(static_cast<int>(state.range(0)));
  run.world.step(1.0 / 120.0);  // interpolating halfway
  for (auto _ : state) {
    for (PhysicsSprite* sprite : run.sprites) benchmark::DoNotOptimize(sprite->nodeToParentTransform());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpriteTransforms)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
