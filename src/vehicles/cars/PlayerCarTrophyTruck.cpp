/*
 * Builds a two-axle truck from Box2D bodies and drives both of its wheels through joint motors.
 * The constructor turns upgrade levels into tuning values and must do so before it builds, because
 * the build reads the spring and suspension values. The pedal methods set motor torques and
 * throttleState; update then reads that state to move rpm, boost, sound and smoke. onContact
 * gathers touch bits that update clears again after its wheel step. onImpact wears roofHealth down
 * to exactly zero, the value on which updateRoof begins to handle the loose roof.
 */
#include "vehicles/cars/PlayerCarTrophyTruck.h"

#include "vehicles/cars/RoofCarDrive.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/Easing.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/CarCatalog.h"
#include "world/CollisionBits.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
constexpr int kBackOutCurve = 12;
}  // namespace

PlayerCarTrophyTruck::PlayerCarTrophyTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                           Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  fuelLevel = fourthLevel;
  airTorque = 50.0f;
  const int limits[4] = {2000, 400, 300, 20};
  std::copy(limits, limits + 4, dirtLimits);
  engineSoundFile = "audio/engine-trophy.ogg";
  turboSoundFile = "audio/supercharger.ogg";
  // Every engine level is the same share of the full range of steps.
  int topEngine = 16;
  // The size checks keep the lookup inside the catalogue, with 16 as the fallback. A maxLevel of
  // zero is raised to 1, since the steps below divide by it.
  if (static_cast<int>(carCatalog.size()) > kIndex && !carCatalog[kIndex].upgrades.empty())
    topEngine = std::max(1, carCatalog[kIndex].upgrades[0].maxLevel);
  const float le = static_cast<float>(engineLevel);
  // The cast drops the fraction, so some levels add no step. With a top level of 16, level 1 gives
  // 0.75 and thus 0 speed steps, level 8 gives 6 speed and 5 boost steps, and level 16 gives 12
  // and 10.
  speedSteps = static_cast<int>(12.0f / static_cast<float>(topEngine) * le);
  boostSteps = static_cast<int>(10.0f / static_cast<float>(topEngine) * le);
  motorSpeed = repeatMul(25.0f, 1.04f, speedSteps);
  maxBoost = repeatMul(1.0f, 1.15f, boostSteps);
  turboRate = repeatMul(2.8f, 1.1f, boostSteps);
  springFrequency = 3.8f + static_cast<float>(suspensionLevel / 10);
  springDamping = repeatMul(0.19f, 1.11f, suspensionLevel);
  wheelFriction = repeatMul(1.35f, 1.115f, tiresLevel);
  motorTorque = 38.0f;
  awdShare = 0.5f;
  wheelRadius = rearWheelRadius = kWheelRadius;
  wheelOffsetX = 2.1f;
  wheelOffsetY = 0.35f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  buildTrophyTruck(spawn);
}

