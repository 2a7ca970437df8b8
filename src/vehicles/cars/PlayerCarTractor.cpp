/*
 * Builds and drives a tractor with its own joints instead of the shared body builder: a soft rear
 * tyre on a fixed hub, a sprung front wheel and an exhaust stack that can bend and break off. The
 * pedal methods set the motors and throttleState; update turns that state into rpm, throttle and
 * boost, which then feed the sounds and smoke. onContact gathers contact bits per part, and update
 * reads them all before clearing them for the next round.
 */
#include "vehicles/cars/PlayerCarTractor.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "gl/CCShaderCache.h"
#include "vehicles/core/DieselSmoke.h"
#include "vehicles/core/SoftTire.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

constexpr float kRearRadius = 1.09f;
constexpr float kFrontRadius = 0.47f;
// Image points (pixels from the bottom-left, y up).
const CCPoint kStackTip(47.5f, 120.0f);       // the exhaust image's open end
const CCPoint kChassisStack(347.5f, 250.0f);  // the stub left on the hood
const CCPoint kSteeringWheelMount(260.0f, 210.0f);
}  // namespace

PlayerCarTractor::PlayerCarTractor(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                   Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  // The shared reader fills the four slots in catalogue order.
  tireLevel = suspensionLevel;
  fuelLevel = tiresLevel;
  stabilityLevel = fourthLevel;
  airTorque = 30.0f;
  const int limits[4] = {4000, 800, 100, 0};
  std::copy(limits, limits + 4, dirtLimits);
  fireOffsets[0] = CCPoint(-1.3f, -0.8f);
  fireOffsets[4] = CCPoint(1.9f, -0.5f);
  fireStrengths[1] = 6.0f;
  fireStrengths[3] = 5.0f;
  fireMaxAlphas[3] = 0.2f;
  engineSoundFile = "audio/engine-diesel.ogg";
  turboSoundFile = "audio/engine-diesel-turbo.ogg";
  motorSpeed = repeatMul(15.0f, 1.05f, engineLevel);
  maxBoost = repeatMul(0.5f, 1.15f, engineLevel);
  turboRate = repeatMul(0.3f, 1.1f, engineLevel);
  wheelFriction = repeatMul(0.8f, 1.15f, tireLevel);
  motorTorque = 20.0f;
  awdShare = 0.5f;
  springFrequency = 5.0f;
  springDamping = 1.35f;
  wheelRadius = kFrontRadius;
  rearWheelRadius = kRearRadius;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  buildTractor(spawn);
}

PlayerCarTractor::~PlayerCarTractor() {
  stopEngineSound();
  // Balances the retain in buildTractor; there is no tyre to release if that method returned early
  // for lack of a world.
  if (rearTire) rearTire->release();
}

