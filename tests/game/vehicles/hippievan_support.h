#pragma once
// What the hippie van's tests share: the van built by the factory at chosen
// upgrade levels, floating or on flat ground, with or without sprites.
#include <gtest/gtest.h>

#include "audio_calls.h"
#include "roof_cage_support.h"
#include "vehicles/bikes/PlayerCarHippieVan.h"

namespace hippievan_test {

using Van = PlayerCarHippieVan;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

// Where the van was asked to stand and where it builds: 3 m higher.
inline constexpr float kSpawnX = 10.0f;
inline constexpr float kSpawnY = 2.0f;
inline const b2Vec2 kBuildPoint(kSpawnX, kSpawnY + 3.0f);

class HippieVanTest : public roof_cage_test::RoofCageTest {
 protected:
  // At every upgrade's `level` (-1 the top), at the spawn point.
  Van& van(VehicleWorld& w, int level = 1) {
    setLevels(Van::kIndex, level);
    return make<Van>(w, kSpawnX, kSpawnY);
  }
  // In a world without gravity, for the rules of one step.
  Van& floating(VehicleWorld& w, int level = 1) {
    setLevels(Van::kIndex, level);
    return floatingCar<Van>(w);
  }
  // On flat ground at y 0, settled for a second.
  Van& standing(VehicleWorld& w, int level = 1) {
    w.addFlatGround();
    setLevels(Van::kIndex, level);
    Van& v = make<Van>(w, 0.0f, 0.0f);
    w.drive(Pedal::none, 1.5);
    return v;
  }
  static float torque(b2WheelJoint* joint) { return joint->GetMaxMotorTorque(); }
};

}  // namespace hippievan_test
