#include "gameplay/sensors/SensorArea.h"

#include <b2compat/b2compat.h>

#include <cmath>
#include <optional>

#include "objects/SceneObjectSupport.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;

namespace {
constexpr float kFriction = 0.2f;

// Area-weighted centroid of an outline; the plain average when it has no
// area (the adapter refuses such an outline anyway).
b2Vec2 outlineCentroid(const std::vector<b2Vec2>& points) {
  if (points.empty()) return b2Vec2(0.0f, 0.0f);
  const b2Vec2 first = points[0];
  b2Vec2 weighted(0.0f, 0.0f);
  float area = 0.0f;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const b2Vec2 e1 = points[i] - first;
    const b2Vec2 e2 = points[i + 1] - first;
    const float a = 0.5f * b2Cross(e1, e2);
    weighted += (a / 3.0f) * (e1 + e2);
    area += a;
  }
  if (std::fabs(area) > b2_epsilon && std::isfinite(area)) return first + (1.0f / area) * weighted;
  b2Vec2 sum(0.0f, 0.0f);
  for (const b2Vec2& p : points) sum += p;
  return (1.0f / static_cast<float>(points.size())) * sum;
}
}  // namespace

b2Body* createSensorBody(const CCPoint& origin, const std::vector<CCPoint>& outline, b2World* world, CCPoint& centroid,
                         float yScale, const std::string& where) {
  if (!world) return nullptr;
  std::vector<b2Vec2> points;
  points.reserve(outline.size());
  for (const CCPoint& p : outline) points.emplace_back(p.x, p.y);
  if (yScale != 1.0f) {
    const b2Vec2 middle = outlineCentroid(points);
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
  if (which && scene_objects::worldAlive(world)) world->DestroyBody(which);
  which = nullptr;
}