// The order matters: the chassis must exist before the exhaust and wheels are joined to it, and
// sprites need the finished bodies. Without a world nothing is built, which is why the driving
// methods test chassisBody or the joints first.
void PlayerCarTractor::buildTractor(CCPoint p) {
  if (!world) return;
  b2BodyDef chassisDef;
  chassisDef.type = b2_dynamicBody;
  chassisDef.bullet = true;
  chassisDef.position.Set(p.x, p.y + 1.0f);
  chassisBody = world->CreateBody(&chassisDef);
  b2compat::setUserData<PhysicsObject>(chassisBody, this);
  b2FixtureDef chassisFixture;
  chassisFixture.density = 0.65f;
  chassisFixture.friction = 0.2f;
  chassisFixture.restitution = 0.0f;
  chassisFixture.filter.categoryBits = kType;
  chassisFixture.filter.maskBits = getChassisMask();
  const b2Vec2 outline[] = {{1.5725f, -0.1895f}, {2.1215f, -0.0065f}, {2.213f, 0.5425f},   {2.1215f, 1.0915f},
                            {1.0235f, 1.22875f}, {-2.0875f, 1.04575f}, {-2.22475f, 0.22225f}};
  // Box2D needs a convex polygon, by default with at most eight corners; this outline has seven,
  // in chassis coordinates.
  b2compat::addPolygon(chassisBody, chassisFixture, outline, "tractor chassis");
  // More stability sits the tractor lower.
  setChassisMassCentre(static_cast<float>(stabilityLevel - 1) * 0.035f, false);

  makeExhaust();

  rearTire = new SoftTire("car-tractor-tire", stage, world, p.x - 1.2261f, p.y + 0.57645f, kRearRadius, 0.6f, 6.0f,
                          0.5f, wheelFriction, getWheelMask(), this);
  rearTire->retain();  // also without a sprite layer to hold it
  rearWheel = rearTire->hubBody;
  rearTireSprite = rearTire;
  frontWheel = makeWheel(p.x + 1.83f, p.y + 0.501625f, kFrontRadius, 0.5f);

  // No suspension at the back: the soft tyre is the spring.
  b2RevoluteJointDef hub;
  // Anchored at the wheel's own centre, so the hub can spin but not shift against the chassis.
  hub.Initialize(chassisBody, rearWheel, rearWheel->GetPosition());
  hub.enableLimit = false;
  hub.enableMotor = true;
  // With a target speed of zero this strong motor holds the rear wheel still until a pedal method
  // replaces the torque.
  hub.maxMotorTorque = 500.0f;
  hub.motorSpeed = 0.0f;
  rearHubJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&hub));
  frontJoint = makeWheelJoint(frontWheel);
  if (physics) physics->addSprite(rearTire);

  if (spriteLayer && physics) {
    // The lowest tier uses half-size image coordinates, so the mount (260, 210) becomes (130, 105)
    // and the steering wheel is scaled to match.
    lowResChassis = displayFacts().resolutionTier == 0;
    exhaustSprite = physics->createSpriteFromFile("car-tractor-exhaust", exhaustBody, 0.8365715f, 1.673143f);
    chassisSprite = physics->createSpriteFromFile("car-tractor", chassisBody, 6.692572f, 3.346286f);
    frontTireSprite = physics->createSpriteFromFile("car-tractor-tire", frontWheel, 0.94f, 0.94f);
    steeringWheel = QZSprite::create("car-tractor-steering-wheel");
    if (steeringWheel && chassisSprite) {
      // Behind the chassis image, seen through the cab's window.
      if (lowResChassis) {
        steeringWheel->setPosition(CCPoint(kSteeringWheelMount.x * 0.5f, kSteeringWheelMount.y * 0.5f));
        steeringWheel->setScale(0.5f);
      } else {
        steeringWheel->setPosition(kSteeringWheelMount);
      }
      chassisSprite->addChild(steeringWheel, -1);
    }
    registerBodySprite(steeringWheel);
    registerBodySprite(exhaustSprite);
    registerBodySprite(chassisSprite);
    registerWheelSprite(rearTire);
    registerWheelSprite(frontTireSprite);
    rearDust = makeDust();
    frontDust = makeDust();
    exhaustSmoke = stage ? makeDieselSmoke() : nullptr;
    // These four share one depth, so the order of adding decides what covers what: chassis over
    // exhaust, tyres over chassis. Dust and smoke go behind them at depth 0.
    spriteLayer->addChild(exhaustSprite, 1);
    spriteLayer->addChild(chassisSprite, 1);
    spriteLayer->addChild(rearTire, 1);
    spriteLayer->addChild(frontTireSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
    if (exhaustSmoke) spriteLayer->addChild(exhaustSmoke, 0);
  }
  createDriver(CCPoint(p.x - 1.175775f, p.y + 2.013f), world, 0, nullptr, nullptr);
  startEngineSound();
}

