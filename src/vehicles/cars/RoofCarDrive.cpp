/*
 * Gives several four-wheeled cars the same driving behaviour, worked out on state that lives in
 * the car itself: contact counts, wheel speeds and the throttle state go in, while rpm, boost, air
 * frames and the take-off point come out. The step functions take the car by reference and advance
 * it by one update, with nothing kept here between calls. Starting or preloading a sound depends
 * on soundEnabled, while the loop setter goes by its sound id instead.
 */
#include "vehicles/cars/RoofCarDrive.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "world/CollisionBits.h"

using CocosDenshion::SimpleAudioEngine;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void setRoofCarEffects(PlayerCar& car) {
  car.airTorque = 100.0f;
  car.liquidDamping = 2.0f;
  car.fireOffsets[0] = cocos2d::CCPoint(-2.2f, -1.7f);
  car.fireOffsets[4] = cocos2d::CCPoint(2.25f, -1.7f);
  const int limits[4] = {4000, 2000, 300, 20};
  std::copy(limits, limits + 4, car.dirtLimits);
}

void preloadCrashSounds() {
  if (!soundEnabled) return;
  SimpleAudioEngine::sharedEngine()->preloadEffect("audio/crash01.ogg");
  SimpleAudioEngine::sharedEngine()->preloadEffect("audio/crash02.ogg");
}

void stepSharedRevs(PlayerCarFourWheeler& car, float idle, float dt) {
  if (car.throttleState == 1) {
    // With awdShare 0.25, wheel speeds of 40 at the rear and 20 at the front and idle 5, the
    // target is 0.75 × 20 + 0.25 × 10 + 5 = 22.5. fabs lets wheels turning backwards raise it too.
    const float target = (1.0f - car.awdShare) * std::fabs(0.5f * car.rearWheel->GetAngularVelocity()) +
                         car.awdShare * std::fabs(0.5f * car.frontWheel->GetAngularVelocity()) + idle;
    car.rpm += (target - car.rpm) * 6.0f * dt;
  } else {
    car.rpm += (idle - car.rpm) * 3.0f * dt;
  }
}

void stepWheelsAndAir(PlayerCarFourWheeler& car, float rearRadius, float frontRadius, float rearDrop,
                      float frontDrop) {
  car.updateWheelEffects(car.rearDust, car.rearWheel, car.rearContacts, rearRadius, rearDrop);
  car.updateWheelEffects(car.frontDust, car.frontWheel, car.frontContacts, frontRadius, frontDrop);
  if (car.rearContacts == 0 && car.frontContacts == 0 && car.chassisContacts == 0) {
    ++car.airFrames;
    // Leaving here keeps takeOffX at the last place where something still touched.
    return;
  }
  car.adjustSpringForLoop(car.rearContacts, car.rearJoint, 1.6f, car.springFrequency);
  car.adjustSpringForLoop(car.frontContacts, car.frontJoint, 1.6f, car.springFrequency);
  car.airFrames = 0;
  car.takeOffX = car.chassisBody->GetPosition().x;
}

void stepBoostWithFlutter(PlayerCarFourWheeler& car, float& level, float dt) {
  if (car.throttleState == 1) {
    // Growth rises with the boost itself: at turboRate 1 a call adds 0.35 / 60 from boost 0, but
    // 1.1 / 60 from boost 1.
    car.boost = std::clamp(car.boost + (0.75f * car.boost + 0.35f) * car.turboRate / 60.0f, 0.0f, car.maxBoost);
    car.throttleTime += dt;
    level = clamp01(level + 10.0f * dt);
    return;
  }
  level = clamp01(level - 10.0f * dt);
  // Tested before boost and throttleTime change below; clearing the time there limits the flutter
  // to one per release.
  if (car.boost > 0.6f && car.throttleTime > 0.25f && soundEnabled) {
    // Boost 0.9 gives 0.4 × 0.088 = 0.0352; from 1.8 up the clamp holds the volume at 0.088.
    const float volume = clamp01((car.boost - 0.3f) / 1.5f) * 1.1f * 0.2f * 0.4f;
    SimpleAudioEngine::sharedEngine()->playEffect("audio/turbo-flutter.ogg", false, volume, 2.0f);
  }
  car.throttleTime = 0.0f;
  car.boost = std::clamp(car.boost - (4.0f * car.boost * dt + dt), 0.0f, car.maxBoost);
}

void setLoopSound(unsigned id, float volume, float rate) {
  if (id == PlayerCarFourWheeler::kNoSound) return;
  SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
  audio->setEffectVolume(id, volume);
  audio->setEffectRate(id, rate);
}

b2WheelJoint* makeAxisWheelJoint(b2World* world, b2Body* chassis, b2Body* wheel, b2Vec2 axis, float frequency,
                                 float damping) {
  b2compat::WheelJointDef def;
  def.Initialize(chassis, wheel, wheel->GetPosition(), axis);
  def.enableMotor = true;
  def.maxMotorTorque = 500.0f;
  def.motorSpeed = 0.0f;
  def.frequencyHz = frequency;
  def.dampingRatio = damping;
  return b2compat::createWheelJoint(world, def);
}

