#pragma once
// A four-wheel-drive pick-up on big soft wheels with a diesel: the boost
// raises the gas torque strongly, the stack smokes with the throttle, and
// the "fuel" upgrade lowers the consumption.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarDieselTruck : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 15;

  PlayerCarDieselTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                       cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  float getRpmMeterValue() override { return rpm * 1.6f; }
  float getBoostMeterValue() override { return boost * 0.755f; }
  float getFuelConsumptionFactor() override { return 1.5f - static_cast<float>(fourthLevel) * 0.9f / 21.0f; }
  float getFactorA() override { return 0.65f; }
  float getLightningPushFactor() override { return 2.0f; }
  void setEffectsPaused(bool paused) override;

  cocos2d::CCParticleSystemQuad* exhaustSmoke = nullptr;
  // Follows the throttle at 10 per second: engine volume and smoke.
  float smokeLevel = 0.0f;

 protected:
  float gasBoostFactor() const override { return 1.35f * boost + 0.5f; }
  void afterRpm(float dt) override;
  void playTurboFlutter() override {}
  void updateSounds(float idle) override;
  void afterBoost(float dt) override;
};