// Without a world nothing is built and chassisBody stays null, which is what onGas, update and
// getTotalMass test before touching the other parts.
void PlayerCarTrophyTruck::buildTrophyTruck(CCPoint p) {
  if (!world) return;
  const b2Vec2 outline[] = {{-1.25f, -0.65f}, {0.5f, -0.6f},  {2.375f, -0.2f}, {2.375f, 0.15f},
                            {-0.625f, 0.5f},  {-2.75f, 0.3f}, {-3.0f, -0.6f}};
  chassisBody = makePartBody(world, this, b2Vec2(p.x, p.y + 1.45f), outline, 0.65f, kType, getChassisMask(),
                             "trophy truck chassis");
  b2MassData mass;
  chassisBody->GetMassData(&mass);
  // Moves the centre of mass slightly back and lowers it by 0.045 for each suspension level above
  // the first, so level 11 sits 0.45 lower. This has to follow the creation of the outline,
  // because Box2D recalculates mass data when a fixture with density is added.
  mass.center += b2Vec2(-0.1f, -static_cast<float>(suspensionLevel - 1) * 0.045f);
  chassisBody->SetMassData(&mass);

  // Both wheels start at p.y + 0.15, which is 1.3 below the height given to the chassis.
  const float wheelY = p.y + 0.35f - 0.2f;
  rearWheel = makeWheel(p.x - 2.1f, wheelY, kWheelRadius, 0.15f);
  frontWheel = makeWheel(p.x + 2.1f, wheelY, kWheelRadius, 0.15f);
  const b2Vec2 armBox[] = {{-0.8f, -0.3f}, {0.8f, -0.3f}, {0.8f, 0.3f}, {-0.8f, 0.3f}};
  swingArmBody = makePartBody(world, this, b2Vec2(p.x - 1.0f, p.y - 0.8f), armBox, 0.1f, collision::kObstacle,
                              getChassisMask(), "swing arm");
  const b2Vec2 roofOutline[] = {{-1.3f, -0.7f}, {1.2f, -0.7f}, {0.3f, 0.75f}, {-0.9f, 0.75f}};
  roofBody = makePartBody(world, this, b2Vec2(p.x + 0.07f, p.y + 1.7f), roofOutline, 0.1f, kType, getChassisMask(),
                          "trophy truck roof");
  rearJoint = makeAxisWheelJoint(world, chassisBody, rearWheel, b2Vec2(0.0f, 1.0f), springFrequency, springDamping);
  frontJoint =
      makeAxisWheelJoint(world, chassisBody, frontWheel, b2Vec2(0.0f, 1.0f), springFrequency, springDamping);
  roofWeld = weldToChassis(world, chassisBody, roofBody);

  // The bodies and the driver are made even when there is nothing to draw on, so sprites and
  // emitters can stay null and later code has to test them.
  const bool drawn = spriteLayer && physics;
  if (drawn) {
    chassisSprite = physics->createSpriteFromFile("car-trophytruck-chassis", chassisBody, 6.649351f, 2.25974f);
    frontTireSprite = physics->createSpriteFromFile("car-trophytruck-tire", frontWheel, 1.375f, 1.375f);
    rearTireSprite = physics->createSpriteFromFile("car-trophytruck-tire", rearWheel, 1.375f, 1.375f);
    rearDust = makeDust();
    frontDust = makeDust();
    spriteLayer->addChild(rearTireSprite, 2);
    spriteLayer->addChild(frontTireSprite, 2);
    spriteLayer->addChild(chassisSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
    registerBodySprite(chassisSprite);
    registerWheelSprite(frontTireSprite);
    registerWheelSprite(rearTireSprite);
    swingArmSprite =
        physics->createSpriteFromFile("car-trophytruck-suspension", swingArmBody, 1.857143f, 0.7012987f);
    tintPart(swingArmSprite, stage, false);
    spriteLayer->addChild(swingArmSprite, -1);
  }
  createDriver(CCPoint(p.x, p.y + 1.0f), world, 0, nullptr, nullptr);
  if (drawn) {
    roofSprite = physics->createSpriteFromFile("car-trophytruck-roof", roofBody, 2.337662f, 1.727273f);
    tintPart(roofSprite, stage, false);
    // Shares z 1 with the chassis sprite but is added later, so cocos2d draws the roof over the
    // chassis.
    spriteLayer->addChild(roofSprite, 1);
    registerBodySprite(roofSprite);
  }
  preloadCrashSounds();
  if (drawn) {
    smokeEmitter = cocos2d::CCParticleSystemQuad::create("smoke.plist");
    if (smokeEmitter) {
      // Life, start size and start colour keep these values. updateSmoke replaces the emission
      // rate and end size on each run, and the end colour while the engine is on.
      smokeEmitter->setLife(0.75f);
      smokeEmitter->setEmissionRate(10.0f);
      smokeEmitter->setStartSize(0.3f);
      smokeEmitter->setStartColor(cocos2d::ccc4f(1.0f, 1.0f, 1.0f, 0.1f));
      smokeEmitter->setEndColor(cocos2d::ccc4f(1.0f, 1.0f, 1.0f, 0.0f));
      smokeEmitter->setPaused(false);
      spriteLayer->addChild(smokeEmitter, 3);
    }
  }
  startEngineSound();
}

// Uses the absolute wheel speed, so the direction of spin makes no difference. The final factor
// gives half of the eased motorTorque at no boost and 1.5 times at a boost of 1.
float PlayerCarTrophyTruck::driveTorque(float wheelSpeed) const {
  const float w = std::fabs(wheelSpeed);
  // Stays at 1 until the wheel is within one unit of motorSpeed, then fades to 0. At motorSpeed
  // 25, x is 0.2 at rest, 0.192 at wheel speed 24 and about 0.096 at 24.5.
  const float c = clamp01(motorSpeed - w);
  const float x = 0.008f * c * (motorSpeed - w / motorSpeed);
  return applyEasing(kBackOutCurve, clamp01(x)) * motorTorque * (boost + 0.5f);
}

void PlayerCarTrophyTruck::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  // The leaning torque fades as the chassis already turns that way: at angular velocity 0.4 it is
  // 30 of the 50, and from 1 upwards it is zero. Turning the other way still gets no more than 50.
  if (airFrames > 6) addFrameTorque(chassisBody, airTorque * clamp01(1.0f - chassisBody->GetAngularVelocity()));
  // The wheels barely pull in the air.
  const float air = airFrames > 0 ? 0.008f : 1.0f;
  rearJoint->SetMaxMotorTorque(driveTorque(rearWheel->GetAngularVelocity()) * (1.0f - awdShare) * air);
  rearJoint->SetMotorSpeed(-motorSpeed);
  frontJoint->SetMaxMotorTorque(driveTorque(frontWheel->GetAngularVelocity()) * awdShare * air);
  frontJoint->SetMotorSpeed(-motorSpeed);
  throttleState = 1;
}

