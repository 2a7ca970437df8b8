/*
 * Builds a craft pushed by one force instead of driven wheels, and steps it. The constructor turns
 * the upgrade levels and the stage's gravity into one tuning set, then buildBody joins hull, ball
 * skirt, engine mount and propeller from it. The pedal handlers set only flags and the throttle
 * state, apart from a mud force; update turns the flags into force and torque on the hull. Contact
 * bits gather in onContact between two updates, and update reads them for dust, air time and rails
 * before clearing them, so that order has to stay.
 */
#include "vehicles/special/PlayerCarHoverCraft.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "vehicles/attachments/HoverCraftSkirt.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/core/WorldQueries.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
// Half a turn is enough: the sine stays at or above zero between 0 and pi, so the blade shrinks
// and grows without being mirrored.
constexpr float kHoverPropellerWrap = 3.14159f;
// The propeller sprite: a thin blade whose height spins.
constexpr float kHoverPropellerWidth = 0.14545454f;
constexpr float kHoverPropellerHeight = 1.1636363f;
// Both offsets count from the build point, which puts the propeller 0.8 to the right of the mount
// and 0.32 above it.
const b2Vec2 kHoverMountOffset(-1.9f, 0.9f);
const b2Vec2 kHoverPropellerOffset(-1.1f, 1.22f);
}  // namespace

// Half of the thrust follows gravity: at g = 0.5 the base is 22.5 * 0.75 = 16.875, at g = 1 the
// full 22.5. Stability level 0 gives an angle of -0.7 and a mount limit of -0.2; level 20 gives
// -0.1 and 0.15. Friction level 16 halves the ball damping from 30 to 15. Engine level 14 brings
// the throttle limit to 1.
HoverCraftTuning HoverCraftTuning::forLevels(const std::array<int, 4>& levels, float g) {
  const int e = levels[0];
  const auto s = static_cast<float>(levels[1]);
  const auto f = static_cast<float>(levels[2]);
  const auto a = static_cast<float>(levels[3]);
  HoverCraftTuning t;
  t.thrust = repeatMul(22.5f * (0.5f * g + 0.5f), 1.02f, e);
  t.turboCeiling = repeatMul(0.5f, 1.15f, e);
  t.turboRate = repeatMul(1.0f, 1.1f, e - 1);
  t.throttleLimit = 0.5f + 0.5f * static_cast<float>(e) / 14.0f;
  t.thrustAngle = -0.7f + 0.03f * s;
  t.thrustPointX = 0.5f - 0.04f * s;
  t.thrustPointY = -1.0f;
  t.mountUpperLimit = 0.35f * s / 20.0f - 0.2f;
  t.ballDamping = 30.0f - 0.9375f * f;
  t.dragThreshold = 8.0f + 0.6f * a;
  t.airTorque = 50.0f * g;
  return t;
}

PlayerCarHoverCraft::PlayerCarHoverCraft(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                         Stage* stage, CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  if (stage && stage->getStageId() == stage_id::kNuclear) {
    buoyancyForce = 8.0f;
    liquidDamping = 4.0f;
  } else {
    buoyancyForce = 17.0f;
    liquidDamping = 1.5f;
  }
  const int limits[4] = {3000, 0, 250, 0};
  std::copy(limits, limits + 4, dirtLimits);
  fireOffsets[0] = CCPoint(-2.0f, -0.1f);
  fireOffsets[4] = CCPoint(2.0f, -0.1f);
  fireStrengths[1] = 5.0f;
  fireStrengths[3] = 4.0f;
  fireMaxAlphas[3] = 0.2f;
  levels = catalogueUpgradeLevels(kIndex);
  // The tuning has to be ready before buildBody, which reads the ball damping and the mount's
  // upper limit while it creates the skirt and the hinge. Without a stage, normal gravity is
  // assumed.
  tuning = HoverCraftTuning::forLevels(levels, stage ? stage->getGravityScale() : 1.0f);
  airTorque = tuning.airTorque;
  turbo.max = tuning.turboCeiling;
  turbo.rate = tuning.turboRate;
  turbo.flutterVolume = 0.0f;  // no blow-off valve
  rpm = 0.0f;
  boost = 0.0f;
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
}

PlayerCarHoverCraft::~PlayerCarHoverCraft() {
  stopEngineSound();
  if (skirt) skirt->release();
}

b2Body* PlayerCarHoverCraft::makePart(const b2Vec2& at, float halfWidth, float halfHeight, float density,
                                      float angularDamping) {
  b2PolygonShape box;
  box.SetAsBox(halfWidth, halfHeight);
  return makeOneFixtureBody(world, this, box,
                            {.at = at, .angularDamping = angularDamping, .density = density, .friction = 0.2f,
                             .category = PlayerCar::kType, .mask = getChassisMask()});
}

