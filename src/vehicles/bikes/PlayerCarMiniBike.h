#pragma once
// The mini bike: small wheels, both driven, and an engine whose revs build
// up while the gas is held until they boost the drive, with a flame from
// the exhaust and a thirstier engine. An idle and a running loop are mixed
// by engine speed; the spin is limited and a pit pulls the nose down.
#include "vehicles/bikes/PlayerCarBikeBase.h"

class PlayerCarMiniBike : public PlayerCarBikeBase {
 public:
  static constexpr int kIndex = 27;
  // The spin limit, either way (rad/s).
  static constexpr float kMaxSpin = 1.5f;
  // The rev above which the boost and the flame come in.
  static constexpr float kBoostRev = 0.5f;

  PlayerCarMiniBike(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                    cocos2d::CCPoint spawn);
  ~PlayerCarMiniBike() override;

  void onGas() override;
  void onBrake() override;
  void applyStartPush() override {}
  void update(float dt) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  void setEffectsPaused(bool paused) override;
  // Nose down in a pit, whichever wheels are in it.
  void applyBuoyancy(bool front, bool rear) override;
  float getNitroForceScale() override { return 38.5f; }
  float getFactorA() override { return 1.2f; }
  float getFuelConsumptionFactor() override { return 1.2f * fuelDrain - 0.03f * fuelLevel; }
  float getRpmMeterValue() override { return 0.9f * rpm; }
  float getBoostMeterValue() override { return 0.9f * boost; }

  // The exhaust's end in the sprite layer.
  cocos2d::CCPoint exhaustPoint() const;

  cocos2d::CCParticleSystemQuad* smokeEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* flameEmitter = nullptr;  // made at the first flame
  float revLevel = 0.0f;
  float revRate = 0.0f;
  int revEasing = 1;
  float throttleLevel = 0.0f;
  float fuelLevel = 1.0f;
  // Set by the gas alone: 1.1 while the rev boost is on.
  float fuelDrain = 1.0f;
  bool lowResSprites = false;
  LoopSound idleSound;
  LoopSound runningSound;

 private:
  void updateRevs(float dt);
  void updateSounds();
  void updateSmoke();
  void updateExhaustFlame();
  void limitSpin();
};
