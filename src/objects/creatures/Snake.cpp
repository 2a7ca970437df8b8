/*
 * Builds a chain of hinged bodies straight down from a scene body and steers the head at its end.
 * Settings are read first, since the side it faces, the number of links and the art depend on
 * them; build then makes the links, head, jaw and a driver body, and finally turns the path's
 * centre into world coordinates. Before each frame the driver is moved along an ellipse, a soft
 * spring drags the head after it, and the head's angle is set directly towards the car. The scene
 * is expected to destroy the bodies listed by sceneBodies, while the destructor destroys the
 * driver.
 */
#include "objects/creatures/Snake.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/CurvedSprite.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "objects/SceneObjectSupport.h"
#include "vehicles/core/PlayerCar.h"
#include "world/CollisionBits.h"
#include "world/scene/JsonObjectNode.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr uint16_t kCategory = collision::kGround;
constexpr uint16_t kMask = collision::kCreatureMask;
constexpr float kPi = 3.14159265f;
constexpr float kQuarterTurn = 1.570796f;
constexpr float kDegrees = kPi / 180.0f;

// One set of pictures per kind; the bodies and joints are built the same way for both.
struct Names {
  const char* headTop;
  const char* headJaw;
  const char* body;
};
constexpr Names kBrownNames{"snake-head_top", "snake-head_jaw", "snake-body"};
constexpr Names kGreenNames{"snake-green-head_top", "snake-green-head_jaw", "snake-green-body"};

const std::array<b2Vec2, 4> kHead{{{-0.314998f, 0.761857f},
                                       {-0.21459f, -0.754485f},
                                       {0.116204f, -0.71336f},
                                       {0.200548f, 0.766408f}}};
const std::array<b2Vec2, 4> kJaw{{{-0.350104f, 0.70933f},
                                      {0.0596986f, -0.564888f},
                                      {0.238879f, -0.46003f},
                                      {-0.0638129f, 0.795684f}}};

// The outline times s; facing right it is mirrored and reversed, so it stays
// counter-clockwise.
std::vector<b2Vec2> outline(const std::array<b2Vec2, 4>& points, float d, float s) {
  std::vector<b2Vec2> out;
  for (const b2Vec2& p : points) out.emplace_back(p.x * d * s, p.y * s);
  if (d < 0.0f) std::reverse(out.begin(), out.end());
  return out;
}

b2FixtureDef partFixture(float density) {
  b2FixtureDef fixture;
  fixture.density = density;
  fixture.friction = 1.0f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  fixture.filter.groupIndex = 0;
  return fixture;
}
}  // namespace

Snake* Snake::createFromJson(JsonObjectNode* sceneNode, PhysicsWorld* physicsWorld, b2Body* baseBody,
                             const char* imageFile, float scale, float imageScale, std::string params) {
  if (!physicsWorld || !physicsWorld->world || !baseBody) return nullptr;
  auto* snake = new Snake();
  snake->init();
  snake->autorelease();
  // Read before any world pointer is set: a refused snake is freed later by the autorelease pool,
  // and its destructor then finds no sprites or bodies to touch.
  if (!snake->readSettings(params)) return nullptr;
  snake->physicsWorld = physicsWorld;
  snake->world = physicsWorld->world;
  snake->sceneNode = sceneNode;
  snake->baseBody = baseBody;
  snake->setType(kType);
  snake->setSubtype(kDeadlySubtype);
  snake->build(imageFile, scale, imageScale);
  return snake;
}

bool Snake::readSettings(const std::string& params) {
  const std::optional<Json::Value> root = scene_objects::readSettings(params);
  if (!root) {
    CCLog("Snake not built: its settings are not a JSON object");
    return false;
  }
  const Json::Value& r = *root;
  delay = scene_json::number(r["delay"], delay);
  // Only the upper end is capped: 100 becomes 64. Zero or a negative count makes no links, and
  // build then joins the head straight to the base.
  segmentCount = std::min(scene_json::integer(r["segments"], segmentCount), kMaxSegments);
  thickness = scene_json::number(r["thickness"], thickness);
  centreX = scene_json::number(r["startX"], centreX);
  centreY = scene_json::number(r["startY"], centreY);
  speed = scene_json::number(r["speed"], speed);
  rotationLimit = scene_json::number(r["rotationLimit"], rotationLimit);
  moveLimitX = scene_json::number(r["moveLimitX"], moveLimitX);
  moveLimitY = scene_json::number(r["moveLimitY"], moveLimitY);
  kind = scene_json::integer(r["type"], kind);
  if (kind != kBrown && kind != kGreen) {
    CCLog("Snake not built: there is no snake of type %d", kind);
    return false;
  }
  return true;
}

