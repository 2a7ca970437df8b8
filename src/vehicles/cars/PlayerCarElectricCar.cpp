/*
 * Builds and drives a car whose roof and two engine blocks are welded to the chassis, with a
 * separate motor speed for each axle. The pedal methods set motor pull and throttleState, and
 * update turns that into revs, downforce, charge, glow and sound. The charge lives in boost:
 * updateCharge fills or drains it, and update takes it through full, overheated, blow-off and
 * recovery. Contact and impact callbacks only record what happened; update uses the contact bits
 * and then clears them, and updateRoof acts on the lost roof health.
 */
#include "vehicles/cars/PlayerCarElectricCar.h"

#include "vehicles/cars/RoofCarDrive.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/Easing.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "world/CollisionBits.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
const cocos2d::ccColor3B kGlowColour = {50, 200, 255};
}  // namespace

PlayerCarElectricCar::PlayerCarElectricCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                           Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  // Catalogue order: rear engine, battery, tyres, front engine.
  rearEngineLevel = engineLevel;
  // The base class's level fields are only slots here: suspensionLevel holds the battery level,
  // for one, so use the renamed copies from here on.
  batteryLevel = suspensionLevel;
  tireLevel = tiresLevel;
  frontEngineLevel = fourthLevel;
  setRoofCarEffects(*this);
  engineSoundFile = "audio/engine-electric.ogg";
  turboSoundFile = "audio/turbo-electric3.ogg";
  detachedRoofFilter = loosePartFilter();

  const int lmax = std::max(rearEngineLevel, frontEngineLevel);
  // Level 10 gives 0.76 on both axles; buildElectric relies on equal radii when it takes one wheel
  // density from the rear one.
  wheelRadius = rearWheelRadius = static_cast<float>(0.5 + 0.026 * tireLevel);
  // Small tyres turn faster: the bonus fades out as the tyres grow.
  const float tireBonus = 20.0f * applyEasing(2, std::clamp(1.0f - static_cast<float>(tireLevel) / 18.0f, 0.0f, 1.0f));
  frontMotorSpeed = repeatMul(4.0f, 1.11f, frontEngineLevel) + tireBonus;
  rearMotorSpeed = repeatMul(4.0f, 1.11f, rearEngineLevel) + tireBonus;
  motorSpeed = rearMotorSpeed;
  // Grip comes from the stronger of the two engines, not from the tyres: level 9 gives 1.0 and
  // level 18 gives 2.0.
  wheelFriction = 2.0f * static_cast<float>(lmax) / 18.0f;
  if (selectedStageIndex == stage_id::kMudPool) wheelFriction *= 1.5f;
  turboRate = repeatMul(0.8f, 1.08f, rearEngineLevel - 1);
  motorTorque = 50.0f;
  awdShare = 0.5f;
  maxBoost = 5.0f;
  springFrequency = 8.0f;
  springDamping = 2.0f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  buildElectric(spawn);
}

float PlayerCarElectricCar::getFuelConsumptionFactor() {
  return 1.0f - 0.35f * static_cast<float>(batteryLevel) / 21.0f;
}

b2Body* PlayerCarElectricCar::makeEngineBlock(CCPoint p, float x, float y, int level) {
  // These are half extents: level 10 makes a box 1.2 wide and 0.6 high. The height grows in step
  // with the y that buildElectric passes, so the underside stays 0.35 above p.y at every level.
  const float hx = 0.5f + 0.01f * static_cast<float>(level);
  const float hy = 0.2f + 0.01f * static_cast<float>(level);
  const b2Vec2 box[] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  return makePartBody(world, this, b2Vec2(p.x + x, p.y + y), box, 0.1f + 0.05f * static_cast<float>(level), kType,
                      collision::kHeavyPieceMask, "engine block");
}

PhysicsSprite* PlayerCarElectricCar::makeEngineSprite(b2Body* block, int level) {
  const float side = 128.0f / (220.0f - 4.8f * static_cast<float>(level));
  PhysicsSprite* sprite = physics->createSpriteFromFile("car-electric-engine", block, side, side);
  tintPart(sprite, stage, false);
  return sprite;
}

