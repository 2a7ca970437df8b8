/*
 * Builds and drives a three-axle truck on the shared four-wheeler base, adding a second rear wheel
 * with its own joint, sprite, dust and contact mask. Every step that handles wheels therefore has
 * to include this third one as well. The pedal methods set the joint motors and throttleState,
 * from which update derives rpm, smokeLevel and boost. Those three values then shape the sounds
 * and the diesel smoke. Contact bits collected by onContact decide in update whether the truck is
 * airborne, and are cleared afterwards.
 */
#include "vehicles/cars/PlayerCarTruck.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/DieselSmoke.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

PlayerCarTruck::PlayerCarTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                               CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  const CCPoint points[4] = {{-2.0f, -1.0f}, {1.0f, -0.5f}, {1.3f, -0.5f}, {2.95f, -1.0f}};
  const float strengths[4] = {2.5f, 8.0f, 6.0f, 2.5f};
  const int fires[4] = {0, 1, 3, 4};
  // Spreads the four points over fire slots 0, 1, 3 and 4 and leaves slot 2 as the base set it.
  // The alpha limit for slot 3 below thus belongs to the point at (1.3, -0.5).
  for (int i = 0; i < 4; ++i) {
    fireOffsets[fires[i]] = points[i];
    fireStrengths[fires[i]] = strengths[i];
  }
  fireMaxAlphas[3] = 0.2f;
  const int limits[4] = {4000, 400, 200, 0};
  std::copy(limits, limits + 4, dirtLimits);
  engineSoundFile = "audio/engine-diesel.ogg";
  turboSoundFile = "audio/engine-diesel-turbo.ogg";
  boostDecayRate = 0.45f;
  boostDecayFloor = 0.01f;
  motorSpeed = repeatMul(15.0f, 1.05f, engineLevel);
  maxBoost = repeatMul(0.5f, 1.15f, engineLevel);
  // Takes one step fewer than motorSpeed and maxBoost, so the first engine level adds nothing to
  // the turbo rate.
  turboRate = repeatMul(0.3f, 1.1f, engineLevel - 1);
  springDamping = repeatMul(0.2f, 1.11f, suspensionLevel);
  wheelFriction = repeatMul(0.75f, 1.115f, tiresLevel);
  springFrequency = 4.0f;
  motorTorque = 10.0f;
  awdShare = 0.5f;
  wheelRadius = rearWheelRadius = 0.55f;
  wheelOffsetX = 2.05f;
  wheelOffsetY = 0.25f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  // Comes after the tuning values because the build reads the wheel radius and offsets, and starts
  // the engine sound.
  buildTruck(spawn);
  airTorque = 90.0f;
}

void PlayerCarTruck::buildTruck(CCPoint p) {
  if (!world) return;
  const b2Vec2 outline[] = {{-2.875f, 0.2f}, {-2.875f, -0.5f}, {2.875f, -0.5f}, {2.9325f, 0.2f}, {1.15f, 1.1f}};
  makeChassis(p, outline, 0.95f, 0.045f, false);

  const float y = p.y - wheelOffsetY;
  // With wheelOffsetX at 2.05 the wheels stand at -1.4, -2.65 and +2.8 from p.x. The rear pair is
  // 1.25 apart with a diameter of 1.1, which leaves a gap of 0.15; a larger radius would soon make
  // them overlap.
  rearWheel = makeWheel(p.x - wheelOffsetX + 0.65f, y, wheelRadius, 0.2f);
  rear2Wheel = makeWheel(p.x - wheelOffsetX - 0.6f, y, wheelRadius, 0.2f);
  frontWheel = makeWheel(p.x + wheelOffsetX + 0.75f, y, wheelRadius, 0.2f);
  rearJoint = makeWheelJoint(rearWheel);
  rear2Joint = makeWheelJoint(rear2Wheel);
  frontJoint = makeWheelJoint(frontWheel);

  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile("car-truck", chassisBody, 7.013699f, 7.013699f);
    chassisSprite->angleOffset = 0.025f;
    const float side = 2.15f * wheelRadius;
    frontTireSprite = physics->createSpriteFromFile("car-monster-tire", frontWheel, side, side);
    rearTireSprite = physics->createSpriteFromFile("car-monster-tire", rearWheel, side, side);
    rear2TireSprite = physics->createSpriteFromFile("car-monster-tire", rear2Wheel, side, side);
    registerBodySprite(chassisSprite);
    for (PhysicsSprite* tire : {frontTireSprite, rearTireSprite, rear2TireSprite}) registerWheelSprite(tire);
    rearDust = makeDust();
    rear2Dust = makeDust();
    frontDust = makeDust();
    exhaustSmoke = makeDieselSmoke();
    spriteLayer->addChild(rearTireSprite, 2);
    spriteLayer->addChild(rear2TireSprite, 2);
    spriteLayer->addChild(frontTireSprite, 2);
    spriteLayer->addChild(chassisSprite, 1);
    for (cocos2d::CCNode* node : {static_cast<cocos2d::CCNode*>(frontDust), static_cast<cocos2d::CCNode*>(rearDust),
                                  static_cast<cocos2d::CCNode*>(rear2Dust), static_cast<cocos2d::CCNode*>(exhaustSmoke)})
      if (node) spriteLayer->addChild(node, 0);
  }
  // Outside the sprite block, so a truck without graphics still gets its driver.
  createDriver(CCPoint(p.x + 0.85f, p.y + 1.65f), world, 0, nullptr, nullptr);
  startEngineSound();
}

