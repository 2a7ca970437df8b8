#pragma once
// The crash when the driver's head was hit: the car is crashed for good,
// the crack sounds, the joints that held the driver up (and, on a rider, to
// the vehicle) are destroyed, and the neck may bend far.
#include <box2d/box2d.h>

#include <initializer_list>

class PlayerCar;

struct NeckBreak {
  // A further hinge that loosens with the neck (a rider's elbow).
  struct Limit {
    b2Joint* joint = nullptr;
    float lower = 0.0f;
    float upper = 0.0f;
  };
  static constexpr float kNeckLower = -1.2217305f;  // -70 degrees
  static constexpr float kNeckUpper = 1.0471976f;   // 60 degrees

  // Nothing unless headHit is set. The joint fields are destroyed in the
  // order given, each only if present, and cleared. Returns true when the
  // neck broke in this call.
  static bool apply(PlayerCar& car, std::initializer_list<b2Joint**> released, Limit extra);
  static bool apply(PlayerCar& car, std::initializer_list<b2Joint**> released) {
    return apply(car, released, Limit{nullptr, 0.0f, 0.0f});
  }
};
