/*
 * Builds the locomotive, hangs the carriages behind it and steps the whole vehicle once per
 * update. The pedal methods drive the wheels and leave throttleState behind; update() reads it to
 * move the heat, engine power, rpm and turbo level, which in turn set the sounds, smoke, soot,
 * chimney fire and fuel loss. Contacts gather as bits in onContact() and last until update()
 * clears them, so whatever reads them has to run before that point. Two air counters, one for the
 * locomotive alone and one for the whole train, decide which air torque a pedal applies.
 */
#include "vehicles/special/PlayerCarTrain.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "vehicles/core/DieselSmoke.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/special/SpecialParts.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
// In stepHeat() this one liquid kind heats the engine; any other kind cools it.
constexpr int kTrainLavaKind = 2;
// Added to the collision mask of the hull fixture only; the wheels keep the mask they were made
// with.
constexpr std::uint16_t kTrainExtraMask = 0x800;
// The chimney's top and the steering wheel in the locomotive image (256 × 128).
const CCPoint kTrainChimney(197.5f, 130.0f);
const CCPoint kTrainSteeringWheel(156.0f, 56.0f);
// Below this speed a velocity is not normalised, which avoids dividing by almost nothing.
constexpr float kTrainNoSpeed = 1.192093e-07f;
// Taken off a body's angle so that (-sin, cos) yields the nose direction: at angle 0 that is about
// (1, 0).
constexpr float kTrainQuarterTurn = 1.570795f;
// The fuel an overheat costs per update for each 0.02 of heat above the line.
constexpr float kTrainOverheatFuelStep = 0.02f;

// Shared by every train in the process and not reset by a new one, so the twenty-update soot
// rhythm carries on from one run to the next.
int trainSootTicks = 0;

float trainClamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

TrainTuning TrainTuning::forLevels(const std::array<int, 4>& levels, int stageId, int climate) {
  const int e = levels[0];
  const int s = levels[1];
  const int t = levels[2];
  const int f = levels[3];
  TrainTuning r;
  r.springDamping = repeatMul(0.3f, 1.11f, s);
  r.topSpeed = repeatMul(20.0f, 1.05f, e);
  r.wheelFriction = repeatMul(stageId == stage_id::kRollercoaster ? 1.25f : 0.3f, 1.115f, t);
  // Engine level 10 gives 0.075 + 0.05 = 0.125 per second, so held gas takes a cold engine to the
  // 0.9 line in 7.2 seconds. A better engine therefore overheats sooner.
  r.heatRate = static_cast<float>(e) * 0.12f * 0.0625f + 0.05f;
  if (climate == 0) r.heatRate *= 1.25f;  // hot
  if (climate == 2) r.heatRate *= 0.5f;   // cold
  r.turboMax = repeatMul(0.43f, 1.15f, e);
  r.turboRise = repeatMul(0.3f, 1.1f, e - 1);
  // Each fuel level takes 0.04 off the factor: level 0 gives 1.5 and level 10 gives 1.1.
  r.fuelFactor = 1.5f - static_cast<float>(f) * 1.04f / 26.0f;
  return r;
}

int PlayerCarTrain::sootTicks() { return trainSootTicks; }
void PlayerCarTrain::resetSootTicksForTests() { trainSootTicks = 0; }

