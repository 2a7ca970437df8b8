/*
 * Sets up a four-wheeler almost entirely through numbers: the constructor fills the tuning fields
 * and a BodyPlan, and buildBody makes the car from them. The tuning has to be in place before that
 * last call, because the plan carries only the shape and the pictures. What remains is sound,
 * linked by engineSoundLevel, which afterRpm moves and updateSounds turns into volume.
 */
#include "vehicles/cars/PlayerCarDuneBuggy.h"

#include <algorithm>

#include "SimpleAudioEngine.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

PlayerCarDuneBuggy::PlayerCarDuneBuggy(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                       Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  const int limits[4] = {2000, 400, 300, 20};
  std::copy(limits, limits + 4, dirtLimits);
  engineSoundFile = "audio/engine-diesel.ogg";
  turboSoundFile = "audio/supercharger.ogg";
  springFrequency = 4.5f;
  springDamping = repeatMul(0.2f, 1.11f, suspensionLevel);
  motorSpeed = repeatMul(21.0f, 1.05f, engineLevel);
  motorTorque = 22.0f;
  wheelFriction = repeatMul(1.35f, 1.115f, tiresLevel);
  awdShare = 0.5f;
  maxBoost = repeatMul(0.5f, 1.15f, engineLevel);
  turboRate = repeatMul(2.5f, 1.1f, engineLevel - 1);
  wheelRadius = 0.5f;
  rearWheelRadius = 0.625f;
  wheelOffsetX = 1.6f;
  wheelOffsetY = -0.35f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  BodyPlan plan;
  plan.outline = {{-1.875f, -0.5f}, {1.6875f, -0.4f}, {1.6875f, 0.0f}, {0.0f, 0.4f}, {-1.9375f, 0.55f}, {-2.0f, 0.55f}};
  plan.wheelDensity = 0.2f;
  plan.chassisImage = "car-dune-buggy";
  plan.chassisSize = cocos2d::CCSize(5.12f, 2.56f);
  plan.tireImage = "car-dune-buggy-tire";
  plan.tireZ = 2;
  plan.antenna = true;
  plan.antennaAt = CCPoint(-1.08f, 1.675f);
  plan.antennaTop = "flag";
  plan.seat = CCPoint(-0.15f, 0.85f);
  buildBody(spawn, plan);
}

void PlayerCarDuneBuggy::afterRpm(float dt) {
  // The level crosses its whole range in a tenth of a second, so the engine swells and fades
  // instead of jumping when the pedal changes.
  const float change = throttleState == 1 ? 10.0f * dt : -10.0f * dt;
  engineSoundLevel = std::clamp(engineSoundLevel + change, 0.0f, 1.0f);
}

void PlayerCarDuneBuggy::playTurboFlutter() {
  // Silent up to a boost of 0.3 and loudest from 1.8, where the volume is 1.1 * 0.2 * 0.4 = 0.088.
  const float volume = std::clamp((boost - 0.3f) / 1.5f, 0.0f, 1.0f) * 1.1f * 0.2f * 0.4f;
  SimpleAudioEngine::sharedEngine()->playEffect("audio/turbo-flutter.ogg", false, volume, 2.0f);
}

void PlayerCarDuneBuggy::updateSounds(float idle) {
  // Pitch is 0.5 at idle and reaches its cap once rpm is 10 above idle, as 10 * 0.15 + 0.5 = 2.0.
  const float rate = std::clamp((rpm - idle) * 0.15f + 0.5f, 0.5f, 2.0f);
  setLoop(engineSoundId, (0.7f - (rate - 0.5f) / 8.5f) * 0.15f * 0.3f + 0.25f * engineSoundLevel, rate);
  setLoop(turboSoundId, std::clamp(0.5f * boost + 0.05f, 0.0f, 1.0f) * 0.35f * 0.2f, 0.5f * boost + 0.5f);
}
