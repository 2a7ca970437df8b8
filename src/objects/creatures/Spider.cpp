/*
 * Builds a creature that hangs from a moving anchor on a spring, with two mirrored chains of three
 * motorised leg pieces. build makes the legs before the anchor and records the anchor's start,
 * round which preFrameUpdate later moves it. While the car is within reach and the delay is over,
 * the anchor follows the car sideways and bobs, and the leg motors twitch on the way down; the
 * eyes follow the car at any distance. The destructor destroys just the anchor body, so the body
 * and leg pieces need another owner.
 */
#include "objects/creatures/Spider.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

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
constexpr uint16_t kMask = collision::kAll;
constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kRadiansToDegrees = 57.29578f;

// One leg segment, with centre and joint measured from the spider's body, not from the previous
// piece. drawnHeight is twice the vertical half extent, so picture and box match: 2 * 0.710876 =
// 1.42175.
struct LegPiece {
  const char* image;
  b2Vec2 centre;
  b2Vec2 halfExtents;
  float mass;
  b2Vec2 joint;
  float limitCentreDegrees;
  float drawnHeight;
  float imagePixels;
};
// The left side; the right one mirrors every x and every angle.
const LegPiece kPieces[3] = {
    {"spider-leg_back", {-1.03068f, -2.304799f}, {0.245872f, 0.710876f}, 0.5f, {-1.01406f, -1.7954f}, -50.0f,
     1.42175f, 397.0f},
    {"spider-leg_middle", {-1.03068f, -3.5158f}, {0.289479f, 0.836956f}, 0.2f, {-1.03887f, -2.903701f}, 15.0f,
     1.67391f, 413.0f},
    {"spider-leg_front", {-1.03068f, -5.178599f}, {0.304212f, 1.36158f}, 0.11754f, {-1.02549f, -4.1971f}, 45.0f,
     2.72316f, 421.0f},
};
}  // namespace

Spider* Spider::createFromJson(JsonObjectNode* sceneNode, PhysicsWorld* physicsWorld, b2Body* body,
                               const char* imageFile, float scale, float imageScale, std::string params) {
  if (!physicsWorld || !physicsWorld->world || !body) return nullptr;
  const std::optional<Json::Value> settings = scene_objects::readSettings(params);
  // Checked before the spider exists, so a refusal changes nothing in the world.
  if (!settings) {
    CCLog("Spider not built: its settings are not a JSON object");
    return nullptr;
  }
  auto* spider = new Spider();
  spider->init();
  spider->autorelease();
  spider->physicsWorld = physicsWorld;
  spider->world = physicsWorld->world;
  spider->sceneNode = sceneNode;
  spider->body = body;
  spider->setType(kType);
  spider->setSubtype(kSubtype);
  spider->delay = scene_json::number((*settings)["delay"], spider->delay);
  spider->speed = scene_json::number((*settings)["speed"], spider->speed);
  spider->build(imageFile, scale, imageScale);
  return spider;
}