PlayerCarTrain::PlayerCarTrain(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                               CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  levels = catalogueUpgradeLevels(kIndex);
  // Has to precede buildBody(), which takes wheel size, friction, springs and top speed from the
  // tuning. Without a stage the climate is 1, which leaves the heat rate unscaled.
  tuning = TrainTuning::forLevels(levels, stage ? stage->getStageId() : 0, stage ? stage->getClimate() : 1);
  turbo.max = tuning.turboMax;
  turbo.rate = tuning.turboRise;
  turbo.decayRate = 1.45f;
  turbo.decayFloor = 0.05f;
  turbo.flutterVolume = 0.0f;
  liquidDamping = 6.0f;
  buoyancyForce = 0.0f;
  rpm = 0.0f;
  fireOffsets[0] = CCPoint(-1.0f, -1.0f);
  fireOffsets[1] = CCPoint(-0.7f, -0.5f);
  fireOffsets[3] = CCPoint(0.7f, -0.5f);
  fireOffsets[4] = CCPoint(1.0f, -1.0f);
  fireStrengths[1] = 4.0f;
  fireStrengths[3] = 3.0f;
  fireMaxAlphas[0] = fireMaxAlphas[3] = fireMaxAlphas[4] = 0.2f;
  const std::uint16_t weights[4] = {48, 40, 12, 0};
  const int limits[4] = {2600, 400, 1500, 0};
  std::copy(weights, weights + 4, dirtWeights);
  std::copy(limits, limits + 4, dirtLimits);
  sootCap = stage && stage->hasHeadlights() ? kNightSootCap : kSootCap;
  lowResolution = displayFacts().resolutionTier == 0;
  // Registered before the first joint is made, so that no joint can vanish without forgetJoint()
  // hearing of it.
  if (physics) physics->addGoodbyeListener(&jointWatch_);
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
  airTorque = 60.0f;
}

PlayerCarTrain::~PlayerCarTrain() {
  // Unregistered first, so the watch cannot call back into a train that is being taken apart. The
  // pointer is already null if the world went before the train, because worldGone() clears it.
  if (physics) physics->removeGoodbyeListener(&jointWatch_);
  carriages.clear();
  passengers.clear();
  stopEngineSound();
}

void PlayerCarTrain::buildBody(CCPoint start) {
  if (!world) return;
  const b2Vec2 p(start.x, start.y + 0.5f);
  buildLocomotive(p);
  createDriver(CCPoint(p.x - 0.3f, p.y + 1.0f), world, 0, "driver-head", "driver-body");
  for (int i = 0; i < kCarriages; ++i) {
    const auto k = static_cast<float>(i);
    // Each carriage hangs on the body in front of it: the first on the locomotive, the next on the
    // carriage built just before. This relies on buildCarriage() appending to the list.
    b2Body* ahead = i == 0 ? chassisBody : carriages.back()->body;
    cocos2d::CCSprite* aheadSprite = i == 0 ? chassisSprite : carriages.back()->sprite;
    // With p.x at 0 the carriages stand at -4.2 and -8.2 and their coupling anchors at -2.1 and
    // -6.1, one unit above p.y.
    buildCarriage(b2Vec2(p.x - 4.2f - 4.0f * k, p.y), ahead, aheadSprite, b2Vec2(p.x - 2.1f - 4.0f * k, p.y + 1.0f));
  }
  startEngineSound();
}

