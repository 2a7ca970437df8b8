#pragma once
// One wheel of a vehicle with many: its body, its wheel joint, its tyre
// sprite and what it touched since the last update (object-type bits). The
// vehicle keeps them rear to front and owns them; the body and the joint
// belong to the physics world.
#include <box2d/box2d.h>

class PhysicsSprite;
class PlayerCar;

struct TrackWheel {
  b2Body* body = nullptr;
  b2WheelJoint* joint = nullptr;
  PhysicsSprite* sprite = nullptr;
  int contacts = 0;
};

// A round wheel in the vehicle category with the car's wheel mask, in the
// group that never touches the car's other wheels and parts: density 0.2,
// no bounce, a bullet.
b2Body* buildCircleWheel(PlayerCar& car, const b2Vec2& at, float radius, float friction);
