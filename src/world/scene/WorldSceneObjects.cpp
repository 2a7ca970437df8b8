/*
 * Parses an objects file into body templates and builds Box2D bodies from them. load fetches the
 * text and hands it to loadText, which fills the template list first and then hangs each image on
 * the template its index names. A template found by name goes to createBody, which only reads it,
 * so one template can serve many bodies. All of this works on one shared parser, whose remembered
 * file name spares a second read of the same file.
 */
#include "world/scene/WorldSceneObjects.h"

#include <algorithm>

#include <b2compat/b2compat.h>

#include "world/CollisionBits.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;
namespace sj = scene_json;

namespace {

JsonObjectParser* instance = nullptr;
// Box2D's default limit for the vertices of one polygon.
constexpr std::size_t kMaxPolygonVertices = 8;
constexpr std::size_t kMaxTemplates = 2048;
constexpr std::uint16_t kSceneryCategory = collision::kGround;
constexpr std::uint16_t kSceneryMask = collision::kSceneryMask;

// The first key holding an object decides the shape: polygon, then chain, then circle. usable
// turns false below 3 polygon or 2 chain vertices, or with no shape at all. The entry must be a
// JSON object, since jsoncpp refuses a lookup by key on other types.
JsonObjectFixture readFixture(const Json::Value& entry, bool& usable) {
  JsonObjectFixture fixture;
  fixture.density = sj::number(entry["density"]);
  fixture.friction = sj::number(entry["friction"]);
  usable = true;
  if (entry["polygon"].isObject()) {
    fixture.shape = JsonObjectFixture::Shape::polygon;
    fixture.vertices = sj::vertices(entry["polygon"]["vertices"]);
    usable = fixture.vertices.size() >= 3;
  } else if (entry["chain"].isObject()) {
    fixture.shape = JsonObjectFixture::Shape::chain;
    fixture.vertices = sj::vertices(entry["chain"]["vertices"]);
    usable = fixture.vertices.size() >= 2;
  } else if (entry["circle"].isObject()) {
    fixture.shape = JsonObjectFixture::Shape::circle;
    fixture.circleRadius = sj::number(entry["circle"]["radius"]);
    fixture.circleCentre = sj::point(entry["circle"]["center"]);
  } else {
    usable = false;
  }
  return fixture;
}

std::unique_ptr<JsonObjectBody> readBody(const Json::Value& entry) {
  auto body = std::make_unique<JsonObjectBody>();
  body->name = sj::text(entry["name"]);
  body->angle = sj::number(entry["angle"]);
  body->allowSleep = sj::boolean(entry["allowSleep"], true);
  body->gravityScale = sj::number(entry["gravityScale"], 1.0f);
  // Any non-zero type becomes dynamic; a missing one reads as 0 and gives a static body.
  body->dynamic = sj::integer(entry["type"]) != 0;
  sj::forEachProperty(entry, [&body](const std::string& name, const Json::Value& property) {
    if (name == "noCollision") body->noCollision = sj::boolean(property["bool"]);
    else if (name == "pinned") body->pinned = sj::boolean(property["bool"]);
    else if (name == "motorTorque") body->motorTorque = sj::number(property["float"]);
    else if (name == "script") body->script = sj::text(property["string"]);
  });
  const Json::Value& fixtures = entry["fixture"];
  if (fixtures.isArray()) {
    for (const Json::Value& f : fixtures) {
      if (!f.isObject()) continue;
      bool usable = false;
      JsonObjectFixture fixture = readFixture(f, usable);
      // Only the fixture is dropped. The body stays even with none left, because images refer to
      // bodies by their place in the list.
      if (usable)
        body->fixtures.push_back(std::move(fixture));
      else
        CCLog("Scene body \"%s\": a fixture without a usable shape is skipped", body->name.c_str());
    }
  }
  return body;
}

JsonObjectImage readImage(const Json::Value& entry) {
  JsonObjectImage image;
  image.centre = sj::point(entry["center"]);
  image.angle = sj::number(entry["angle"]);
  image.scale = sj::number(entry["scale"]);
  image.file = sceneImageBaseName(sj::text(entry["file"]));
  image.aspectScale = sj::number(entry["aspectScale"]);
  sj::forEachProperty(entry, [&image](const std::string& name, const Json::Value& property) {
    if (name == "anchor") image.anchor = sj::point(property["vec2"]);
    else if (name == "base") image.base = sj::boolean(property["bool"]);
    else if (name == "repeatTexture") image.repeatTexture = sj::boolean(property["bool"]);
    else if (name == "fade") image.fade = sj::boolean(property["bool"]);
  });
  return image;
}

}  // namespace

