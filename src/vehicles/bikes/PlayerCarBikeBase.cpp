/*
 * Turns upgrade levels into tuning, builds a two-wheeled vehicle with its rider from a body plan,
 * and runs it each frame. The constructor only stores numbers; the derived constructor must then
 * call buildBody, which uses them. Pedal calls act on the wheel joints through drive, and
 * onContact records what the wheels touch in wheelContacts. update reads those contacts for common
 * work, dust and the ground step, then moves rpm and boost, from which updateSounds sets the
 * engine and turbo loops.
 */
#include "vehicles/bikes/PlayerCarBikeBase.h"

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/bikes/UpgradeLevels.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/NeckBreak.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

// The tuning comes in as a function pointer because a virtual call from a base constructor would
// not reach the derived class.
PlayerCarBikeBase::PlayerCarBikeBase(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer,
                                     b2Body* groundBody, Stage* stage, BikeTuning (*tune)(const BikeLevels&))
    : PlayerCar(vehicleIndex, world, spriteLayer, groundBody, stage) {
  engineSoundOn = true;
  const int limits[4] = {1200, 200, 550, 50};
  const std::uint16_t weights[4] = {25, 40, 35, 0};
  std::copy(limits, limits + 4, dirtLimits);
  std::copy(weights, weights + 4, dirtWeights);
  levels = catalogueLevels(vehicleIndex);
  const BikeTuning t = tune(levels);
  suspensionFrequency = t.suspensionFrequency;
  suspensionDamping = t.suspensionDamping;
  motorSpeed = t.motorSpeed;
  turbo.max = t.turboMax;
  turbo.rate = t.turboRate;
  airRotationSpeed = t.airRotationSpeed;
  motorTorque = t.motorTorque;
  tireFriction = t.tireFriction;
  frontDriveShare = t.frontDriveShare;
  wheelOffsetY = t.wheelOffsetY;
  wheelRadius = t.wheelRadius;
  wheelBase = t.wheelBase;
  centreDrop_ = t.centreDrop;
  rpm = 0.0f;
  boost = 0.0f;
}

PlayerCarBikeBase::~PlayerCarBikeBase() { stopEngineSound(); }

// Filled by position, rear before front in each pair. It is made anew for each pedal call, so it
// carries the current speed and torque.
DriveTrain PlayerCarBikeBase::driveTrain() const {
  return DriveTrain{rearWheelBody, frontWheelBody, rearWheelJoint, frontWheelJoint,
                    motorSpeed,    motorTorque,    frontDriveShare};
}

void PlayerCarBikeBase::buildBody(CCPoint p, const BodyPlan& plan) {
  // Without a world nothing is built and chassisBody stays null, which the pedal calls, update and
  // getTotalMass check for.
  if (!world) return;
  chassisBody = makeVehicleChassis(*this, b2Vec2(p.x, p.y + 1.0f), plan.outline, 1.0f, 1.5f);
  // A better suspension sits lower.
  shiftCentreOfMass(chassisBody, b2Vec2(0.0f, -centreDrop_));

  const float wheelY = p.y - wheelOffsetY;
  rearWheelBody =
      makeVehicleWheel(*this, b2Vec2(p.x - wheelBase, wheelY), wheelRadius, plan.wheelDensity, tireFriction);
  // The front tyre gets 15% of the rear's friction, so a tireFriction of 1.0 leaves 0.15 and the
  // front slides far more easily.
  frontWheelBody =
      makeVehicleWheel(*this, b2Vec2(p.x + wheelBase, wheelY), wheelRadius, plan.wheelDensity, tireFriction * 0.15f);
  rearWheelJoint = makeVehicleWheelJoint(world, chassisBody, rearWheelBody, b2Vec2(0.0f, 1.0f), suspensionFrequency,
                                         suspensionDamping);
  b2Vec2 fork(-0.45f, 1.0f);  // the front fork leans back
  // Scales the axis to unit length like the rear one, giving about (-0.41, 0.91), so both springs
  // work on the same scale.
  fork.Normalize();
  frontWheelJoint =
      makeVehicleWheelJoint(world, chassisBody, frontWheelBody, fork, suspensionFrequency, suspensionDamping);

  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile(plan.chassisImage, chassisBody, plan.chassisSize.width,
                                                  plan.chassisSize.height);
    const float side = 2.15f * wheelRadius;
    frontWheelSprite = physics->createSpriteFromFile(plan.tireImage, frontWheelBody, side, side);
    rearWheelSprite = physics->createSpriteFromFile(plan.tireImage, rearWheelBody, side, side);
    // Without a stage the file name is null, and the emitters are tested before being added to the
    // layer.
    const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
    rearDirtEmitter = makeVehicleEmitter(dirt, 0.75f);
    frontDirtEmitter = makeVehicleEmitter(dirt, 0.75f);
    spriteLayer->addChild(rearWheelSprite, 1);
    spriteLayer->addChild(frontWheelSprite, 1);
    spriteLayer->addChild(chassisSprite, 1);
    if (frontDirtEmitter) spriteLayer->addChild(frontDirtEmitter, 0);
    if (rearDirtEmitter) spriteLayer->addChild(rearDirtEmitter, 0);
    registerBodySprite(chassisSprite);
    registerWheelSprite(frontWheelSprite);
    registerWheelSprite(rearWheelSprite);
  }
  // Built even without sprites. The rider's point is 0.3 behind and 0.35 above the chassis origin,
  // which sits at P + (0, 1).
  rider = buildBikeRider(*this, CCPoint(p.x - 0.3f, p.y + 1.35f), world, plan.rider);
  startEngineSound();
}

