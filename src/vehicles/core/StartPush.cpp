/*
 * Pushes a dynamic chassis once by impulse or by force, in world axes whichever way it faces,
 * waking it if asleep.
 */
#include "vehicles/core/StartPush.h"

void applyStartImpulse(b2Body* chassis) {
  if (!chassis || chassis->GetType() != b2_dynamicBody) return;
  const b2Vec2 at = chassis->GetWorldPoint(b2Vec2(0.0f, 0.0f)) + b2Vec2(0.0f, 10.0f);
  chassis->ApplyLinearImpulse(b2Vec2(5.0f, 15.0f), at, true);
}

void applyStartForce(b2Body* chassis) {
  if (!chassis || chassis->GetType() != b2_dynamicBody) return;
  chassis->ApplyForceToCenter(b2Vec2(1500.0f, 1500.0f), true);
}