void Snake::build(const char* imageFile, float s, float imageScale) {
  const float r = scene_objects::resolutionFactor();
  baseSprite = PhysicsSprite::create(imageFile, baseBody, s * r * imageScale);
  baseSprite->retain();
  baseSprite->setOpacity(255);
  physicsWorld->addSprite(baseSprite);

  baseX = baseBody->GetPosition().x;
  baseY = baseBody->GetPosition().y;
  // Stored as the PhysicsObject base, because the class also inherits CCNode and the address must
  // be read back as the type it was written as.
  b2compat::setUserData<PhysicsObject>(baseBody, this);
  // A kinematic base holds the chain's weight without being pulled away. Its angle is zeroed
  // because the links below are placed by plain world offsets, which match the base's local hinge
  // point only when it is upright.
  baseBody->SetType(b2_kinematicBody);
  baseBody->SetTransform(b2Vec2(baseX, baseY), 0.0f);
  scene_objects::setFilter(baseBody, kCategory, kMask, true);

  // centreX still holds the raw offset from the settings here; the end of build overwrites it with
  // a world position, whose sign would say nothing about the side.
  flipped = centreX > 0.0f;
  // Only the brown kind keeps the subtype that createFromJson set.
  if (kind != kBrown) setSubtype(0);
  const float d = flipped ? -1.0f : 1.0f;
  const Names& names = kind == kBrown ? kBrownNames : kGreenNames;

  baseSprite->setScale(baseSprite->getScale() * thickness * s * 0.7f);
  baseSprite->setAnchorPoint(ccp(0.1f, 0.5f));
  if (flipped) baseSprite->setFlipY(true);

  const float halfWidth = 0.5f * thickness * s;
  b2Body* previous = baseBody;
  for (int k = 1; k <= segmentCount; ++k) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Links are s apart and s long, so they meet end to end: with s = 1 and the base at height 10,
    // the first is centred at 9 and spans 9.5 to 8.5.
    def.position.Set(baseX, baseY - static_cast<float>(k) * s);
    b2Body* segment = world->CreateBody(&def);
    b2compat::setUserData<PhysicsObject>(segment, this);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, segmentHalfLength * s);
    b2FixtureDef fixture = partFixture(1.0f);
    fixture.shape = &box;
    segment->CreateFixture(&fixture);
    b2MassData mass;
    segment->GetMassData(&mass);
    // Fixes each link's mass at 0.5 whatever its size; the centre and rotational inertia computed
    // from the fixture stay as they were.
    mass.mass = 0.5f;
    segment->SetMassData(&mass);

    if (CurvedSprite* strip = CurvedSprite::create(names.body, previous, segment, 0.1f, -0.1f, halfWidth, 5, flipped))
      addChild(strip, 0);
    segments.push_back(segment);

    // Joins the top of this link to the bottom of the previous one and lets it bend up to 90
    // degrees either way.
    b2RevoluteJointDef hinge;
    hinge.bodyA = segment;
    hinge.bodyB = previous;
    hinge.localAnchorA.Set(0.0f, 0.5f * s);
    hinge.localAnchorB.Set(0.0f, -0.5f * s);
    hinge.referenceAngle = 0.0f;
    hinge.enableLimit = true;
    hinge.lowerAngle = -kPi / 2.0f;
    hinge.upperAngle = kPi / 2.0f;
    hinge.collideConnected = false;
    world->CreateJoint(&hinge);

    // Straightens the chain. The two anchors sit s to the side of the hinge and coincide while the
    // links are in line; any bend parts them, and the zero-length spring pulls them together
    // again, critically damped so that it does not ring.
    b2compat::DistanceJointDef spring;
    spring.bodyA = segment;
    spring.bodyB = previous;
    spring.localAnchorA.Set(s, 0.5f * s);
    spring.localAnchorB.Set(s, -0.5f * s);
    spring.length = 0.0f;
    spring.frequencyHz = 4.0f;
    spring.dampingRatio = 1.0f;
    b2compat::createDistanceJoint(world, spring);
    previous = segment;
  }

  b2BodyDef headDef;
  headDef.type = b2_dynamicBody;
  // Contacts and joints cannot turn the head; its angle changes only where preFrameUpdate sets it.
  headDef.fixedRotation = true;
  headDef.position = previous->GetWorldPoint(b2Vec2(-0.04799843f * d * s, -1.329534f * s));
  headBody = world->CreateBody(&headDef);
  b2compat::setUserData<PhysicsObject>(headBody, this);
  // The outline's area grows with s squared, so density divided by s gives a mass in step with s:
  // at s = 2, four times the area at 0.225 weighs twice as much.
  b2FixtureDef headFixture = partFixture(0.45f / s);
  b2compat::addPolygon(headBody, headFixture, outline(kHead, d, s), "snake head");

  // The driver has no fixture, so it collides with nothing. It starts on the head, which leaves
  // the pulling spring slack at first.
  b2BodyDef driverDef;
  driverDef.type = b2_kinematicBody;
  driverDef.position = headBody->GetPosition();
  driverBody = world->CreateBody(&driverDef);

  b2RevoluteJointDef neck;
  neck.bodyA = headBody;
  neck.bodyB = previous;
  neck.localAnchorA.Set(-0.0113674f * d * s, 0.835227f * s);
  neck.localAnchorB.Set(0.0f, -0.5f * s);
  neck.enableLimit = true;
  // Allows 70 degrees either way. A head at its resting quarter turn therefore forces the last
  // link to lean at least 20 degrees the same way.
  neck.lowerAngle = -1.22173f;
  neck.upperAngle = 1.22173f;
  neckJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&neck));

  headSprite = physicsWorld->createSpriteFromFile(names.headTop, headBody, 1.48f * s, 0.74f * s);
  headSprite->retain();
  // The picture lies a quarter turn from the body's axes, so mirroring the body left to right
  // shows as a vertical flip of the picture.
  if (flipped) headSprite->setFlipY(true);
  headSprite->angleOffset = kQuarterTurn;
  addChild(headSprite, 2);

  if (CurvedSprite* neckStrip =
          CurvedSprite::create(names.body, previous, headBody, 0.0f, 0.25f * thickness * s, halfWidth, 5, flipped))
    addChild(neckStrip, 0);

  b2BodyDef jawDef;
  jawDef.type = b2_dynamicBody;
  jawDef.position = headBody->GetWorldPoint(b2Vec2(0.4188995f * d * s, -0.07307005f * s));
  jawBody = world->CreateBody(&jawDef);
  b2compat::setUserData<PhysicsObject>(jawBody, this);
  b2FixtureDef jawFixture = partFixture(0.45f / s);
  b2compat::addPolygon(jawBody, jawFixture, outline(kJaw, d, s), "snake jaw");

  // Without a motor the jaw only rattles within 5 degrees either way as the head moves.
  b2RevoluteJointDef jaw;
  jaw.bodyA = jawBody;
  jaw.bodyB = headBody;
  jaw.localAnchorA.Set(-0.219584f * d * s, 0.698855f * s);
  jaw.localAnchorB.Set(0.196067f * d * s, 0.629002f * s);
  jaw.enableLimit = true;
  jaw.lowerAngle = -0.08726646f;
  jaw.upperAngle = 0.08726646f;
  jawJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&jaw));

  jawSprite = physicsWorld->createSpriteFromFile(names.headJaw, jawBody, 1.136652f * s, 0.568326f * s);
  jawSprite->retain();
  if (flipped) jawSprite->setFlipY(true);
  jawSprite->angleOffset = kQuarterTurn;
  addChild(jawSprite, 1);

  if ((eyeSprite = QZSprite::create("crocodile-eye"))) {
    const float e = 0.5f * r;
    // The two heights mirror each other about 130, to match the flipped head picture.
    eyeSprite->setPosition(ccp(320.0f * e, (flipped ? 70.0f : 190.0f) * e));
    eyeSprite->setRotation(180.0f);
    eyeSprite->setScale(5.0f * e);
    headSprite->addChild(eyeSprite, 1);
  }

  // A soft, overdamped spring: the head trails the driver smoothly instead of copying its
  // position, and can still be held back by the chain.
  b2compat::DistanceJointDef pull;
  pull.bodyA = driverBody;
  pull.bodyB = headBody;
  pull.length = 0.0f;
  pull.frequencyHz = 2.0f;
  pull.dampingRatio = 2.0f;
  pull.localAnchorA.SetZero();
  pull.localAnchorB.SetZero();
  b2compat::createDistanceJoint(world, pull);

  // Both branches turn the offsets into a world centre. The brown path is measured from the head
  // and replaces the configured limits: with the head at (20, 2) and offsets (3, 0), the centre is
  // (18, 7) and the path spans x 13 to 23 and y 4 to 10. The green path is measured from the base
  // and keeps its limits.
  if (kind == kBrown) {
    const b2Vec2 head = headBody->GetPosition();
    centreX = head.x + centreX - 5.0f;
    centreY = head.y + centreY + 5.0f;
    moveLimitX = 5.0f;
    moveLimitY = 3.0f;
  } else {
    centreX = baseX + centreX;
    centreY = baseY + centreY;
  }
}

