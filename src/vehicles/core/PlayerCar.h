#pragma once
// The base of every vehicle: an unregistered physics object of type 8 whose
// per-step update the physics world calls after each Box2D step.
#include "foundation/PhysicsObject.h"

class PlayerCar : public PhysicsObject {
 public:
  static constexpr int kType = 8;

  PlayerCar();
  ~PlayerCar() override;

  // One fixed physics step (seconds) has passed.
  virtual void update(float stepTime);
};
