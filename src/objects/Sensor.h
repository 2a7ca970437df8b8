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
