#pragma once
// A long, heavy three-axle lorry: two driven rear wheels close together and
// one front wheel, a slow engine the boost multiplies strongly, a very
// strong air control, a diesel plume from the stack and a fuel upgrade.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarTruck : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 24;

  PlayerCarTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                 cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  float getNitroForceScale() override { return 84.7f; }
  float getRpmMeterValue() override { return rpm * 1.6f; }
  float getBoostMeterValue() override { return boost * 0.755f; }
  float getFuelConsumptionFactor() override { return 1.5f - static_cast<float>(fourthLevel) * 1.1f / 26.0f; }
  float getFactorA() override { return 0.35f; }
  // The long cab leaves no room for a cape behind the driver.
  bool allowsCape() override { return false; }
  void setEffectsPaused(bool paused) override;
  float getTotalMass() override;

  // The second rear wheel, behind the first (rearWheel).
  b2Body* rear2Wheel = nullptr;
  b2WheelJoint* rear2Joint = nullptr;
  PhysicsSprite* rear2TireSprite = nullptr;
  cocos2d::CCParticleSystemQuad* rear2Dust = nullptr;
  cocos2d::CCParticleSystemQuad* exhaustSmoke = nullptr;
  int rear2Contacts = 0;
  float smokeLevel = 0.0f;

 protected:
  void playTurboFlutter() override {}
  void updateSounds(float idle) override;

 private:
  void buildTruck(cocos2d::CCPoint p);
  void updateSmoke();
};
