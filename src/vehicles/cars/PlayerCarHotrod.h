#pragma once
// A long hot rod: each tyre size sets its own wheel's top speed (small
// tyres spin faster), a welded engine block in front, a roof that dents at
// half health and comes off below zero, and an exhaust flame and smoke that
// follow the boost.
#include "vehicles/cars/RoofCarDrive.h"
#include "vehicles/cars/WeldedPart.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarHotrod : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 31;
  static constexpr float kFuelFactor = 0.8785714f;
  // Where the exhaust pipe ends in the chassis image (points, y up).
  static constexpr float kExhaustX = 208.0f;
  static constexpr float kExhaustY = 16.0f;

  PlayerCarHotrod(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                  cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  float getRpmMeterValue() override { return rpm * 0.8f; }
  float getBoostMeterValue() override { return boost * 0.66f; }
  float getFuelConsumptionFactor() override { return kFuelFactor; }
  void setEffectsPaused(bool paused) override;
  void setAngularDamping(float) override {}
  bool allowsCape() override { return false; }
  float getFactorA() override { return 0.5f; }
  float getTotalMass() override;
  float getWheelRadius() override { return std::min(wheelRadius, rearWheelRadius); }
  float getTuningA() override { return rearMotorSpeed * rearWheelRadius; }

  float roofHealth = 25.0f;
  b2Body* roofBody = nullptr;
  b2WeldJoint* roofWeld = nullptr;
  PhysicsSprite* roofSprite = nullptr;
  bool roofDented = false;
  float roofRemoveTimer = 0.0f;
  float roofDentLevel = 25.0f;
  b2Body* motorBody = nullptr;
  b2WeldJoint* motorWeld = nullptr;
  PhysicsSprite* motorSprite = nullptr;
  float baseMotorSpeed = 10.0f;
  float downforceScale = 0.9722222f;
  float frontMotorSpeed = 0.0f;
  float rearMotorSpeed = 0.0f;
  float idleRpm = 0.0f;
  float engineSoundLevel = 0.0f;
  // Catalogue order: rear tyre, drive, engine, front tyre.
  int rearTireLevel = 1;
  int driveLevel = 1;
  int hotrodEngineLevel = 1;
  int frontTireLevel = 1;
  b2Filter detachedRoofFilter;
  cocos2d::CCParticleSystemQuad* exhaustFlame = nullptr;
  cocos2d::CCParticleSystemQuad* exhaustSmoke = nullptr;

 private:
  void buildHotrod(cocos2d::CCPoint p);
  CarDrive motors() const;
  void updateRoof(float dt);
  void updateBoost(float dt);
  void updateFlame();
  void updateExhaust();
};
