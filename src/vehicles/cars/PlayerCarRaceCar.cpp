/*
 * Holds the low body plan that two cars share, and the race car's own tuning and sound mix. The
 * constructor derives the drive values from the upgrade levels, completes a copy of the shared
 * plan and passes it to buildBody. The fourth upgrade slot feeds the downforce here, so awdShare
 * stays at zero.
 */
#include "vehicles/cars/PlayerCarRaceCar.h"

#include <algorithm>


using cocos2d::CCPoint;

// Returns a fresh plan by value, so each car can fill in its image, size, depth and seat without
// touching the other's. The outline runs counter-clockwise.
PlayerCarFourWheeler::BodyPlan lowCarBodyPlan() {
  PlayerCarFourWheeler::BodyPlan plan;
  plan.outline = {{-1.875f, -0.5f}, {1.6875f, -0.4f}, {1.6875f, 0.0f}, {0.0f, 0.4f}, {-1.9375f, 0.55f}, {-2.0f, 0.55f}};
  plan.wheelDensity = 0.2f;
  plan.inertiaAboutCentre = true;
  plan.tireImage = "car-monster-tire";
  return plan;
}

PlayerCarRaceCar::PlayerCarRaceCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                   Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  fireOffsets[0] = CCPoint(-1.45f, -0.8f);
  fireOffsets[4] = CCPoint(1.45f, -0.8f);
  const int limits[4] = {2000, 200, 200, 50};
  std::copy(limits, limits + 4, dirtLimits);
  engineSoundFile = "audio/supercharger.ogg";
  loopSpringLimit = 1.8f;
  motorSpeed = repeatMul(28.0f, 1.05f, engineLevel);
  maxBoost = repeatMul(0.5f, 1.15f, engineLevel);
  turboRate = repeatMul(2.5f, 1.1f, engineLevel - 1);
  springDamping = repeatMul(0.2f, 1.11f, suspensionLevel);
  wheelFriction = repeatMul(1.25f, 1.115f, tiresLevel);
  // Level 1 gives 0.4 + 0.25 = 0.65 and level 10 gives 4.25.
  downforceFactor = static_cast<float>(fourthLevel) / 10.0f * 4.0f + 0.25f;
  springFrequency = 5.5f;
  motorTorque = 20.0f;
  awdShare = 0.0f;
  wheelRadius = 0.5f;
  rearWheelRadius = 0.625f;
  wheelOffsetX = 1.45f;
  wheelOffsetY = -0.4f;
  rpm = 0.0f;
  boost = 0.0f;
  cocos2d::CCLogDebug("downforce: %.2f", static_cast<double>(downforceFactor));
  spawn.y += 3.0f;
  BodyPlan plan = lowCarBodyPlan();
  plan.chassisImage = "car-racecar";
  plan.chassisSize = cocos2d::CCSize(5.688889f, 2.844445f);
  plan.tireZ = 2;
  plan.antenna = true;
  plan.antennaAt = CCPoint(-1.0f, 1.175f);
  plan.seat = CCPoint(0.15f, 0.7f);
  buildBody(spawn, plan);
}

void PlayerCarRaceCar::updateSounds(float e) {
  // Starts at 0.5 at idle and reaches 2.0 when rpm is 10 above it.
  const float rate = std::clamp(0.5f + 0.15f * (rpm - e), 0.5f, 2.0f);
  setLoop(engineSoundId, (0.7f - (rate - 0.5f) / 9.5f) * 0.55f * 0.3f, rate);
  // The turbo loop's rate follows boost alone, not rpm: 0.5 without boost, 1.0 at boost 1.
  setLoop(turboSoundId, std::clamp(0.5f * boost + 0.05f, 0.0f, 1.0f) * 0.35f * 0.4f, 0.5f * boost + 0.5f);
}