void PlayerCarTrain::buildLocomotive(const b2Vec2& p) {
  const b2Vec2 outline[] = {{-0.55f, 0.7f}, {-1.56f, 0.0f}, {-1.56f, -0.5f}, {1.26f, -0.5f}, {0.90999997f, 0.45f}};
  chassisBody = makeVehicleChassis(*this, p + b2Vec2(0.0f, 1.0f), outline, 0.8f, 0.2f);
  b2Filter hull = chassisBody->GetFixtureList()->GetFilterData();
  hull.maskBits = static_cast<std::uint16_t>(getChassisMask() | kTrainExtraMask);
  chassisBody->GetFixtureList()->SetFilterData(hull);
  // The centre 0.2 forward of the hull's and at -0.3: a low, steady engine.
  const b2Vec2 centre = chassisBody->GetLocalCenter();
  // The y argument is a difference, not a position: a hull centre at 0.05 is moved by -0.35 to end
  // at -0.3.
  shiftCentreOfMass(chassisBody, b2Vec2(0.2f, -0.3f - centre.y));

  // The offset is negative, so subtracting it puts the axles 0.1 above p.y, which is 0.9 below the
  // hull's origin.
  const float y = p.y - tuning.wheelOffsetY;
  // The wheels are not symmetric about the hull: the rear one sits 0.82 behind p.x and the front
  // one 0.93 ahead of it.
  rearWheel = makeVehicleWheel(*this, b2Vec2(p.x - tuning.wheelOffsetX - 0.32f, y), tuning.wheelRadius, 0.5f,
                               tuning.wheelFriction);
  frontWheel = makeVehicleWheel(*this, b2Vec2(p.x + tuning.wheelOffsetX + 0.43f, y), tuning.wheelRadius, 0.5f,
                                tuning.wheelFriction);
  const b2Vec2 up(0.0f, 1.0f);
  rearJoint = makeVehicleWheelJoint(world, chassisBody, rearWheel, up, tuning.springFrequency, tuning.springDamping);
  frontJoint = makeVehicleWheelJoint(world, chassisBody, frontWheel, up, tuning.springFrequency, tuning.springDamping);
  drive.rearJoint = rearJoint;
  drive.frontJoint = frontJoint;
  drive.rearWheel = rearWheel;
  drive.frontWheel = frontWheel;
  drive.rearTop = drive.frontTop = tuning.topSpeed;
  drive.share = tuning.frontShare;
  drive.torque = tuning.driveTorque;
  drive.rearReversePower = 1.0f;
  drive.frontReversePower = 4.05f;
  drive.holdTorque = 20.0f;
  drive.airHoldTorque = 1.0f;
  drive.airHoldFrames = 5;

  // Without a layer or a physics world the bodies still exist but the sprites and emitters stay
  // null, which is why later steps test them before use.
  if (!spriteLayer || !physics) return;
  chassisSprite = physics->createSpriteFromFile("car-train", chassisBody, 3.9384615f, 1.9692308f);
  // For a radius of 0.45 the tyre is drawn 0.9675 wide, a little more than the 0.9 of the physical
  // wheel.
  const float tyre = tuning.wheelRadius * 2.15f;
  rearTire = physics->createSpriteFromFile("car-train-tire", rearWheel, tyre, tyre);
  frontTire = physics->createSpriteFromFile("car-train-tire", frontWheel, tyre, tyre);
  if ((steeringWheel = cocos2d::CCSprite::create("car-train-steering-wheel.png"))) {
    const float half = lowResolution ? 0.5f : 1.0f;
    // The position is in image pixels, so the half-size image needs it halved too: (156, 56)
    // becomes (78, 28).
    steeringWheel->setPosition(CCPoint(kTrainSteeringWheel.x * half, kTrainSteeringWheel.y * half));
    steeringWheel->setScale(half);
    chassisSprite->addChild(steeringWheel, -1);
  }
  spriteLayer->addChild(rearTire, 1);
  spriteLayer->addChild(frontTire, 1);
  spriteLayer->addChild(chassisSprite, 1);
  registerBodySprite(chassisSprite);
  registerWheelSprite(rearTire);
  registerWheelSprite(frontTire);
  for (auto*& dirt : wheelDirt) {
    dirt = stage ? makeVehicleEmitter(stage->getDirtParticleFile(), 0.75f) : nullptr;
    if (dirt) spriteLayer->addChild(dirt, 0);
  }
  if ((smoke = makeVehicleEmitter("dieselsmoke.plist", 0.75f))) spriteLayer->addChild(smoke, 0);
}

// ---- pedals ----

void PlayerCarTrain::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  // airFrames counts updates with the whole train aloft, locoAirFrames those with the locomotive
  // aloft even if a carriage still touches. In the second case the nose gets only a quarter of the
  // torque, fading as it turns: 15 at rest, 7.5 at 0.5 rad/s and nothing from 1 rad/s on.
  if (airFrames > 5)
    noseUpInAir(*this, 5);
  else if (locoAirFrames > 5)
    addFrameTorque(chassisBody, 0.25f * airTorque * trainClamp01(1.0f - chassisBody->GetAngularVelocity()));
  const float t = turboLevel;
  // Both strengths grow with the turbo: 0.25 and 0.5 without it, 1.11 and 1.36 at a level of 0.43.
  // The last factor drops to a quarter from the first update the locomotive is aloft, without the
  // five-update grace of the air torque.
  drive.pull(2.0f * t + 0.25f, 2.0f * t + 0.5f, locoAirFrames > 0 ? 0.25f : 1.0f);
  throttleState = 1;
}

