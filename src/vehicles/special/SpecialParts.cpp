/*
 * Holds helpers shared by the special vehicles: making an extra body with its outline, pressing a
 * body along its own axis, and loading one set of dirt and fire values into a car. They keep no
 * state of their own; results go to the Box2D world, the body or the car passed in.
 */
#include "vehicles/special/SpecialParts.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "vehicles/core/EngineAngles.h"
#include "vehicles/core/PlayerCar.h"

b2Body* makeSpecialPart(PlayerCar& car, const b2Vec2& at, std::span<const b2Vec2> outline,
                        const SpecialPartShape& shape, const char* name) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = true;
  def.position = at;
  b2Body* body = car.world->CreateBody(&def);
  // Contacts on the part can be traced to the car through this pointer, so the car must outlive
  // the body.
  b2compat::setUserData<PhysicsObject>(body, &car);
  b2FixtureDef fixture;
  fixture.density = shape.density;
  fixture.friction = shape.friction;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = shape.category;
  fixture.filter.maskBits = shape.mask;
  fixture.filter.groupIndex = shape.group;
  b2compat::addPolygon(body, fixture, outline, name);
  return body;
}

std::array<b2Vec2, 4> boxOutline(float hx, float hy, const b2Vec2& centre, float angle) {
  b2PolygonShape box;
  box.SetAsBox(hx, hy, centre, angle);
  return {box.m_vertices[0], box.m_vertices[1], box.m_vertices[2], box.m_vertices[3]};
}

void pressDownOwnAxis(b2Body* body, float force) {
  // At body angle 0 the half turn makes the direction (0, -1), straight down.
  const float a = body->GetAngle() + engine_angles::kHalfTurn;
  body->ApplyForce(force * b2Vec2(-std::sin(a), std::cos(a)), body->GetWorldCenter(), true);
}

void applyHeavyDirtAndFire(PlayerCar& car) {
  constexpr std::uint16_t kWeights[4] = {70, 26, 4, 1};
  constexpr int kLimits[4] = {6000, 800, 200, 50};
  std::copy(std::begin(kWeights), std::end(kWeights), car.dirtWeights);
  std::copy(std::begin(kLimits), std::end(kLimits), car.dirtLimits);
  // Entries not assigned here keep the values the car already had.
  car.fireOffsets[0] = cocos2d::CCPoint(-1.45f, -0.8f);
  car.fireOffsets[4] = cocos2d::CCPoint(1.45f, -0.8f);
  car.fireStrengths[1] = 5.0f;
  car.fireStrengths[3] = 4.0f;
  car.fireMaxAlphas[3] = 0.2f;
}