void PlayerCarElectricCar::buildElectric(CCPoint p) {
  // Without a world nothing is built and chassisBody stays null, which is why the pedal methods,
  // update and getTotalMass test it first.
  if (!world) return;
  preloadCrashSounds();
  const b2Vec2 chassisOutline[] = {{-1.33f, -0.8f}, {1.33f, -0.8f},  {1.805f, -0.3f},
                                   {1.52f, 0.2f},   {-1.71f, 0.35f}, {-1.805f, -0.3f}};
  chassisBody = makePartBody(world, this, b2Vec2(p.x, p.y + 1.0f), chassisOutline, 0.5f, kType, getChassisMask(),
                             "electric chassis");
  // Stronger engines sit the car lower and further forward; only the top
  // level does (integer division).
  const int k = std::max(rearEngineLevel, frontEngineLevel) / 18;
  // k is 0 below level 18 and 1 from 18 to 35, so the centre of mass moves by (0.13, -0.4) or not
  // at all. Adding a fixture with density later would make Box2D recompute the mass and drop the
  // shift.
  b2MassData mass;
  chassisBody->GetMassData(&mass);
  mass.center += b2Vec2(0.13f * static_cast<float>(k), -0.4f * static_cast<float>(k));
  chassisBody->SetMassData(&mass);
  chassisBody->SetAngularDamping(2.0f);

  const b2Vec2 roofOutline[] = {{-0.8f, -0.6f}, {1.5f, -0.6f}, {0.9f, 0.1f}, {-0.3f, 0.4f}, {-0.65f, 0.4f}};
  roofBody = makePartBody(world, this, b2Vec2(p.x - 0.6f, p.y + 1.8f), roofOutline, 0.1f, kType, getChassisMask(),
                          "electric roof");
  const float lf = static_cast<float>(frontEngineLevel);
  const float lr = static_cast<float>(rearEngineLevel);
  frontEngineBody = makeEngineBlock(p, 1.4f - 0.004f * lf, 0.55f + 0.01f * lf, frontEngineLevel);
  rearEngineBody = makeEngineBlock(p, -1.4f + 0.004f * lr, 0.55f + 0.01f * lr, rearEngineLevel);
  const float wheelDensity = 0.15f - 0.006f * rearWheelRadius;
  rearWheel = makeWheel(p.x - 1.35f, p.y, rearWheelRadius, wheelDensity);
  frontWheel = makeWheel(p.x + 1.2f, p.y, wheelRadius, wheelDensity);
  roofWeld = weldToChassis(world, chassisBody, roofBody);
  frontEngineWeld = weldToChassis(world, chassisBody, frontEngineBody);
  rearEngineWeld = weldToChassis(world, chassisBody, rearEngineBody);
  rearJoint = makeAxisWheelJoint(world, chassisBody, rearWheel, b2Vec2(0.3f, 1.0f), springFrequency, springDamping);
  frontJoint =
      makeAxisWheelJoint(world, chassisBody, frontWheel, b2Vec2(-0.3f, 1.0f), springFrequency, springDamping);

  // A car without a sprite layer still gets its full physics; the smoke and glow pointers then
  // stay null, so later code must test them.
  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile("car-electric-chassis", chassisBody, 3.413333f, 1.706667f);
    const bool lowRes = displayFacts().resolutionTier == 0;
    chassisSprite->offset = CCPoint(0.0f, lowRes ? -20.0f : -40.0f);
    roofSprite = physics->createSpriteFromFile("car-electric-roof", roofBody, 2.844445f, 1.422222f);
    roofSprite->offset = CCPoint(40.0f, -10.0f);
    tintPart(roofSprite, stage, false);
    frontEngineSprite = makeEngineSprite(frontEngineBody, frontEngineLevel);
    rearEngineSprite = makeEngineSprite(rearEngineBody, rearEngineLevel);
    const float rearSide = 2.15f * rearWheelRadius;
    const float frontSide = 2.15f * wheelRadius;
    rearTireSprite = physics->createSpriteFromFile("car-electric-tire", rearWheel, rearSide, rearSide);
    frontTireSprite = physics->createSpriteFromFile("car-electric-tire", frontWheel, frontSide, frontSide);
    addWheelGlows(frontTireSprite, 0, 255);
    addWheelGlows(rearTireSprite, 1, 0);
    rearDust = makeDust();
    frontDust = makeDust();
    for (auto** smoke : {&frontSmoke, &rearSmoke}) {
      *smoke = cocos2d::CCParticleSystemQuad::create("dieselsmoke.plist");
      if (!*smoke) continue;
      (*smoke)->setLife(0.75f);
      (*smoke)->setEmissionRate(0.0f);
      (*smoke)->setStartSize(0.4f);
      (*smoke)->setEndColor(cocos2d::ccc4f(0.1f, 0.1f, 0.1f, 0.0f));
    }
    spriteLayer->addChild(roofSprite, 1);
    spriteLayer->addChild(frontEngineSprite, 2);
    spriteLayer->addChild(rearEngineSprite, 2);
    if (frontSmoke) spriteLayer->addChild(frontSmoke, 2);
    if (rearSmoke) spriteLayer->addChild(rearSmoke, 2);
    spriteLayer->addChild(rearTireSprite, 2);
    spriteLayer->addChild(frontTireSprite, 2);
    spriteLayer->addChild(chassisSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
    registerBodySprite(chassisSprite);
    registerWheelSprite(rearTireSprite);
    registerWheelSprite(frontTireSprite);
    registerBodySprite(roofSprite);
    registerBodySprite(frontEngineSprite);
    registerBodySprite(rearEngineSprite);
  }
  createDriver(CCPoint(p.x - 0.38f, p.y + 0.48f), world, 0, nullptr, nullptr);
  startEngineSound();
}