void PlayerCarTractor::makeExhaust() {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = true;
  // The pipe's centre; with a half height of 0.68625 its lower end sits at about 1.235, just above
  // the hood's highest corner at 1.22875.
  def.position = chassisBody->GetWorldPoint(b2Vec2(1.281f, 1.9215f));
  exhaustBody = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(exhaustBody, this);
  b2PolygonShape pipe;
  pipe.SetAsBox(0.0915f, 0.68625f);
  b2FixtureDef fixture;
  fixture.shape = &pipe;
  fixture.density = 0.65f;
  fixture.friction = 0.2f;
  fixture.filter.categoryBits = kType;
  fixture.filter.maskBits = getChassisMask();
  // Box2D never lets fixtures with the same negative group collide, whatever their masks say.
  fixture.filter.groupIndex = -1;
  exhaustBody->CreateFixture(&fixture);
  // Locked straight at first; every knock widens the limits to where it bent.
  b2RevoluteJointDef hold;
  // The hinge lies 1.0 below the pipe's centre, inside the chassis, so the stack tips from its
  // base. The straight-down offset is right because the chassis has not turned yet.
  hold.Initialize(chassisBody, exhaustBody, exhaustBody->GetWorldCenter() - b2Vec2(0.0f, 1.0f));
  hold.enableLimit = true;
  hold.lowerAngle = 0.0f;
  hold.upperAngle = 0.0f;
  hold.enableMotor = false;
  hold.collideConnected = false;
  exhaustJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&hold));
}

// Torque fades over the last 1 rad/s below top speed and is zero at or above it. With a share of
// 0.5 and motorTorque 20, a wheel turning 0.4 below top speed gets 10 * 0.4 = 4, times the boost
// factor. The absolute speed lets reversing use the same limit.
float PlayerCarTractor::rearPull(float boostFactor) const {
  return (1.0f - awdShare) * motorTorque * clamp01(motorSpeed - std::fabs(rearWheel->GetAngularVelocity())) *
         boostFactor;
}

float PlayerCarTractor::frontPull(float boostFactor) const {
  return awdShare * motorTorque * clamp01(frontTopSpeed() - std::fabs(frontWheel->GetAngularVelocity())) *
         boostFactor;
}

void PlayerCarTractor::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  // Lifts the nose after more than five airborne frames. The torque is full at zero or backward
  // spin, half at 0.5 rad/s and gone at 1, which limits how fast the driver can turn the tractor
  // this way.
  if (airFrames > 5) addFrameTorque(chassisBody, airTorque * clamp01(1.0f - chassisBody->GetAngularVelocity()));
  float rearTorque = rearPull(gasBoostFactor());
  float frontTorque = frontPull(gasBoostFactor());
  // Wheel torque drops to a quarter from the first airborne frame, before the air control above
  // sets in.
  if (airFrames > 0) {
    rearTorque *= 0.25f;
    frontTorque *= 0.25f;
  }
  rearHubJoint->SetMaxMotorTorque(rearTorque);
  // Negative motor speed rolls the tractor forward; onBrake uses the positive sign to back up.
  rearHubJoint->SetMotorSpeed(-motorSpeed);
  frontJoint->SetMaxMotorTorque(frontTorque);
  frontJoint->SetMotorSpeed(-frontTopSpeed());
  throttleState = 1;
}

// One pedal does two jobs: above the threshold from beginBrake the motors brake towards zero
// speed, and below it they drive backwards.
void PlayerCarTractor::onBrake() {
  if (!chassisBody) return;
  const float threshold = beginBrake();
  if (chassisBody->GetLinearVelocity().x > threshold) {
    // Stopping a wheel turns the chassis in reaction, so in the air the brake is only a twentieth
    // as strong.
    const float hold = airFrames > 5 ? 1.25f : 25.0f;
    rearHubJoint->SetMaxMotorTorque(hold);
    rearHubJoint->SetMotorSpeed(0.0f);
    frontJoint->SetMaxMotorTorque(hold);
    frontJoint->SetMotorSpeed(0.0f);
    throttleState = 0;
    return;
  }
  // Slow enough: back up at half the forward pull.
  const float factor = gasBoostFactor() * 0.5f;
  rearHubJoint->SetMaxMotorTorque(rearPull(factor));
  rearHubJoint->SetMotorSpeed(motorSpeed);
  frontJoint->SetMaxMotorTorque(frontPull(factor));
  frontJoint->SetMotorSpeed(frontTopSpeed());
  // Reversing counts as throttle, so rpm and boost build as they do under gas.
  throttleState = 1;
}

