#pragma once
// An invisible trigger area (subtype 15). It hears every step the car's
// bodies touch it and decides whether the car itself hears of the contact.
#include <box2d/box2d.h>

#include "foundation/PhysicsObject.h"

class Sensor : public PhysicsObject {
 public:
  static constexpr int kSubtype = 15;
  explicit Sensor(int type) : PhysicsObject(type, kSubtype) {}

  virtual void onVehicleContact(b2Body* vehicleBody) { (void)vehicleBody; }
  // True passes the contact on to the car's own contact handling.
  virtual bool passOn() { return false; }
};

// A sensor that only fires its particles, once, at the first contact.
class ParticleSensor : public Sensor {
 public:
  explicit ParticleSensor(int type) : Sensor(type) {}
  void fire() {
    if (fired_) return;
    fired_ = true;
    onFire();
  }
  bool hasFired() const { return fired_; }

 protected:
  virtual void onFire() {}

 private:
  bool fired_ = false;
};