// Both circles are children of the tyre sprite, so they move and turn with it. The soft one lies
// on top, where additive blending brightens the picture beneath. A circle that fails to load
// leaves a null in its slot, which update skips.
void PlayerCarElectricCar::addWheelGlows(PhysicsSprite* tire, int slot, GLubyte glowOpacity) {
  if (!tire) return;
  const CCPoint centre(64.0f, 64.0f);
  cocos2d::CCSprite* glow = cocos2d::CCSprite::create(resolveTextureFile("circle-64").c_str());
  cocos2d::CCSprite* soft = cocos2d::CCSprite::create(resolveTextureFile("circle-64-soft").c_str());
  if (glow) {
    glow->setScale(2.0f);
    glow->setColor(kGlowColour);
    glow->setPosition(centre);
    glow->setOpacity(glowOpacity);
    tire->addChild(glow, -1);
  }
  if (soft) {
    soft->setScale(2.0f);
    soft->setColor(kGlowColour);
    soft->setPosition(centre);
    soft->setBlendFunc(cocos2d::ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
    soft->setAnchorPoint(CCPoint(0.5f, 0.5f));
    soft->setOpacity(0);
    tire->addChild(soft, 1);
  }
  wheelGlow[slot] = glow;
  wheelSoftGlow[slot] = soft;
}

CarDrive PlayerCarElectricCar::motors() const { return carDriveOf(*this, rearMotorSpeed, frontMotorSpeed); }

// The motors pull with the charge as multiplier, from 0.5 when empty to 5.5 at a boost of 5. The
// air torque fades to zero as the spin reaches 1 rad/s, so holding the gas can't turn the car ever
// faster.
void PlayerCarElectricCar::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  if (airFrames > 5) {
    // Air control comes in over a quarter second rather than at once.
    const float ramp = clamp01(static_cast<float>(airFrames - 5) * 0.0625f);
    addFrameTorque(chassisBody,
                   airTorque * airControlFactor * ramp * clamp01(1.0f - chassisBody->GetAngularVelocity()));
  }
  motors().pull(chargeFactor(), airFrames > 0 ? 0.25f : 1.0f);
  throttleState = 1;
}

// Gives the speed limit handed to brake(): 2.5 normally, or the belt's own speed on a conveyor
// belt. The front wheel is asked first, and the rear one only if the front finds no belt.
float PlayerCarElectricCar::reverseThreshold() {
  float threshold = 2.5f;
  if (stage && stage->hasConveyorBelts()) {
    float beltSpeed = 0.0f;
    if (findBeltSpeed(frontWheel, beltSpeed) || findBeltSpeed(rearWheel, beltSpeed)) threshold = beltSpeed;
  }
  return threshold;
}

// Turns the car the other way from onGas in the air: the torque is full while the spin is zero or
// positive and gone at -1 rad/s. What brake() returns becomes throttleState, which updateCharge
// reads.
void PlayerCarElectricCar::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  if (airFrames > 4) {
    const float ramp = clamp01(static_cast<float>(airFrames - 4) * 0.0625f);
    addFrameTorque(chassisBody, airTorque * airControlFactor * ramp *
                                    std::clamp(-1.0f - chassisBody->GetAngularVelocity(), -1.0f, 0.0f));
  }
  throttleState = motors().brake(chassisBody->GetLinearVelocity().x, reverseThreshold(), airFrames, boost);
}

void PlayerCarElectricCar::onPedalsReleased() {
  throttleState = 0;
  motors().release();
}