void PlayerCarTrophyTruck::onPedalsReleased() {
  rearJoint->SetMaxMotorTorque(0.0f);
  frontJoint->SetMaxMotorTorque(0.0f);
  throttleState = 0;
}

// Runs once per step. The contact masks are cleared only after stepWheelsAndAir, and rpm and boost
// are moved before the smoke that depends on boost.
void PlayerCarTrophyTruck::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  updateRoof(dt);
  const float e = engineOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    // Closes a share of the gap to the target, about a tenth per step at 60 steps a second. A
    // wheel speed of 25 with the engine on aims at 6; off the pedal rpm sinks at half that rate
    // towards 1, or 0 with the engine off.
    rpm += (std::fabs(rearWheel->GetAngularVelocity()) / 5.0f + e - rpm) * 6.0f * dt;
  } else {
    rpm += (e - rpm) * 3.0f * dt;
  }
  stepWheelsAndAir(*this, kWheelRadius, kWheelRadius, 0.0f, 0.0f);
  // onContact only adds bits, so without this reset a wheel would seem to touch the ground
  // forever.
  rearContacts = frontContacts = chassisContacts = 0;
  checkNeckBreak();
  applySpeedDownforce(downforceFactor);
  countFlips();
  updateTruckBoost(dt);
  updateSmoke();
  placeSwingArm();
}

void PlayerCarTrophyTruck::updateTruckBoost(float dt) {
  stepBoostWithFlutter(*this, throttle, dt);
  const float e = engineOn ? 1.0f : 0.0f;
  if (engineSoundId != kNoSound) {
    // Subtracting e makes an idling engine play at rate 0.5; the upper limit of 2 is reached when
    // rpm is 10 above idle. The volume formula lowers the first term slightly as the rate climbs,
    // while throttle adds up to 0.25 per unit.
    const float rate = std::clamp(0.5f + 0.15f * (rpm - e), 0.5f, 2.0f);
    setLoopSound(engineSoundId, (0.7f - (rate - 0.5f) / 8.5f) * 0.15f * 0.3f + 0.25f * throttle, rate);
  }
  setLoopSound(turboSoundId, clamp01(0.5f * boost + 0.05f) * 0.35f * 0.2f, 0.5f * boost + 0.5f);
}

