#pragma once
// A long, low rear-wheel-drive car with a bigger rear wheel, stiff springs,
// a speed-dependent downforce the "downforce" upgrade scales, and a
// supercharger; no blow-off when the gas is released.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

// The race car's and the rally car's shared low body (outline, wheel
// density, tires); the cars add image, size, depth and seat.
PlayerCarFourWheeler::BodyPlan lowCarBodyPlan();

class PlayerCarRaceCar : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 10;

  PlayerCarRaceCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                   cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  float getNitroForceScale() override { return 50.6f; }
  float getRpmMeterValue() override { return rpm * 1.09f; }
  float getBoostMeterValue() override { return boost * 1.16f; }
  float getFactorA() override { return 0.95f; }
  float getLightningPushFactor() override { return 2.0f; }

  float downforceFactor = 0.65f;

 protected:
  void afterNeckCheck() override { applySpeedDownforce(downforceFactor); }
  void playTurboFlutter() override {}
  void updateSounds(float idle) override;
};