// The driver is left out because the destructor destroys it; listing it here would have it
// destroyed twice.
std::vector<b2Body*> Snake::sceneBodies() const {
  std::vector<b2Body*> out{baseBody};
  out.insert(out.end(), segments.begin(), segments.end());
  if (headBody) out.push_back(headBody);
  if (jawBody) out.push_back(jawBody);
  return out;
}

// The sprites are null when the settings were refused, and the driver is destroyed only while its
// world still exists.
Snake::~Snake() {
  for (PhysicsSprite* sprite : {baseSprite, headSprite, jawSprite}) {
    if (!sprite) continue;
    if (physicsWorld) physicsWorld->removeSprite(sprite);
    sprite->release();
  }
  if (driverBody && scene_objects::worldAlive(world)) world->DestroyBody(driverBody);
}

// Turns the head's downward axis, where the mouth is, towards the car, but only while the car is
// on the side it faces. Unflipped, with the head at (10, 5) and the car at (6, 1), the result is
// -45 degrees; a car level with the head gives -90, the resting angle. A car that has passed, or
// is not found yet, also gives the resting angle.
float Snake::angleToCar(b2Body* head) {
  const float resting = restingAngle();
  if (!car) {
    car = physicsWorld ? physicsWorld->vehicle : nullptr;
    return resting;
  }
  if (!car->chassisBody || !head) return resting;
  const b2Vec2 p = car->chassisBody->GetPosition();
  const b2Vec2 t = head->GetPosition();
  if ((!flipped && t.x > p.x) || (flipped && p.x > t.x)) return -std::atan2(t.x - p.x, t.y - p.y);
  return resting;
}

