/*
 * Reads, shifts and rewrites the mass data; Box2D ignores this for non-dynamic bodies.
 */
#include "vehicles/core/MassCentre.h"

void shiftCentreOfMass(b2Body* body, const b2Vec2& shift) {
  if (!body) return;
  b2MassData mass;
  body->GetMassData(&mass);
  mass.center += shift;
  body->SetMassData(&mass);
}