void Spider::build(const char* imageFile, float s, float imageScale) {
  const float r = scene_objects::resolutionFactor();
  bodySprite = PhysicsSprite::create(imageFile, body, r * s * imageScale);
  // Balanced by the release in the destructor. The leg sprites are not retained; they are handed
  // to the scene node.
  bodySprite->retain();
  bodySprite->setOpacity(255);
  physicsWorld->addSprite(bodySprite);

  startX = body->GetPosition().x;
  startY = body->GetPosition().y;
  b2compat::setUserData<PhysicsObject>(body, this);
  // Keeps the body upright against the torque that the leg motors pass back to it.
  body->SetFixedRotation(true);
  // It hangs from its anchor's spring and drops on it: a fixed body could not.
  if (body->GetType() != b2_dynamicBody) body->SetType(b2_dynamicBody);
  scene_objects::setFilter(body, kCategory, kMask, true);

  for (int side = 0; side < 2; ++side) {
    const float m = side == 0 ? 1.0f : -1.0f;
    // Each side is a chain: the back piece hangs from the body, the middle from the back and the
    // front from the middle.
    b2Body* previous = body;
    for (int j = 0; j < 3; ++j) {
      const LegPiece& piece = kPieces[j];
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = body->GetPosition() + b2Vec2(piece.centre.x * m, piece.centre.y);
      b2Body* leg = world->CreateBody(&def);
      b2compat::setUserData<PhysicsObject>(leg, this);
      b2PolygonShape box;
      box.SetAsBox(piece.halfExtents.x, piece.halfExtents.y);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.friction = 1.0f;
      fixture.restitution = 0.0f;
      fixture.density = 1.0f;
      fixture.filter.categoryBits = kCategory;
      fixture.filter.maskBits = kMask;
      fixture.filter.groupIndex = 0;
      leg->CreateFixture(&fixture);
      b2MassData mass;
      leg->GetMassData(&mass);
      // Replaces the mass computed from the box but keeps its centre and rotational inertia.
      mass.mass = piece.mass;
      leg->SetMassData(&mass);

      // The width follows from the height, so the picture keeps its proportions: the back piece is
      // 1.42175 * 128 / 397 = 0.458 wide.
      PhysicsSprite* sprite = physicsWorld->createSpriteFromFile(
          piece.image, leg, piece.drawnHeight * 128.0f / piece.imagePixels, piece.drawnHeight);
      if (side == 1) sprite->setFlipX(true);
      if (sceneNode) sceneNode->addSprite(sprite);

      // Both local anchors come from one world point, so the hinge starts with its ends together.
      const b2Vec2 at = body->GetWorldPoint(b2Vec2(piece.joint.x * m, piece.joint.y));
      b2RevoluteJointDef hinge;
      hinge.bodyA = previous;
      hinge.bodyB = leg;
      hinge.localAnchorA = previous->GetLocalPoint(at);
      hinge.localAnchorB = leg->GetLocalPoint(at);
      hinge.referenceAngle = 0.0f;
      // A window of 20 degrees round the mirrored centre: the back piece gets -60 to -40 on the
      // left and 40 to 60 on the right. The pieces are created at angle 0, outside all three
      // windows, so the joints fold the legs into shape once the world steps.
      const float centre = piece.limitCentreDegrees * m;
      hinge.enableLimit = true;
      hinge.lowerAngle = (centre - 10.0f) * kDegrees;
      hinge.upperAngle = (centre + 10.0f) * kDegrees;
      hinge.enableMotor = true;
      hinge.motorSpeed = 10.0f;
      hinge.maxMotorTorque = 100.0f;
      hinge.collideConnected = false;
      auto* joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&hinge));
      // Slots 0 to 2 are the left leg and 3 to 5 the right; preFrameUpdate relies on this order to
      // drive each side.
      legs[static_cast<std::size_t>(side * 3 + j)] = Leg{leg, joint, sprite};
      previous = leg;
    }
  }

  if ((headSprite = QZSprite::create("spider-head"))) {
    headSprite->setPosition(ccp(256.0f * r, 64.0f * r));
    headSprite->setScale(r);
    bodySprite->addChild(headSprite, 1);
  }
  if ((webSprite = QZSprite::create("spider-web"))) {
    webSprite->setPosition(ccp(256.0f * r, 512.0f));
    webSprite->setScaleX(0.5f);
    webSprite->setScaleY(3.0f);
    bodySprite->addChild(webSprite, -1);
  }

  anchorBody = scene_objects::hangOnVerticalSpring(world, body, b2Vec2(startX, startY), 0.2f, -5.5f, 0.5f);

  // Later targets are measured from where the anchor really ended up, which need not be the body's
  // own position.
  anchorStartX = anchorBody->GetPosition().x;
  anchorStartY = anchorBody->GetPosition().y;

  const b2Vec2 kEyes[4] = {{80.0f, 125.0f}, {180.0f, 125.0f}, {40.0f, 140.0f}, {220.0f, 140.0f}};
  constexpr float kEyeScales[4] = {0.4f, 0.4f, 0.3f, 0.3f};
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    // The eyes are children of the head and cannot be placed without it; the unfilled slots are
    // skipped when the eyes are turned.
    if (!headSprite) break;
    if ((eyes[i] = QZSprite::create("spider-eye"))) {
      eyes[i]->setPosition(ccp(kEyes[i].x * 0.5f * r, kEyes[i].y * 0.5f * r));
      eyes[i]->setScale(kEyeScales[i] * r);
      headSprite->addChild(eyes[i], 1);
    }
  }
}