void Snake::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const float step = static_cast<float>(dt);
  time += step;
  // The clock runs on during the wait, so the path is joined part way round: a delay of 2 at speed
  // 0.2 starts 0.4 of a turn in.
  if (kind == kBrown && time < delay) return;
  if (kind != kBrown && kind != kGreen) return;
  float a = angleToCar(headBody);
  const float q = restingAngle();
  if (kind == kGreen) {
    // The absolute value keeps the clamp's bounds in order, which std::clamp requires. With a
    // limit of 25, an unflipped head stays between -115 and -65 degrees.
    const float limit = std::fabs(rotationLimit) * kDegrees;
    a = std::clamp(a, q - limit, q + limit);
  }

  // speed counts turns per second, so 0.2 takes 5 seconds for one round.
  const float phi = speed * time * 2.0f * kPi;
  const b2Vec2 target(centreX + std::cos(phi) * moveLimitX, centreY + std::sin(phi) * moveLimitY);
  scene_objects::stepTowards(driverBody, target, kDriverSpeed * step);

  const float c = headBody->GetAngle();
  // Limits the turn to 3 degrees per frame at 60 frames a second. The plain difference needs no
  // wrapping, since targets stay between -180 and 0 degrees, or 0 and 180 when flipped.
  const float change = std::clamp(a - c, -step * kTurnRate, step * kTurnRate);
  headBody->SetTransform(headBody->GetPosition(), c + change);

  // Holds the green base a quarter turn round, so its chain leaves sideways rather than downwards;
  // the brown base keeps the zero angle from build.
  if (kind == kGreen) baseBody->SetTransform(baseBody->GetPosition(), q);
}
