/*
 * Builds a hinged creature round a body supplied by the scene and animates it before each frame.
 * The base floats on a spring anchor, the jaw turns on a motorised hinge and a flap hangs from the
 * jaw. preFrameUpdate advances one clock, from which it derives both the jaw's motor direction and
 * the anchor's dive, then looks for the car to turn the eye and drop the flap. The destructor
 * destroys just the anchor and the flap, so the base and jaw bodies need another owner.
 */
#include "objects/creatures/Crocodile.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
constexpr float kRadiansToDegrees = 57.29578f;
const b2Vec2 kEyePoint(1.02598f, 0.232944f);
// The flap goes for good once the car is this far right of the eye.
constexpr float kFlapPassed = 2.0f;

b2FixtureDef partFixture(float density) {
  b2FixtureDef fixture;
  fixture.density = density;
  fixture.friction = 2.0f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  fixture.filter.groupIndex = 0;
  return fixture;
}
}  // namespace

Crocodile* Crocodile::createFromJson(JsonObjectNode* sceneNode, PhysicsWorld* physicsWorld, b2Body* baseBody,
                                     const char* imageFile, float scale, float imageScale, std::string params) {
  if (!physicsWorld || !physicsWorld->world || !baseBody) return nullptr;
  // Parsed before anything is created, so a refusal leaves the world and the base body untouched.
  const std::optional<Json::Value> settings = scene_objects::readSettings(params);
  if (!settings) {
    CCLog("Crocodile not built: its settings are not a JSON object");
    return nullptr;
  }
  auto* croc = new Crocodile();
  croc->init();
  croc->autorelease();
  croc->physicsWorld = physicsWorld;
  croc->world = physicsWorld->world;
  croc->sceneNode = sceneNode;
  croc->baseBody = baseBody;
  croc->setType(kType);
  croc->setSubtype(kSubtype);
  croc->build(imageFile, scale, imageScale);
  // Read after build, which uses none of these values. Each member's default is passed as the
  // fallback, and the key "time" feeds period.
  const Json::Value& r = *settings;
  croc->period = scene_json::number(r["time"], croc->period);
  croc->delay = scene_json::number(r["delay"], croc->delay);
  croc->dutyCycle = scene_json::number(r["dutyCycle"], croc->dutyCycle);
  croc->openJaws = scene_json::boolean(r["openJaws"], croc->openJaws);
  croc->dive = scene_json::boolean(r["dive"], croc->dive);
  return croc;
}

void Crocodile::build(const char* imageFile, float s, float imageScale) {
  const float r = scene_objects::resolutionFactor();
  baseSprite = PhysicsSprite::create(imageFile, baseBody, s * r * imageScale);
  // This reference is given back in the destructor, so the pointer stays valid whatever the
  // physics world does with its own.
  baseSprite->retain();
  baseSprite->setOpacity(255);
  physicsWorld->addSprite(baseSprite);

  startX = baseBody->GetPosition().x;
  startY = baseBody->GetPosition().y;
  // Stored as the PhysicsObject base: the class also inherits CCNode, so the address must be read
  // back as the same type it was written as.
  b2compat::setUserData<PhysicsObject>(baseBody, this);
  scene_objects::setFilter(baseBody, kCategory, kMask, true);
  // It floats on its anchor's spring: a fixed body would leave both ends of
  // the spring immovable.
  if (baseBody->GetType() != b2_dynamicBody) baseBody->SetType(b2_dynamicBody);

  anchorBody = scene_objects::hangOnVerticalSpring(world, baseBody, baseBody->GetPosition(), 0.0f, -0.5f, 0.5f);

  b2BodyDef jawDef;
  jawDef.type = b2_dynamicBody;
  jawDef.position = baseBody->GetWorldPoint(b2Vec2(-0.163861f * s, 0.605882f * s));
  jawBody = world->CreateBody(&jawDef);
  b2compat::setUserData<PhysicsObject>(jawBody, this);
  const std::vector<b2Vec2> jawShape{{-1.80353f * s, -0.406796f * s}, {1.9629f * s, 0.145036f * s},
                                     {1.03674f * s, 0.623137f * s}};
  // Area grows with s squared, so dividing the density by s makes the mass grow in step with s: at
  // s = 2 the area is four times larger, the density 0.2 and the mass double.
  b2compat::addPolygon(jawBody, partFixture(0.4f / s), jawShape, "crocodile jaw");

  b2BodyDef flapDef;
  flapDef.type = b2_dynamicBody;
  flapDef.position = baseBody->GetWorldPoint(b2Vec2(-1.92794f * s, 0.2109f * s));
  flapBody = world->CreateBody(&flapDef);
  const std::vector<b2Vec2> flapShape{{-0.00289f, 0.00422407f}, {1.09057f, -1.83729f}, {2.54515f, 0.886404f}};
  b2compat::addPolygon(flapBody, partFixture(0.01f / s), flapShape, "crocodile flap");

  // The joint angle is the base's minus the jaw's, so a growing angle turns the jaw clockwise
  // about the hinge at its right end and lifts the left tip, from shut at 0 to 45 degrees. The
  // anchors already meet: -0.163861 + 1.75571 = 1.59185 in x.
  b2RevoluteJointDef jaw;
  jaw.bodyA = jawBody;
  jaw.bodyB = baseBody;
  jaw.localAnchorA.Set(1.75571f * s, 0.00473833f * s);
  jaw.localAnchorB.Set(1.59185f * s, 0.610616f * s);
  jaw.referenceAngle = 0.0f;
  jaw.enableLimit = true;
  jaw.lowerAngle = 0.0f;
  jaw.upperAngle = 0.7853982f;
  jaw.enableMotor = true;
  jaw.motorSpeed = kOpenSpeed;
  // With no torque the motor is limp; preFrameUpdate gives it strength only when openJaws is set.
  // Otherwise the jaw swings freely between its limits.
  jaw.maxMotorTorque = 0.0f;
  jawJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&jaw));

  // The flap's own origin is pinned near the jaw's left tip, and it can swing up to 70 degrees to
  // one side of the jaw.
  b2RevoluteJointDef flap;
  flap.bodyA = flapBody;
  flap.bodyB = jawBody;
  flap.localAnchorA.SetZero();
  flap.localAnchorB.Set(-1.7578f * s, -0.393846f * s);
  flap.referenceAngle = 0.0f;
  flap.enableLimit = true;
  flap.lowerAngle = -1.22173f;
  flap.upperAngle = 0.0f;
  flapJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&flap));

  jawSprite = physicsWorld->createSpriteFromFile("crocodile-top", jawBody, 1.60694f * s * 2.51282f, 1.60694f * s);
  jawSprite->retain();
  addChild(jawSprite, 1);

  // The eye is a child of the jaw's sprite and so rides with it. Both extra pictures are optional:
  // a failed load leaves a null pointer.
  if ((eyeSprite = QZSprite::create("crocodile-eye"))) {
    const float e = 0.5f * r;
    eyeSprite->setScale(5.5f * e);
    eyeSprite->setPosition(ccp(420.0f * e, 162.0f * e));
    jawSprite->addChild(eyeSprite, 0);
  }
  if ((bodySprite = QZSprite::create("crocodile-body"))) {
    bodySprite->setScale(1.1f * r);
    bodySprite->setPosition(ccp(345.0f * r, -15.0f * r));
    baseSprite->addChild(bodySprite, 0);
  }
}