void PlayerCarTrain::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  // Unlike the gas, the brake acts from the first update in the air. The flag stays set until
  // stepAirAndGround() finds the train on the ground again.
  if (airFrames > 0) {
    airBrakeFlag = true;
    noseDownInAir(*this);
  } else if (locoAirFrames > 5) {
    const float w = chassisBody->GetAngularVelocity();
    // The mirror of the gas torque: -15 at rest or while the nose rises, -7.5 at -0.5 rad/s, and
    // zero once it turns down at 1 rad/s or faster.
    addFrameTorque(chassisBody, 0.25f * airTorque * std::clamp(-1.0f - w, -1.0f, 0.0f));
  }
  float threshold = 2.5f;
  if (stage && stage->hasConveyorBelts()) {
    float belt = 0.0f;
    // The front wheel is asked first, and the rear one only if the front finds no belt. The belt's
    // speed then replaces 2.5 as the threshold handed to the brake.
    if (findBeltSpeed(frontWheel, belt) || findBeltSpeed(rearWheel, belt)) threshold = belt;
  }
  const float t = turboLevel;
  throttleState = drive.brake(getLinearVelocity().x, threshold, locoAirFrames, 0.7f * t + 0.3f, 0.5f * t + 0.5f);
}

void PlayerCarTrain::onPedalsReleased() {
  drive.release();
  throttleState = 0;
}

void PlayerCarTrain::applyStartPush() { applyStartForce(chassisBody); }

// ---- contacts and the step ----

void PlayerCarTrain::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  // The base class sees every contact, including those dropped just below for lacking an object or
  // a body.
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  // Types are combined as bits, so several contacts in one step add up and repeated ones change
  // nothing.
  const int bits = other->getType();
  if (ownBody == frontWheel)
    frontContacts |= bits;
  else if (ownBody == rearWheel)
    rearContacts |= bits;
  else if (ownBody == chassisBody)
    chassisContacts |= bits;
  for (const auto& carriage : carriages) {
    if (ownBody == carriage->frontWheel)
      carriage->frontContacts |= bits;
    else if (ownBody == carriage->rearWheel)
      carriage->rearContacts |= bits;
    else if (ownBody == carriage->body)
      carriage->bodyContacts |= bits;
  }
  neckBreakQueue.noteContact(ownBody);
}

void PlayerCarTrain::update(float dt) {
  if (!chassisBody) return;
  // The order matters: the common step, the heat, the wheel effects and the air count all read the
  // contact bits, which are cleared only afterwards. keepCarriages() clears the carriages' bits,
  // so it also has to follow stepAirAndGround().
  updateCommon(frontContacts, rearContacts);
  stepHeat(dt);
  updateWheelEffects(wheelDirt[0], rearWheel, rearContacts, tuning.wheelRadius, 0.0f);
  updateWheelEffects(wheelDirt[1], frontWheel, frontContacts, tuning.wheelRadius, 0.0f);
  stepAirAndGround();
  frontContacts = rearContacts = chassisContacts = 0;
  keepCarriages();
  checkNeckBreak();
  neckBreakQueue.process(world);
  countFlips();
  turbo.step(turboLevel, throttleState == 1, dt);
  updateSounds(engineRunning ? 1.0f : 0.0f);
  applyDownforce();
  alignCarriages();
  checkCouplings();
  updateSmoke();
  updateOverheatFire();
}