// Does nothing until impacts have taken roofHealth below zero; from then on each call advances the
// broken roof for as long as roofBody is set.
void PlayerCarElectricCar::updateRoof(float dt) {
  if (!roofBody || roofHealth >= 0.0f) return;
  stepBrokenPart(physics, world, {roofBody, roofWeld, roofSprite, roofRemoveTimer}, dt, &detachedRoofFilter, false,
                 128.0f);
}

void PlayerCarElectricCar::applyChargeDownforce() {
  if (airFrames > 5 || boost < kFullCharge) return;
  const float a = chassisBody->GetAngle();
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  // Projects the velocity onto the chassis's forward direction, so the push is full from a speed
  // of 1 and zero when rolling backwards.
  const float forward = clamp01(v.x * std::cos(a) + v.y * std::sin(a));
  float force = forward * (downforceEnabled ? downforceScale : 0.0f) * downforceFactor;
  if (boost > 3.0f) force *= applyEasing(3, boost / maxBoost) * boost * 0.5f;
  chassisBody->ApplyForce(force * b2Vec2(std::sin(a), -std::cos(a)), chassisBody->GetWorldCenter(), true);
}

// The order matters: updateCommon gets the contact bits before they are cleared for the next round
// of callbacks. The charge is stepped after the revs, because its sound uses rpm and idleRpm, and
// before the glow and overheat logic, which work on the new boost.
void PlayerCarElectricCar::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  updateRoof(dt);
  idleRpm = engineOn ? 1.0f : 0.0f;
  stepSharedRevs(*this, idleRpm, dt);
  if (recovering) rpm *= 0.5f;
  stepWheelsAndAir(*this, rearWheelRadius, wheelRadius, -0.5f * rearWheelRadius, -0.5f * wheelRadius);
  applyChargeDownforce();
  frontContacts = rearContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
  updateCharge(dt);

  int glow = static_cast<int>(std::clamp(boost, 0.0f, kFullCharge) * 50.0f);
  if (boost >= kFullCharge) {
    glow = static_cast<int>(std::sin(flickerTime * 20.0f) * 10.0f + 245.0f);
    flickerTime += dt;
  } else {
    flickerTime = 0.0f;
    overheat = 0.0f;
  }
  // Recovery waits until the blow-off has ended. For five seconds it holds the charge at 0.1 and
  // returns early, so neither the glow nor the overheat code below runs.
  if (!blowOffActive && recovering) {
    if (recoveryTime <= 5.0f) {
      // The glows keep the flash's last frame while the charge is held low.
      recoveryTime += dt;
      boost = 0.1f;
      updateRecoverySmoke(recoveryTime / 5.0f * 10.0f);
      return;
    }
    recovering = false;
    if (frontSmoke) frontSmoke->setEmissionRate(0.0f);
    if (rearSmoke) rearSmoke->setEmissionRate(0.0f);
  }
  for (int i = 0; i < 2; ++i) {
    if (wheelGlow[i]) wheelGlow[i]->setOpacity(static_cast<GLubyte>(glow));
    if (wheelSoftGlow[i]) {
      wheelSoftGlow[i]->setScale(1.0f + boost / maxBoost);
      wheelSoftGlow[i]->setOpacity(static_cast<GLubyte>(static_cast<int>(static_cast<float>(glow) * 0.6f)));
    }
  }
  // Integer division makes this 1 until glow is 255 and 2 at that value; applyChargeDownforce
  // picks it up in the next update.
  downforceFactor = static_cast<float>(1 + glow / 255);
  // The counter also rises below full charge, but the branch above zeroes it each frame, so it
  // only builds up while the charge stays full. At 1.6 per second the blow-off comes after about
  // 3.1 seconds.
  if (overheat >= 5.0f && !blowOffActive) {
    boost = 0.0f;
    overheat = 0.0f;
    blowOffActive = true;
    flashOpacity = static_cast<float>(glow);
    if (soundEnabled) SimpleAudioEngine::sharedEngine()->playEffect("audio/turbo-blowoff.ogg", false, 1.0f, 1.5f);
  } else {
    overheat += 1.6f * dt;
  }
  if (!blowOffActive) return;
  blowOffTime += dt;
  if (blowOffTime <= 0.2f) {
    flashOpacity -= 1200.0f * dt;
    flashScale += 150.0f * dt;
  } else {
    blowOffTime = 0.0f;
    recoveryTime = 0.0f;
    blowOffActive = false;
    recovering = true;
    flashOpacity = 0.0f;
    flashScale = 2.0f;
  }
  // Runs after the normal glow loop so that the flash replaces the scale and opacity just set
  // there.
  for (cocos2d::CCSprite* soft : wheelSoftGlow) {
    if (!soft) continue;
    soft->setScale(flashScale);
    soft->setOpacity(static_cast<GLubyte>(static_cast<int>(flashOpacity)));
  }
}

