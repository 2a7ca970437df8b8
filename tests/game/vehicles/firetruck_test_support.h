#pragma once
// What the fire truck's tests share: the roof-cage fixture at chosen levels
// and resolution tier, a truck floating without gravity for the rules of one
// update, and a truck standing on flat ground.
#include <gtest/gtest.h>

#include "foundation/DisplayFacts.h"
#include "roof_cage_support.h"
#include "vehicles/bikes/PlayerCarFireTruck.h"

namespace firetruck_test {

using Truck = PlayerCarFireTruck;
inline constexpr float kUpdate = 1.0f / 60.0f;

class FireTruckTest : public roof_cage_test::RoofCageTest {
 protected:
  void TearDown() override {
    displayFacts().resolutionTier = 1;
    RoofCageTest::TearDown();
  }
  Truck& floating(vehicle_test::VehicleWorld& w, int level = 1) {
    setLevels(Truck::kIndex, level);
    return floatingCar<Truck>(w);
  }
  Truck& onFlatGround(vehicle_test::VehicleWorld& w, int level = 1) {
    setLevels(Truck::kIndex, level);
    w.addFlatGround();
    return make<Truck>(w, 0.0f, 0.0f);
  }
  static void steps(PlayerCar& car, int n) {
    for (int i = 0; i < n; ++i) car.update(kUpdate);
  }
  static void recordSounds() {
    soundEnabled = true;
    CocosDenshion::AudioTestSeam::startRecording();
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
  }
};

}  // namespace firetruck_test