void PlayerCarTrain::stepHeat(float dt) {
  const float on = engineRunning ? 1.0f : 0.0f;
  if (throttleState == 1) {
    heatLevel = trainClamp01(heatLevel + tuning.heatRate * dt);
    const float spin = std::fabs(rearWheel->GetAngularVelocity());
    // rpm closes in on a target at a rate of one per second. At a spin of 20 rad/s with the engine
    // on the target is 20 × 0.138 + 1 = 3.76; off the gas it sinks back to 1, or to 0 with the
    // engine off.
    rpm += (spin * 2.0f / 10.0f * 1.15f * (1.0f - tuning.frontShare) + on - rpm) * dt;
    enginePower = trainClamp01(enginePower + 10.0f * dt);
  } else {
    // Cooling is much quicker than heating: from a full 1.0 the engine is back at the 0.9 line
    // after 0.125 seconds.
    heatLevel = trainClamp01(heatLevel - 0.8f * dt);
    rpm += (on - rpm) * dt;
    enginePower = trainClamp01(enginePower - 10.0f * dt);
  }
  // This comes on top of the pedal's change. With gas held in water and a heat rate of 0.125, the
  // heat still falls by 0.875 per second. Only the locomotive's own contacts count.
  if ((frontContacts | rearContacts | chassisContacts) & kLiquidBit) {
    // Lava heats the engine; water and mud cool it.
    if (stage && stage->getLiquidKind() == kTrainLavaKind)
      heatLevel = trainClamp01(heatLevel + 0.8f * dt);
    else
      heatLevel = trainClamp01(heatLevel - dt);
  }
}

void PlayerCarTrain::stepAirAndGround() {
  const bool locoAloft = frontContacts == 0 && rearContacts == 0 && chassisContacts == 0;
  locoAirFrames = locoAloft ? locoAirFrames + 1 : 0;
  // The early return leaves takeOffX at the last grounded position and the springs untouched for
  // the whole flight. If only the locomotive is aloft, the code goes on and resets airFrames while
  // locoAirFrames keeps growing.
  if (locoAloft && carriagesAirborne()) {
    ++airFrames;
    return;
  }
  adjustSpringForLoop(rearContacts, rearJoint, 2.0f, tuning.springFrequency);
  adjustSpringForLoop(frontContacts, frontJoint, 2.0f, tuning.springFrequency);
  airBrakeFlag = false;
  airFrames = 0;
  takeOffX = chassisBody->GetPosition().x;
}

void PlayerCarTrain::updateSounds(float on) {
  engineSound.setVolume(enginePower * 0.55f + 0.45f);
  // Subtracting `on` removes the idle part of rpm, so idling plays at 0.6 and an rpm of 3.76 at
  // about 0.95.
  engineSound.setRate(std::clamp((rpm - on) * 0.125f + 0.6f, 0.5f, 2.0f));
  const float t = turboLevel;
  const float a = std::clamp(t * 0.5f + 0.05f, 0.1f, 1.0f);
  // The turbo is louder when the engine eases off: the bracket is 0.7 at full power and 1.2 at
  // none.
  turboSound.setVolume(((1.0f - enginePower) * 0.5f + 0.7f) * a * 1.55f * 0.2f);
  turboSound.setRate(t / 6.0f + 0.5f);
  if (soundEnabled) {
    if (heatLevel > kOverheat) {
      overheatSound.start("audio/engine-overheat.ogg", 0.0f, 1.0f);
      // The wail fades in from silence at 0.9 to 0.75 at full heat.
      overheatSound.setVolume(trainClamp01((heatLevel - kOverheat) * 7.5f));
    } else {
      overheatSound.stop();
    }
  }
  // With the engine off the turbo whistles down, then ends.
  if (!engineRunning && turboSound.playing() && t < 0.25f) turboSound.stop();
}

void PlayerCarTrain::startEngineSound() {
  // The loops start silent; updateSounds() gives them their volume on the next update.
  engineSound.start("audio/engine-train.ogg", 0.0f, 1.0f);
  turboSound.start("audio/engine-train-turbo.ogg", 0.0f, 1.001f);
  engineRunning = true;
}

void PlayerCarTrain::stopEngineSound() {
  engineSound.stop();
  turboSound.stop();
  overheatSound.stop();
  // More than a sound flag: with it cleared, rpm settles towards 0 and the chimney fire stops.
  engineRunning = false;
}

// ---- downforce, smoke, soot and fire ----

