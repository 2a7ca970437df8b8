#pragma once
// One wheel under a drawn track: its body, its wheel joint to the chassis,
// its tyre sprite and what touched it since the last update. The tracked
// vehicles own these records; the bodies, joints and sprites belong to the
// world and the layers.
#include <box2d/box2d.h>

class PhysicsSprite;
class PlayerCar;

struct TrackWheel {
  b2Body* body = nullptr;
  b2WheelJoint* joint = nullptr;
  PhysicsSprite* sprite = nullptr;
  int contactBits = 0;
};

// A round wheel in the vehicle category with the car's wheel mask, in the
// group that never touches the car's other wheels and parts: density 0.2,
// no bounce, a bullet.
b2Body* buildCircleWheel(PlayerCar& car, const b2Vec2& at, float radius, float friction);
