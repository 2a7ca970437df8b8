#pragma once
// A conveyor belt as the stages make one: a physics object of subtype 13
// whose speed is its user value, laid under a vehicle's wheels by a test.
#include "foundation/PhysicsObject.h"

namespace vehicle_test {

struct ConveyorBelt : PhysicsObject {
  // `type` is the physics type the ground it stands for answers (64 terrain,
  // 128 a level object).
  explicit ConveyorBelt(float beltSpeed, int type = 64) : PhysicsObject(type, 13), speed(beltSpeed) {
    userValue = &speed;
  }
  float speed;
};

}  // namespace vehicle_test
