#pragma once
// The chopper's tests: a fresh catalogue, a headless world and a chopper
// built by the factory at chosen upgrade levels.
#include <memory>
#include <vector>

#include "bike_test_support.h"
#include "vehicles/bikes/PlayerCarChopperBike.h"
#include "vehicles/core/VehicleFactory.h"

namespace vehicle_test {

class ChopperFixture : public BikeFixture {
 protected:
  static constexpr int kChopper = PlayerCarChopperBike::kIndex;
  static constexpr float kStep = 1.0f / 60.0f;

  // Engine, suspension, seat, fork.
  PlayerCarChopperBike& chopper(int engine = 1, int suspension = 1, int seat = 1, int fork = 1, float x = 0.0f,
                                float y = 0.0f, VehicleWorld* in = nullptr, Stage* on = nullptr) {
    setLevels(kChopper, engine, suspension, seat, fork);
    VehicleWorld& w = in ? *in : vw;
    selectedCarIndex = kChopper;
    choppers.emplace_back(
        createVehicle(kChopper, &w.physics, nullptr, nullptr, on ? on : &stage, cocos2d::CCPoint(x, y), false));
    w.car = choppers.back().get();
    return dynamic_cast<PlayerCarChopperBike&>(*choppers.back());
  }
  void TearDown() override {
    choppers.clear();
    BikeFixture::TearDown();
  }
  // Runs updates without stepping the world.
  static void updates(PlayerCarChopperBike& car, int count) {
    for (int i = 0; i < count; ++i) car.update(kStep);
  }

  std::vector<std::unique_ptr<PlayerCar>> choppers;
};

}  // namespace vehicle_test
