/*
 * Declares the car's parts and the state that carries its charge cycle from one frame to the next.
 * The pedal overrides leave throttleState behind; update reads it, steps boost and overheat, and
 * switches blowOffActive and recovering in turn. The small getters scale the same fields for the
 * meters. The part pointers start null and are filled when the constructor builds the car.
 */
#pragma once
// A small electric four-wheeler: one motor per wheel with its own engine
// upgrade, two engine blocks welded on, a roof that impacts knock off, and a
// charge that builds with the gas, overheats when held full, blows off and
// recovers with the engines smoking.
#include "vehicles/cars/RoofCarDrive.h"
#include "vehicles/cars/WeldedPart.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarElectricCar : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 14;
  static constexpr float kFullCharge = 5.0f;

  PlayerCarElectricCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                       cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  float getNitroForceScale() override { return 58.85f; }
  float getRpmMeterValue() override { return rpm * 0.6f; }
  float getBoostMeterValue() override { return boost * 0.56f; }
  float getFuelConsumptionFactor() override;
  void setEffectsPaused(bool paused) override;
  // Ignores the caller's value, so the damping of 2.0 set on the chassis while building stays.
  void setAngularDamping(float) override {}
  bool hasHeatMeter() override { return true; }
  float getHeatWarningLevel() override { return 2.0f; }
  float getWarningBlinkScale() override { return 5.0f; }
  // Overheat climbs from 0 towards 5, where the charge blows off, and passes the warning level of
  // 2 after 1.25 seconds at full charge.
  float getWarningBlinkValue() override { return overheat; }
  bool allowsCape() override { return false; }
  float getFactorA() override { return 0.5f; }
  float getTotalMass() override;
  float getWheelRadius() override { return rearWheelRadius; }
  // Motor speed times radius gives the rear tyre's surface speed.
  float getTuningA() override { return rearMotorSpeed * rearWheelRadius; }

  // The charge's multiplier of the motor torque.
  float chargeFactor() const { return boost + 0.5f; }

  // Impacts on the roof subtract their impulse; below zero the roof breaks off.
  float roofHealth = 10.0f;
  b2Body* roofBody = nullptr;
  b2WeldJoint* roofWeld = nullptr;
  PhysicsSprite* roofSprite = nullptr;
  float roofRemoveTimer = 0.0f;
  b2Body* frontEngineBody = nullptr;
  b2WeldJoint* frontEngineWeld = nullptr;
  PhysicsSprite* frontEngineSprite = nullptr;
  b2Body* rearEngineBody = nullptr;
  b2WeldJoint* rearEngineWeld = nullptr;
  PhysicsSprite* rearEngineSprite = nullptr;
  float downforceScale = 10.0f;
  float frontMotorSpeed = 0.0f;
  float rearMotorSpeed = 0.0f;
  // Is 1 or 2, set from the glow late in update and used by the next one.
  float downforceFactor = 1.0f;
  // Front, then rear; plain sprites on the tyres.
  cocos2d::CCSprite* wheelGlow[2] = {};
  cocos2d::CCSprite* wheelSoftGlow[2] = {};
  float flickerTime = 0.0f;
  float overheat = 0.0f;
  float blowOffTime = 0.0f;
  float recoveryTime = 0.0f;
  // Grows during the 0.2 second flash and returns to 2 when it ends.
  float flashScale = 2.0f;
  float flashOpacity = 0.0f;
  // The two flags follow each other: the end of the blow-off clears this one and sets recovering,
  // which stays on for five seconds.
  bool blowOffActive = false;
  bool recovering = false;
  float idleRpm = 0.0f;
  int frontEngineLevel = 1;
  int rearEngineLevel = 1;
  int batteryLevel = 1;
  int tireLevel = 1;
  float airControlFactor = 2.1f;
  float engineSoundLevel = 0.0f;
  b2Filter detachedRoofFilter;
  cocos2d::CCParticleSystemQuad* frontSmoke = nullptr;
  cocos2d::CCParticleSystemQuad* rearSmoke = nullptr;

 private:
  void buildElectric(cocos2d::CCPoint p);
  b2Body* makeEngineBlock(cocos2d::CCPoint p, float x, float y, int level);
  PhysicsSprite* makeEngineSprite(b2Body* block, int level);
  void addWheelGlows(PhysicsSprite* tire, int slot, GLubyte glowOpacity);
  CarDrive motors() const;
  float reverseThreshold();
  void updateRoof(float dt);
  void applyChargeDownforce();
  void updateCharge(float dt);
  void updateRecoverySmoke(float v);
};