namespace {
// The press of a body moving along its own nose: nothing below 3 m/s or
// while it slides more than about 41 degrees off its heading.
void pressTrainAlongHeading(b2Body* body, float k) {
  const float a = body->GetAngle();
  const b2Vec2 v = body->GetLinearVelocity();
  float speed = v.Length();
  b2Vec2 heading = v;
  // For a body almost at rest the speed becomes 0, which makes the speed term and so the whole
  // press zero, whatever the heading holds.
  if (speed < kTrainNoSpeed)
    speed = 0.0f;
  else
    heading = (1.0f / speed) * v;
  const b2Vec2 forward(-std::sin(a - kTrainQuarterTurn), std::cos(a - kTrainQuarterTurn));
  const float speedTerm = std::clamp(speed - 3.0f, 0.0f, 150.0f);
  // Straight ahead the product is 1 and the term 0.75, its highest value; in reverse it is 0. A
  // locomotive doing 13 m/s straight ahead is thus pressed with 0.75 × 10 × 1.5 = 11.25.
  const float headingTerm = trainClamp01((b2Dot(heading, forward) - 0.75f) * 3.0f);
  pressDownOwnAxis(body, headingTerm * speedTerm * k);
}
}  // namespace

void PlayerCarTrain::applyDownforce() {
  pressTrainAlongHeading(chassisBody, kLocoDownforce);
  // Uncoupled carriages are pressed as well, as long as they still have a body.
  for (const auto& carriage : carriages)
    if (carriage->body) pressTrainAlongHeading(carriage->body, kCarriageDownforce);
}

CCPoint PlayerCarTrain::chimneyPoint() const {
  if (!chassisSprite) return CCPoint(chassisBody->GetPosition().x, chassisBody->GetPosition().y);
  const float half = lowResolution ? 0.5f : 1.0f;
  // The sprite's transform carries the image point into its parent's space, where the fire emitter
  // also lives. Without a sprite the chassis position stands in.
  return cocos2d::CCPointApplyAffineTransform(CCPoint(kTrainChimney.x * half, kTrainChimney.y * half),
                                              chassisSprite->nodeToParentTransform());
}

void PlayerCarTrain::updateSmoke() {
  const float t = turboLevel;
  const float s = enginePower + t;
  if (smoke) {
    DieselSmokeSettings puff;
    const float half = lowResolution ? 0.5f : 1.0f;
    puff.stack = CCPoint(kTrainChimney.x * half, kTrainChimney.y * half);
    puff.drive = s;
    puff.drift.asBaseVelocity = true;
    puff.darkness = (enginePower * 1.75f + t) * 0.25f;
    puff.engineOn = engineRunning;
    driveDieselSmoke(smoke, chassisSprite, chassisBody->GetLinearVelocity(), puff);
  }
  // All conditions must hold before the tick counter moves, so the count covers qualifying updates
  // only. The speed is signed: reversing never gathers soot.
  if (!trainDirtEnabled || enginePower <= 0.9f || trainSootAmount >= sootCap ||
      chassisBody->GetLinearVelocity().x <= 10.0f)
    return;
  // Every twentieth qualifying update a speck of soot; every one while overheated.
  if (trainSootTicks++ % 20 == 0) {
    ++trainSootAmount;
    addDirt(1, 1, 2, false);
  }
  // The overheat's extra speck stays under the cap too.
  if (heatLevel > kOverheat && trainSootAmount < sootCap) {
    ++trainSootAmount;
    addDirt(1, 1, 2, false);
  }
}

