/*
 * Builds and drives a car made of a chassis and two motorised wheels. buildBody creates the
 * bodies, joints, sprites and driver, and until it has run the driving methods do nothing. The
 * pedal handlers set motor torque and throttleState; update then reads that state to move the
 * engine speed, boost and sounds. Contacts gathered by onContact between steps feed the dust, the
 * springs and the airborne counter in update, which clears them for the next step.
 */
#include "vehicles/core/PlayerCarFourWheeler.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/VehicleBodies.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float repeatMul(float base, float factor, int n) {
  for (int i = 0; i < n; ++i) base *= factor;
  return base;
}

PlayerCarFourWheeler::PlayerCarFourWheeler(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer,
                                           b2Body* groundBody, Stage* stage)
    : PlayerCar(vehicleIndex, world, spriteLayer, groundBody, stage) {
  readUpgradeLevels();
}

// Looping effects play on until they are stopped, so they must not outlive the car that holds
// their ids.
PlayerCarFourWheeler::~PlayerCarFourWheeler() { stopEngineSound(); }

void PlayerCarFourWheeler::readUpgradeLevels() {
  if (static_cast<int>(carCatalog.size()) <= vehicleIndex) return;  // no catalogue: level 1 throughout
  const auto& upgrades = carCatalog[static_cast<std::size_t>(vehicleIndex)].upgrades;
  int* levels[] = {&engineLevel, &suspensionLevel, &tiresLevel, &fourthLevel};
  // A vehicle with fewer than four upgrades keeps level 1 for the rest.
  for (std::size_t i = 0; i < 4 && i < upgrades.size(); ++i) *levels[i] = upgrades[i].tuningLevel();
}

void PlayerCarFourWheeler::setChassisMassCentre(float drop, bool inertiaAboutCentre) {
  if (!inertiaAboutCentre) {
    shiftCentreOfMass(chassisBody, b2Vec2(0.0f, -drop));
    return;
  }
  b2MassData mass;
  chassisBody->GetMassData(&mass);
  const b2Vec2 before = mass.center;
  mass.center.y -= drop;
  // Box2D's inertia is about the body origin; keeping it about the centre
  // moves it by the parallel-axis term.
  mass.I += mass.mass * (mass.center.LengthSquared() - before.LengthSquared());
  chassisBody->SetMassData(&mass);
}

// Level 1 means no drop; level 3 at 0.045 per level lowers the centre by 0.09.
void PlayerCarFourWheeler::makeChassis(CCPoint p, std::span<const b2Vec2> outline, float density,
                                       float centreDropPerLevel, bool inertiaAboutCentre) {
  chassisBody = makeVehicleChassis(*this, b2Vec2(p.x, p.y + 1.0f), outline, density, 0.2f);
  // A better suspension lowers the centre of mass.
  setChassisMassCentre(static_cast<float>(suspensionLevel - 1) * centreDropPerLevel, inertiaAboutCentre);
}

// The chassis has to come first because the wheel joints attach to it. Without a layer or sprite
// source the physics is still built, just without pictures or dust.
void PlayerCarFourWheeler::buildBody(CCPoint p, const BodyPlan& plan) {
  if (!world) return;
  makeChassis(p, plan.outline, plan.chassisDensity, plan.centreDropPerLevel, plan.inertiaAboutCentre);

  rearWheel = makeWheel(p.x - wheelOffsetX, p.y - wheelOffsetY, rearWheelRadius, plan.wheelDensity);
  frontWheel = makeWheel(p.x + wheelOffsetX, p.y - wheelOffsetY, wheelRadius, plan.wheelDensity);
  rearJoint = makeWheelJoint(rearWheel);
  frontJoint = makeWheelJoint(frontWheel);

  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile(plan.chassisImage, chassisBody, plan.chassisSize.width,
                                                  plan.chassisSize.height);
    // Slightly more than the diameter: a radius of 0.4 gives a 0.86 sprite on a 0.8 wheel, so the
    // picture overlaps the ground a little.
    const float frontSide = 2.15f * wheelRadius;
    const float rearSide = 2.15f * rearWheelRadius;
    frontTireSprite = physics->createSpriteFromFile(plan.tireImage, frontWheel, frontSide, frontSide);
    rearTireSprite = physics->createSpriteFromFile(plan.tireImage, rearWheel, rearSide, rearSide);
    registerBodySprite(chassisSprite);
    registerWheelSprite(frontTireSprite);
    registerWheelSprite(rearTireSprite);
    rearDust = makeDust();
    frontDust = makeDust();
    spriteLayer->addChild(rearTireSprite, plan.tireZ);
    spriteLayer->addChild(frontTireSprite, plan.tireZ);
    spriteLayer->addChild(chassisSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
  }
  if (plan.antenna) addAntenna(CCPoint(p.x + plan.antennaAt.x, p.y + plan.antennaAt.y), world, 0, plan.antennaTop);
  createDriver(CCPoint(p.x + plan.seat.x, p.y + plan.seat.y), world, 0, nullptr, nullptr);
  startEngineSound();
}

