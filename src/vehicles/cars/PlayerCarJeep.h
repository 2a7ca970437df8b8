#pragma once
// The starting vehicle and the reference four-wheeler: a rigid chassis on
// two motor-driven wheel joints, torque split rear/front by the 4WD share,
// a turbo boost that builds while the engine pulls, and pedal air control.
#include "vehicles/core/PlayerCar.h"

class PlayerCarJeep : public PlayerCar {
 public:
  static constexpr int kIndex = 1;

  PlayerCarJeep(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                cocos2d::CCPoint spawn, bool festiveSkin);
  ~PlayerCarJeep() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getWheelRadius() override { return wheelRadius; }
  float getTuningA() override { return motorSpeed * wheelRadius; }
  void setEffectsPaused(bool paused) override;
  float getFactorA() override { return 0.85f; }
  float getTotalMass() override;

  // Tuning, filled from the catalogue levels at construction.
  float springFrequency = 3.0f;
  float springDamping = 0.2f;
  float motorSpeed = 28.0f;
  float motorTorque = 10.0f;
  float wheelFriction = 0.5f;
  float awdShare = 0.0f;
  float wheelOffsetY = 0.0f;
  float wheelRadius = 0.4f;
  float wheelOffsetX = 1.15f;
  float maxBoost = 0.5f;
  float turboRate = 1.0f;

  cocos2d::CCParticleSystemQuad* rearDust = nullptr;
  cocos2d::CCParticleSystemQuad* frontDust = nullptr;
  PhysicsSprite* rearTireSprite = nullptr;
  PhysicsSprite* frontTireSprite = nullptr;
  b2Body* rearWheel = nullptr;
  b2Body* frontWheel = nullptr;
  b2WheelJoint* rearJoint = nullptr;
  b2WheelJoint* frontJoint = nullptr;
  static constexpr unsigned kNoSound = ~0u;
  unsigned engineSoundId = kNoSound;
  unsigned turboSoundId = kNoSound;
  int frontContacts = 0;
  int rearContacts = 0;
  bool engineOn = true;
  float throttleTime = 0.0f;
  int engineLevel = 1;
  int suspensionLevel = 1;
  int tiresLevel = 1;
  int awdLevel = 1;

 private:
  void readUpgradeLevels();
  void tune();
  void buildBody(cocos2d::CCPoint p, bool festiveSkin);
  b2Body* makeWheel(const b2BodyDef& settings, float x, float y);
  b2WheelJoint* makeWheelJoint(b2Body* wheel);
  void updateBoost(float dt);
  void updateSounds(float engineOnValue);
  float wheelHeadroom(const b2Body* wheel) const;
};
