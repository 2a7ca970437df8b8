/*
 * Builds and drives a car with a roof and a motor block welded on, where front and rear tyres have
 * their own sizes and so their own top speeds. The constructor turns upgrade levels into radii,
 * then speeds, then bodies, each step using the one before. The pedal methods set throttleState
 * and motor pull; update steps revs, wheels, downforce and boost, and finishes with the exhaust,
 * which follows the new boost. Impacts lower roofHealth, which can dent the roof before updateRoof
 * detaches it.
 */
#include "vehicles/cars/PlayerCarHotrod.h"

#include "vehicles/cars/RoofCarDrive.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Smaller tyres spin faster: the tyre level, read back from the radius,
// buys less top speed the bigger it is.
float topSpeed(float base, float radius) {
  // Dividing by 0.065 undoes the constructor's radius formula and gives the level back, so the
  // bonus is 20 / level: 20 at level 1, 2 at level 10, 1 at level 20. The radius must be above
  // 0.5, or the division has no usable result.
  return static_cast<float>(static_cast<double>(base) + 2.0 * 10.0 / ((static_cast<double>(radius) - 0.5) / 0.065));
}
}  // namespace

PlayerCarHotrod::PlayerCarHotrod(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                 Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  // The base class's level fields are only slots: here engineLevel holds the rear tyre level and
  // tiresLevel the engine level.
  rearTireLevel = engineLevel;
  driveLevel = suspensionLevel;
  hotrodEngineLevel = tiresLevel;
  frontTireLevel = fourthLevel;
  setRoofCarEffects(*this);
  engineSoundFile = "audio/engine-hotrod.ogg";
  turboSoundFile = "audio/turbo.ogg";
  detachedRoofFilter = loosePartFilter();

  rearWheelRadius = static_cast<float>(0.5 + 0.065 * rearTireLevel);
  wheelRadius = static_cast<float>(0.5 + 0.065 * frontTireLevel);
  baseMotorSpeed = repeatMul(10.0f, 1.03f, hotrodEngineLevel);
  rearMotorSpeed = topSpeed(baseMotorSpeed, rearWheelRadius);
  frontMotorSpeed = topSpeed(baseMotorSpeed, wheelRadius);
  motorSpeed = rearMotorSpeed;
  // The share rises with the drive level, from 0.025 at level 1 to 0.5 at level 20.
  awdShare = static_cast<float>(driveLevel) * 0.5f / 20.0f;
  turboRate = repeatMul(1.6f, 1.08f, hotrodEngineLevel - 1);
  // The level is fixed at 18 here, so tyre upgrades change radius and top speed but not grip.
  wheelFriction = repeatMul(0.8f, 1.115f, 18);
  if (selectedStageIndex == stage_id::kMudPool) wheelFriction *= 1.5f;
  motorTorque = 50.0f;
  maxBoost = 4.5f;
  springFrequency = 4.5f;
  springDamping = 0.8f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  buildHotrod(spawn);
}

