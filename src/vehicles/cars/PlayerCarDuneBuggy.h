#pragma once
// A light buggy with a bigger rear wheel, a fixed half-and-half torque
// split, a flag on a flexible pole, a fixed downforce above walking speed,
// a diesel engine with a supercharger, and a fuel upgrade.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarDuneBuggy : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 25;

  PlayerCarDuneBuggy(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                     cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  float getRpmMeterValue() override { return rpm * 1.09f; }
  float getBoostMeterValue() override { return boost * 0.66f; }
  float getFuelConsumptionFactor() override { return 1.65f - static_cast<float>(fourthLevel) * 0.9f / 21.0f; }
  float getFactorA() override { return 0.95f; }
  float getLightningPushFactor() override { return 1.6f; }

  float downforceScale = 0.25f;
  // Follows the throttle at 10 per second; lifts the engine's volume.
  float engineSoundLevel = 0.0f;

 protected:
  void afterNeckCheck() override { applySpeedDownforce(downforceScale); }
  void afterRpm(float dt) override;
  void playTurboFlutter() override;
  void updateSounds(float idle) override;
};
