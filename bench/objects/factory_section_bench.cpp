// A factory section's loose obstacles: one 60 Hz frame (every obstacle's
// frame update) and its physics step, with two emitting sandbag stacks of
// 32 pieces (the most a pile may have), a barrel stack, a 40-log row and a
// belt carrying a Jeep,
// the run's contact handling applying the belt and reporting the hits.
#include <benchmark/benchmark.h>

#include <b2compat/b2compat.h>

#include <map>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "objects/FactoryBelt.h"
#include "objects/LogObstacle.h"
#include "objects/NuclearBarrelStack.h"
#include "objects/SandbagStack.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/VehicleFactory.h"
#include "world/stages/ProceduralStages.h"

namespace {

constexpr int kJeep = 1;
constexpr std::size_t kPiecesPerStack = 100;

struct Ground : PhysicsObject {
  Ground() : PhysicsObject(64, 0) {}
};

// A stage whose belts move: the only question the contact handling asks.
class BeltStage : public StageCountrySide {
 public:
  int getStageId() override { return 19; }
  bool hasConveyorBelts() override { return true; }
  float getHeight(float) override { return 0.0f; }
};

// Keeps an emitter near its size: past it, its oldest standing piece is
// touched, fades and comes back through the free list.
void keepNear(SandbagStack* stack) {
  std::size_t standing = 0;
  SandbagStack::Piece* oldest = nullptr;
  for (SandbagStack::Piece* piece : stack->getPieces()) {
    if (piece->hit || piece->gone) continue;
    ++standing;
    if (!oldest) oldest = piece;
  }
  if (standing > kPiecesPerStack && oldest) stack->onBagHit(oldest->fixture);
}

void BM_FactorySectionFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  soundEnabled = false;
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  {
    BeltStage stage;
    PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    Ground ground;
    b2BodyDef def;
    b2Body* groundBody = physics.world->CreateBody(&def);
    b2compat::setUserData<PhysicsObject>(groundBody, &ground);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-50.0f, 0.0f), b2Vec2(250.0f, 0.0f));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.filter.categoryBits = 64;
    groundBody->CreateFixture(&fixture);

    GameContentLayer* layer = new GameContentLayer();
    layer->init();
    layer->stage = &stage;
    physics.world->SetContactListener(layer);

    cocos2d::CCNode* holder = cocos2d::CCNode::create();
    holder->retain();
    std::vector<SandbagStack*> stacks;
    for (float x : {20.0f, 40.0f}) {
      SandbagStack* stack = SandbagStack::createFromJson(
          &physics, layer, 1.0f, x, 0.0f,
          "{\"bagRows\":4,\"bagColumns\":8,\"isEmitter\":true,\"emissionRate\":0.25,\"lifeTime\":1.0}");
      holder->addChild(stack);
      stacks.push_back(stack);
    }
    NuclearBarrelStack* barrels =
        NuclearBarrelStack::createFromJson(&physics, layer, 0, 60.0f, 0.0f, "{\"numberOfBarrels\":4}");
    LogObstacle* logs = LogObstacle::createFromJson(&physics, layer, 0.02f, 0.0f, 100.0f, 0.0f, "{}");
    FactoryBelt* belt = FactoryBelt::createFromJson({{-10.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 0.6f}, {-10.0f, 0.6f}},
                                                    &physics, layer, 0.0f, 0.0f, 0.0f, "{\"beltSpeed\":1.0}");
    std::vector<cocos2d::CCNode*> nodes(stacks.begin(), stacks.end());
    nodes.insert(nodes.end(), {barrels, logs, belt});
    for (cocos2d::CCNode* node : {static_cast<cocos2d::CCNode*>(barrels), static_cast<cocos2d::CCNode*>(logs),
                                  static_cast<cocos2d::CCNode*>(belt)})
      holder->addChild(node);

    std::unique_ptr<PlayerCar> car(
        createVehicle(kJeep, &physics, nullptr, groundBody, &stage, cocos2d::CCPoint(-5.0f, 0.7f), false));
    layer->car = car.get();
    physics.vehicle = car.get();  // its forces and update run with each step
    const auto frame = [&] {
      car->beginFrameForces();
      car->onPedalsReleased();
      car->preStep();
      for (cocos2d::CCNode* node : nodes) node->preFrameUpdate(PhysicsWorld::kStepTime);
      physics.step(PhysicsWorld::kStepTime);
    };
    for (int i = 0; i < 120; ++i) frame();  // bags settle, the car lands on the belt
    std::map<b2Body*, b2Transform> carStart;
    for (b2Body* body = physics.world->GetBodyList(); body; body = body->GetNext())
      if (b2compat::getUserData<PhysicsObject>(body) == car.get()) carStart.emplace(body, body->GetTransform());
    int frames = 0;
    for (auto _ : state) {
      state.PauseTiming();
      for (SandbagStack* stack : stacks) keepNear(stack);
      if (++frames % 600 == 0) {
        // The belt carries the car off in time: back on it every ten seconds.
        for (auto& [body, at] : carStart) {
          body->SetTransform(at.p, at.q.GetAngle());
          body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
          body->SetAngularVelocity(0.0f);
        }
      }
      state.ResumeTiming();
      frame();
    }
    state.counters["bodies"] = physics.world->GetBodyCount();
    state.counters["pieces"] = static_cast<double>(stacks[0]->getPieces().size() + stacks[1]->getPieces().size());
    physics.world->SetContactListener(nullptr);
    layer->car = nullptr;
    physics.vehicle = nullptr;
    car.reset();
    holder->removeAllChildrenWithCleanup(true);
    holder->release();
    layer->stage = nullptr;
    layer->release();
  }
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_FactorySectionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
