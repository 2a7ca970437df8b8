/*
 * Turns an outline and a settings text into a static box with a round roller at either end, and a
 * row of sprites along its top. createFromJson parses the text and hands over to create, which
 * reduces the outline to its bounding box, settles the final speed, and builds bodies and sprites
 * from the same width, height and centre. The speed has to be settled before the sprites, because
 * the wheels' turning time is worked out from it only once.
 */
#include "objects/FactoryBelt.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/AssetVariant.h"
#include "foundation/PhysicsWorld.h"
#include "objects/SceneObjectSupport.h"
#include "world/CollisionBits.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr float kPixelsPerUnit = 64.0f;
constexpr float kWheelDrop = 0.7f;
constexpr float kWheelScale = 0.7f;
constexpr float kTurnDistance = 6.0f;  // a wheel turns once while the belt moves this far
// Thinner or narrower than this is no belt the physics could stand on.
constexpr float kMinSide = 0.01f;

float nonNegative(const Json::Value& value, float fallback) {
  const float v = scene_json::number(value, fallback);
  // A negative number gives the fallback, and so does NaN, as no comparison with it is true.
  return v >= 0.0f ? v : fallback;
}
}  // namespace

std::optional<FactoryBelt::Settings> FactoryBelt::readSettings(const std::string& text) {
  const std::optional<Json::Value> root = scene_objects::readSettings(text);
  if (!root) return std::nullopt;
  Settings s;
  const Json::Value& j = *root;
  // Unlike the three values after it, the speed may be negative: its sign decides which way the
  // wheels turn.
  if (j.isMember("beltSpeed")) s.speed = scene_json::number(j["beltSpeed"], s.speed);
  if (j.isMember("friction")) s.friction = nonNegative(j["friction"], s.friction);
  if (j.isMember("restitution")) s.restitution = nonNegative(j["restitution"], s.restitution);
  if (j.isMember("density")) s.density = nonNegative(j["density"], s.density);
  if (j.isMember("increaseSpeed")) s.increaseSpeed = scene_json::boolean(j["increaseSpeed"], s.increaseSpeed);
  return s;
}

float FactoryBelt::grownSpeed(float speed, bool increase, float growth) {
  // The limit applies only to growing belts; a fixed speed of 50 stays 50.
  if (!increase) return speed;
  // Growth is added away from zero, so the direction is kept: -30 with a growth of 10 becomes -35
  // after the limit, not -20. A speed of 0 grows as a positive one.
  if (speed < 0.0f) return std::max(speed - growth, -kMaxSpeed);
  return std::min(speed + growth, kMaxSpeed);
}

std::vector<float> FactoryBelt::pieceOffsets(float width) {
  std::vector<float> offsets;
  // No belt reaches beyond a section; a huge width is cut, not drawn forever.
  const float reach = std::min(width, 4096.0f);
  int k = 0;
  while (static_cast<float>(k) * kPieceStep < reach) offsets.push_back(static_cast<float>(k++) * kPieceStep);
  // The closing piece lands on the right edge or less than one step past it. A width of 4 gives 0,
  // 2, 4 and a width of 5 gives 0, 2, 4, 6.
  offsets.push_back(static_cast<float>(k) * kPieceStep);
  return offsets;
}

FactoryBelt* FactoryBelt::createFromJson(const std::vector<CCPoint>& vertices, PhysicsWorld* physicsWorld,
                                         WorldHost* layer, float speedGrowth, float originX, float originY,
                                         std::string params) {
  const std::optional<Settings> s = readSettings(params);
  if (!s) {
    CCLog("FactoryBelt: settings do not parse; no belt");
    return nullptr;
  }
  return create(vertices, physicsWorld, layer, s->friction, s->restitution, s->density, s->speed, s->increaseSpeed,
                speedGrowth, originX, originY);
}

FactoryBelt* FactoryBelt::create(const std::vector<CCPoint>& vertices, PhysicsWorld* physicsWorld, WorldHost* layer,
                                 float friction, float restitution, float density, float speed, bool increaseSpeed,
                                 float speedGrowth, float originX, float originY) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  if (vertices.empty()) {
    CCLog("FactoryBelt: a belt without outline makes no belt");
    return nullptr;
  }
  float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
  // Only the bounding box is used, so a slanted or notched outline still becomes an upright
  // rectangle.
  for (const CCPoint& v : vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  const float w = maxX - minX;
  const float h = maxY - minY;
  // The negated form also turns away a NaN size, which a plain "less than" test would let through.
  if (!(w >= kMinSide && h >= kMinSide)) {
    CCLog("FactoryBelt: an outline %.3f x %.3f has no area; no belt", w, h);
    return nullptr;
  }
  auto* belt = new FactoryBelt();
  belt->init();
  belt->identity.setSubtype(kSubtype);
  // The record points at the belt's own field, so readers see the value assigned below. The
  // pointer is good only as long as the belt lives.
  belt->identity.userValue = &belt->speed;
  belt->autorelease();
  belt->world = physicsWorld->world;
  belt->layer = layer;
  belt->friction = friction;
  belt->restitution = restitution;
  belt->density = density;
  belt->speed = grownSpeed(speed, increaseSpeed, speedGrowth);
  // The outline is relative to the origin: x from 0 to 10 with an origin of 100 puts the centre at
  // 105.
  const b2Vec2 centre(minX + w / 2.0f + originX, minY + h / 2.0f + originY);
  belt->createBodies(w, h, centre);
  belt->createSprites(w, h, centre);
  return belt;
}