void PlayerCarTrain::updateOverheatFire() {
  if (!engineRunning || heatLevel <= kOverheat) {
    if (fire) fire->setEmissionRate(0.0f);
    return;
  }
  // The emitter is made at the first overheat and then kept; later cooling only sets its emission
  // to zero.
  if (!fire && spriteLayer) {
    if ((fire = makeVehicleEmitter("fire.plist", 0.3f))) {
      fire->setBaseVelocity(CCPoint(0.0f, 6.0f));
      const float spin = static_cast<float>(gameRand() % 1000);
      fire->setStartSpin(spin);
      fire->setEndSpin(spin + static_cast<float>(gameRand() % 40) - 20.0f);
      fire->setPaused(false);
      fire->setBlendAdditive(true);
      fire->setStartSize(1.0f);
      fire->setLifeVar(0.1f);
      fire->setEndColor(cocos2d::ccc4f(1.0f, 0.6f, 0.6f, 0.0f));
      spriteLayer->addChild(fire, 3);
    }
  }
  if (fire) {
    // The flame fades in with the heat: invisible at 0.9, 0.7 opaque at 1.0.
    fire->setStartColor(cocos2d::ccc4f(1.0f, 1.0f, 1.0f, trainClamp01((heatLevel - kOverheat) * 7.0f)));
    fire->setEmissionRate(20.0f + 10.0f * trainClamp01((turboLevel + enginePower) * 0.25f));
    fire->setSourcePosition(chimneyPoint());
  }
  if (!gameLayer) return;
  const float over = heatLevel - kOverheat;
  int steps = 0;
  // Heat up to 0.92 costs no fuel. At 0.97 three limits are passed, costing 0.06 per update, and
  // at full heat all four, costing 0.08. The loss is per update and not scaled by dt.
  for (float limit : {0.02f, 0.04f, 0.06f, 0.08f})
    if (over > limit) ++steps;
  if (steps > 0) gameLayer->setFuel(gameLayer->getFuel() - kTrainOverheatFuelStep * static_cast<float>(steps));
}

// ---- what the run asks ----

void PlayerCarTrain::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({wheelDirt[0], wheelDirt[1], smoke, fire}, paused);
  for (const auto& carriage : carriages)
    for (auto* emitter : carriage->fireEmitters)
      if (emitter) emitter->setPaused(paused);
}

void PlayerCarTrain::setAngularDamping(float damping) {
  // Only the chassis is damped, at ten times the value given; wheels and carriages keep theirs.
  if (chassisBody) chassisBody->SetAngularDamping(damping * 10.0f);
}

float PlayerCarTrain::getCameraOffsetX() {
  // Each call moves the offset by a hundredth of the remaining gap, so the getter changes state
  // and the call rate sets the camera's speed. After losing one carriage the target is -100, and
  // the first call goes from -200 to -199.
  cameraOffsetX += (kCameraPerCarriage * static_cast<float>(attachedCarriages) - cameraOffsetX) * 0.01f;
  return cameraOffsetX;
}

float PlayerCarTrain::getTotalMass() {
  if (!chassisBody) return 0.0f;
  // Bodies and wheels are summed; the driver and the passengers are not.
  float mass = chassisBody->GetMass() + rearWheel->GetMass() + frontWheel->GetMass();
  for (const auto& carriage : carriages)
    if (carriage->coupled() && carriage->body)
      mass += carriage->body->GetMass() + carriage->frontWheel->GetMass() + carriage->rearWheel->GetMass();
  return mass;
}

void PlayerCarTrain::applyCentreForce(b2Vec2 force) {
  if (!chassisBody) return;
  std::vector<b2Body*> pushed{chassisBody};
  for (const auto& carriage : carriages)
    if (carriage->coupled() && carriage->body) pushed.push_back(carriage->body);
  // The force is split evenly by number of bodies, not by mass: with both carriages coupled each
  // body gets a third. The share of a body that is not dynamic is dropped, not passed on.
  const b2Vec2 share = (1.0f / static_cast<float>(pushed.size())) * force;
  for (b2Body* body : pushed)
    if (body->GetType() == b2_dynamicBody) body->ApplyForceToCenter(share, true);
}

void PlayerCarTrain::emitFireParticles(cocos2d::CCParticleSystemQuad** emitters, int front, int rear, int* counters,
                                       float* maxAlphas, float* strengths, CCPoint* offsets, b2Body* chassis,
                                       int category) {
  PlayerCar::emitFireParticles(emitters, front, rear, counters, maxAlphas, strengths, offsets, chassis, category);
  for (const auto& carriage : carriages) {
    if (!carriage->body || !carriage->burns) continue;
    // The base version is named explicitly because an unqualified call would enter this override
    // again. Each carriage brings its own counters and contacts, and burns on after uncoupling
    // while it has a body.
    PlayerCar::emitFireParticles(carriage->fireEmitters, carriage->frontContacts, carriage->rearContacts,
                                 carriage->fireCounters, carriage->fireMaxAlphas, carriage->fireStrengths,
                                 carriage->fireOffsets, carriage->body, category);
  }
}
