/*
 * Builds a two-axle truck with a welded roll cage and steps its drive, struts, downforce, boost
 * and cage damage. The constructor sets the tuning values first and then creates bodies, joints
 * and sprites from them. Contacts gather as type bits in onContact, are used by the next update
 * and are cleared near its end. Impacts drain cageHealth in onImpact, and once it is below zero
 * updateCage takes over the loose cage.
 */
#include "vehicles/cars/PlayerCarBigMonster.h"

#include "vehicles/cars/RoofCarDrive.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "foundation/StageIds.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

PlayerCarBigMonster::PlayerCarBigMonster(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                         Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  // Catalogue order: engine, stability, roll cage, fuel.
  stabilityLevel = suspensionLevel;
  rollCageLevel = tiresLevel;
  fuelLevel = fourthLevel;
  setRoofCarEffects(*this);
  engineSoundFile = "audio/engine-bigmonster.ogg";
  turboSoundFile = "audio/engine-roar.ogg";
  detachedCageFilter = loosePartFilter();

  motorSpeed = repeatMul(10.0f, 1.04f, engineLevel);
  turboRate = repeatMul(1.5f, 1.1f, engineLevel - 1);
  maxBoost = 4.5f;
  // Level 18 gives the full 1.75 and level 9 gives 0.875; update applies it as a force.
  downforceScale = static_cast<float>(stabilityLevel) * 1.75f / 18.0f;
  cageHealth = cageMaxHealth = 25.0f * static_cast<float>(rollCageLevel);
  // The count is a fixed 18 because none of this vehicle's four upgrades is a tyre level.
  wheelFriction = repeatMul(1.0f, 1.115f, 18);
  if (selectedStageIndex == stage_id::kMudPool) wheelFriction *= 1.5f;
  motorTorque = 50.0f;
  awdShare = 0.5f;
  springFrequency = 3.5f;
  springDamping = 0.3f;
  wheelRadius = rearWheelRadius = kWheelRadius;
  wheelOffsetX = 1.8f;
  wheelOffsetY = 0.8f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  // Comes last because the build reads the spring values, the stability level and the raised spawn
  // point set above.
  buildBigMonster(spawn);
}

// The strut becomes a child of the chassis sprite, so its position is in chassis image coordinates
// and it follows the body by itself. chassisSprite must therefore exist before the call. The z
// order of -1 draws it behind the chassis. Returns null when the sprite can't be created, which
// updateSuspensionSprites allows for.
QZSprite* PlayerCarBigMonster::makeStrut(CCPoint base, float rotation) {
  QZSprite* strut = QZSprite::create("car-bigtharn-suspension");
  if (!strut) return nullptr;
  const float s = lowResChassis ? 0.5f : 1.0f;
  strut->setPosition(base);
  strut->setRotation(rotation);
  strut->setScale(1.05f * s);
  tintPart(strut, stage, false);
  chassisSprite->addChild(strut, -1);
  return strut;
}