void PlayerCarTrophyTruck::updateSmoke() {
  if (!smokeEmitter) return;
  const b2Vec2 source = chassisBody->GetWorldPoint(smokeOffset);
  smokeEmitter->setSourcePosition(CCPoint(source.x, source.y));
  if (chassisSprite) {
    cocos2d::CCAffineTransform turn = chassisSprite->nodeToParentTransform();
    // Dropping the translation leaves a pure direction, so the pull on the smoke turns with the
    // chassis instead of depending on where the truck is.
    turn.tx = turn.ty = 0.0f;
    const CCPoint blow = CCPointApplyAffineTransform(CCPoint(-1.0f, 60.0f), turn);
    const b2Vec2 v = chassisBody->GetLinearVelocity();
    smokeEmitter->setGravity(CCPoint(blow.x + 0.2f * v.x, blow.y + v.y));
  }
  // New particles start at a random angle and end within -10 to +9 degrees of it, so they look
  // different but barely rotate.
  const int spin = gameRand() % 1000;
  smokeEmitter->setStartSpin(static_cast<float>(spin));
  smokeEmitter->setEndSpin(static_cast<float>(spin - 10 + gameRand() % 20));
  // Boost as a share of its maximum: the end colour goes from white down to 0.7 grey and the
  // emission rate from 85 up to 125.
  const float b = boost / maxBoost;
  if (engineOn) {
    const float grey = 1.0f - 0.3f * b;
    smokeEmitter->setEndColor(cocos2d::ccc4f(grey, grey, grey, 0.0f));
    smokeEmitter->setEmissionRate(85.0f + 40.0f * clamp01(b));
  } else {
    // Stops new particles only; those already in the air live out their time.
    smokeEmitter->setEmissionRate(0.0f);
  }
  smokeEmitter->setEndSize(0.85f + 0.3f * clamp01(0.1f * boost));
}

// Poses the arm by hand midway between the chassis origin and the rear wheel, as no joint is made
// for it here. It must run on each update to follow the suspension.
void PlayerCarTrophyTruck::placeSwingArm() {
  if (!swingArmBody) return;
  const b2Vec2 origin = chassisBody->GetPosition();
  const b2Vec2 wheel = rearWheel->GetPosition();
  // Measured in the chassis frame, where the wheel stays behind the origin, so atan2 keeps clear
  // of its jump at 180 degrees when the truck flips. At the build positions d is (2.1, 1.3), about
  // 32 degrees, and the drop leaves about 12.
  const b2Vec2 d = chassisBody->GetLocalVector(origin - wheel);
  swingArmBody->SetTransform(0.5f * (origin + wheel),
                             std::atan2(d.y, d.x) + chassisBody->GetAngle() - kSwingArmDrop);
}

// Impulses on the roof add up against a health of 30: hits of 10 and 12 leave 8, and a further 9
// breaks it. Only the number changes here, because Box2D does not allow joints to be destroyed
// during its contact callbacks.
void PlayerCarTrophyTruck::onImpact(int, b2Body* ownBody, float normalImpulse) {
  if (!roofBody || roofHealth == 0.0f || ownBody != roofBody) return;
  roofHealth -= normalImpulse;
  if (roofHealth >= 0.0f) return;
  // Exactly zero is the mark for a broken roof: it stops further hits from counting and lets
  // updateRoof go ahead.
  roofHealth = 0.0f;
  if (soundEnabled) SimpleAudioEngine::sharedEngine()->playEffect("audio/crash01.ogg", false, 0.5f, 1.0f);
}

void PlayerCarTrophyTruck::updateRoof(float dt) {
  // The roof keeps its own collision category once loose.
  if (!roofBody || roofHealth != 0.0f) return;
  stepBrokenPart(physics, world, {roofBody, roofWeld, roofSprite, roofRemoveTimer}, dt, nullptr, true, 127.0f);
}

void PlayerCarTrophyTruck::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCarFourWheeler::onContact(other, ownBody, otherFixture);
  // Roof touches count as chassis touches. ownBody is tested first because a null roofBody would
  // otherwise match a null ownBody.
  if (other && ownBody && ownBody == roofBody) chassisContacts |= other->getType();
}

void PlayerCarTrophyTruck::setEffectsPaused(bool paused) {
  PlayerCarFourWheeler::setEffectsPaused(paused);
  if (smokeEmitter) smokeEmitter->setPaused(paused);
}

// The swing arm is built together with the chassis and needs no test of its own. The roof counts
// for as long as roofBody is set, even after its health is gone.
float PlayerCarTrophyTruck::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = rearWheel->GetMass() + chassisBody->GetMass() + frontWheel->GetMass() + swingArmBody->GetMass();
  if (roofBody) mass += roofBody->GetMass();
  return mass;
}
