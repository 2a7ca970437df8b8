/*
 * Turns an outline into a static sensor body and ties it to a scene node. buildArea needs the
 * world pointer set first; it makes the body, points its user data at the node and moves the node
 * to the centroid, while the body itself stays at the origin. The destructor gives the body back.
 */
#include "gameplay/sensors/SensorArea.h"

#include <b2compat/b2compat.h>

#include <optional>

#include "objects/SceneObjectSupport.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;

namespace {
constexpr float kFriction = 0.2f;
}  // namespace

b2Body* createSensorBody(const CCPoint& origin, const std::vector<CCPoint>& outline, b2World* world, CCPoint& centroid,
                         float yScale, const std::string& where) {
  if (!world) return nullptr;
  std::vector<b2Vec2> points;
  points.reserve(outline.size());
  for (const CCPoint& p : outline) points.emplace_back(p.x, p.y);
  if (yScale != 1.0f) {
    const b2Vec2 middle = b2compat::areaCentroid(points);
    // Only the height about the centroid changes: with the middle at 3 and a scale of 10, a point
    // at 5 moves to (5 - 3) x 10 + 3 = 23.
    for (b2Vec2& p : points) p.y = (p.y - middle.y) * yScale + middle.y;
  }

  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(origin.x, origin.y);
  def.angle = 0.0f;
  def.allowSleep = true;
  def.awake = true;
  def.enabled = true;
  def.gravityScale = 1.0f;
  b2Body* body = world->CreateBody(&def);

  b2FixtureDef fixture;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = 0.0f;
  fixture.isSensor = true;
  fixture.filter.categoryBits = SensorArea::kCategory;
  fixture.filter.maskBits = SensorArea::kMask;
  fixture.filter.groupIndex = 0;
  const b2compat::PolygonResult made = b2compat::addPolygon(body, fixture, points, where);
  if (!made) {
    // The body exists before the polygon is tried, so a refusal has to remove it or an empty body
    // would stay in the world.
    world->DestroyBody(body);
    return nullptr;
  }
  centroid = CCPoint(made.centroid.x, made.centroid.y);
  return body;
}

Json::Value readSensorSettings(const std::string& params) {
  std::optional<Json::Value> parsed = scene_objects::readSettings(params);
  return parsed ? *parsed : Json::Value(Json::objectValue);
}

SensorArea::~SensorArea() { destroyBody(body); }

bool SensorArea::buildArea(const CCPoint& origin, const std::vector<CCPoint>& outline, float yScale,
                           const std::string& where) {
  CCPoint centroid;
  body = createSensorBody(origin, outline, world, centroid, yScale, where);
  if (!body) return false;
  b2compat::setUserData<PhysicsObject>(body, this);
  setPosition(CCPoint(origin.x + centroid.x, origin.y + centroid.y));
  return true;
}

PlayerCar* SensorArea::carOf(b2Body* part) {
  return dynamic_cast<PlayerCar*>(b2compat::getUserData<PhysicsObject>(part));
}

void SensorArea::destroyBody(b2Body*& which) {
  // The world may be gone before the node, and then its bodies went with it. Clearing the pointer
  // makes a second call do nothing.
  if (which && scene_objects::worldAlive(world)) world->DestroyBody(which);
  which = nullptr;
}