// The charge grows faster the fuller it is, in a step per call scaled for 60 calls a second: at a
// turboRate of 0.8 the first step from empty is 0.35 * 0.8 / 60, about 0.005. The drain scales
// with dt, and its constant part brings the charge to zero, which the part proportional to boost
// would only approach.
void PlayerCarElectricCar::updateCharge(float dt) {
  if (throttleState == 1) {
    // Clamping before the overheat share is added keeps that share from piling up: at an overheat
    // of 4 the boost is 5.4 each frame, not 0.4 more each time.
    boost = std::clamp(boost + (0.75f * boost + 0.35f) * turboRate / 60.0f, 0.0f, maxBoost);
    // Held full, the charge creeps past its limit as it overheats.
    if (boost >= kFullCharge) boost += overheat / 10.0f;
    engineSoundLevel = clamp01(engineSoundLevel + 10.0f * dt);
  } else {
    engineSoundLevel = clamp01(engineSoundLevel - 10.0f * dt);
    boost = std::clamp(boost - (4.0f * boost * dt + dt), 0.0f, maxBoost);
  }
  setLoopSound(engineSoundId, engineSoundLevel * 0.15f + 0.37f, std::clamp((rpm - idleRpm) * 0.05f + 0.5f, 0.5f, 2.0f));
  setLoopSound(turboSoundId, applyEasing(3, boost / maxBoost) * 0.4f, 1.0f + boost / maxBoost);
}

// v runs from 0 to about 10 over the recovery, and the smoke dies away with it: the rate falls
// from 50 to 0, the end size from 1.0 to 0 and the opacity from 0.3 to 0.05.
void PlayerCarElectricCar::updateRecoverySmoke(float v) {
  const int spin = gameRand() % 1000;
  const float a = clamp01(((10.0f - v) / 10.0f + 0.2f) * 0.25f);
  const float c = 1.0f - 0.8f * a;
  const std::array<std::pair<cocos2d::CCParticleSystemQuad*, PhysicsSprite*>, 2> pairs = {
      std::pair{frontSmoke, frontEngineSprite}, std::pair{rearSmoke, rearEngineSprite}};
  for (const auto& [smoke, engine] : pairs) {
    if (!smoke) continue;
    if (engine) smoke->setSourcePosition(CCPointApplyAffineTransform(CCPoint(32.0f, 22.0f), engine->nodeToParentTransform()));
    smoke->setGravity(CCPoint(-0.1f, 0.3f));
    smoke->setStartSpin(static_cast<float>(spin));
    smoke->setEndSpin(static_cast<float>(spin - 10 + gameRand() % 20));
    smoke->setEmissionRate((10.0f - v) * 5.0f);
    smoke->setEndSize((10.0f - v) * 0.1f);
    smoke->setStartColor(cocos2d::ccc4f(c, c, c, a));
  }
}

void PlayerCarElectricCar::onImpact(int, b2Body* ownBody, float normalImpulse) {
  // From a health of 10, impulses of 4 and 7 leave 6 and then -1, and updateRoof takes over in the
  // next update. Later blows are ignored.
  if (roofHealth > 0.0f && roofBody && ownBody == roofBody) roofHealth -= normalImpulse;
}

// Roof and engine blocks count as chassis here; their contacts are collected as type bits until
// update clears them.
void PlayerCarElectricCar::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCarFourWheeler::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  if (ownBody == frontEngineBody || ownBody == rearEngineBody || ownBody == roofBody)
    chassisContacts |= other->getType();
}

void PlayerCarElectricCar::setEffectsPaused(bool paused) {
  PlayerCarFourWheeler::setEffectsPaused(paused);
  if (frontSmoke) frontSmoke->setPaused(paused);
  if (rearSmoke) rearSmoke->setPaused(paused);
}

// Wheels and engine blocks are built together with the chassis, so its test covers them; the roof
// has its own because it can come off. The driver isn't counted.
float PlayerCarElectricCar::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass() + rearWheel->GetMass() + frontWheel->GetMass() + frontEngineBody->GetMass() +
               rearEngineBody->GetMass();
  if (roofBody) mass += roofBody->GetMass();
  return mass;
}
