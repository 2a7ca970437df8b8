/*
 * Sets up a diesel pick-up and fills in the steps the four-wheeler base leaves open. The
 * constructor stores the tuning values, describes the body in a plan and lets the base build it.
 * smokeLevel links the later steps: afterRpm eases it with the throttle, then the sound volumes
 * and the exhaust smoke are derived from it together with the boost.
 */
#include "vehicles/cars/PlayerCarDieselTruck.h"

#include <algorithm>

#include "foundation/PhysicsSprite.h"
#include "vehicles/core/DieselSmoke.h"

using cocos2d::CCPoint;

PlayerCarDieselTruck::PlayerCarDieselTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                           Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  fireOffsets[0] = CCPoint(-1.75f, -1.2f);
  fireOffsets[4] = CCPoint(1.75f, -1.2f);
  fireStrengths[1] = 6.0f;
  fireStrengths[3] = 4.0f;
  fireMaxAlphas[3] = 0.2f;
  const int limits[4] = {2200, 400, 200, 0};
  std::copy(limits, limits + 4, dirtLimits);
  engineSoundFile = "audio/engine-diesel.ogg";
  turboSoundFile = "audio/engine-diesel-turbo.ogg";
  boostDecayRate = 0.75f;
  boostDecayFloor = 0.01f;
  motorSpeed = repeatMul(17.0f, 1.05f, engineLevel);
  maxBoost = repeatMul(0.5f, 1.15f, engineLevel);
  turboRate = repeatMul(0.5f, 1.1f, engineLevel - 1);
  springDamping = repeatMul(0.2f, 1.11f, suspensionLevel);
  wheelFriction = repeatMul(0.95f, 1.115f, tiresLevel);
  springFrequency = 3.0f;
  motorTorque = 20.0f;
  awdShare = 0.5f;
  wheelRadius = rearWheelRadius = 0.65f;
  wheelOffsetX = 1.75f;
  wheelOffsetY = 0.25f;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  BodyPlan plan;
  plan.outline = {{-2.25f, 0.2f}, {-2.125f, -0.5f}, {2.1875f, -0.5f}, {2.3125f, 0.2f}, {1.25f, 0.8f}};
  plan.chassisDensity = 0.775f;
  plan.wheelDensity = 0.2f;
  plan.chassisImage = "car-pickup";
  plan.chassisSize = cocos2d::CCSize(5.505376f, 2.752688f);
  plan.tireImage = "car-monster-tire";
  plan.tireZ = 2;
  plan.seat = CCPoint(0.1f, 1.25f);
  buildBody(spawn, plan);
  // Without a sprite layer or stage exhaustSmoke stays null, so code that uses it directly must
  // check.
  if (spriteLayer && stage) {
    exhaustSmoke = makeDieselSmoke();
    if (exhaustSmoke) spriteLayer->addChild(exhaustSmoke, 0);
  }
  airTorque = 45.0f;
  liquidDamping = 3.2f;
}

void PlayerCarDieselTruck::afterRpm(float dt) {
  // A full swing between 0 and 1 takes a tenth of a second, which smooths the on-off throttle
  // state.
  const float change = throttleState == 1 ? 10.0f * dt : -10.0f * dt;
  smokeLevel = std::clamp(smokeLevel + change, 0.0f, 1.0f);
}

void PlayerCarDieselTruck::updateSounds(float e) {
  setLoop(engineSoundId, 0.45f + 0.55f * smokeLevel, 0.5f + 0.115f * (rpm - e));
  // Reaches 1 at a boost of 1.9 and keeps 0.05 with no boost, so the turbo loop does not fall
  // silent.
  const float v = std::clamp(0.5f * boost + 0.05f, 0.0f, 1.0f);
  // The turbo gets louder as the throttle is let go: its factor is 0.7 at full smokeLevel and 1.2
  // at zero.
  setLoop(turboSoundId, (0.7f + 0.5f * (1.0f - smokeLevel)) * v * 0.95f * 0.4f, boost / 6.0f + 0.75f);
}

void PlayerCarDieselTruck::afterBoost(float dt) {
  (void)dt;
  if (!chassisBody) return;
  DieselSmokeSettings smoke;
  smoke.stack = CCPoint(87.0f, 110.0f);
  // Boost 0.4 with smokeLevel 1 gives a drive of 1.4 and a darkness of 0.35.
  smoke.drive = boost + smokeLevel;
  smoke.endSizeSpan = 2.5f;
  smoke.endSizeScale = 0.25f;
  smoke.darkness = 0.25f * smoke.drive;
  smoke.engineOn = engineOn;
  driveDieselSmoke(exhaustSmoke, chassisSprite, chassisBody->GetLinearVelocity(), smoke);
}

void PlayerCarDieselTruck::setEffectsPaused(bool paused) {
  PlayerCarFourWheeler::setEffectsPaused(paused);
  // The smoke belongs to this class, so it is paused here in addition to the base's effects.
  if (exhaustSmoke) exhaustSmoke->setPaused(paused);
}
