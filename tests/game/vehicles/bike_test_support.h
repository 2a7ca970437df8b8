#pragma once
// Shared set-up of the motocross bike and quad tests: a fresh catalogue, a
// headless world, and helpers to find the joints between two bodies.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/GameState.h"
#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/bikes/PlayerCarBike.h"
#include "vehicles/bikes/PlayerCarQuadBike.h"
#include "vehicles/core/CarCatalog.h"

namespace vehicle_test {

// Every joint that links a and b, whichever is body A.
inline std::vector<b2Joint*> jointsBetween(b2Body* a, b2Body* b) {
  std::vector<b2Joint*> found;
  for (b2JointEdge* edge = a->GetJointList(); edge; edge = edge->next)
    if (edge->other == b) found.push_back(edge->joint);
  return found;
}

inline b2Joint* jointOfType(b2Body* a, b2Body* b, b2JointType type) {
  for (b2Joint* joint : jointsBetween(a, b))
    if (joint->GetType() == type) return joint;
  return nullptr;
}

class BikeFixture : public testing::Test {
 protected:
  void SetUp() override {
    foundation_test::privateHome();
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    std::remove(cocos2d::CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    soundEnabled = false;
    halloweenContent = false;
    carCatalog.clear();
    CarCatalog::build();
  }
  void TearDown() override {
    cars.clear();
    soundEnabled = false;
    selectedCarIndex = 1;
  }
  void setLevels(int index, int engine, int suspension, int tires, int fourth) {
    auto& upgrades = carCatalog[static_cast<std::size_t>(index)].upgrades;
    upgrades[0].level = engine;
    upgrades[1].level = suspension;
    upgrades[2].level = tires;
    upgrades[3].level = fourth;
  }
  PlayerCarBikeBase& make(int index, float x = 0.0f, float y = 0.0f) {
    selectedCarIndex = index;
    if (index == PlayerCarBike::kIndex)
      cars.push_back(std::make_unique<PlayerCarBike>(&vw.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, y)));
    else
      cars.push_back(
          std::make_unique<PlayerCarQuadBike>(&vw.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, y)));
    vw.car = cars.back().get();
    return *cars.back();
  }
  // Spawned as a run spawns it: three metres above the stage's ground at x.
  PlayerCarBikeBase& spawnOnStage(int index, Stage& on, float x = 0.0f) {
    vw.addGround([&on](float at) { return on.getHeight(at); }, -40.0f, 1500.0f, 0.5f, on.getGroundFriction(0));
    return make(index, x, on.getHeight(x));
  }
  // Whether any joint still links a rider body to the chassis.
  static bool riderHeldToChassis(PlayerCarBikeBase& car) {
    for (b2Body* part : car.rider.bodies)
      if (!jointsBetween(car.chassisBody, part).empty()) return true;
    return false;
  }

  VehicleWorld vw;
  TestStage stage;
  std::vector<std::unique_ptr<PlayerCarBikeBase>> cars;
};

}  // namespace vehicle_test
