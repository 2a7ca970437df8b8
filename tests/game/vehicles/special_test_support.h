#pragma once
// What the tests of the moon lander and the tracked vehicles share: the
// car's total momentum (to read the pushes of one step off it), turning the
// whole car about its chassis, and a conveyor belt under the wheels.
#include <b2compat/b2compat.h>

#include <array>
#include <span>

#include "conveyor_belt.h"
#include "foundation/PhysicsObject.h"
#include "vehicle_world.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TrackWheel.h"

namespace special_test {

struct Momentum {
  b2Vec2 linear{0.0f, 0.0f};
  float angular = 0.0f;  // about the given point
};

inline Momentum momentumOf(b2World* world, const PlayerCar& car, const b2Vec2& about) {
  Momentum m;
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    if (b2compat::getUserData<PhysicsObject>(b) != &car || b->GetType() != b2_dynamicBody) continue;
    const b2Vec2 p = b->GetMass() * b->GetLinearVelocity();
    m.linear += p;
    const float inertiaAboutCentre = b->GetInertia() - b->GetMass() * b->GetLocalCenter().LengthSquared();
    m.angular += inertiaAboutCentre * b->GetAngularVelocity() + b2Cross(b->GetWorldCenter() - about, p);
  }
  return m;
}

// The momentum one Box2D step adds to a car whose update already ran.
inline Momentum momentumOfOneStep(b2compat::World& box2d, const PlayerCar& car) {
  const b2Vec2 about = car.chassisBody->GetWorldCenter();
  const Momentum before = momentumOf(box2d.world(), car, about);
  box2d.step(1.0f / 60.0f, 8, 3);
  const Momentum after = momentumOf(box2d.world(), car, about);
  return {after.linear - before.linear, after.angular - before.angular};
}

// Every body of the car turned by `angle` about the chassis origin.
inline void turnCar(b2World* world, const PlayerCar& car, float angle) {
  const b2Vec2 pivot = car.chassisBody->GetPosition();
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
    if (b2compat::getUserData<PhysicsObject>(b) == &car)
      b->SetTransform(pivot + b2Mul(b2Rot(angle), b->GetPosition() - pivot), b->GetAngle() + angle);
}

// Every body of the car moving at `velocity`.
inline void setCarVelocity(b2World* world, const PlayerCar& car, const b2Vec2& velocity) {
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
    if (b2compat::getUserData<PhysicsObject>(b) == &car) b->SetLinearVelocity(velocity);
}

// Each wheel's spin, rear to front.
inline void setWheelSpins(std::span<const TrackWheel> wheels, std::span<const float> spins) {
  for (std::size_t i = 0; i < wheels.size() && i < spins.size(); ++i) wheels[i].body->SetAngularVelocity(spins[i]);
}

// The chassis angle after one second of `pedal` high in the air, at 30, 60
// and 144 frames per second; `floating` builds the car in a world without
// gravity.
template <class Floating>
std::array<float, 3> airRotationAtFrameRates(vehicle_test::Pedal pedal, Floating floating) {
  std::array<float, 3> angles{};
  std::size_t n = 0;
  for (double fps : {30.0, 60.0, 144.0}) {
    vehicle_test::VehicleWorld w;
    PlayerCar& car = floating(w);
    car.airFrames = 50;
    w.drive(pedal, 1.0, fps);
    angles[n++] = car.chassisBody->GetAngle();
    w.car = nullptr;
  }
  return angles;
}

}  // namespace special_test