Spider::~Spider() {
  if (bodySprite) {
    if (physicsWorld) physicsWorld->removeSprite(bodySprite);
    bodySprite->release();
  }
  if (anchorBody && scene_objects::worldAlive(world)) world->DestroyBody(anchorBody);
}

void Spider::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const float step = static_cast<float>(dt);
  time += step;
  if (!car) {
    car = physicsWorld ? physicsWorld->vehicle : nullptr;
    return;
  }
  // Without a chassis there is no position to follow, so the whole update is skipped, though the
  // clock has already advanced.
  if (!car->chassisBody) return;
  const b2Vec2 c = car->chassisBody->GetPosition();
  const b2Vec2 b = body->GetPosition();
  const bool near = (c - b).Length() < kReach;
  // Box2D stops simulating a sleeping body, which would leave the spider hanging still while its
  // anchor moves.
  body->SetAwake(true);
  // Out of reach, the anchor stays put and the leg motors keep the last speeds they were given.
  if (near && time >= delay) {
    const float tau = time - delay;
    const float phi = speed * tau * 2.0f * kPi;
    // Sideways the target follows the car within fixed bounds round the start. Vertically it
    // swings 5 either side of a point 8 below the start: an anchor that began at height 20 moves
    // between 7 and 17.
    const b2Vec2 target(anchorStartX + std::clamp(c.x - anchorStartX, -kLeftBound, kRightBound),
                        anchorStartY + 5.0f * std::sin(phi) - 8.0f);
    scene_objects::stepTowards(anchorBody, target, kAnchorSpeed * step);

    // For a positive speed the cosine is negative while the target descends, so the legs twitch
    // only then, and only in half of each leg cycle.
    const bool twitching = std::sin(legRate * tau * 2.0f * kPi) < 0.0f && std::cos(phi) < 0.0f;
    bool left = false, right = false;
    if (twitching) {
      // A car almost underneath moves both legs; otherwise only the leg on its side moves. With
      // the spider at x 10 and the car at 5, that is the left one.
      if (std::fabs(c.x - b.x) < 3.0f) {
        left = right = true;
      } else {
        left = b.x > c.x;
        right = c.x > b.x;
      }
    }
    for (int j = 0; j < 3; ++j) {
      // The signs are opposite because the right leg mirrors the left. Reversing a motor drives
      // the joint to the other end of its window.
      if (legs[j].joint) legs[j].joint->SetMotorSpeed(left ? kMotorSpeed : -kMotorSpeed);
      if (legs[j + 3].joint) legs[j + 3].joint->SetMotorSpeed(right ? -kMotorSpeed : kMotorSpeed);
    }
  }
  // All the eyes share one direction, taken from a point 2.5 below the body's centre. The minus
  // sign turns atan2's counter-clockwise angle into the clockwise degrees that sprites use.
  const b2Vec2 look = body->GetWorldPoint(b2Vec2(0.0f, -2.5f));
  const float degrees = -std::atan2(c.y - look.y, c.x - look.x) * kRadiansToDegrees;
  for (QZSprite* eye : eyes)
    if (eye) eye->setRotation(degrees);
}
