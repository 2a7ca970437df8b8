#pragma once
// The one-wheeler: a narrow casing on one big motor-driven wheel with a
// standing rider. It has to be balanced: the update holds the chassis at a
// lean set-point with a torque, the pedals only move that set-point, and
// the motor follows the tilt, so leaning forward drives forward. On the
// loop-the-loops the balance is measured against the loop's wall.
#include "vehicles/bikes/BikeRider.h"
#include "vehicles/bikes/BikeTuning.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TurboBoost.h"

// The tuning from the four levels (the fourth is the battery).
struct OneWheelerTuning {
  float motorSpeed = 0.0f;
  float motorTorque = 0.0f;
  float turboMax = 0.0f;
  float turboRate = 0.0f;
  float suspensionDamping = 0.0f;
  float tireFriction = 0.0f;
  float fuelFactor = 0.0f;  // fuel use: the battery lasts longer with its level
};
OneWheelerTuning tuneOneWheeler(const BikeLevels& levels);

class PlayerCarOneWheeler : public PlayerCar {
 public:
  static constexpr int kIndex = 6;
  static constexpr float kSuspensionFrequency = 2.5f;
  static constexpr float kWheelRadius = 0.7f;
  static constexpr float kBalanceGain = 10.0f;
  static constexpr float kAirRotationSpeed = 5.0f;
  static constexpr float kAngularDamping = 52.0f;
  // Balance and motor stop after this many updates without contact.
  static constexpr int kBalanceAirFrames = 10;
  // Updates the loop offset is kept after the last loop contact.
  static constexpr int kLoopHoldFrames = 20;
  static constexpr int kRollercoasterStage = 20;
  static constexpr int kRainbowStage = 25;

  PlayerCarOneWheeler(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                      cocos2d::CCPoint spawn);
  ~PlayerCarOneWheeler() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  void setEffectsPaused(bool paused) override;
  // In a pit it is the wheel that is slowed; the chassis keeps its own
  // angular damping, which the update sets.
  void setLinearDamping(float damping) override;
  void setAngularDamping(float) override {}
  float getFuelConsumptionFactor() override { return fuelFactor; }
  float getWheelRadius() override { return wheelRadius; }
  float getTuningA() override { return wheelRadius * 0.48f * motorSpeed; }
  float getFactorA() override { return 0.7f; }
  float getLightningPushFactor() override { return 1.2f; }
  // Chassis and wheel; the rider is not counted.
  float getTotalMass() override;

  // The tilt error the balancing torque works against: the chassis angle,
  // with the loop's offset, and the lean set-point's tilt, in -pi .. pi.
  static float balanceError(float chassisAngle, float loopOffset, float lean);
  // The chassis tilt in -pi .. pi, the loop's offset included.
  static float tilt(float chassisAngle, float loopOffset);

  cocos2d::CCParticleSystemQuad* dirtEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* extraDirtEmitter = nullptr;  // paused with the first, never driven
  float suspensionFrequency = kSuspensionFrequency;
  float suspensionDamping = 0.0f;
  float motorSpeed = 0.0f;
  float motorTorque = 0.0f;
  float tireFriction = 0.0f;
  float wheelRadius = kWheelRadius;
  float balanceGain = kBalanceGain;
  float fuelFactor = 0.0f;
  PhysicsSprite* wheelSprite = nullptr;
  b2Body* wheelBody = nullptr;
  float lean = 0.0f;  // -1 back .. 1 forward
  bool leanForwardRequested = false;
  bool leanBackRequested = false;
  b2WheelJoint* wheelJoint = nullptr;
  LoopSound engineSound;
  int wheelContactBits = 0;
  cocos2d::CCPoint loopCentre;
  int loopHoldFrames = 0;
  float loopAngleOffset = 0.0f;
  TurboBoost turbo;
  bool engineSoundOn = true;
  BikeLevels levels;
  float airRotationSpeed = kAirRotationSpeed;
  // The rider: the seat rod in seatJoint, the rope in seatRope; thigh,
  // shin and the forearm's sprite among his parts.
  BikeRider rider;

 private:
  void buildBody(cocos2d::CCPoint p);
  void updateLoopOffset();
  void balance();
  void lowerRiderAfterCrash();
};