// The last slash and the last dot count: "a/log.v2.png" gives "log.v2", and "../log" gives "log"
// because its dot lies before the slash. "log.png" has no slash and comes back whole.
std::string sceneImageBaseName(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::size_t dot = file.rfind('.');
  if (slash == std::string::npos || dot == std::string::npos) return file;
  const std::size_t from = slash + 1;
  // A dot in a folder name is no extension.
  return dot > slash ? file.substr(from, dot - from) : file.substr(from);
}

JsonObjectParser* JsonObjectParser::getInstance() {
  if (!instance) instance = new JsonObjectParser();
  return instance;
}

// This frees the templates too, and with them the physics records that bodies made by createBody
// point to, so those bodies must be gone first.
void JsonObjectParser::destroyInstance() {
  delete instance;
  instance = nullptr;
}

const JsonObjectBody* JsonObjectParser::findBody(const std::string& name) const {
  auto it = std::find_if(bodies.begin(), bodies.end(), [&name](const auto& b) { return b->name == name; });
  return it == bodies.end() ? nullptr : it->get();
}

void JsonObjectParser::load(const std::string& fileName) {
  if (fileName == loadedName) return;
  // Cleared before reading, so a failure cannot leave the previous stage's templates behind.
  bodies.clear();
  std::string contents;
  if (!sj::readFile(fileName, contents)) {
    CCLog("Objects file \"%s\" could not be read; the stage has no scene objects", fileName.c_str());
    loadedName.clear();
    return;
  }
  loadText(contents, fileName);
}

void JsonObjectParser::loadText(const std::string& contents, const std::string& fileName) {
  bodies.clear();
  loadedName = fileName;
  Json::Value root;
  if (!sj::parseObject(contents, fileName, root)) return;
  // Bodies come before images, whose "body" value is used as an index into the finished list. With
  // 3 templates, 0 to 2 are accepted; a missing value reads as -1 and the image is skipped.
  if (root["body"].isArray())
    for (const Json::Value& entry : root["body"]) {
      if (bodies.size() >= kMaxTemplates) break;  // no scene file holds nearly so many
      if (entry.isObject()) bodies.push_back(readBody(entry));
    }
  if (!root["image"].isArray()) return;
  for (const Json::Value& entry : root["image"]) {
    if (!entry.isObject()) continue;
    const int index = sj::integer(entry["body"], -1);
    // Negative marks an image on no body; past the end names none.
    if (index < 0 || index >= static_cast<int>(bodies.size())) continue;
    bodies[static_cast<std::size_t>(index)]->images.push_back(readImage(entry));
  }
}

// The scale applies to the fixture geometry alone, not to x and y. The world owns the result.
// Box2D forbids creating bodies during a step, so this must not run inside a contact callback.
b2Body* JsonObjectParser::createBody(const JsonObjectBody* body, b2World* world, bool noCollision, float x, float y,
                                     float scale) {
  if (!body || !world) return nullptr;
  b2BodyDef def;
  def.type = body->dynamic ? b2_dynamicBody : b2_staticBody;
  def.position.Set(x, y);
  def.angle = body->angle;
  def.allowSleep = body->allowSleep;
  def.gravityScale = body->gravityScale;
  def.awake = true;
  b2Body* made = world->CreateBody(&def);
  // The record lives inside the template, so the template must outlive the body.
  b2compat::setUserData(made, const_cast<PhysicsObject*>(&body->physicsRecord));

  const bool silent = noCollision || body->noCollision;
  for (const JsonObjectFixture& fixture : body->fixtures) {
    b2FixtureDef fd;
    fd.density = fixture.density;
    fd.friction = fixture.friction;
    fd.restitution = 0.0f;
    // With group 0, Box2D's default filter compares category and mask bits, so zeros in both match
    // nothing. A non-zero group shared by two fixtures would override that.
    fd.filter.categoryBits = silent ? 0 : kSceneryCategory;
    fd.filter.maskBits = silent ? 0 : kSceneryMask;
    fd.filter.groupIndex = 0;
    std::vector<b2Vec2> points;
    for (const CCPoint& p : fixture.vertices) points.emplace_back(p.x * scale, p.y * scale);
    switch (fixture.shape) {
      case JsonObjectFixture::Shape::polygon:
        // An outline of 10 points keeps its first 8.
        if (points.size() > kMaxPolygonVertices) points.resize(kMaxPolygonVertices);
        b2compat::addPolygon(made, fd, points, body->name);
        break;
      case JsonObjectFixture::Shape::chain:
        b2compat::addChain(made, fd, points, body->name);
        break;
      case JsonObjectFixture::Shape::circle: {
        b2CircleShape circle;
        circle.m_p.Set(fixture.circleCentre.x * scale, fixture.circleCentre.y * scale);
        circle.m_radius = fixture.circleRadius * scale;
        // CreateFixture clones the shape, so a local circle is enough.
        fd.shape = &circle;
        made->CreateFixture(&fd);
        break;
      }
    }
  }
  return made;
}