void PlayerCarTruck::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  if (airFrames > 5) addFrameTorque(chassisBody, airTorque * clamp01(1.0f - chassisBody->GetAngularVelocity()));
  // The pull is per wheel. At no boost each rear wheel gets 1.25 and the front 2.5, so both axle
  // groups pull equally; at boost 0.5 it is 6.25 for each rear wheel and 7.5 for the front, before
  // headroom and air are applied.
  const float rearPull = (2.0f * boost + 0.25f) * (1.0f - awdShare) * motorTorque;
  const float frontPull = (2.0f * boost + 0.5f) * awdShare * motorTorque;
  const float air = airFrames > 0 ? 0.25f : 1.0f;
  rearJoint->SetMaxMotorTorque(rearPull * wheelHeadroom(rearWheel) * air);
  rear2Joint->SetMaxMotorTorque(rearPull * wheelHeadroom(rear2Wheel) * air);
  frontJoint->SetMaxMotorTorque(frontPull * wheelHeadroom(frontWheel) * air);
  for (b2WheelJoint* joint : {rearJoint, rear2Joint, frontJoint}) joint->SetMotorSpeed(-motorSpeed);
  throttleState = 1;
}

// Two modes, split by forward speed: above the threshold from beginBrake the motors hold the
// wheels still, below it they drive the truck backwards.
void PlayerCarTruck::onBrake() {
  if (!chassisBody) return;
  const float threshold = beginBrake();
  if (chassisBody->GetLinearVelocity().x > threshold) {
    // A motor's torque acts back on the chassis, so a full brake in the air would pitch the truck;
    // after five airborne frames only 1 of the 20 is left.
    const float torque = airFrames > 5 ? 1.0f : 20.0f;
    for (b2WheelJoint* joint : {rearJoint, rear2Joint, frontJoint}) {
      joint->SetMaxMotorTorque(torque);
      joint->SetMotorSpeed(0.0f);
    }
    // Braking counts as an idle engine, so update lets boost and rpm fall. Reversing sets 1
    // instead and builds them up as driving forward does.
    throttleState = 0;
    return;
  }
  const float rearPull = (0.7f * boost + 0.3f) * (1.0f - awdShare) * motorTorque;
  rearJoint->SetMaxMotorTorque(rearPull * wheelHeadroom(rearWheel));
  rear2Joint->SetMaxMotorTorque(rearPull * wheelHeadroom(rear2Wheel));
  // The high power makes the front pull fade much sooner than the rear as headroom shrinks: a
  // headroom of 0.5 leaves only about 0.06.
  frontJoint->SetMaxMotorTorque(std::pow(wheelHeadroom(frontWheel), 4.05f) * awdShare * motorTorque *
                                (0.5f * boost + 0.5f));
  for (b2WheelJoint* joint : {rearJoint, rear2Joint, frontJoint}) joint->SetMotorSpeed(motorSpeed);
  throttleState = 1;
}

void PlayerCarTruck::onPedalsReleased() {
  throttleState = 0;
  // The joints are null when there was no world to build in, and this method has no chassis test
  // before it.
  for (b2WheelJoint* joint : {rearJoint, rear2Joint, frontJoint})
    if (joint) joint->SetMaxMotorTorque(0.0f);
}

void PlayerCarTruck::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCarFourWheeler::onContact(other, ownBody, otherFixture);
  // ORs the type in, so several touches within one step are all kept until update clears the mask.
  if (other && ownBody == rear2Wheel) rear2Contacts |= other->getType();
}

