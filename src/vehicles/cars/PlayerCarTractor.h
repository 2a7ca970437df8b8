#pragma once
// A slow, heavy farm tractor: a big soft rear tyre on an unsprung motor (the
// tyre is its own spring) and a small sprung front wheel, the torque split
// half and half. The stability upgrade fights rolling over; the exhaust
// stack bends a little more with every knock until it breaks off, and a
// steering wheel shows through the cab.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class QZSprite;
class SoftTire;

class PlayerCarTractor : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 4;
  // Rear to front wheel radius: the front turns this much faster.
  static constexpr float kFrontSpeedRatio = 2.319149f;
  // Beyond this twist the exhaust's joint lets go.
  static constexpr float kExhaustBreakAngle = 0.3f;

  PlayerCarTractor(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                   cocos2d::CCPoint spawn);
  ~PlayerCarTractor() override;

  void applyStartPush() override { applyStartImpulse(chassisBody); }
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void setEffectsPaused(bool paused) override;
  float getNitroForceScale() override { return 71.5f; }
  float getBoostMeterValue() override { return boost * 0.67f; }
  float getFuelConsumptionFactor() override { return 1.2f - 0.7f * static_cast<float>(fuelLevel - 1) / 19.0f; }
  float getTotalMass() override;
  float getFactorA() override { return 0.75f; }
  float getLightningPushFactor() override { return 2.5f; }
  void releaseDirtTextures(std::vector<DirtTarget>& targets) override;

  float frontTopSpeed() const { return motorSpeed * kFrontSpeedRatio; }
  // The torque that turns the car back towards the wheel in the air.
  float antiRollTorque() const { return 25.0f * static_cast<float>(stabilityLevel - 1) / 14.0f; }
  float downforce() const { return 6.0f * static_cast<float>(stabilityLevel) / 14.0f; }
  // Where the exhaust smoke leaves, in the content layer: the stack's tip,
  // or the stub on the chassis once the stack is gone.
  cocos2d::CCPoint smokeSource() const;
  // The turbo whistle's loudness for the current throttle and boost.
  float turboVolume() const;

  float throttle = 0.0f;
  SoftTire* rearTire = nullptr;
  b2RevoluteJoint* rearHubJoint = nullptr;
  PhysicsSprite* exhaustSprite = nullptr;
  b2Body* exhaustBody = nullptr;
  b2RevoluteJoint* exhaustJoint = nullptr;
  int exhaustContacts = 0;
  QZSprite* steeringWheel = nullptr;
  // Catalogue order: engine, tires, fuel, stability.
  int tireLevel = 1;
  int fuelLevel = 1;
  int stabilityLevel = 1;
  bool lowResChassis = false;
  cocos2d::CCParticleSystemQuad* exhaustSmoke = nullptr;

 protected:
  float gasBoostFactor() const override { return boost + 1.0f; }
  void updateSounds(float idle) override;

 private:
  void buildTractor(cocos2d::CCPoint p);
  void makeExhaust();
  // Widens the stack's limits to the angle it was knocked to, or breaks it.
  void bendExhaust();
  // Motor torques for the given boost factor (the air reduction apart).
  float rearPull(float boostFactor) const;
  float frontPull(float boostFactor) const;
  void updateSmoke();
};