void PlayerCarHoverCraft::buildBody(CCPoint p) {
  if (!world) return;
  const b2Vec2 origin(p.x, p.y);

  b2BodyDef hullDef;
  hullDef.type = b2_dynamicBody;
  hullDef.bullet = true;
  hullDef.gravityScale = 1.0f;
  // The outline below is relative to this raised position, so the hull's flat underside lies 0.2
  // under the build point.
  hullDef.position = origin + b2Vec2(0.0f, 0.4f);
  chassisBody = world->CreateBody(&hullDef);
  b2compat::setUserData<PhysicsObject>(chassisBody, this);
  b2FixtureDef hullFixture;
  hullFixture.density = 0.2f;
  hullFixture.friction = 0.2f;
  hullFixture.restitution = 0.0f;
  hullFixture.filter.categoryBits = PlayerCar::kType;
  hullFixture.filter.maskBits = getChassisMask();
  const b2Vec2 outline[] = {{-2.7f, -0.6f}, {2.0f, -0.6f}, {2.2f, -0.2f}, {1.2f, 0.7f}, {-2.1f, -0.1f}};
  b2compat::addPolygon(chassisBody, hullFixture, outline, "hovercraft hull");

  const bool drawn = spriteLayer && physics;
  if (drawn) {
    chassisSprite = physics->createSpriteFromFile("hovercraft", chassisBody, 5.688889f, 2.8444445f);
    spriteLayer->addChild(chassisSprite, 1);
    registerBodySprite(chassisSprite);
    const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
    rearDust = makeVehicleEmitter(dirt, 0.75f);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
    frontDust = makeVehicleEmitter(dirt, 0.75f);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
  }

  const b2Vec2 skirtAt = origin + b2Vec2(0.0f, -0.3f);
  skirt = new HoverCraftSkirt(world, chassisBody, skirtAt.x, skirtAt.y, 6.5f, 0.8f, getWheelMask(),
                              tuning.ballDamping, stage, this);
  // The autorelease gives up the reference from new and the retain takes one for this car, which
  // the destructor releases. Dropping either call unbalances the count.
  skirt->autorelease();
  skirt->retain();  // read every step, also without a node tree
  if (drawn) {
    physics->addSprite(skirt);
    spriteLayer->addChild(skirt, 1);
  }

  mountBody = makePart(origin + kHoverMountOffset, 0.7f, 0.8f, 0.3f, 5.0f);
  if (drawn) {
    mountSprite = physics->createSpriteFromFile("hovercraft_engine", mountBody, 2.0f, 2.0f);
    spriteLayer->addChild(mountSprite, 2);
    registerBodySprite(mountSprite);
  }

  b2WeldJointDef skirtWeld;
  skirtWeld.Initialize(chassisBody, skirt->baseBody(), origin);
  world->CreateJoint(&skirtWeld);

  b2RevoluteJointDef hinge;
  // The mount turns about its own position. At stability level 0 the upper limit equals
  // kMountLowerLimit, both -0.2, which leaves the hinge no play; each level adds 0.0175 radians.
  hinge.Initialize(chassisBody, mountBody, mountBody->GetPosition());
  hinge.enableLimit = true;
  hinge.lowerAngle = kMountLowerLimit;
  hinge.upperAngle = tuning.mountUpperLimit;
  hinge.enableMotor = true;
  hinge.motorSpeed = 0.0f;
  // The small torque cap keeps the centring motor soft, so the impulses that update gives the
  // mount can still tilt it.
  hinge.maxMotorTorque = kMountMotorTorque;
  mountHinge = static_cast<b2RevoluteJoint*>(world->CreateJoint(&hinge));

  propellerBody = makePart(origin + kHoverPropellerOffset, 0.05f, 0.5f, 0.15f, 0.0f);
  if (drawn) {
    propellerSprite = physics->createSpriteFromFile("propeller", propellerBody, kHoverPropellerWidth, kHoverPropellerHeight);
    spriteLayer->addChild(propellerSprite, 1);
    // The creation scale is kept because update overwrites the sprite's scale each step and needs
    // the full blade height to multiply.
    propellerScaleY = propellerSprite->getScaleY();
  }
  b2WeldJointDef propellerWeld;
  // Welded to the mount, the propeller tilts with it but does not spin as a body; the spin is
  // drawn through the sprite's height alone.
  propellerWeld.Initialize(mountBody, propellerBody, mountBody->GetPosition());
  world->CreateJoint(&propellerWeld);

  createDriver(CCPoint(p.x - 0.05f, p.y + 0.3f), world, 0, nullptr, nullptr);
  startEngineSound();
}

// Returns null when there is no skirt or it has too few balls, so callers may ask for a fixed
// index such as kFrontBall. A negative index is not caught.
b2Body* PlayerCarHoverCraft::ball(int i) const {
  if (!skirt || static_cast<int>(skirt->wheels.size()) <= i) return nullptr;
  return skirt->wheels[static_cast<std::size_t>(i)];
}

