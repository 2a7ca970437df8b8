#pragma once
// A long-travel desert racer: two equal wheels far apart on soft springs, a
// drive torque shaped by a back-out curve and nearly none in the air, engine
// steps spread evenly over the engine upgrade's range, a drawn rear swing
// arm, a roof that impacts knock off, and dust blown from the tail.
#include "vehicles/cars/WeldedPart.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarTrophyTruck : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 8;
  static constexpr float kWheelRadius = 0.55f;
  // The swing arm is drawn this far (20°) below the line chassis–rear wheel.
  static constexpr float kSwingArmDrop = 0.3490658f;

  PlayerCarTrophyTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                       cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  void onGas() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  float getRpmMeterValue() override { return rpm * 1.09f; }
  float getBoostMeterValue() override { return boost * 0.66f; }
  float getFuelConsumptionFactor() override { return 1.65f - 0.9f * static_cast<float>(fuelLevel) / 21.0f; }
  void setEffectsPaused(bool paused) override;
  float getTotalMass() override;
  float getWheelRadius() override { return kWheelRadius; }
  float getTuningA() override { return motorSpeed * kWheelRadius; }
  float getFactorA() override { return 0.95f; }
  float getLightningPushFactor() override { return 1.6f; }

  // The drive torque of one wheel turning at w, before its share.
  float driveTorque(float wheelSpeed) const;

  b2Vec2 smokeOffset{-3.5f, -0.3f};
  cocos2d::CCParticleSystemQuad* smokeEmitter = nullptr;
  float downforceFactor = 0.25f;
  b2Body* roofBody = nullptr;
  b2WeldJoint* roofWeld = nullptr;
  PhysicsSprite* roofSprite = nullptr;
  b2Body* swingArmBody = nullptr;
  PhysicsSprite* swingArmSprite = nullptr;
  int fuelLevel = 1;
  int speedSteps = 0;
  int boostSteps = 0;
  float throttle = 0.0f;
  float roofHealth = 30.0f;
  float roofRemoveTimer = 0.0f;

 private:
  void buildTrophyTruck(cocos2d::CCPoint p);
  void updateRoof(float dt);
  void updateTruckBoost(float dt);
  void updateSmoke();
  void placeSwingArm();
};
