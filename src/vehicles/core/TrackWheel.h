#pragma once
// One wheel under a drawn track: its body, its wheel joint to the chassis,
// its tyre sprite and what touched it since the last update. The tracked
// vehicles own these records; the bodies, joints and sprites belong to the
// world and the layers.
#include <box2d/box2d.h>

class PhysicsSprite;

struct TrackWheel {
  b2Body* body = nullptr;
  b2WheelJoint* joint = nullptr;
  PhysicsSprite* sprite = nullptr;
  int contactBits = 0;
};
