#pragma once
// What the hovercraft, screw vehicle and sleigh tests share: the momentum
// of a whole world (a push shows as its change over one step) and the turn
// the gas gives in the air over one second at three frame rates.
#include <functional>
#include <vector>

#include "vehicle_world.h"

namespace vehicle_test {

inline b2Vec2 totalMomentum(b2World* world) {
  b2Vec2 sum(0.0f, 0.0f);
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) sum += b->GetMass() * b->GetLinearVelocity();
  return sum;
}

// The chassis's turn in one second of gas high in the air, at 30, 60 and
// 144 frames a second; `build` makes the vehicle in the world it is given
// (at height 100) and `done` lets it go again.
inline std::vector<float> midAirTurns(const std::function<PlayerCar&(VehicleWorld&)>& build,
                                      const std::function<void()>& done) {
  std::vector<float> turns;
  for (double fps : {30.0, 60.0, 144.0}) {
    VehicleWorld own;
    PlayerCar& car = build(own);
    const float before = car.chassisBody->GetAngle();
    own.drive(Pedal::gas, 1.0, fps);
    turns.push_back(car.chassisBody->GetAngle() - before);
    own.car = nullptr;
    done();
  }
  return turns;
}

}  // namespace vehicle_test
