// One fixed physics step of a world holding one of the vehicles with a
// knock-off roof or cage, its driver and a stretch of CountrySide ground,
// the gas held, with the impact callbacks the world layer makes: the
// electric car, the hot rod, the trophy truck and the big monster.
#include <benchmark/benchmark.h>
#include <b2compat/b2compat.h>

#include <map>
#include <utility>
#include <memory>

#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/VehicleFactory.h"
#include "world/stages/ProceduralStages.h"

namespace {

struct Ground : PhysicsObject {
  Ground() : PhysicsObject(64, 0) {}
};

// Contacts and impacts reach the car as the world layer hands them on.
class Router : public b2ContactListener {
 public:
  explicit Router(PlayerCar* car) : car_(car) {}
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    b2Fixture* fixtures[2] = {contact->GetFixtureA(), contact->GetFixtureB()};
    for (int i = 0; i < 2; ++i) {
      if (b2compat::getUserData<PhysicsObject>(fixtures[i]->GetBody()) != car_) continue;
      auto* other = b2compat::getUserData<PhysicsObject>(fixtures[1 - i]->GetBody());
      if (other && other != car_) car_->onContact(other, fixtures[i]->GetBody(), fixtures[1 - i]);
    }
  }
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
    if (!car_->wantsImpactCallbacks()) return;
    b2Fixture* own = contact->GetFixtureA();
    b2Fixture* other = contact->GetFixtureB();
    if (b2compat::getUserData<PhysicsObject>(other->GetBody()) == car_) std::swap(own, other);
    if (b2compat::getUserData<PhysicsObject>(own->GetBody()) != car_) return;
    auto* object = b2compat::getUserData<PhysicsObject>(other->GetBody());
    if (object && object->getType() == 64) car_->onImpact(64, own->GetBody(), impulse->normalImpulses[0]);
  }

 private:
  PlayerCar* car_;
};

void BM_RoofCageFixedStep(benchmark::State& state) {
  soundEnabled = false;
  StageCountrySide stage;
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  Ground ground;
  b2BodyDef def;
  b2Body* groundBody = physics.world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(groundBody, &ground);
  b2FixtureDef fixture;
  fixture.friction = stage.getGroundFriction(0);
  fixture.filter.categoryBits = 64;
  for (int i = 0; i < 199; ++i) {
    const float x = static_cast<float>(i) - 20.0f;
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(x, stage.getHeight(x)), b2Vec2(x + 1.0f, stage.getHeight(x + 1.0f)));
    fixture.shape = &edge;
    groundBody->CreateFixture(&fixture);
  }
  const int index = static_cast<int>(state.range(0));
  std::unique_ptr<PlayerCar> car(createVehicle(index, &physics, nullptr, groundBody, &stage,
                                               cocos2d::CCPoint(0.0f, stage.getHeight(0.0f)), false));
  Router router(car.get());
  physics.world->SetContactListener(&router);
  std::map<b2Body*, b2Transform> start;
  for (b2Body* body = physics.world->GetBodyList(); body; body = body->GetNext())
    start.emplace(body, body->GetTransform());
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 600 == 0) {
      // Back to the start every ten seconds; a part knocked off and removed
      // meanwhile is no longer in the world and stays gone.
      state.PauseTiming();
      for (b2Body* body = physics.world->GetBodyList(); body; body = body->GetNext()) {
        const auto at = start.find(body);
        if (at == start.end()) continue;
        body->SetTransform(at->second.p, at->second.q.GetAngle());
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0.0f);
      }
      state.ResumeTiming();
    }
    car->beginFrameForces();
    car->onGas();
    car->preStep();
    car->applyFrameForces();
    physics.box2d().step(1.0f / 60.0f, 8, 3);
    car->update(1.0f / 60.0f);
  }
  physics.world->SetContactListener(nullptr);
}
// Electric car, hot rod, trophy truck, big monster.
BENCHMARK(BM_RoofCageFixedStep)->Arg(14)->Arg(31)->Arg(8)->Arg(28);

}  // namespace
