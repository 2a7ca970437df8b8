#pragma once
// The record that the bodies and fixtures of a stack of loose parts carry:
// the stack's type and subtype for the contact dispatch and the ray caster,
// and the way back to the stack when the car hits one of the parts. Kept as
// a member of the stack, never registered with the physics world.
#include "foundation/PhysicsObject.h"
#include "vehicles/core/VehicleHitReceiver.h"

template <class Owner, void (Owner::*Hit)(b2Fixture*)>
class HitIdentity : public PhysicsObject, public VehicleHitReceiver {
 public:
  HitIdentity(Owner* owner, int type, int subtype) : PhysicsObject(type, subtype), owner_(owner) {}
  void onVehicleHit(b2Fixture* fixture) override { (owner_->*Hit)(fixture); }
  // What bodies and fixtures store: always the PhysicsObject base.
  PhysicsObject* record() { return this; }

 private:
  Owner* owner_;
};
