/*
 * Tunes a car around the low body plan it takes from the race car's file, then mixes its engine
 * and turbo loops. The constructor sets the drive values before buildBody, and the fourth upgrade
 * slot raises downforce instead of changing the drive split.
 */
#include "vehicles/cars/PlayerCarRallyCar.h"

#include <algorithm>

#include "vehicles/cars/PlayerCarRaceCar.h"

using cocos2d::CCPoint;

PlayerCarRallyCar::PlayerCarRallyCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                     Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  fireMaxAlphas[3] = 0.2f;
  const int limits[4] = {2000, 200, 200, 0};
  std::copy(limits, limits + 4, dirtLimits);
  engineSoundFile = "audio/engine-rallycar.ogg";
  motorSpeed = repeatMul(33.0f, 1.05f, engineLevel);
  maxBoost = repeatMul(0.5f, 1.15f, engineLevel);
  turboRate = repeatMul(2.5f, 1.1f, engineLevel - 1);
  springDamping = repeatMul(0.2f, 1.11f, suspensionLevel);
  wheelFriction = repeatMul(1.25f, 1.115f, tiresLevel);
  // Grows by 0.3 a level: 0.55 at level 1, 3.25 at level 10.
  downforceFactor = static_cast<float>(fourthLevel) / 10.0f * 3.0f + 0.25f;
  springFrequency = 5.0f;
  motorTorque = 20.0f;
  // Fixed at the share the Jeep reaches only at level 10 of its fourth upgrade.
  awdShare = 0.5f;
  wheelRadius = rearWheelRadius = 0.5f;
  wheelOffsetX = 1.3f;
  wheelOffsetY = -0.25f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  BodyPlan plan = lowCarBodyPlan();
  plan.chassisImage = "car-rallycar";
  plan.chassisSize = cocos2d::CCSize(4.376069f, 2.188034f);
  plan.tireZ = 1;  // the body, added last, covers the tires
  plan.seat = CCPoint(-0.25f, 0.9f);
  buildBody(spawn, plan);
  airTorque = 30.0f;
}

void PlayerCarRallyCar::updateSounds(float e) {
  // The gentle slope leaves room at high revs: the ceiling of 2.0 is reached about 13 above idle.
  const float rate = std::clamp(0.5f + 0.115f * (rpm - e), 0.5f, 2.0f);
  setLoop(engineSoundId, (0.7f - (rate - 0.5f) / 9.5f) * 0.65f * 0.3f, rate);
  // With no boost the loop is nearly silent, at 0.05 * 0.14 = 0.007, and its volume tops out at
  // 0.14.
  setLoop(turboSoundId, std::clamp(0.5f * boost + 0.05f, 0.0f, 1.0f) * 0.35f * 0.4f, 0.5f * boost + 0.75f);
}