// Bodies come first, then the joints that tie them to the chassis, then the pictures. Without a
// world nothing is built, and without a sprite layer only the physics is, so later code tests
// chassisBody and the sprite and emitter pointers.
void PlayerCarHotrod::buildHotrod(CCPoint p) {
  if (!world) return;
  preloadCrashSounds();
  const b2Vec2 chassisOutline[] = {{-1.85f, -1.25f}, {1.76f, -1.15f},  {2.2f, -0.725f},
                                   {2.2f, -0.55f},   {-2.4f, -0.445f}, {-2.4f, -0.62f}};
  chassisBody = makePartBody(world, this, b2Vec2(p.x, p.y + 1.0f), chassisOutline, 0.6f, kType, getChassisMask(),
                             "hot rod chassis");
  b2MassData mass;
  chassisBody->GetMassData(&mass);
  // Moves the centre of mass about 0.17 forward and 0.44 down, the same at every level; the lower
  // centre makes the car harder to tip.
  mass.center += b2Vec2(10.0f * 0.3f / 18.0f, -10.0f * 0.8f / 18.0f);
  chassisBody->SetMassData(&mass);
  chassisBody->SetAngularDamping(2.0f);

  const b2Vec2 roofOutline[] = {{-1.3f, -0.6f}, {1.2f, -0.6f}, {0.9f, 0.4f}, {-0.4f, 0.7f}, {-0.95f, 0.7f}};
  roofBody = makePartBody(world, this, b2Vec2(p.x - 0.6f, p.y + 1.8f), roofOutline, 0.1f, kType, getChassisMask(),
                          "hot rod roof");
  const float le = static_cast<float>(hotrodEngineLevel);
  const float hx = 0.5f + 0.02f * le;
  const float hy = 0.2f + 0.02f * le;
  const b2Vec2 motorBox[] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  motorBody = makePartBody(world, this, b2Vec2(p.x + 1.4f - 0.004f * le, p.y + 0.55f + 0.01f * le), motorBox,
                           0.1f + 0.05f * le, kType, getChassisMask(), "hot rod motor");
  rearWheel = makeWheel(p.x - 2.2f, p.y - 0.4f, rearWheelRadius, 0.15f - 0.006f * rearWheelRadius);
  frontWheel = makeWheel(p.x + 2.3f, p.y - 0.4f, wheelRadius, 0.15f - 0.006f * wheelRadius);
  roofWeld = weldToChassis(world, chassisBody, roofBody);
  motorWeld = weldToChassis(world, chassisBody, motorBody);
  rearJoint = makeAxisWheelJoint(world, chassisBody, rearWheel, b2Vec2(0.3f, 1.0f), springFrequency, springDamping);
  frontJoint =
      makeAxisWheelJoint(world, chassisBody, frontWheel, b2Vec2(-0.3f, 1.0f), springFrequency, springDamping);

  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile("car-hotrod-chassis", chassisBody, 5.688889f, 2.844445f);
    const bool lowRes = displayFacts().resolutionTier == 0;
    chassisSprite->offset = CCPoint(-10.0f, lowRes ? -12.5f : -25.0f);
    roofSprite = physics->createSpriteFromFile("car-hotrod-roof", roofBody, 2.844445f, 1.422222f);
    const float motorSide = 256.0f / (240.0f - 4.8f * le);
    motorSprite = physics->createSpriteFromFile("car-hotrod-motor", motorBody, motorSide, motorSide);
    frontTireSprite = physics->createSpriteFromFile("car-hotrod-tire", frontWheel, 2.15f * wheelRadius,
                                                    2.15f * wheelRadius);
    rearTireSprite = physics->createSpriteFromFile("car-hotrod-tire", rearWheel, 2.15f * rearWheelRadius,
                                                   2.15f * rearWheelRadius);
    // Roof and motor get the stage's look but never collect mud.
    tintPart(roofSprite, stage, true);
    tintPart(motorSprite, stage, true);
    registerBodySprite(chassisSprite);
    registerWheelSprite(frontTireSprite);
    registerWheelSprite(rearTireSprite);
    rearDust = makeDust();
    frontDust = makeDust();
    exhaustSmoke = cocos2d::CCParticleSystemQuad::create("dieselsmoke.plist");
    if (exhaustSmoke) {
      exhaustSmoke->setLife(0.75f);
      exhaustSmoke->setEmissionRate(10.0f);
      exhaustSmoke->setStartSize(0.4f);
    }
    // The flame reuses the smoke's particle file, recoloured and blended additively so that it
    // glows; its rate stays zero until updateFlame sees enough boost.
    exhaustFlame = cocos2d::CCParticleSystemQuad::create("dieselsmoke.plist");
    if (exhaustFlame) {
      exhaustFlame->setEmissionRate(0.0f);
      exhaustFlame->setGravity(CCPoint(0.0f, 0.0f));
      const int spin = gameRand() % 1000;
      exhaustFlame->setStartSpin(static_cast<float>(spin));
      exhaustFlame->setEndSpin(static_cast<float>(spin - 20 + gameRand() % 40));
      exhaustFlame->setPaused(false);
      exhaustFlame->setBlendAdditive(true);
      exhaustFlame->setStartSize(0.1f);
      exhaustFlame->setEndSize(1.6f);
      exhaustFlame->setLife(0.4f);
      exhaustFlame->setLifeVar(0.04f);
      exhaustFlame->setStartColor(cocos2d::ccc4f(1.0f, 0.6f, 0.6f, 1.0f));
      exhaustFlame->setEndColor(cocos2d::ccc4f(0.1f, 0.1f, 0.1f, 0.0f));
    }
    // z 2 puts tyres and roof over the chassis, and z 3 puts the exhaust over them. Motor and
    // chassis share z 1, so the chassis, added later, covers the motor.
    spriteLayer->addChild(rearTireSprite, 2);
    spriteLayer->addChild(frontTireSprite, 2);
    spriteLayer->addChild(roofSprite, 2);
    spriteLayer->addChild(motorSprite, 1);
    spriteLayer->addChild(chassisSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
    if (exhaustSmoke) spriteLayer->addChild(exhaustSmoke, 3);
    if (exhaustFlame) spriteLayer->addChild(exhaustFlame, 3);
  }
  createDriver(CCPoint(p.x - 0.38f, p.y + 0.68f), world, 0, nullptr, nullptr);
  startEngineSound();
}

