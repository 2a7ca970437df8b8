// One fixed physics step of a world holding a vehicle, its driver and a
// 200-point stretch of CountrySide ground, with the gas held: the Jeep, and
// each plain four-wheeler by its selection index, the bikes and the garage
// car (the default one, from a car file). The
// ground's impacts reach the vehicles that ask for them (those with a roof or
// cage to dent).
#include <benchmark/benchmark.h>
#include <b2compat/b2compat.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"
#include "garage/PlayerCarCustom.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/VehicleFactory.h"
#include "world/stages/ProceduralStages.h"

namespace {

// The garage car reads its car file and the selection from the data folder:
// these benchmarks get a throw-away one, never the developer's own.
const bool kPrivateHome = [] {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return false;
  static const std::filesystem::path home = pattern;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  });
  return true;
}();

struct Ground : PhysicsObject {
  Ground() : PhysicsObject(64, 0) {}
};

// Wheel and chassis contacts reach the car as the world layer routes them.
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

void stepVehicle(benchmark::State& state, int index) {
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
  std::unique_ptr<PlayerCar> car(
      createVehicle(index, &physics, nullptr, groundBody, &stage, cocos2d::CCPoint(0.0f, stage.getHeight(0.0f)), false));
  PlayerCar& jeep = *car;
  Router router(&jeep);
  physics.world->SetContactListener(&router);
  std::map<b2Body*, b2Transform> start;
  for (b2Body* body = physics.world->GetBodyList(); body; body = body->GetNext())
    start.emplace(body, body->GetTransform());
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 600 == 0) {
      // Back to the start every ten seconds so the car stays on the ground;
      // a part knocked off and removed meanwhile stays gone.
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
    jeep.beginFrameForces();
    jeep.onGas();
    jeep.preStep();
    jeep.applyFrameForces();
    physics.box2d().step(1.0f / 60.0f, 8, 3);
    jeep.update(1.0f / 60.0f);
  }
  physics.world->SetContactListener(nullptr);
}
void BM_JeepFixedStep(benchmark::State& state) { stepVehicle(state, PlayerCarJeep::kIndex); }
BENCHMARK(BM_JeepFixedStep);

void BM_VehicleFixedStep(benchmark::State& state) { stepVehicle(state, static_cast<int>(state.range(0))); }
// Monster truck, race car, diesel truck, rally car, truck, dune buggy,
// dragster and tractor (each with a sixteen-body soft tyre).
BENCHMARK(BM_VehicleFixedStep)->Arg(3)->Arg(10)->Arg(15)->Arg(16)->Arg(24)->Arg(25)->Arg(17)->Arg(4);
// Electric car, hot rod, trophy truck, big monster: impacts included.
BENCHMARK(BM_VehicleFixedStep)->Name("BM_RoofCageFixedStep")->Arg(14)->Arg(31)->Arg(8)->Arg(28);
// Tourist bus with three passengers, police car, ambulance: seated crews,
// knock-off pieces and impacts.
BENCHMARK(BM_VehicleFixedStep)->Name("BM_CrewFixedStep")->Arg(9)->Arg(12)->Arg(13);
// The hippie van: seven welded pieces, two passengers (the hippie's limbs and
// hair), rim bumps and impacts.
BENCHMARK(BM_VehicleFixedStep)->Name("BM_HippieVanFixedStep")->Arg(5);
// The fire truck with its ladder, cage, firefighter and hose.
BENCHMARK(BM_VehicleFixedStep)->Name("BM_FireTruckFixedStep")->Arg(18);

// The default garage car: Jeep chassis, gravel tyres and the four-cylinder,
// each in its slot.
void BM_GarageCarFixedStep(benchmark::State& state) {
  if (!kPrivateHome) {
    state.SkipWithError("no private data folder");
    return;
  }
  std::ofstream(makeWritablePath("GARAGE_CAR_1"), std::ios::trunc)
      << R"({"chassis":{"lib":1,"type":0},"parts":[{"lib":10,"px":-0.85,"py":-0.35,"slot":0,"type":1},)"
         R"({"lib":10,"px":0.9,"py":-0.35,"slot":1,"type":1},{"lib":21,"px":0.675,"py":0.14,"slot":0,"type":2}]})"
      << "\n";
  setGarageCarSelection("GARAGE_CAR_1");
  setGarageVehicleMaker(makeGarageVehicle);
  selectedCarIndex = PlayerCarCustom::kIndex;
  stepVehicle(state, PlayerCarCustom::kIndex);
  setGarageVehicleMaker(nullptr);
  if (selectedCarIndex != PlayerCarCustom::kIndex) state.SkipWithError("the garage car fell back to the Jeep");
}
BENCHMARK(BM_GarageCarFixedStep);

// The mini bike with the bike rider; the one-wheeler balancing its standing one.
BENCHMARK(BM_VehicleFixedStep)->Arg(27)->Arg(6);
// Moon lander (eight bodies on point springs), tank, super offroad (six
// tracked wheels each), hovercraft (seventeen sprung skirt balls), screw
// vehicle (six rollers).
BENCHMARK(BM_VehicleFixedStep)->Name("BM_SpecialFixedStep")->Arg(30)->Arg(21)->Arg(23)->Arg(26)->Arg(11);
// The sleigh with its largest team: four reindeer (REINDEER at level 4).
void BM_SleighFourReindeerFixedStep(benchmark::State& state) {
  constexpr int kSleigh = 33;
  if (carCatalog.empty()) CarCatalog::build();
  carCatalog[kSleigh].upgrades[0].level = 4;
  stepVehicle(state, kSleigh);
  carCatalog[kSleigh].upgrades[0].level = 1;
}
BENCHMARK(BM_SleighFourReindeerFixedStep);

// The motocross bike with its seven-body rider; the quad on the same plan.
void BM_MotocrossBikeFixedStep(benchmark::State& state) { stepVehicle(state, 2); }
BENCHMARK(BM_MotocrossBikeFixedStep);
void BM_QuadBikeFixedStep(benchmark::State& state) { stepVehicle(state, 7); }
BENCHMARK(BM_QuadBikeFixedStep);
// The chopper (fork, sissy bar and flag on the bike's plan) and the
// snowmobile (five driven track wheels and a ski).
BENCHMARK(BM_VehicleFixedStep)->Arg(19)->Arg(22);
// The lowrider: two swing arms on hydraulic struts, a three-segment antenna
// and the measuring stick's kinematic bodies.
BENCHMARK(BM_VehicleFixedStep)->Name("BM_LowriderFixedStep")->Arg(20);
// The train: locomotive, two carriages on limited couplings and four seated
// children with arms.
BENCHMARK(BM_VehicleFixedStep)->Name("BM_TrainFixedStep")->Arg(29);
// Rocket car: canopy impacts included.
BENCHMARK(BM_VehicleFixedStep)->Name("BM_RocketCarFixedStep")->Arg(32);

}  // namespace
