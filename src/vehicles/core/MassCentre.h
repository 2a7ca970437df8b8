#pragma once
#include <box2d/box2d.h>

// Moves a body's centre of mass by `shift` (body frame). The rotational
// inertia about the body origin stays as it was, so the inertia about the
// new centre changes with it.
void shiftCentreOfMass(b2Body* body, const b2Vec2& shift);