// Bodies come first, then the joints that connect them, then the sprites that follow them. The
// physical truck is complete without a sprite layer. With no world nothing is built, and onBrake,
// update and getTotalMass return early on a missing chassis.
void PlayerCarBigMonster::buildBigMonster(CCPoint p) {
  if (!world) return;
  lowResChassis = displayFacts().resolutionTier == 0;
  preloadCrashSounds();
  const b2Vec2 outline[] = {{-2.7f, -1.25f}, {2.3f, -1.25f},       {2.3f, -0.275f},
                            {1.8f, 0.04999995f}, {-2.2f, 0.04999995f}, {-2.7f, -0.275f}};
  chassisBody = makePartBody(world, this, b2Vec2(p.x, p.y + 1.0f), outline, 0.6f, kType, getChassisMask(),
                             "big monster chassis");
  const float ls = static_cast<float>(stabilityLevel);
  b2MassData mass;
  chassisBody->GetMassData(&mass);
  // Stability moves the centre of mass forward and down: level 18 shifts it by 0.3 and -0.8, level
  // 9 by half that. Box2D takes the inertia in b2MassData about the body origin, so leaving it as
  // read while the centre moves also changes the inertia about the centre.
  mass.center += b2Vec2(ls * 0.3f / 18.0f, -ls * 0.8f / 18.0f);
  chassisBody->SetMassData(&mass);
  chassisBody->SetAngularDamping(2.0f);
  const b2Vec2 cageOutline[] = {{-1.25f, -0.2f}, {1.2f, -0.2f}, {0.7f, 0.9f}, {-0.4f, 1.25f}, {-0.84f, 1.05f}};
  cageBody = makePartBody(world, this, b2Vec2(p.x - 0.2f, p.y + 1.46f), cageOutline, 0.1f, kType, getChassisMask(),
                          "roll cage");
  // The axles are not symmetric: the rear wheel sits 2.4 behind the spawn point and the front one
  // 2.1 ahead.
  rearWheel = makeWheel(p.x - 1.8f - 0.6f, p.y - 0.8f, kWheelRadius, 0.15f);
  frontWheel = makeWheel(p.x + 1.8f + 0.3f, p.y - 0.8f, kWheelRadius, 0.15f);
  cageWeld = weldToChassis(world, chassisBody, cageBody);
  rearJoint = makeAxisWheelJoint(world, chassisBody, rearWheel, b2Vec2(rearSuspensionAxis.x, rearSuspensionAxis.y),
                                 springFrequency, springDamping);
  frontJoint = makeAxisWheelJoint(world, chassisBody, frontWheel,
                                  b2Vec2(frontSuspensionAxis.x, frontSuspensionAxis.y), springFrequency,
                                  springDamping);

  if (spriteLayer && physics) {
    const float s = lowResChassis ? 0.5f : 1.0f;
    chassisSprite = physics->createSpriteFromFile("car-bigtharn", chassisBody, 6.02353f, 3.011765f);
    chassisSprite->offset = CCPoint(0.0f, -65.0f * s);
    registerBodySprite(chassisSprite);
    // The cage gets the stage's look but never collects mud.
    cageSprite = physics->createSpriteFromFile("car-bigtharn-cage0", cageBody, 2.694737f, 2.694737f);
    tintPart(cageSprite, stage, true);
    frontTireSprite = physics->createSpriteFromFile("car-bigtharn-tire", frontWheel, 2.9025f, 2.9025f);
    rearTireSprite = physics->createSpriteFromFile("car-bigtharn-tire", rearWheel, 2.9025f, 2.9025f);
    registerWheelSprite(rearTireSprite);
    registerWheelSprite(frontTireSprite);
    // Rest positions of the struts in chassis image pixels, halved with the low-resolution image;
    // updateSuspensionSprites offsets from them.
    rearSuspensionBase = CCPoint(63.0f * s, 70.0f * s);
    frontSuspensionBase = CCPoint(421.5f * s, 70.0f * s);
    rearSuspensionSprite = makeStrut(rearSuspensionBase, 15.0f);
    frontSuspensionSprite = makeStrut(frontSuspensionBase, -20.0f);
    rearDust = makeDust();
    frontDust = makeDust();
    spriteLayer->addChild(rearTireSprite, 2);
    spriteLayer->addChild(frontTireSprite, 2);
    spriteLayer->addChild(cageSprite, 1);
    spriteLayer->addChild(chassisSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
  }
  createDriver(CCPoint(p.x - 0.15f, p.y + 0.85f), world, 0, nullptr, nullptr);
  startEngineSound();
}

void PlayerCarBigMonster::onBrake() {
  if (!chassisBody) return;
  const float threshold = beginBrake();
  throttleState =
      carDriveOf(*this, motorSpeed, motorSpeed).brake(chassisBody->GetLinearVelocity().x, threshold, airFrames, boost);
}

// Slides each strut from its base along its own axis by the joint's spring travel. The axis is not
// normalised: at full resolution a rear travel of 0.1 moves the strut 2.25 sideways and 7.5 up.
void PlayerCarBigMonster::updateSuspensionSprites() {
  const float k = lowResChassis ? 0.5f * kStrutTravel : kStrutTravel;
  if (rearSuspensionSprite)
    rearSuspensionSprite->setPosition(rearSuspensionBase + rearSuspensionAxis * (rearJoint->GetJointTranslation() * k));
  if (frontSuspensionSprite)
    frontSuspensionSprite->setPosition(frontSuspensionBase +
                                       frontSuspensionAxis * (frontJoint->GetJointTranslation() * k));
}

void PlayerCarBigMonster::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  updateSuspensionSprites();
  updateCage(dt);
  idleRpm = engineOn ? 1.0f : 0.0f;
  stepSharedRevs(*this, idleRpm, dt);
  stepWheelsAndAir(*this, kWheelRadius, kWheelRadius, -0.675f, -0.675f);
  if (airFrames == 0) {
    const float press = downforceEnabled ? downforceScale : 0.0f;
    const float a = chassisBody->GetAngle();
    const b2Vec2 v = chassisBody->GetLinearVelocity();
    // Forward speed is the velocity projected on the chassis direction. The press starts above
    // 0.75 and is full from about 1.08; a speed of 1 gives 0.75, and rolling backwards gives none.
    const float k = clamp01((v.x * std::cos(a) + v.y * std::sin(a) - 0.75f) * 3.0f);
    // The direction is the chassis's own down, so on a slope the force presses into the slope.
    // Applied at the centre of mass, it adds no turning.
    chassisBody->ApplyForce(k * press * b2Vec2(std::sin(a), -std::cos(a)), chassisBody->GetWorldCenter(), true);
  }
  // Cleared only after the steps above have used the bits; onContact then collects afresh for the
  // next update.
  rearContacts = frontContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
  updateMonsterBoost(dt);
}

