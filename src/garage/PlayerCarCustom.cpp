/*
 * Assembles the car in the constructor and answers questions about it afterwards. The selected
 * file is loaded into definition, planCustomCar turns that into plan, and buildFromPlan makes the
 * bodies, records, sprites, driver, emitters and sounds from the plan. A failure before the
 * chassis exists ends the build and leaves isBuilt false, while a refused engine only leaves the
 * engine out. The wheel and engine records are null for absent parts, so code that reads them has
 * to check first.
 */
#include "garage/PlayerCarCustom.h"

#include <algorithm>

#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "garage/GarageCarStore.h"
#include "garage/NodeCenterPoint.h"
#include "platform/DebugOutput.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {

constexpr int kDirtLimits[4] = {1200, 180, 250, 50};
constexpr float kDirtLife = 0.75f;
constexpr int kPartDepth = 2;    // chassis and tyres
constexpr int kEngineDepth = 1;  // behind the chassis
constexpr int kDriverDepth = 1;
constexpr int kDirtDepth = 0;
constexpr GLubyte kNightEngineGrey = 100;

}  // namespace

PlayerCarCustom::PlayerCarCustom(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                                 CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  std::copy(std::begin(kDirtLimits), std::end(kDirtLimits), dirtLimits);
  spawn.y += custom_car::kSpawnRaise;
  spawnPoint = spawn;
  const std::string name = getGarageCarSelection();
  loaded_ = definition.loadFromFile(name);
  if (!loaded_) {
    platform::logWarning("garage car: the car file \"" + name + "\" does not load; the car is not built");
    return;
  }
  // Resolution tier 0 halves the scale of the chassis, wheel and engine sprites; the bodies keep
  // their size.
  spriteSizeFactor = displayFacts().resolutionTier == 0 ? 0.5f : 1.0f;
  // Without a stage the plan is made for grip kind 0.
  plan = planCustomCar(definition, *GaragePartLibrary::getInstance(), stage ? stage->getGripKind() : 0);
  for (const std::string& note : plan.notes) platform::logWarning("garage car \"" + name + "\": " + note);
  buildFromPlan();
}

PlayerCarCustom::~PlayerCarCustom() { stopEngineSound(); }

void PlayerCarCustom::buildFromPlan() {
  // Returning here leaves chassisBody unset, which is what makes isBuilt false although the file
  // loaded.
  if (!world || !plan.buildable) return;
  const CustomCarMasks masks{kType, getChassisMask(), getWheelMask()};
  const b2Vec2 chassisAt(spawnPoint.x, spawnPoint.y + custom_car::kChassisLift);
  const CustomCarBodies bodies = buildCustomCarBodies(plan, world, chassisAt, this, masks);
  if (!bodies.chassis) {
    platform::logWarning("garage car: Box2D refused the chassis outline; the car is not built");
    return;
  }
  chassisBody = bodies.chassis;
  stabilityApplied = bodies.stabilityApplied;
  stats = plan.stats;
  airTorque = stats.airTorque;
  // Indexed by slot below, so the order must match: kRearSlot has to be 0 and kFrontSlot 1.
  std::unique_ptr<CustomPartRecord>* records[2] = {&rearWheel, &frontWheel};
  for (int slot : {custom_car::kRearSlot, custom_car::kFrontSlot}) {
    if (!bodies.wheels[slot]) continue;
    auto record = std::make_unique<CustomPartRecord>();
    record->body = bodies.wheels[slot];
    record->joint = bodies.wheelJoints[slot];
    record->radius = plan.wheels[slot].radius;
    record->sizeFactor = plan.wheels[slot].sizeFactor;
    *records[slot] = std::move(record);
  }
  if (bodies.engine) {
    engineRecord = std::make_unique<CustomPartRecord>();
    engineRecord->body = bodies.engine;
    engineRecord->joint = bodies.engineWeld;
    engineInFront = plan.engine.inFront;
  } else if (plan.engine.present) {
    // Box2D refused the outline: the car drives as one without an engine.
    platform::logWarning("garage car: Box2D refused the engine outline; no engine");
    // Going back to the defaults drops every number the engine gave. The five values copied back
    // do not depend on it, and airTorque, taken from the stats earlier, stays right because its
    // source is among them.
    stats = CustomCarStats();
    stats.awdShare = plan.stats.awdShare;
    stats.stability = plan.stats.stability;
    stats.downforce = plan.stats.downforce;
    stats.springFrequency = plan.stats.springFrequency;
    stats.airTorque = plan.stats.airTorque;
    plan.engine.present = false;
    plan.stats.smoke = 0;
  }
  // The sprites come before the driver because placeDriver may turn the engine's sprite
  // transparent.
  makeSprites();
  placeDriver();
  createExhaustSmoke();
  createDirtEmitters();
  startEngineSound();
}

