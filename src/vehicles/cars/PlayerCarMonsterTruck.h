#pragma once
// The Jeep scaled up: a longer, lighter chassis on big wheels with twice the
// torque at a little over half the wheel speed, a faster turbo, its own
// engine and supercharger, needles that read higher.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarMonsterTruck : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 3;

  PlayerCarMonsterTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                        cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartImpulse(chassisBody); }
  float getRpmMeterValue() override { return rpm * 1.65f; }
  float getBoostMeterValue() override { return boost * 0.87f; }
  float getFactorA() override { return 0.45f; }

 protected:
  void playTurboFlutter() override;
  void updateSounds(float idle) override;
};