CarDrive PlayerCarHotrod::motors() const { return carDriveOf(*this, rearMotorSpeed, frontMotorSpeed); }

// In the air the torque fades from full at no spin to zero at 1 rad/s, so holding the gas can't
// turn the car ever faster. The added 0.5 lets the motors pull even with no boost, and airborne
// wheels get a quarter of the pull.
void PlayerCarHotrod::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  if (airFrames > 5) addFrameTorque(chassisBody, airTorque * clamp01(1.0f - chassisBody->GetAngularVelocity()));
  motors().pull(boost + 0.5f, airFrames > 0 ? 0.25f : 1.0f);
  throttleState = 1;
}

void PlayerCarHotrod::onBrake() {
  if (!chassisBody) return;
  const float threshold = beginBrake();
  throttleState = motors().brake(chassisBody->GetLinearVelocity().x, threshold, airFrames, boost);
}

void PlayerCarHotrod::onPedalsReleased() {
  throttleState = 0;
  motors().release();
}

// Waits until roofHealth is below zero, then advances the broken roof on each call.
void PlayerCarHotrod::updateRoof(float dt) {
  if (!roofBody || roofHealth >= 0.0f) return;
  stepBrokenPart(physics, world, {roofBody, roofWeld, roofSprite, roofRemoveTimer}, dt, &detachedRoofFilter, false,
                 128.0f);
}

// updateCommon has to get the contact bits before they are cleared, as new ones only arrive with
// later callbacks. Boost comes after the revs, whose rpm shapes its sounds, and before the flame,
// which reads the new boost.
void PlayerCarHotrod::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  updateRoof(dt);
  idleRpm = engineOn ? 1.0f : 0.0f;
  stepSharedRevs(*this, idleRpm, dt);
  stepWheelsAndAir(*this, rearWheelRadius, wheelRadius, -0.5f * rearWheelRadius, -0.5f * wheelRadius);
  if (airFrames == 0) {
    const float a = chassisBody->GetAngle();
    const b2Vec2 v = chassisBody->GetLinearVelocity();
    const float forward = v.x * std::cos(a) + v.y * std::sin(a);
    // Downforce starts at a forward speed of 0.75 and is full at about 1.08, since 0.33 * 3 is
    // about 1; rolling backwards gives none.
    const float force = clamp01((forward - 0.75f) * 3.0f) * (downforceEnabled ? downforceScale : 0.0f);
    chassisBody->ApplyForce(force * b2Vec2(std::sin(a), -std::cos(a)), chassisBody->GetWorldCenter(), true);
  }
  frontContacts = rearContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
  updateBoost(dt);
  updateFlame();
}

void PlayerCarHotrod::updateBoost(float dt) {
  stepBoostWithFlutter(*this, engineSoundLevel, dt);
  if (engineSoundId != kNoSound) {
    // Pitch runs from 0.5 at idle to 1.5 at 20 rpm above it, and the first part of the volume
    // falls slightly as pitch rises.
    const float rate = std::clamp((rpm - idleRpm) * 0.05f + 0.5f, 0.5f, 1.5f);
    setLoopSound(engineSoundId, (0.7f - (rate - 0.5f) / 8.5f) * 0.14f * 0.3f + 0.1f + 0.25f * engineSoundLevel,
                 rate);
  }
  setLoopSound(turboSoundId, (0.2f * engineSoundLevel + 0.25f) * rpm * 0.1f,
               std::clamp((rpm - idleRpm) * 0.045f + 0.2f, 0.5f, 2.0f));
}

void PlayerCarHotrod::updateFlame() {
  if (exhaustFlame) {
    if (boost > 0.5f) {
      const double le = hotrodEngineLevel;
      // At level 20 and a boost of 4.5 this is 30 + 0.9 * 10 = 39 particles a second.
      exhaustFlame->setEmissionRate(static_cast<float>(le + 10.0) + clamp01(0.2f * boost) * 10.0f);
      // Weak engines give a negative start size: the particle starts at
      // nothing and grows to its end size.
      exhaustFlame->setStartSize(static_cast<float>((le - 20.0) * 0.05 + 0.1 + 0.1 * boost));
      exhaustFlame->setEndSize(static_cast<float>((le - 20.0) * 0.05 + 1.0 + 0.1 * turboRate));
    } else {
      exhaustFlame->setEmissionRate(0.0f);
    }
  }
  updateExhaust();
}

