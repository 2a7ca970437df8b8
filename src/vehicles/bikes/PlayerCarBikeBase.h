#pragma once
// What the motocross bike and the quad share: one chassis on two sprung,
// motor-driven wheel joints, rear drive with an optional front share, a
// turbo, mid-air rotation on the pedals, and the bike rider, who is thrown
// off when his neck breaks. Each vehicle gives its tuning and body plan.
#include <vector>

#include "vehicles/bikes/BikeRider.h"
#include "vehicles/bikes/BikeTuning.h"
#include "vehicles/bikes/TwoWheelDrive.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TurboBoost.h"
#include "vehicles/core/WheelContacts.h"

class PlayerCarBikeBase : public PlayerCar {
 public:
  ~PlayerCarBikeBase() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  void setEffectsPaused(bool paused) override;
  float getWheelRadius() override { return wheelRadius; }
  float getTuningA() override { return wheelRadius * motorSpeed; }
  // Chassis and both wheels; the rider is not counted.
  float getTotalMass() override;

  cocos2d::CCParticleSystemQuad* rearDirtEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* frontDirtEmitter = nullptr;
  float suspensionFrequency = 0.0f;
  float suspensionDamping = 0.0f;
  float motorSpeed = 0.0f;
  float motorTorque = 0.0f;
  float tireFriction = 0.0f;
  float frontDriveShare = 0.0f;
  float wheelOffsetY = 0.0f;
  float wheelRadius = 0.0f;
  float wheelBase = 0.0f;
  PhysicsSprite* rearWheelSprite = nullptr;
  PhysicsSprite* frontWheelSprite = nullptr;
  b2Body* rearWheelBody = nullptr;
  b2Body* frontWheelBody = nullptr;
  b2WheelJoint* rearWheelJoint = nullptr;
  b2WheelJoint* frontWheelJoint = nullptr;
  LoopSound engineSound;
  LoopSound turboSound;
  WheelContacts wheelContacts;
  TurboBoost turbo;  // max, rate and the gas hold time
  bool engineSoundOn = false;
  BikeLevels levels;
  float airRotationSpeed = 0.0f;
  BikeRider rider;
  TwoWheelDrive drive;

  DriveTrain driveTrain() const;

 protected:
  // What buildBody makes; positions relative to the build point P.
  struct BodyPlan {
    std::vector<b2Vec2> outline;
    float wheelDensity = 0.6f;
    const char* chassisImage = nullptr;
    cocos2d::CCSize chassisSize;
    const char* tireImage = nullptr;
    RiderSpec rider;
  };

  PlayerCarBikeBase(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                    Stage* stage, BikeTuning (*tune)(const BikeLevels&));
  // Chassis at P + (0, 1), wheels, joints, sprites, dust, the rider at
  // P + (-0.3, 1.35); ends with startEngineSound.
  void buildBody(cocos2d::CCPoint p, const BodyPlan& plan);

  // Engine and turbo loops from the engine speed and the boost.
  void updateSounds(float idle);

 private:
  float centreDrop_ = 0.0f;
};