b2Body* FactoryBelt::staticBody(const b2Vec2& at, const b2Shape& shape) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = at;
  b2Body* body = world->CreateBody(&def);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.friction = friction;
  fixture.restitution = restitution;
  fixture.density = density;
  fixture.isSensor = false;
  // The object type doubles as the collision category bit.
  fixture.filter.categoryBits = kType;
  fixture.filter.maskBits = collision::kAll;
  fixture.filter.groupIndex = 0;
  // Box2D clones the shape into the fixture, so callers can pass one that lives on their stack.
  body->CreateFixture(&fixture);
  return body;
}

void FactoryBelt::createBodies(float w, float h, const b2Vec2& centre) {
  b2PolygonShape box;
  // SetAsBox takes half the sides, not the full ones.
  box.SetAsBox(w / 2.0f, h / 2.0f);
  beltBody = staticBody(centre, box);
  beltFixture = beltBody->GetFixtureList();
  PhysicsObject* record = &identity;
  b2compat::setUserData(beltBody, record);
  b2compat::setUserData(beltFixture, record);
  // The rollers carry no record: they only round off the ends.
  b2CircleShape roller;
  roller.m_radius = kRollerRadius;
  // Puts the top of each roller level with the belt's surface: with the top at 3.0, the roller's
  // centre is at 2.3.
  const float rollerY = centre.y + h / 2.0f - kRollerRadius;
  leftRoller = staticBody(b2Vec2(centre.x - w / 2.0f, rollerY), roller);
  rightRoller = staticBody(b2Vec2(centre.x + w / 2.0f, rollerY), roller);
}

void FactoryBelt::createSprites(float w, float h, const b2Vec2& centre) {
  const std::string base = "atlas/factorybelt";
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(resolvePlistFile(base, ".plist").c_str());
  batchNode = CCSpriteBatchNode::create(resolvePlistFile(base, ".png").c_str());
  // The bodies already exist here, so a missing atlas leaves a working belt without drawing.
  if (!batchNode) return;
  addChild(batchNode, -2);
  // One unit is 64 pixels, or 32 with the low-resolution art, so a sprite with half the pixels
  // keeps its size in the world.
  const float scale = 1.0f / (scene_objects::lowResolution() ? kPixelsPerUnit / 2.0f : kPixelsPerUnit);
  const CCPoint topLeft(centre.x - w / 2.0f, centre.y + h / 2.0f);
  const std::vector<float> offsets = pieceOffsets(w);
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const bool first = i == 0;
    const bool last = i + 1 == offsets.size();
    const CCPoint at(topLeft.x + offsets[i], topLeft.y);
    if (CCSprite* piece = CCSprite::createWithSpriteFrameName(first || last ? "factoryline-end.png" : "factoryline.png")) {
      piece->setScale(scale);
      // An anchor this close to the top edge hangs the piece below the belt's surface.
      piece->setAnchorPoint(CCPoint(0.5f, 0.98f));
      piece->setPosition(at);
      // Both ends share one image, mirrored for the right one.
      piece->setFlipX(last);
      batchNode->addChild(piece);
    }
    if (CCSprite* wheel = CCSprite::createWithSpriteFrameName("factoryline-wheel.png")) {
      wheel->setScale(kWheelScale * scale);
      wheel->setPosition(CCPoint(at.x, at.y - kWheelDrop));
      batchNode->addChild(wheel);
      // A still belt keeps its wheels still (no turn takes forever).
      if (speed != 0.0f) {
        const float turn = speed > 0.0f ? 360.0f : -360.0f;
        // Higher speeds shorten the turn: at speed 5 it takes 6 / 5 = 1.2 seconds. The absolute
        // value keeps the duration positive, and the sign goes into the angle.
        wheel->runAction(CCRepeatForever::create(CCRotateBy::create(kTurnDistance / std::fabs(speed), turn)));
      }
    }
  }
}

FactoryBelt::~FactoryBelt() {
  // A Box2D world frees its bodies when it is destroyed, so once it is gone these pointers must
  // not be used.
  if (!scene_objects::worldAlive(world)) return;
  // Members outlive the destructor's body, so the record and the speed it points at still exist if
  // destroying a body ends a contact.
  for (b2Body* body : {beltBody, leftRoller, rightRoller})
    if (body) world->DestroyBody(body);
}
