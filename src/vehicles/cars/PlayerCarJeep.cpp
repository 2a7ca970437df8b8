#include "vehicles/cars/PlayerCarJeep.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/CarCatalog.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

namespace {

// base * factor^times by repeated single-precision multiplication, as tuned.
float raised(float base, float factor, int times) {
  for (int i = 0; i < times; ++i) base *= factor;
  return base;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

PlayerCarJeep::PlayerCarJeep(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                             CCPoint spawn, bool festiveSkin)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  readUpgradeLevels();
  tune();
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  buildBody(spawn, festiveSkin);
}

PlayerCarJeep::~PlayerCarJeep() { stopEngineSound(); }

void PlayerCarJeep::readUpgradeLevels() {
  if (static_cast<int>(carCatalog.size()) <= kIndex) return;  // no catalogue: level 1 throughout
  const auto& upgrades = carCatalog[kIndex].upgrades;
  int* levels[] = {&engineLevel, &suspensionLevel, &tiresLevel, &awdLevel};
  for (std::size_t i = 0; i < 4 && i < upgrades.size(); ++i) *levels[i] = upgrades[i].tuningLevel();
}

void PlayerCarJeep::tune() {
  springDamping = raised(0.2f, 1.11f, std::min(suspensionLevel, 14));
  motorSpeed = raised(28.0f, 1.05f, engineLevel);
  maxBoost = raised(0.5f, 1.15f, engineLevel);
  turboRate = raised(1.0f, 1.1f, engineLevel - 1);
  wheelFriction = raised(0.5f, 1.115f, tiresLevel);
  awdShare = static_cast<float>(awdLevel - 1) * 0.05555556f;
  wheelOffsetX = 1.15f;
  wheelOffsetY = 0.0f;
  wheelRadius = 0.4f;
}

void PlayerCarJeep::buildBody(CCPoint p, bool festiveSkin) {
  if (!world) return;
  b2BodyDef settings;
  settings.type = b2_dynamicBody;
  settings.bullet = true;
  settings.allowSleep = true;
  settings.awake = true;
  settings.enabled = true;
  settings.gravityScale = 1.0f;

  b2BodyDef chassisDef = settings;
  chassisDef.position.Set(p.x, p.y + 1.0f);
  chassisBody = world->CreateBody(&chassisDef);
  b2compat::setUserData<PhysicsObject>(chassisBody, this);
  b2FixtureDef chassisFixture;
  chassisFixture.density = 1.0f;
  chassisFixture.friction = 0.2f;
  chassisFixture.restitution = 0.0f;
  chassisFixture.filter.categoryBits = kType;
  chassisFixture.filter.maskBits = getChassisMask();
  const b2Vec2 outline[] = {{-1.0f, -0.5f}, {1.0f, -0.5f}, {1.5f, 0.0f}, {0.0f, 0.5f}, {-1.15f, 0.5f}, {-1.5f, 0.2f}};
  b2compat::addPolygon(chassisBody, chassisFixture, outline, "jeep chassis");

  // A better suspension lowers the centre of mass; the inertia about the
  // body origin stays as it was.
  b2MassData mass;
  chassisBody->GetMassData(&mass);
  mass.center.y -= static_cast<float>(suspensionLevel - 1) * 0.045f;
  chassisBody->SetMassData(&mass);

  rearWheel = makeWheel(settings, p.x - wheelOffsetX, p.y - wheelOffsetY);
  frontWheel = makeWheel(settings, p.x + wheelOffsetX, p.y - wheelOffsetY);
  rearJoint = makeWheelJoint(rearWheel);
  frontJoint = makeWheelJoint(frontWheel);

  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile(festiveSkin ? "car-christmas" : "Car", chassisBody, 3.657143f,
                                                  1.8285714f);
    const float tireSide = 2.15f * wheelRadius;
    frontTireSprite = physics->createSpriteFromFile("Tire", frontWheel, tireSide, tireSide);
    rearTireSprite = physics->createSpriteFromFile("Tire", rearWheel, tireSide, tireSide);
    registerBodySprite(chassisSprite);
    registerWheelSprite(frontTireSprite);
    registerWheelSprite(rearTireSprite);
    if (stage) {
      for (auto** dust : {&rearDust, &frontDust}) {
        *dust = cocos2d::CCParticleSystemQuad::create(stage->getDirtParticleFile());
        if (!*dust) continue;
        (*dust)->setLife(0.75f);
        (*dust)->setEmissionRate(0.0f);
      }
    }
    spriteLayer->addChild(rearTireSprite, 1);
    spriteLayer->addChild(frontTireSprite, 1);
    spriteLayer->addChild(chassisSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
  }
  if (!festiveSkin) addAntenna(CCPoint(p.x - 1.0f, p.y + 1.175f), world, 0, nullptr);
  createDriver(CCPoint(p.x - 0.1f, p.y + 0.8f), world, 0, nullptr, nullptr);
  startEngineSound();
}

b2Body* PlayerCarJeep::makeWheel(const b2BodyDef& settings, float x, float y) {
  b2BodyDef def = settings;
  def.position.Set(x, y);
  b2Body* wheel = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(wheel, this);
  b2CircleShape circle;
  circle.m_radius = wheelRadius;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 0.5f;
  fixture.friction = wheelFriction;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = kType;
  fixture.filter.maskBits = getWheelMask();
  wheel->CreateFixture(&fixture);
  return wheel;
}

b2WheelJoint* PlayerCarJeep::makeWheelJoint(b2Body* wheel) {
  b2compat::WheelJointDef def;
  def.Initialize(chassisBody, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
  def.enableMotor = true;
  def.maxMotorTorque = 500.0f;
  def.motorSpeed = 0.0f;
  def.frequencyHz = springFrequency;
  def.dampingRatio = springDamping;
  return b2compat::createWheelJoint(world, def);
}

void PlayerCarJeep::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  if (airFrames > 5) {
    const float w = chassisBody->GetAngularVelocity();
    addFrameTorque(chassisBody, airTorque * clamp01(1.0f - w));
  }
  const float pull = motorTorque * (boost + 0.5f);
  float rearTorque = (1.0f - awdShare) * pull * wheelHeadroom(rearWheel);
  float frontTorque = awdShare * pull * wheelHeadroom(frontWheel);
  if (airFrames > 0) {
    rearTorque *= 0.25f;
    frontTorque *= 0.25f;
  }
  frontJoint->SetMaxMotorTorque(frontTorque);
  frontJoint->SetMotorSpeed(-motorSpeed);
  rearJoint->SetMaxMotorTorque(rearTorque);
  rearJoint->SetMotorSpeed(-motorSpeed);
  throttleState = 1;
}

void PlayerCarJeep::onBrake() {
  if (!chassisBody) return;
  if (airFrames > 0) {
    const float w = chassisBody->GetAngularVelocity();
    addFrameTorque(chassisBody, airTorque * std::clamp(-1.0f - w, -1.0f, 0.0f));
  }
  float threshold = 2.5f;
  if (stage && stage->hasConveyorBelts()) {
    float beltSpeed = 0.0f;
    if (findBeltSpeed(frontWheel, beltSpeed) || findBeltSpeed(rearWheel, beltSpeed)) threshold = beltSpeed;
  }
  if (chassisBody->GetLinearVelocity().x > threshold) {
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
  frontJoint->SetMaxMotorTorque(std::pow(wheelHeadroom(frontWheel), 4.05f) * awdShare * pull);
  frontJoint->SetMotorSpeed(motorSpeed);
  rearJoint->SetMaxMotorTorque(std::pow(wheelHeadroom(rearWheel), 4.05f) * (1.0f - awdShare) * pull);
  rearJoint->SetMotorSpeed(motorSpeed);
  throttleState = 1;
}

void PlayerCarJeep::onPedalsReleased() {
  if (rearJoint) rearJoint->SetMaxMotorTorque(0.0f);
  if (frontJoint) frontJoint->SetMaxMotorTorque(0.0f);
  throttleState = 0;
}

float PlayerCarJeep::wheelHeadroom(const b2Body* wheel) const {
  return clamp01(motorSpeed - std::fabs(wheel->GetAngularVelocity()));
}

void PlayerCarJeep::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  const float e = engineOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    const float target = ((1.0f - awdShare) * std::fabs(rearWheel->GetAngularVelocity()) +
                          awdShare * std::fabs(frontWheel->GetAngularVelocity())) / 5.0f + e;
    rpm += (target - rpm) * 6.0f * dt;
  } else {
    rpm += (e - rpm) * 3.0f * dt;
  }
  updateWheelEffects(rearDust, rearWheel, rearContacts, wheelRadius, 0.0f);
  updateWheelEffects(frontDust, frontWheel, frontContacts, wheelRadius, 0.0f);
  if (rearContacts == 0 && frontContacts == 0 && chassisContacts == 0) {
    ++airFrames;
  } else {
    adjustSpringForLoop(rearContacts, rearJoint, 1.6f, springFrequency);
    adjustSpringForLoop(frontContacts, frontJoint, 1.6f, springFrequency);
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  }
  rearContacts = frontContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
  updateBoost(dt);
  updateSounds(e);
}