void PlayerCarCustom::makeSprites() {
  if (!spriteLayer || !physics) return;
  chassisSprite = physics->createSprite(plan.chassisSprite.c_str(), chassisBody,
                                        plan.chassisImageScale * spriteSizeFactor);
  if (chassisSprite) {
    registerBodySprite(chassisSprite);
    spriteLayer->addChild(chassisSprite, kPartDepth);
  }
  for (int slot : {custom_car::kRearSlot, custom_car::kFrontSlot}) {
    CustomPartRecord* wheel = (slot == custom_car::kRearSlot ? rearWheel : frontWheel).get();
    if (!wheel) continue;
    // The scale is the wheel's diameter times the resolution factor: a radius of 0.4 gives 0.8, or
    // 0.4 in tier 0. A sprite that cannot be made is left out, and the wheel still drives.
    wheel->sprite = physics->createSprite(plan.wheels[slot].sprite.c_str(), wheel->body,
                                          2.0f * wheel->radius * spriteSizeFactor);
    if (!wheel->sprite) continue;
    registerWheelSprite(wheel->sprite);
    spriteLayer->addChild(wheel->sprite, kPartDepth);
  }
  if (engineRecord) {
    engineRecord->sprite = physics->createSprite(plan.engine.sprite.c_str(), engineRecord->body,
                                                 plan.engine.imageScale * spriteSizeFactor);
    if (PhysicsSprite* sprite = engineRecord->sprite) {
      if (stage && stage->hasHeadlights())
        sprite->setColor(cocos2d::ccc3(kNightEngineGrey, kNightEngineGrey, kNightEngineGrey));
      // Tested after the headlights, so in game mode 1 black replaces the night grey when both
      // apply.
      if (stage && stage->getGameMode() == 1) sprite->setColor(cocos2d::ccc3(0, 0, 0));
      spriteLayer->addChild(sprite, kEngineDepth);
    }
  }
}

void PlayerCarCustom::placeDriver() {
  if (!plan.hasSeat) return;
  // A hidden engine keeps its body, mass and sprite and is only made transparent.
  if (engineRecord && engineRecord->sprite && plan.engine.hidden) engineRecord->sprite->setOpacity(0);
  // Placed from the spawn point, not from the chassis body a metre above it.
  createDriver(CCPoint(spawnPoint.x + plan.seatOffset.x, spawnPoint.y + plan.seatOffset.y), world, kDriverDepth,
               nullptr, nullptr);
}

void PlayerCarCustom::createDirtEmitters() {
  if (!spriteLayer || !stage) return;
  // Both emitters are made even if a wheel is absent; update feeds an emitter only when its wheel
  // exists.
  rearDirtEmitter = makeVehicleEmitter(stage->getDirtParticleFile(), kDirtLife);
  frontDirtEmitter = makeVehicleEmitter(stage->getDirtParticleFile(), kDirtLife);
  if (frontDirtEmitter) spriteLayer->addChild(frontDirtEmitter, kDirtDepth);
  if (rearDirtEmitter) spriteLayer->addChild(rearDirtEmitter, kDirtDepth);
}

// Adds up the chassis and the mounted parts; the driver is not counted. A chassis of 2 with two
// wheels of 0.5 and no engine gives 3.
float PlayerCarCustom::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass();
  for (const CustomPartRecord* part : {frontWheel.get(), rearWheel.get(), engineRecord.get()})
    if (part) mass += part->body->GetMass();
  return mass;
}

// Radius times top spin is the speed at the tyre's rim: 0.4 and 50 give 20. The rear wheel decides
// when there is one, then the front, then the fallback radius.
float PlayerCarCustom::getTuningA() {
  const CustomPartRecord* wheel = rearWheel ? rearWheel.get() : frontWheel.get();
  return (wheel ? wheel->radius : kFallbackWheelRadius) * stats.topSpeed;
}

// With two wheels of different size the smaller radius counts.
float PlayerCarCustom::getWheelRadius() {
  if (rearWheel && frontWheel) return std::min(rearWheel->radius, frontWheel->radius);
  if (rearWheel) return rearWheel->radius;
  if (frontWheel) return frontWheel->radius;
  return kFallbackWheelRadius;
}

// Can be called again while the loops play, since each starts only if silent and named.
// engineRunning is set even for an engine without sounds, because update takes the idle revs from
// it.
void PlayerCarCustom::startEngineSound() {
  if (!engineLoop.playing() && !stats.engineSound.empty()) engineLoop.start(stats.engineSound.c_str(), 0.0f, 1.0f);
  if (!turboLoop.playing() && !stats.turboSound.empty()) turboLoop.start(stats.turboSound.c_str(), 0.0f, 1.001f);
  engineRunning = true;
}

void PlayerCarCustom::stopEngineSound() {
  engineLoop.stop();
  turboLoop.stop();
  engineRunning = false;
}

void PlayerCarCustom::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({smokeEmitter, rearDirtEmitter, frontDirtEmitter}, paused);
}

// The unique_ptr destroys a car that was not built before null is returned. A built car is
// released, and the caller owns it from then on.
PlayerCar* makeGarageVehicle(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                             CCPoint spawn) {
  auto car = std::make_unique<PlayerCarCustom>(world, spriteLayer, groundBody, stage, spawn);
  if (!car->isBuilt()) return nullptr;
  return car.release();
}
