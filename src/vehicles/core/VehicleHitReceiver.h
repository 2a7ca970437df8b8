#pragma once
// A level object whose loose parts want to hear which of their fixtures the
// car ran into (sandbags, barrels, log tops). The car's contact handling
// finds it as the fixture's PhysicsObject record; only the fixture is
// passed, and the object must not touch bodies from here (the world is
// inside its step).
class b2Fixture;

class VehicleHitReceiver {
 public:
  virtual ~VehicleHitReceiver() = default;
  virtual void onVehicleHit(b2Fixture* fixture) = 0;
};
