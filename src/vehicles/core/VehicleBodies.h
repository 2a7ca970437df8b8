#pragma once
// The parts most vehicles are made of: a bullet chassis with one polygon
// hull, bullet wheels with one circle, and sprung wheel joints with a motor
// that the pedals set. Every body reports its contacts as the car's.
#include <box2d/box2d.h>

#include <cstdint>
#include <span>

class PhysicsObject;
class PlayerCar;

// A dynamic body with one fixture (no restitution) whose contacts report as
// `owner`'s: the loose parts, riders and passengers the vehicles hang on
// their chassis. The defaults are Box2D's own.
struct OneFixtureBody {
  b2Vec2 at{0.0f, 0.0f};
  float angle = 0.0f;
  bool bullet = false;
  float angularDamping = 0.0f;
  float density = 0.0f;
  float friction = 0.2f;
  std::uint16_t category = 0x0001;
  std::uint16_t mask = 0xFFFF;
  std::int16_t group = 0;
};
b2Body* makeOneFixtureBody(b2World* world, PhysicsObject* owner, const b2Shape& shape, const OneFixtureBody& plan);

// Hull and wheels in the vehicle category with the car's own masks.
b2Body* makeVehicleChassis(PlayerCar& car, const b2Vec2& at, std::span<const b2Vec2> outline, float density,
                           float friction);
b2Body* makeVehicleWheel(PlayerCar& car, const b2Vec2& at, float radius, float density, float friction);
// Anchored at the wheel's centre; motor on with 500 N·m and no speed yet.
b2WheelJoint* makeVehicleWheelJoint(b2World* world, b2Body* chassis, b2Body* wheel, const b2Vec2& axis,
                                    float frequencyHz, float dampingRatio);