// Gas and brake exclude each other: the pedal handled last wins. Both set throttleState to 1,
// since the engine revs up in either direction, and update applies the force.
void PlayerCarHoverCraft::onGas() {
  applyForwardMudForce();
  gasHeld = true;
  brakeHeld = false;
  throttleState = 1;
}

void PlayerCarHoverCraft::onBrake() {
  applyBackwardMudForce();
  brakeHeld = true;
  gasHeld = false;
  throttleState = 1;
}

void PlayerCarHoverCraft::onPedalsReleased() {
  throttleState = 0;
  gasHeld = false;
  brakeHeld = false;
}

void PlayerCarHoverCraft::applyStartPush() { applyStartImpulse(chassisBody); }

void PlayerCarHoverCraft::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  if (ownBody == mountBody) {
    // Types are collected as bits, so several contacts within one step add up instead of replacing
    // each other.
    mountContacts |= other->getType();
    return;
  }
  for (int i = 0; i < kBallCount; ++i)
    if (ball(i) == ownBody) {
      ballContacts[static_cast<std::size_t>(i)] |= other->getType();
      return;
    }
}

// Gives 0 to 1 from the contact bits gathered since the last update, so it has to be called before
// they are cleared. With 17 balls, 8 on the rails give about 0.47.
float PlayerCarHoverCraft::railFraction() const {
  if (!stage || stage->getStageId() != stage_id::kRollercoaster) return 0.0f;
  int onRails = 0;
  for (int bits : ballContacts)
    if (bits & kLoopBit) ++onRails;
  return static_cast<float>(onRails) / static_cast<float>(kBallCount);
}

// The offset is added in world axes and does not turn with the mount or the hull. Since the force
// acts on the hull away from its centre, moving this point also changes how strongly the thrust
// pitches the craft.
b2Vec2 PlayerCarHoverCraft::thrustPoint() const {
  return mountBody->GetPosition() + b2Vec2(tuning.thrustPointX, tuning.thrustPointY);
}

// One touching part, be it hull, mount or any ball, ends the air time. The skirt's mudTravel sums
// signed horizontal travel, so driving backwards lowers it, and it stops growing once it reaches
// 1000.
void PlayerCarHoverCraft::countGroundContact(float dt) {
  bool touching = chassisContacts != 0 || mountContacts != 0;
  for (int bits : ballContacts) touching = touching || bits != 0;
  if (!touching) {
    ++airFrames;
    return;
  }
  airFrames = 0;
  takeOffX = chassisBody->GetPosition().x;
  if (skirt && skirt->mudTravel < 1000.0f) skirt->mudTravel += chassisBody->GetLinearVelocity().x * dt;
}

