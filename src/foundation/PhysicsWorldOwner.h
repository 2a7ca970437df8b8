#pragma once
// What the physics world needs of the layer that owns a run: the camera
// calls around the fixed steps, and Box2D's contact listener.
#include <box2d/box2d.h>

class PhysicsWorldOwner : public b2ContactListener {
 public:
  ~PhysicsWorldOwner() override = default;
  // Once per fixed step, after the vehicle's update.
  virtual void updateCameraTarget(float stepTime) = 0;
  // Once per frame, after the steps: alpha blends the last two camera targets.
  virtual void applyCamera(float alpha, float stepTime) = 0;
};