void PlayerCarTruck::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  const float e = engineOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    const float w1 = rearWheel->GetAngularVelocity();
    const float w2 = rear2Wheel->GetAngularVelocity();
    // The sum of both rear speeds over 10 is their average over 5, matching the scale of the front
    // wheel. With all wheels at 15 and the engine on, the target is 1.5 + 1.5 + 1 = 4.
    const float target = std::fabs(w1 + w2) / 10.0f * (1.0f - awdShare) +
                         std::fabs(frontWheel->GetAngularVelocity()) / 5.0f * awdShare + e;
    rpm += (target - rpm) * 6.0f * dt;
    // Follows the pedal with a short ramp, taking a tenth of a second between 0 and 1.
    smokeLevel = clamp01(smokeLevel + 10.0f * dt);
  } else {
    rpm += (e - rpm) * 3.0f * dt;
    smokeLevel = clamp01(smokeLevel - 10.0f * dt);
  }
  updateWheelEffects(rearDust, rearWheel, rearContacts, wheelRadius, 0.0f);
  updateWheelEffects(rear2Dust, rear2Wheel, rear2Contacts, wheelRadius, 0.0f);
  updateWheelEffects(frontDust, frontWheel, frontContacts, wheelRadius, 0.0f);
  // One touching wheel or the chassis is enough to count as grounded. While grounded, takeOffX is
  // renewed on each update, so in the air it holds the last position on the ground.
  if (rearContacts == 0 && rear2Contacts == 0 && frontContacts == 0 && chassisContacts == 0) {
    ++airFrames;
  } else {
    adjustSpringForLoop(rearContacts, rearJoint, 1.6f, springFrequency);
    adjustSpringForLoop(rear2Contacts, rear2Joint, 1.6f, springFrequency);
    adjustSpringForLoop(frontContacts, frontJoint, 1.6f, springFrequency);
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  }
  // Has to stay below the dust, spring and airborne steps, which read these masks.
  rearContacts = rear2Contacts = frontContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
  if (throttleState == 1) {
    // Growth speeds up with boost and is a fixed sixtieth per call, independent of dt: at
    // turboRate 0.3 it adds 0.00175 from zero and about 0.0036 at boost 0.5.
    boost = std::clamp(boost + (0.75f * boost + 0.35f) * turboRate / 60.0f, 0.0f, maxBoost);
    throttleTime += dt;
  } else {
    throttleTime = 0.0f;
    // Loses a share of the boost plus a small constant, which lets it reach zero instead of only
    // creeping towards it. At boost 0.5 the loss is 0.235 a second.
    boost = std::clamp(boost - (boostDecayRate * boost * dt + boostDecayFloor * dt), 0.0f, maxBoost);
  }
  updateSounds(e);
  updateSmoke();
}

// Pedal and turbo work against each other: as smokeLevel falls the engine drops from full volume
// to 0.45, while the turbo's factor rises from 0.7 to 1.2. The lower limit of 0.1 on v keeps the
// turbo faintly audible without boost.
void PlayerCarTruck::updateSounds(float e) {
  setLoop(engineSoundId, 0.45f + 0.55f * smokeLevel, 0.5f + 0.075f * (rpm - e));
  const float v = std::clamp(0.5f * boost + 0.05f, 0.1f, 1.0f);
  setLoop(turboSoundId, (0.7f + 0.5f * (1.0f - smokeLevel)) * v * 1.55f * 0.4f, boost / 6.0f + 0.5f);
}

void PlayerCarTruck::updateSmoke() {
  DieselSmokeSettings smoke;
  smoke.stack = CCPoint(135.0f, 217.5f);
  smoke.drive = smokeLevel + boost;
  smoke.endSizeSpan = 3.25f;
  smoke.endSizeScale = 0.35f;
  // The pedal weighs more than the boost here: held down without boost it gives about 0.44, and a
  // boost of 0.5 raises that to about 0.56.
  smoke.darkness = 0.25f * (1.75f * smokeLevel + boost);
  smoke.engineOn = engineOn;
  driveDieselSmoke(exhaustSmoke, chassisSprite, chassisBody->GetLinearVelocity(), smoke);
}

void PlayerCarTruck::setEffectsPaused(bool paused) {
  PlayerCarFourWheeler::setEffectsPaused(paused);
  // These two emitters belong to this class, so they are paused here along with the base's own
  // effects, each only if it was created.
  if (rear2Dust) rear2Dust->setPaused(paused);
  if (exhaustSmoke) exhaustSmoke->setPaused(paused);
}

float PlayerCarTruck::getTotalMass() {
  if (!chassisBody) return 0.0f;
  // Adds the one wheel that this class keeps itself; it exists whenever the chassis does.
  return PlayerCarFourWheeler::getTotalMass() + rear2Wheel->GetMass();
}
