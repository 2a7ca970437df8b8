#pragma once
// The parts most vehicles are made of: a bullet chassis with one polygon
// hull, bullet wheels with one circle, and sprung wheel joints with a motor
// that the pedals set. Every body reports its contacts as the car's.
#include <box2d/box2d.h>

#include <span>

class PlayerCar;

// Hull and wheels in the vehicle category with the car's own masks.
b2Body* makeVehicleChassis(PlayerCar& car, const b2Vec2& at, std::span<const b2Vec2> outline, float density,
                           float friction);
b2Body* makeVehicleWheel(PlayerCar& car, const b2Vec2& at, float radius, float density, float friction);
// Anchored at the wheel's centre; motor on with 500 N·m and no speed yet.
b2WheelJoint* makeVehicleWheelJoint(b2World* world, b2Body* chassis, b2Body* wheel, const b2Vec2& axis,
                                    float frequencyHz, float dampingRatio);
