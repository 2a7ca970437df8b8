/*
 * Supplies the building blocks from which the tests put together their Box2D scenes. Bodies come
 * from a world and belong to it; the shape helpers then hang fixtures on a body, and the outline
 * helper yields bare vertices for code that makes its own fixtures. Log capture stands apart: it
 * works through the adapter's log function, so it needs no world.
 */
#pragma once

// Small scenes shared by the adapter's tests: real Box2D, nothing mocked.
#include <b2compat/b2compat.h>

#include <numbers>
#include <string>
#include <vector>

namespace b2test {

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr float kPi = std::numbers::pi_v<float>;

inline b2Body* makeBody(b2World* world, b2BodyType type, b2Vec2 position) {
  b2BodyDef def;
  def.type = type;
  def.position = position;
  return world->CreateBody(&def);
}

inline b2Fixture* addBox(b2Body* body, float halfWidth, float halfHeight, float density,
                         b2Vec2 centre = b2Vec2(0.0f, 0.0f), bool sensor = false) {
  b2PolygonShape box;
  // SetAsBox takes half extents: 0.4 and 0.3 give a box of 0.8 by 0.6.
  box.SetAsBox(halfWidth, halfHeight, centre, 0.0f);
  b2FixtureDef def;
  def.shape = &box;
  def.density = density;
  def.isSensor = sensor;
  return body->CreateFixture(&def);
}

inline b2Fixture* addCircle(b2Body* body, float radius, float density) {
  b2CircleShape circle;
  circle.m_radius = radius;
  b2FixtureDef def;
  def.shape = &circle;
  def.density = density;
  def.friction = 0.6f;
  return body->CreateFixture(&def);
}

// Counter-clockwise regular polygon around centre, vertex 0 at startAngle.
inline std::vector<b2Vec2> regularPolygon(int count, float radius, b2Vec2 centre = b2Vec2(0, 0),
                                          float startAngle = 0.1f) {
  std::vector<b2Vec2> vertices;
  for (int i = 0; i < count; ++i) {
    const float angle = startAngle + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
    vertices.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
  }
  return vertices;
}

// Collects the adapter's log lines for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() {
    // The lambda holds this object's address, hence the deleted copies and the destructor that
    // installs an empty function. Lines are stored as owned strings because a string_view may not
    // outlive the call.
    b2compat::setLogFunction([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { b2compat::setLogFunction({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;
};

inline int fixtureCount(b2Body* body) {
  int count = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++count;
  return count;
}

}  // namespace b2test
