#pragma once
// A level object that wants to hear when the car runs into one of its
// bodies (the bouncing ball thuds). The car's contact handling finds it as
// the body's PhysicsObject; the object must not touch bodies from here.
class VehicleHitTarget {
 public:
  virtual ~VehicleHitTarget() = default;
  virtual void onCarHit() = 0;
};