void PlayerCarBigMonster::updateMonsterBoost(float dt) {
  stepBoostWithFlutter(*this, throttle, dt);
  if (engineSoundId != kNoSound) {
    // Pitch rises from 0.5 at idle to the cap of 2 when rpm is 10 above idle. Volume depends
    // mostly on the throttle, which adds up to 0.25, while a higher pitch lowers it slightly.
    const float rate = std::clamp(0.5f + 0.15f * (rpm - idleRpm), 0.5f, 2.0f);
    setLoopSound(engineSoundId, (0.7f - (rate - 0.5f) / 8.5f) * 0.14f * 0.3f + 0.1f + 0.25f * throttle, rate);
  }
  setLoopSound(turboSoundId, (0.2f * throttle + 0.25f) * rpm * 0.1f,
               std::clamp(0.2f + 0.045f * (rpm - idleRpm), 0.5f, 2.0f));
}

// The state is stored even if the texture fails to load, in which case the old look stays.
// onImpact compares against it, so a dent and its sound happen once per state.
void PlayerCarBigMonster::setCageLook(int state, const char* image) {
  cageDamageState = state;
  if (cageSprite) {
    cocos2d::CCTexture2D* look =
        cocos2d::CCTextureCache::sharedTextureCache()->addImage(resolveTextureFile(image).c_str());
    if (look) cageSprite->setTexture(look);
  }
  if (soundEnabled) SimpleAudioEngine::sharedEngine()->playEffect("audio/crash01.ogg", false, 0.5f, 1.0f);
}

// Only blows to the cage body count, and only while it has health left. With a maximum of 100, the
// first dent shows below 80 and the second below 40; a single blow of 70 goes straight to the
// second. Nothing here raises health, so the look does not step back.
void PlayerCarBigMonster::onImpact(int, b2Body* ownBody, float normalImpulse) {
  if (cageHealth <= 0.0f || !cageBody || ownBody != cageBody) return;
  cageHealth -= normalImpulse;
  // A blow that breaks the cage leaves its look to the break-off.
  if (cageHealth < 0.0f) return;
  if (cageHealth < 0.4f * cageMaxHealth) {
    if (cageDamageState != 2) setCageLook(2, "car-bigtharn-cage2");
  } else if (cageHealth < 0.8f * cageMaxHealth && cageDamageState != 1) {
    setCageLook(1, "car-bigtharn-cage1");
  }
}

void PlayerCarBigMonster::updateCage(float dt) {
  // A cage with health left needs no work, and a null cageBody ends the stepping.
  if (!cageBody || cageHealth >= 0.0f) return;
  stepBrokenPart(physics, world, {cageBody, cageWeld, cageSprite, cageRemoveTimer}, dt, &detachedCageFilter, false,
                 128.0f);
}

void PlayerCarBigMonster::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCarFourWheeler::onContact(other, ownBody, otherFixture);
  // The cage counts as part of the chassis for contacts, on top of what the base class records.
  if (other && ownBody && ownBody == cageBody) chassisContacts |= other->getType();
}

float PlayerCarBigMonster::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = rearWheel->GetMass() + chassisBody->GetMass() + frontWheel->GetMass();
  // A cage that has broken off still counts until cageBody is cleared.
  if (cageBody) mass += cageBody->GetMass();
  return mass;
}