// Releases the two sprites retained in build. Bodies are touched only while the world still
// exists, since it takes its bodies with it; destroying one also destroys its joints.
Crocodile::~Crocodile() {
  for (PhysicsSprite* sprite : {baseSprite, jawSprite}) {
    if (!sprite) continue;
    if (physicsWorld) physicsWorld->removeSprite(sprite);
    sprite->release();
  }
  if (scene_objects::worldAlive(world)) {
    if (anchorBody) world->DestroyBody(anchorBody);
    if (flapBody) world->DestroyBody(flapBody);
  }
}

// Moves with the jaw, as the point is fixed in the jaw's coordinates.
b2Vec2 Crocodile::eyePoint() const { return jawBody ? jawBody->GetWorldPoint(kEyePoint) : b2Vec2_zero; }

void Crocodile::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const float step = static_cast<float>(dt);
  elapsed += step;
  const bool started = elapsed >= delay;
  const float since = elapsed - delay;
  if (openJaws && jawJoint) {
    // Fraction of the current cycle, 0 up to 1. With period 3, duty 0.5 and delay 1, elapsed 5
    // gives 4/3 - 1 = 0.33, opening; elapsed 6 gives 0.67, snapping. Before the delay the jaw is
    // held shut, and a period of zero or less pins the fraction at 0.
    const float cycle = period > 0.0f ? since / period - std::floor(since / period) : 0.0f;
    const bool opening = started && cycle <= dutyCycle;
    jawJoint->SetMaxMotorTorque(kJawTorque);
    jawJoint->SetMotorSpeed(opening ? kOpenSpeed : kSnapSpeed);
  }
  if (dive && anchorBody) {
    // Sinks in the first half of each period and rises in the second, ignoring dutyCycle. At one
    // unit a second and period 3, it reaches -1.2 after 1.2 seconds and waits there for 0.3. The
    // clamp needs diveDepth to be no greater than 0.
    const bool sinking = started && period > 0.0f && std::sin(2.0f * kPi * since / period) > 0.0f;
    diveOffset = std::clamp(diveOffset + (sinking ? -step : step), diveDepth, 0.0f);
    anchorBody->SetTransform(b2Vec2(startX, startY + diveOffset), 0.0f);
  }
  // Looked up each frame until there is a vehicle; the frame that finds it stops here, and
  // tracking starts on the next.
  if (!car) {
    car = physicsWorld ? physicsWorld->vehicle : nullptr;
    return;
  }
  if (!car->chassisBody) return;
  const b2Vec2 eye = eyePoint();
  const b2Vec2 c = car->chassisBody->GetPosition();
  // Sprites rotate clockwise in degrees and atan2 counter-clockwise in radians, hence the sign: a
  // car up and to the right at 45 degrees gives -45.
  if (eyeSprite) eyeSprite->setRotation(-std::atan2(c.y - eye.y, c.x - eye.x) * kRadiansToDegrees);
  if (flapBody && c.x - eye.x > kFlapPassed) {
    // Destroying the body frees its joint too, so both pointers are cleared; the null body also
    // keeps this branch and the destructor from destroying it again.
    world->DestroyBody(flapBody);
    flapBody = nullptr;
    flapJoint = nullptr;
  }
}