cocos2d::CCParticleSystemQuad* PlayerCarFourWheeler::makeDust() {
  if (!stage) return nullptr;
  cocos2d::CCParticleSystemQuad* dust = cocos2d::CCParticleSystemQuad::create(stage->getDirtParticleFile());
  if (!dust) return nullptr;
  dust->setLife(0.75f);
  // Starts silent; updateWheelEffects raises the rate when the wheel slips. The caller adds the
  // emitter to the layer.
  dust->setEmissionRate(0.0f);
  return dust;
}

b2Body* PlayerCarFourWheeler::makeWheel(float x, float y, float radius, float density) {
  return makeVehicleWheel(*this, b2Vec2(x, y), radius, density, wheelFriction);
}

b2WheelJoint* PlayerCarFourWheeler::makeWheelJoint(b2Body* wheel) {
  return makeVehicleWheelJoint(world, chassisBody, wheel, b2Vec2(0.0f, 1.0f), springFrequency, springDamping);
}

void PlayerCarFourWheeler::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  // Air control waits for more than five airborne steps, so small hops do not tilt the car. The
  // lift fades as the spin nears 1: at 0.4 it is 60 percent.
  if (airFrames > 5) {
    const float w = chassisBody->GetAngularVelocity();
    addFrameTorque(chassisBody, airTorque * clamp01(1.0f - w));
  }
  const float pull = motorTorque * gasBoostFactor();
  // The two shares add up to the whole pull: an awdShare of 0.25 sends three quarters to the rear.
  // Each wheel is then limited by its own headroom.
  float rearTorque = (1.0f - awdShare) * pull * wheelHeadroom(rearWheel);
  float frontTorque = awdShare * pull * wheelHeadroom(frontWheel);
  // Unlike the tilt above, this cut applies from the first airborne step.
  if (airFrames > 0) {
    rearTorque *= 0.25f;
    frontTorque *= 0.25f;
  }
  frontJoint->SetMaxMotorTorque(frontTorque);
  // Negative motor speed turns the wheels clockwise, which drives the car to the right; reversing
  // uses the positive value.
  frontJoint->SetMotorSpeed(-motorSpeed);
  rearJoint->SetMaxMotorTorque(rearTorque);
  rearJoint->SetMotorSpeed(-motorSpeed);
  throttleState = 1;
}

void PlayerCarFourWheeler::onBrake() {
  if (!chassisBody) return;
  const float threshold = beginBrake();
  if (chassisBody->GetLinearVelocity().x > threshold) {
    // A target speed of 0 makes the joint motors act as brakes, with far less grip on the wheels
    // in the air. State 0 below also lets the boost decay, while reversing counts as throttle.
    const float torque = airFrames > 5 ? 1.0f : 20.0f;
    for (b2WheelJoint* joint : {frontJoint, rearJoint}) {
      joint->SetMaxMotorTorque(torque);
      joint->SetMotorSpeed(0.0f);
    }
    throttleState = 0;
    return;
  }
  // Slow enough (or slower than the belt): reverse, gently at first.
  const float pull = motorTorque * (0.5f * boost + 0.5f);
  // The power makes the torque drop much sooner near top speed: a headroom of 0.5 leaves only
  // about 0.06.
  frontJoint->SetMaxMotorTorque(std::pow(wheelHeadroom(frontWheel), 4.05f) * awdShare * pull);
  frontJoint->SetMotorSpeed(motorSpeed);
  rearJoint->SetMaxMotorTorque(std::pow(wheelHeadroom(rearWheel), 4.05f) * (1.0f - awdShare) * pull);
  rearJoint->SetMotorSpeed(motorSpeed);
  throttleState = 1;
}