void PlayerCarJeep::updateBoost(float dt) {
  if (throttleState == 1) {
    boost = std::clamp(boost + (0.75f * boost + 0.35f) * turboRate / 60.0f, 0.0f, maxBoost);
    throttleTime += dt;
    return;
  }
  // Letting go after a real pull makes the turbo blow off.
  if (boost > 0.6f && throttleTime > 0.25f && soundEnabled) {
    const float volume = clamp01((boost - 0.3f) / 1.5f) * 1.1f * 0.4f;
    SimpleAudioEngine::sharedEngine()->playEffect("audio/turbo-flutter.ogg", false, volume,
                                                  2.0f - (boost - 0.8f) * 0.3f);
  }
  throttleTime = 0.0f;
  boost = std::clamp(boost - (4.0f * boost * dt + dt), 0.0f, maxBoost);
}

void PlayerCarJeep::updateSounds(float e) {
  SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
  if (engineSoundId != kNoSound) {
    const float pitch = std::clamp((rpm - e) * 0.15f + 0.5f, 0.5f, 2.0f);
    audio->setEffectVolume(engineSoundId, (0.5f - (pitch - 0.5f) / 4.5f) * 0.3f);
    audio->setEffectRate(engineSoundId, pitch);
  }
  if (turboSoundId != kNoSound) {
    audio->setEffectVolume(turboSoundId, clamp01(0.5f * boost + 0.05f) * 0.75f * 0.4f);
    audio->setEffectRate(turboSoundId, 0.5f * boost + 0.5f);
  }
}

