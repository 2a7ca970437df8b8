/*
 * Sets the truck's tuning from the upgrade levels and builds its body through the base class, then
 * supplies two sound hooks that turn rpm and boost into volume and pitch. The tuning and sound
 * file names are all assigned before buildBody is called.
 */
#include "vehicles/cars/PlayerCarMonsterTruck.h"

#include <algorithm>

#include "SimpleAudioEngine.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

PlayerCarMonsterTruck::PlayerCarMonsterTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                             Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  const int limits[4] = {2000, 400, 200, 50};
  std::copy(limits, limits + 4, dirtLimits);
  engineSoundFile = "audio/engine-monster.ogg";
  turboSoundFile = "audio/supercharger.ogg";
  springDamping = repeatMul(0.2f, 1.11f, suspensionLevel);  // no cap, unlike the Jeep
  // The 0.55 offsets the larger wheel: before upgrades 28 * 0.55 * 0.7 gives a rim speed of about
  // 10.8, close to the Jeep's 28 * 0.4 = 11.2.
  motorSpeed = repeatMul(28.0f, 1.05f, engineLevel) * 0.55f;
  maxBoost = repeatMul(0.5f, 1.15f, engineLevel);
  turboRate = repeatMul(2.5f, 1.1f, engineLevel - 1);
  motorTorque = 20.0f;
  wheelFriction = repeatMul(0.65f, 1.115f, tiresLevel);
  awdShare = static_cast<float>(fourthLevel - 1) * 0.05555556f;
  wheelOffsetX = 1.45f;
  wheelOffsetY = 0.0f;
  wheelRadius = rearWheelRadius = 0.7f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  BodyPlan plan;
  plan.outline = {{-1.275f, -0.5f}, {1.275f, -0.5f}, {1.7f, 0.0f}, {0.0f, 0.5f}, {-1.3175f, 0.5f}, {-1.7f, 0.2f}};
  plan.chassisDensity = 0.5f;
  plan.wheelDensity = 0.2f;
  plan.centreDropPerLevel = 0.05f;
  plan.chassisImage = "car-monster";
  plan.chassisSize = cocos2d::CCSize(4.266667f, 2.1333334f);
  plan.tireImage = "car-monster-tire";
  plan.tireZ = 2;  // the tires stand in front of the body
  plan.antenna = true;
  plan.antennaAt = CCPoint(-1.0f, 1.175f);
  plan.seat = CCPoint(-0.1f, 0.8f);
  buildBody(spawn, plan);
}

void PlayerCarMonsterTruck::playTurboFlutter() {
  // Silent up to boost 0.3, then rises evenly to 0.33 at boost 1.8 and stays there.
  const float volume = std::clamp((boost - 0.3f) / 1.5f, 0.0f, 1.0f) * 1.1f * 0.6f * 0.5f;
  SimpleAudioEngine::sharedEngine()->playEffect("audio/turbo-flutter.ogg", false, volume, 2.0f);
}

void PlayerCarMonsterTruck::updateSounds(float e) {
  // Pitch is 0.65 at idle and reaches its ceiling of 2.0 when rpm is 6 above idle.
  const float pitch = std::clamp((rpm - e) * 0.225f + 0.65f, 0.5f, 2.0f);
  // Volume drops a little as pitch climbs, from 0.4 at pitch 0.5 to about 0.32 at 2.0.
  setLoop(engineSoundId, (0.8f - (pitch - 0.5f) / 9.5f) * 0.5f, pitch);
  setLoop(turboSoundId, std::clamp(0.5f * boost + 0.05f, 0.0f, 1.0f) * 0.35f * 0.6f, pitch);
}