void PlayerCarHoverCraft::update(float dt) {
  if (!chassisBody) return;
  updateCommon(ballContacts[kFrontBall], ballContacts[kRearBall]);

  const float running = engineRunning ? 1.0f : 0.0f;
  // Idle is 1 and full throttle at engine level 14 aims for 11. The absolute value makes the
  // engine rev up for braking as well, where the throttle goes negative.
  const float target = throttleState == 1 ? std::fabs(throttle) * 10.0f + running : running;
  rpm += (target - rpm) * dt * 3.0f;

  propellerPhase += rpm * 10.0f * dt;
  // One subtraction is enough as long as a step adds less than pi: at 60 steps per second and rpm
  // 11 it adds about 1.8.
  if (propellerPhase > kHoverPropellerWrap) propellerPhase -= kHoverPropellerWrap;
  if (propellerSprite) propellerSprite->setScaleY(std::sin(propellerPhase) * propellerScaleY);

  updateWheelEffects(rearDust, ball(kRearBall), ballContacts[kRearBall], 1.0f, 0.0f);
  updateWheelEffects(frontDust, ball(kFrontBall), ballContacts[kFrontBall], 1.0f, 0.0f);
  countGroundContact(dt);
  // Read before the bits are cleared, because the gas branch further down still needs the value.
  const float rails = railFraction();
  ballContacts.fill(0);
  chassisContacts = 0;
  mountContacts = 0;

  // The air brakes the hull above the threshold; below it the last value stays.
  const float speed = getLinearVelocity().Length();
  if (speed > tuning.dragThreshold) dryDamping = (speed - tuning.dragThreshold) * 0.05f;

  checkNeckBreak();
  countFlips();

  // The mount's motor turns it back in line with the hull.
  mountHinge->SetMotorSpeed(-(mountBody->GetAngle() - chassisBody->GetAngle()));

  const bool driven = throttleState == 1;
  turbo.step(boost, driven, dt);
  // The throttle decays by 5 percent per step when no pedal is held, so the engine note falls
  // gradually.
  if (!driven) throttle *= 0.95f;

  if (gasHeld) {
    // Scaled to 60 steps per second: at dt = 1/60 the force equals tuning.thrust, and a longer
    // step gets a larger one.
    float t = tuning.thrust * 60.0f * dt;
    if (airFrames > kAirSteps) {
      const float w = chassisBody->GetAngularVelocity();
      // The torque fades as the hull reaches 1 rad/s nose up: full at 0, half at 0.5, none from 1
      // on. This limits the spin that gas can build up in the air.
      chassisBody->ApplyTorque(airTorque * std::clamp(1.0f - w, 0.0f, 1.0f), true);
      mountBody->ApplyAngularImpulse(-0.05f, true);
      t *= 0.1f;
    } else {
      mountBody->ApplyAngularImpulse(0.05f, true);
    }
    // Balls on rails raise the push by up to half, 1.5 times with all of them touching.
    if (stage && stage->hasLoops()) t *= 1.0f + 0.5f * rails;
    throttle = std::clamp(throttle + 0.05f, -tuning.throttleLimit, tuning.throttleLimit);
    const float angle = chassisBody->GetAngle() + tuning.thrustAngle;
    chassisBody->ApplyForce(t * b2Vec2(std::cos(angle), std::sin(angle)), thrustPoint(), true);
  }
  if (brakeHeld) {
    float t = tuning.thrust * -0.8f * 60.0f * dt;
    // Braking loses its push in the first step without contact, while gas waits for more than
    // kAirSteps. The torque mirrors the gas case and fades out at -1 rad/s.
    if (airFrames > 0) {
      const float w = chassisBody->GetAngularVelocity();
      chassisBody->ApplyTorque(airTorque * std::clamp(-1.0f - w, -1.0f, 0.0f), true);
      t = 0.0f;
    }
    mountBody->ApplyAngularImpulse(-3.0f * dt, true);
    throttle = std::clamp(throttle - 0.05f, -tuning.throttleLimit, tuning.throttleLimit);
    const float angle = chassisBody->GetAngle() - 0.15f;
    chassisBody->ApplyForce(t * b2Vec2(std::cos(angle), std::sin(angle)), thrustPoint(), true);
  }
  updateSounds();
}

void PlayerCarHoverCraft::updateSounds() {
  engineSound.setVolume(1.0f);
  // Idle rpm 1 plays at 0.65, and the rate reaches its cap of 2 at rpm 10.
  engineSound.setRate(std::clamp(rpm * 0.15f + 0.5f, 0.5f, 2.0f));
  turboSound.setVolume(std::clamp(boost * 0.5f + 0.05f, 0.0f, 1.0f) * 0.75f * 0.6f);
  turboSound.setRate(boost * 0.125f);
}

void PlayerCarHoverCraft::startEngineSound() {
  engineSound.start("audio/engine-hovercraft.ogg", 0.0f, 1.0f);
  turboSound.start("audio/engine-diesel-turbo.ogg", 0.0f, 1.0f);
  engineRunning = true;
}

void PlayerCarHoverCraft::stopEngineSound() {
  engineSound.stop();
  turboSound.stop();
  engineRunning = false;
}

// Multiplies the thrust's share along the hull by a damping factor: ball damping 15 gives 1,
// damping 30 gives 0.15.
float PlayerCarHoverCraft::getTuningA() {
  return std::cos(tuning.thrustAngle) * tuning.thrust * (1.0f - (tuning.ballDamping - 15.0f) * 0.85f / 15.0f);
}

void PlayerCarHoverCraft::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({rearDust, frontDust}, paused);
}

void PlayerCarHoverCraft::applyBuoyancy(bool front, bool rear) {
  if (!chassisBody || !contentLayer) return;
  const b2Vec2 at = chassisBody->GetPosition();
  const WorldQueries::LiquidSurface surface = contentLayer->liquidSurfaceAt(at.x);
  if (!surface.found) return;
  // The deeper a ball dips, the stronger the lift.
  if (front && ball(kFrontBall))
    chassisBody->ApplyForce(b2Vec2(0.0f, buoyancyForce * (surface.y - ball(kFrontBall)->GetPosition().y)),
                            at + b2Vec2(0.5f, 0.0f), true);
  if (rear && ball(kRearBall))
    chassisBody->ApplyForce(b2Vec2(0.0f, buoyancyForce * (surface.y - ball(kRearBall)->GetPosition().y)),
                            at + b2Vec2(-1.5f, 0.0f), true);
}

float PlayerCarHoverCraft::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = propellerBody->GetMass() + chassisBody->GetMass();  // the skirt's carrier is the hull
  if (skirt)
    for (b2Body* b : skirt->wheels) mass += b->GetMass();
  return mass + chassisBody->GetMass() + mountBody->GetMass();
}