void PlayerCarBikeBase::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  // The last argument tells the pedals apart: true for gas here, false for the brake, with the
  // same speed and ramp.
  airRotation(*this, airRotationSpeed, drive.airRamp(airFrames), true);
  drive.gas(*this, driveTrain());
}

void PlayerCarBikeBase::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  airRotation(*this, airRotationSpeed, drive.airRamp(airFrames), false);
  drive.brake(*this, driveTrain());
}

void PlayerCarBikeBase::onPedalsReleased() { TwoWheelDrive::release(*this, driveTrain()); }

void PlayerCarBikeBase::applyStartPush() { applyStartImpulse(chassisBody); }

void PlayerCarBikeBase::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  // The base class sees every contact, including those with no other object; only the wheel record
  // needs one for its type.
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (other) wheelContacts.note(ownBody, frontWheelBody, rearWheelBody, other->getType());
}

void PlayerCarBikeBase::update(float dt) {
  if (!chassisBody) return;
  updateCommon(wheelContacts.front, wheelContacts.rear);
  // The resting value for rpm: 1 with the engine sound on, 0 with it off, so the needle sinks to
  // zero after stopEngineSound.
  const float idle = engineSoundOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    // The needle follows the rear wheel, whatever reaches the front.
    const float target = std::fabs(rearWheelBody->GetAngularVelocity() / 5.0f) + idle;
    // Closes part of the gap each frame. At 50 rad/s the target is 10 + 1 = 11; from 1, a step of
    // 1/60 s adds 10 * 6 / 60 = 1. Off the gas the rate is halved, so the needle falls more slowly
    // than it climbs.
    rpm += (target - rpm) * 6.0f * dt;
  } else {
    rpm += (idle - rpm) * 3.0f * dt;
  }
  updateWheelEffects(rearDirtEmitter, rearWheelBody, wheelContacts.rear, wheelRadius, 0.0f);
  updateWheelEffects(frontDirtEmitter, frontWheelBody, wheelContacts.front, wheelRadius, 0.0f);
  wheelContacts.groundStep(*this, rearWheelJoint, frontWheelJoint, suspensionFrequency, 1.6f);
  // The rider lets go of seat, bar and pegs: he falls off as a loose ragdoll.
  NeckBreak::apply(*this, {&headSpring, &torsoSpring, &rider.seatJoint, &rider.handJoint, &rider.footJoint});
  countFlips();
  turbo.step(boost, throttleState == 1, dt);
  updateSounds(idle);
}

void PlayerCarBikeBase::updateSounds(float idle) {
  // Idle gives 0.5, and 10 above idle gives the top rate of 2.0. Below idle the clamp holds 0.5.
  const float rate = std::clamp((rpm - idle) * 0.15f + 0.5f, 0.5f, 2.0f);
  // Gets quieter as the pitch rises: 0.25 at rate 0.5, about 0.083 at rate 2.0.
  engineSound.setVolume((0.5f - (rate - 0.5f) / 4.5f) * 0.5f);
  engineSound.setRate(rate);
  // A faint 0.009 remains at zero boost; the volume stops growing at boost 1.9, where it is
  // 0.1875.
  turboSound.setVolume(std::clamp(0.5f * boost + 0.05f, 0.0f, 1.0f) * 0.75f * 0.25f);
  turboSound.setRate(0.5f * boost + 0.5f);
}

void PlayerCarBikeBase::startEngineSound() {
  // Both loops start silent and become audible once updateSounds sets their volume.
  engineSound.start("audio/engine.ogg", 0.0f, 1.0f);
  turboSound.start("audio/turbo.ogg", 0.0f, 1.001f);
  engineSoundOn = true;
}

void PlayerCarBikeBase::stopEngineSound() {
  engineSound.stop();
  turboSound.stop();
  engineSoundOn = false;
}

void PlayerCarBikeBase::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  // Both pointers are null when the vehicle was built without a sprite layer.
  pauseEmitters({rearDirtEmitter, frontDirtEmitter}, paused);
}

float PlayerCarBikeBase::getTotalMass() {
  // buildBody makes the chassis and both wheels together, so testing the chassis covers all three.
  if (!chassisBody) return 0.0f;
  return chassisBody->GetMass() + rearWheelBody->GetMass() + frontWheelBody->GetMass();
}