float PlayerCarFourWheeler::beginBrake() {
  if (brakeMudPush) applyBackwardMudForce();
  if (airFrames > 0) {
    const float w = chassisBody->GetAngularVelocity();
    // Mirrors the gas pedal's tilt: full at zero or positive spin, 60 percent at -0.4, none from
    // -1 down.
    addFrameTorque(chassisBody, airTorque * std::clamp(-1.0f - w, -1.0f, 0.0f));
  }
  float threshold = 2.5f;
  if (stage && stage->hasConveyorBelts()) {
    float beltSpeed = 0.0f;
    // The front wheel's belt wins; the rear wheel is asked only when the front finds none.
    if (findBeltSpeed(frontWheel, beltSpeed) || findBeltSpeed(rearWheel, beltSpeed)) threshold = beltSpeed;
  }
  return threshold;
}

void PlayerCarFourWheeler::onPedalsReleased() {
  if (rearJoint) rearJoint->SetMaxMotorTorque(0.0f);
  if (frontJoint) frontJoint->SetMaxMotorTorque(0.0f);
  throttleState = 0;
}

float PlayerCarFourWheeler::wheelHeadroom(const b2Body* wheel) const {
  // Full torque until the wheel is within 1 of motorSpeed, then a linear fall to zero: with 28, a
  // spin of 27.5 gives 0.5.
  return clamp01(motorSpeed - std::fabs(wheel->GetAngularVelocity()));
}

void PlayerCarFourWheeler::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  const float e = engineOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    // Wheel spins are weighted by the same split as the torque. With rear drive only, a spin of 20
    // gives 20 / 5 + 1 = 5 while the engine is on. At 60 steps a second the value closes a tenth
    // of the gap per step, and half that without throttle.
    const float target = ((1.0f - awdShare) * std::fabs(rearWheel->GetAngularVelocity()) +
                          awdShare * std::fabs(frontWheel->GetAngularVelocity())) / 5.0f + e;
    rpm += (target - rpm) * 6.0f * dt;
  } else {
    rpm += (e - rpm) * 3.0f * dt;
  }
  afterRpm(dt);
  updateWheelEffects(rearDust, rearWheel, rearContacts, rearWheelRadius, 0.0f);
  updateWheelEffects(frontDust, frontWheel, frontContacts, wheelRadius, 0.0f);
  // The car counts as airborne only when neither the wheels nor the chassis touched anything; one
  // contact resets the counter.
  if (rearContacts == 0 && frontContacts == 0 && chassisContacts == 0) {
    ++airFrames;
  } else {
    adjustSpringForLoop(rearContacts, rearJoint, loopSpringLimit, springFrequency);
    adjustSpringForLoop(frontContacts, frontJoint, loopSpringLimit, springFrequency);
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  }
  // onContact only adds bits, so the masks must be cleared here, after everything above has read
  // them.
  rearContacts = frontContacts = chassisContacts = 0;
  checkNeckBreak();
  afterNeckCheck();
  countFlips();
  updateBoost(dt);
  updateSounds(e);
  afterBoost(dt);
}

void PlayerCarFourWheeler::updateBoost(float dt) {
  if (throttleState == 1) {
    // The gain is a fixed amount per call, not scaled by dt, and grows with the boost itself: from
    // 0 at rate 1 the first step adds 0.35 / 60, about 0.006.
    boost = std::clamp(boost + (0.75f * boost + 0.35f) * turboRate / 60.0f, 0.0f, maxBoost);
    throttleTime += dt;
    return;
  }
  // Has to run before throttleTime is reset: the reset is what keeps the sound to once per
  // release.
  if (boost > 0.6f && throttleTime > 0.25f && soundEnabled) playTurboFlutter();
  throttleTime = 0.0f;
  boost = std::clamp(boost - (boostDecayRate * boost * dt + boostDecayFloor * dt), 0.0f, maxBoost);
}