// With no torque the motors cannot act on their old target speeds, so the wheels roll freely.
void PlayerCarTractor::onPedalsReleased() {
  if (rearHubJoint) rearHubJoint->SetMaxMotorTorque(0.0f);
  if (frontJoint) frontJoint->SetMaxMotorTorque(0.0f);
  throttleState = 0;
}

// Contacts must be read before the reset further down, and boost and throttle must be settled
// before the sounds and smoke that use them.
void PlayerCarTractor::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  const float e = engineOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    // Chases a fifth of the wheel speed plus the idle value. At 15 rad/s with the engine on the
    // target is 4, so a sixtieth of a second takes rpm from 1 to 1.3.
    rpm += (std::fabs(rearWheel->GetAngularVelocity()) / 5.0f + e - rpm) * 6.0f * dt;
    throttle = clamp01(throttle + 10.0f * dt);
  } else {
    rpm += (e - rpm) * 3.0f * dt;
    throttle = clamp01(throttle - 10.0f * dt);
  }
  updateWheelEffects(rearDust, rearWheel, rearContacts & 64, 0.99735f, 0.0f);
  updateWheelEffects(frontDust, frontWheel, frontContacts & 64, 0.43005f, 0.0f);
  // A touch by any part, even the exhaust, ends the airborne count; takeOffX then keeps the last x
  // position on the ground.
  if (rearContacts == 0 && frontContacts == 0 && chassisContacts == 0 && exhaustContacts == 0) {
    ++airFrames;
  } else {
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  }
  if (exhaustJoint && exhaustContacts != 0) bendExhaust();
  // On one wheel, turn back towards the other.
  if (rearContacts != 0 && frontContacts == 0) {
    chassisBody->ApplyTorque(-antiRollTorque(), true);
  } else if (frontContacts != 0 && rearContacts == 0) {
    chassisBody->ApplyTorque(antiRollTorque(), true);
  }
  if (rearContacts != 0 || frontContacts != 0) {
    const float a = chassisBody->GetAngle();
    // The vector is the chassis's own downward direction: (0, -1) when level, (1, 0) when standing
    // on its tail. Pushing at the mass centre adds no turn.
    chassisBody->ApplyForce(downforce() * b2Vec2(std::sin(a), -std::cos(a)), chassisBody->GetWorldCenter(), true);
  }
  frontContacts = rearContacts = chassisContacts = exhaustContacts = 0;
  checkNeckBreak();
  countFlips();
  if (throttleState == 1) {
    // Boost feeds itself: the factor before turboRate is 0.35 at zero and 1.1 at boost 1.
    boost = std::clamp(boost + (0.75f * boost + 0.35f) * turboRate / 60.0f, 0.0f, maxBoost);
  } else {
    // The constant 0.05 part brings boost all the way to zero, where a purely proportional fall
    // would only approach it.
    boost = std::clamp(boost - (1.45f * boost * dt + 0.05f * dt), 0.0f, maxBoost);
  }
  updateSounds(e);
  updateSmoke();
}

// A hard knock can push the joint slightly past its limits before the solver corrects it, and that
// angle is what gets kept. Past kExhaustBreakAngle either way, the joint is destroyed instead.
void PlayerCarTractor::bendExhaust() {
  const float a = exhaustJoint->GetJointAngle();
  if (a < -kExhaustBreakAngle || a > kExhaustBreakAngle) {
    world->DestroyJoint(exhaustJoint);
    // The null joint marks the stack as lost: smokeSource moves to the hood and getTotalMass
    // leaves the pipe out.
    exhaustJoint = nullptr;
    return;
  }
  // The stack stays bent where the knock left it.
  float lower = exhaustJoint->GetLowerLimit();
  float upper = exhaustJoint->GetUpperLimit();
  if (a < 0.0f) {
    // The limits only ever widen from 0: a knock to -0.1 gives the range -0.1 to 0, and a later
    // one to 0.05 extends it to 0.05. Lower therefore stays at or below upper.
    lower = std::min(a, lower);
  } else {
    upper = std::max(a, upper);
  }
  exhaustJoint->SetLimits(lower, upper);
}