void PlayerCarJeep::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other) return;
  if (ownBody == frontWheel) frontContacts |= other->getType();
  if (ownBody == rearWheel) rearContacts |= other->getType();
}

void PlayerCarJeep::startEngineSound() {
  if (soundEnabled && engineSoundId == kNoSound) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    engineSoundId = audio->playEffect("audio/engine.ogg", true, 0.0f, 1.0f);
    turboSoundId = audio->playEffect("audio/turbo.ogg", true, 0.0f, 1.001f);
  }
  engineOn = true;
}

void PlayerCarJeep::stopEngineSound() {
  SimpleAudioEngine* audio = engineSoundId != kNoSound || turboSoundId != kNoSound
                                 ? SimpleAudioEngine::sharedEngine()
                                 : nullptr;
  if (engineSoundId != kNoSound) audio->stopEffect(engineSoundId);
  if (turboSoundId != kNoSound) audio->stopEffect(turboSoundId);
  engineSoundId = turboSoundId = kNoSound;
  engineOn = false;
}

void PlayerCarJeep::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  if (rearDust) rearDust->setPaused(paused);
  if (frontDust) frontDust->setPaused(paused);
}

float PlayerCarJeep::getTotalMass() {
  if (!chassisBody) return 0.0f;
  return rearWheel->GetMass() + chassisBody->GetMass() + frontWheel->GetMass();
}