// Places both emitters at the pipe and uses their gravity as the exhaust stream, so the particles
// blow out behind the car however it is tilted.
void PlayerCarHotrod::updateExhaust() {
  if (!chassisSprite) return;
  const cocos2d::CCAffineTransform toLayer = chassisSprite->nodeToParentTransform();
  const CCPoint pipe = CCPointApplyAffineTransform(CCPoint(kExhaustX, kExhaustY), toLayer);
  const float driftY = static_cast<float>(gameRand() % 400 - 100) * 0.35f;
  // The backward push grows with boost, from about 32 at none to about 440 at 4.5, with a random
  // spread of up to 1 either way.
  const float driftX = static_cast<float>(gameRand() % 200 - 100) * 0.01f - (15.8f * boost + 5.5f) * 5.75f;
  cocos2d::CCAffineTransform turn = toLayer;
  // The stream is a direction, not a place: with the translation left in, the car's position in
  // the layer would be added to it.
  turn.tx = turn.ty = 0.0f;
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  CCPoint drift = CCPointApplyAffineTransform(CCPoint(driftX, driftY), turn);
  drift = CCPoint(drift.x + 0.75f * v.x, drift.y + 0.75f * v.y);
  for (cocos2d::CCParticleSystemQuad* emitter : {exhaustSmoke, exhaustFlame}) {
    if (!emitter) continue;
    emitter->setSourcePosition(pipe);
    emitter->setGravity(drift);
  }
  if (!exhaustSmoke) return;
  const int spin = gameRand() % 1000;
  exhaustSmoke->setStartSpin(static_cast<float>(spin));
  exhaustSmoke->setEndSpin(static_cast<float>(spin - 10 + gameRand() % 20));
  const float le = static_cast<float>(hotrodEngineLevel);
  exhaustSmoke->setEmissionRate(engineOn ? le + 10.0f + std::clamp(0.02f * boost, 0.0f, 1.25f) * 20.0f : 0.0f);
  exhaustSmoke->setEndSize((le - 20.0f) * 0.05f + 1.75f + clamp01(0.1f * boost) * 2.25f);
  // Smoke thickens and darkens with boost: none gives an opacity of 0.125 and a grey of 0.9, and
  // from 3.5 up it is opaque with a grey of 0.2.
  const float a = clamp01((boost + 0.5f) * 0.25f);
  const float c = 1.0f - 0.8f * a;
  exhaustSmoke->setStartColor(cocos2d::ccc4f(c, c, c, a));
}

void PlayerCarHotrod::onImpact(int, b2Body* ownBody, float normalImpulse) {
  if (roofHealth <= 0.0f || !roofBody || ownBody != roofBody) return;
  roofHealth -= normalImpulse;
  // A blow that breaks the roof off skips the dent.
  if (roofHealth < 0.0f || roofHealth >= 0.5f * roofDentLevel || roofDented) return;
  // Set before the texture is loaded, so the dent and its sound happen once even if the picture is
  // missing.
  roofDented = true;
  if (roofSprite) {
    cocos2d::CCTexture2D* dented = cocos2d::CCTextureCache::sharedTextureCache()->addImage(
        resolveTextureFile("car-hotrod-roof-broken").c_str());
    if (dented) roofSprite->setTexture(dented);
  }
  if (soundEnabled) SimpleAudioEngine::sharedEngine()->playEffect("audio/crash01.ogg", false, 0.5f, 1.0f);
}

void PlayerCarHotrod::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCarFourWheeler::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  if (ownBody == motorBody || ownBody == roofBody) chassisContacts |= other->getType();
}

void PlayerCarHotrod::setEffectsPaused(bool paused) {
  PlayerCarFourWheeler::setEffectsPaused(paused);
  if (exhaustFlame) exhaustFlame->setPaused(paused);
  if (exhaustSmoke) exhaustSmoke->setPaused(paused);
}

// The chassis test covers the wheels and motor, which are built with it; the roof is tested on its
// own since it can come off.
float PlayerCarHotrod::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass() + rearWheel->GetMass() + frontWheel->GetMass() + motorBody->GetMass();
  if (roofBody) mass += roofBody->GetMass();
  return mass;
}