// Louder as boost rises and as the throttle closes: the first factor is 0.7 at full throttle and
// 1.2 with none. The 0.1 floor keeps the whistle audible without boost.
float PlayerCarTractor::turboVolume() const {
  const float v = std::clamp(0.5f * boost + 0.05f, 0.1f, 1.0f);
  return (0.7f + 0.5f * (1.0f - throttle)) * v * 1.55f * 0.2f;
}

void PlayerCarTractor::updateSounds(float e) {
  setLoop(engineSoundId, 0.45f + 0.55f * throttle, 0.5f + 0.075f * (rpm - e));
  if (turboSoundId == kNoSound) return;
  // The whistle idles below half rate; the audio engine keeps it in its range.
  CocosDenshion::SimpleAudioEngine* audio = CocosDenshion::SimpleAudioEngine::sharedEngine();
  audio->setEffectVolume(turboSoundId, turboVolume());
  audio->setEffectRate(turboSoundId, 0.4f + boost / 10.0f);
}

// While the stack is attached its sprite's transform carries the tip along, so the smoke follows
// every bend. Afterwards the stub on the chassis image takes over, scaled for the image size in
// use.
CCPoint PlayerCarTractor::smokeSource() const {
  if (exhaustJoint && exhaustSprite)
    return cocos2d::CCPointApplyAffineTransform(kStackTip, exhaustSprite->nodeToParentTransform());
  if (!chassisSprite) return CCPoint(0.0f, 0.0f);
  const float s = lowResChassis ? 0.5f : 1.0f;
  return cocos2d::CCPointApplyAffineTransform(CCPoint(kChassisStack.x * s, kChassisStack.y * s),
                                              chassisSprite->nodeToParentTransform());
}

void PlayerCarTractor::updateSmoke() {
  if (!exhaustSmoke) return;
  DieselSmokeSettings smoke;
  smoke.drive = boost + throttle;
  // Throttle weighs more than boost: full throttle without boost gives 0.4375, and each 0.1 of
  // boost adds 0.025.
  smoke.darkness = 0.25f * (1.75f * throttle + boost);
  smoke.engineOn = engineOn;
  driveDieselSmoke(exhaustSmoke, nullptr, chassisBody->GetLinearVelocity(), smoke);
  exhaustSmoke->setSourcePosition(smokeSource());
}

void PlayerCarTractor::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other) return;
  if (ownBody == frontWheel) frontContacts |= other->getType();
  // The soft tyre is made of several bodies, so a touch on any of them counts as rear contact. The
  // bits are OR-ed because several contacts can arrive between two updates.
  if (rearTire && rearTire->ownsBody(ownBody)) rearContacts |= other->getType();
  if (ownBody == exhaustBody) exhaustContacts |= other->getType();
}

float PlayerCarTractor::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = rearTire->hubBody->GetMass();
  // The tyre's mass is spread over its hub and rim bodies, so the hub alone would come out too
  // light.
  for (b2Body* rim : rearTire->rimBodies) mass += rim->GetMass();
  mass += chassisBody->GetMass() + frontWheel->GetMass();
  if (exhaustJoint) mass += exhaustBody->GetMass();
  return mass;
}

// The base class handles all targets first, so the shader and corner anchor set here for the soft
// tyre are the ones that remain.
void PlayerCarTractor::releaseDirtTextures(std::vector<DirtTarget>& targets) {
  PlayerCar::releaseDirtTextures(targets);
  for (const DirtTarget& target : targets) {
    if (target.sprite != rearTire) continue;
    rearTire->setShaderProgram(cocos2d::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    rearTire->setAnchorPoint(CCPoint(0.0f, 0.0f));
  }
}

void PlayerCarTractor::setEffectsPaused(bool paused) {
  PlayerCarFourWheeler::setEffectsPaused(paused);
  if (exhaustSmoke) exhaustSmoke->setPaused(paused);
}
