#pragma once
// What the tests of the vehicles with knock-off roofs and cages share: a
// test world that counts the impacts the shared router hands to the car as
// the world layer does (terrain and breakables only), a fixture that builds any
// of them by index at chosen upgrade levels, with or without a sprite layer
// on a GL context, and the roof-first drop.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/VehicleFactory.h"

namespace roof_cage_test {

// Contacts and impacts as the shared test world routes them.
using vehicle_test::ImpactRouter;

// A test world that reports impacts.
struct ImpactWorld : vehicle_test::VehicleWorld {
  ImpactWorld() { world()->SetContactListener(&impacts); }
  ~ImpactWorld() { world()->SetContactListener(nullptr); }
  int bodyCount() { return world()->GetBodyCount(); }
  ImpactRouter impacts{car};
};

class RoofCageTest : public testing::Test {
 public:
  void SetUp() override {
    foundation_test::privateHome();
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    std::remove(cocos2d::CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    soundEnabled = false;
    selectedStageIndex = 1;
    halloweenContent = false;
    carCatalog.clear();
    CarCatalog::build();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
  }
  void TearDown() override {
    CocosDenshion::AudioTestSeam::stopRecording();
    cars.clear();
    if (layer) layer->release();
    layer = nullptr;
    harness.reset();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    soundEnabled = false;
    selectedStageIndex = 1;
    selectedCarIndex = 1;
  }
  // A GL context and a sprite layer for the cars made after it.
  bool withSprites() {
    harness = std::make_unique<cocos2d::PixelHarness>(64, 64);
    if (!harness->ok()) return false;
    layer = cocos2d::CCNode::create();
    layer->retain();
    return true;
  }
  // Every upgrade of the vehicle at `level`; -1 the top.
  void setLevels(int index, int level) {
    for (auto& upgrade : carCatalog[static_cast<std::size_t>(index)].upgrades)
      upgrade.level = level < 0 ? upgrade.maxLevel : level;
  }
  void setLevel(int index, int upgrade, int level) {
    carCatalog[static_cast<std::size_t>(index)].upgrades[static_cast<std::size_t>(upgrade)].level = level;
  }
  template <class Car>
  Car& make(vehicle_test::VehicleWorld& w, float x = 0.0f, float y = 0.0f, Stage* on = nullptr) {
    selectedCarIndex = Car::kIndex;
    cars.emplace_back(createVehicle(Car::kIndex, &w.physics, layer, nullptr, on ? on : &stage, cocos2d::CCPoint(x, y),
                                    false));
    w.car = cars.back().get();
    auto* car = dynamic_cast<Car*>(cars.back().get());
    EXPECT_NE(car, nullptr);
    return *car;
  }
  // A car floating in a world without gravity, for the rules of one step.
  template <class Car>
  Car& floatingCar(vehicle_test::VehicleWorld& w) {
    w.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    return make<Car>(w, 0.0f, 50.0f);
  }
  std::unique_ptr<cocos2d::PixelHarness> harness;
  cocos2d::CCNode* layer = nullptr;
  vehicle_test::TestStage stage;
  std::vector<std::unique_ptr<PlayerCar>> cars;
};

// base × factor, n times in single precision, as the tuning tables say.
inline float tuned(float base, float factor, int n) {
  for (int i = 0; i < n; ++i) base *= factor;
  return base;
}

// How often the recorded audio calls started `file`.
inline int plays(const char* file) {
  int n = 0;
  for (const CocosDenshion::AudioCall& call : CocosDenshion::AudioTestSeam::recordedCalls())
    if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == file) ++n;
  return n;
}

// Turns the whole car (but `keep`) upside down about its chassis origin and
// lifts it so its lowest point is `height` above flat ground at y 0.
inline void turnOverAbove(PlayerCar& car, b2World* world, float height, const b2Body* keep = nullptr) {
  const b2Vec2 pivot = car.chassisBody->GetPosition();
  const b2Rot flip(b2_pi);
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    if (b2compat::getUserData<PhysicsObject>(b) != &car || b == keep) continue;
    b->SetTransform(pivot + b2Mul(flip, b->GetPosition() - pivot), b->GetAngle() + b2_pi);
    b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    b->SetAngularVelocity(0.0f);
  }
  float lowest = 1e9f;
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    if (b2compat::getUserData<PhysicsObject>(b) != &car || b == keep) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, b->GetTransform(), child);
        lowest = std::min(lowest, box.lowerBound.y);
      }
    }
  }
  const b2Vec2 lift(0.0f, height - lowest);
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
    if (b2compat::getUserData<PhysicsObject>(b) == &car && b != keep)
      b->SetTransform(b->GetPosition() + lift, b->GetAngle());
}

// Every physics sprite of the world that still reads `body`.
inline int spritesReading(PhysicsWorld& physics, const b2Body* body) {
  int count = 0;
  physics.sprites.forEach([&](PhysicsSprite* sprite) {
    if (sprite->readsBody(body)) ++count;
  });
  return count;
}

}  // namespace roof_cage_test
