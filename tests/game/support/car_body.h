#pragma once
// A stand-in car part for object tests: a round dynamic body in the
// vehicle's collision category whose user data is the given car, so the
// world layer's contact dispatch takes it for the player's vehicle.
#include <b2compat/b2compat.h>
#include <box2d/box2d.h>

#include <optional>

#include "foundation/PhysicsObject.h"

namespace object_test {

inline constexpr uint16_t kCarCategory = 0x0008;

// Density 1 unless a mass is given.
inline b2Body* carBody(b2World* world, PhysicsObject* car, b2Vec2 at, float radius,
                       std::optional<float> mass = std::nullopt) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = at;
  b2Body* body = world->CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = radius;
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = kCarCategory;
  body->CreateFixture(&fixture);
  if (mass) {
    b2MassData data;
    body->GetMassData(&data);
    data.mass = *mass;
    body->SetMassData(&data);
  }
  b2compat::setUserData(body, car);
  return body;
}

}  // namespace object_test