void PlayerCarFourWheeler::playTurboFlutter() {
  // Volume rises from 0 at boost 0.3 to 0.44 at 1.8, while the playback rate falls slightly with
  // boost.
  const float volume = clamp01((boost - 0.3f) / 1.5f) * 1.1f * 0.4f;
  SimpleAudioEngine::sharedEngine()->playEffect("audio/turbo-flutter.ogg", false, volume, 2.0f - (boost - 0.8f) * 0.3f);
}

void PlayerCarFourWheeler::updateSounds(float e) {
  // Subtracting the idle value puts an idling engine at pitch 0.5; an rpm of 5 gives 1.1. The
  // volume drops as the pitch rises, from 0.15 at 0.5 to 0.05 at 2.
  const float pitch = std::clamp((rpm - e) * 0.15f + 0.5f, 0.5f, 2.0f);
  setLoop(engineSoundId, (0.5f - (pitch - 0.5f) / 4.5f) * 0.3f, pitch);
  setLoop(turboSoundId, clamp01(0.5f * boost + 0.05f) * 0.75f * 0.4f, 0.5f * boost + 0.5f);
}

void PlayerCarFourWheeler::setLoop(unsigned id, float volume, float rate) {
  if (id == kNoSound) return;
  // A high boost would ask more than the loops are made for.
  SimpleAudioEngine::sharedEngine()->setEffectVolumeAndRate(id, volume, std::clamp(rate, 0.5f, 2.0f));
}

void PlayerCarFourWheeler::applySpeedDownforce(float factor) {
  if (!downforceEnabled || !chassisBody) return;
  const float a = chassisBody->GetAngle();
  b2Vec2 v = chassisBody->GetLinearVelocity();
  float s = v.Length();
  // Avoids dividing by a speed of practically zero.
  if (s < 1.192093e-7f) {
    s = 0.0f;
  } else {
    v *= 1.0f / s;
  }
  // The dot product is the cosine between travel and the car's axis. Up to 0.75 there is no force,
  // and perfect alignment gives 0.75, so driving backwards or sliding sideways presses nothing.
  const float along = std::clamp((v.x * std::cos(a) + v.y * std::sin(a) - 0.75f) * 3.0f, 0.0f, 1.0f);
  const float force = along * std::clamp(s - 3.0f, 0.0f, 150.0f) * factor;
  if (force == 0.0f) return;
  chassisBody->ApplyForce(force * b2Vec2(std::sin(a), -std::cos(a)), chassisBody->GetWorldCenter(), true);
}

void PlayerCarFourWheeler::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  // The base class is told first, even when there is no other object; only the wheel masks need
  // one.
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other) return;
  if (ownBody == frontWheel) frontContacts |= other->getType();
  if (ownBody == rearWheel) rearContacts |= other->getType();
}

void PlayerCarFourWheeler::startEngineSound() {
  if (soundEnabled) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    // The id check prevents a second loop when this is called again. Both loops start at volume 0
    // and become audible through updateSounds.
    if (engineSoundId == kNoSound) engineSoundId = audio->playEffect(engineSoundFile, true, 0.0f, 1.0f);
    if (turboSoundId == kNoSound) turboSoundId = audio->playEffect(turboSoundFile, true, 0.0f, 1.001f);
  }
  engineOn = true;
}

void PlayerCarFourWheeler::stopEngineSound() {
  SimpleAudioEngine* audio = engineSoundId != kNoSound || turboSoundId != kNoSound
                                 ? SimpleAudioEngine::sharedEngine()
                                 : nullptr;
  if (engineSoundId != kNoSound) audio->stopEffect(engineSoundId);
  if (turboSoundId != kNoSound) audio->stopEffect(turboSoundId);
  engineSoundId = turboSoundId = kNoSound;
  // With the engine off, the idle target in update becomes 0, so the rpm runs down fully.
  engineOn = false;
}

void PlayerCarFourWheeler::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  if (rearDust) rearDust->setPaused(paused);
  if (frontDust) frontDust->setPaused(paused);
}

float PlayerCarFourWheeler::getTotalMass() {
  if (!chassisBody) return 0.0f;
  // Counts the chassis and two wheels only; the driver's bodies are not included.
  return rearWheel->GetMass() + chassisBody->GetMass() + frontWheel->GetMass();
}
