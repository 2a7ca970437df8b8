#pragma once
// The race car's low body and downforce on permanent four-wheel drive, with
// equal wheels on a shorter wheelbase, a faster engine, a stronger air
// control and its own engine sound.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarRallyCar : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 16;

  PlayerCarRallyCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                    cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  float getRpmMeterValue() override { return rpm * 0.86f; }
  float getFactorA() override { return 0.85f; }
  float getLightningPushFactor() override { return 2.0f; }

  float downforceFactor = 0.55f;

 protected:
  void afterNeckCheck() override { applySpeedDownforce(downforceFactor); }
  void playTurboFlutter() override {}
  void updateSounds(float idle) override;
};
