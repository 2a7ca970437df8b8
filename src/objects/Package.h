#pragma once
// A parcel on the road (type 0x1000, subtype 0). It remembers whether the
// car has touched it; presents share the type but are another class.
#include "foundation/PhysicsObject.h"

class Package : public PhysicsObject {
 public:
  static constexpr int kType = 0x1000;
  static constexpr int kSubtype = 0;
  Package() : PhysicsObject(kType, kSubtype) {}

  void markTouched() { touched = true; }
  bool isTouched() const { return touched; }

 private:
  bool touched = false;
};
