#pragma once
// A long racing chassis on six tracked wheels whose torque is shared out by
// wheel speed, with a rear wing that presses it down at speed and breaks
// off when bent too far, engine braking while coasting on the ground, a
// scrolling muddy track and exhaust smoke that darkens with the power.
#include "vehicles/special/PlayerCarTracked.h"

// The off-roader's numbers at given upgrade levels (engine, tracks,
// downforce, fuel), and the ones no upgrade changes.
struct SuperOffroadTuning {
  float topSpeed = 0.0f;  // rad/s
  float maxPower = 0.0f;
  float powerRise = 0.0f;
  float trackFriction = 0.0f;
  float downforceFactor = 0.0f;
  float centreDrop = 0.0f;
  int fuelLevel = 1;

  float suspensionHz = 3.5f;
  float driveScale = 0.9f;
  float reverseShare = 0.5f;
  float brakeScale = 2.0f;
  float wingBreakAngle = 0.16f;  // radians either way
  float coastBrakePerSpeed = 0.45f;
  float coastBrakeLimit = 10.0f;
  // A wheel's gas share |1 − ω / S| is held to this, so that wheel speeds
  // that nearly cancel cannot ask an unbounded torque.
  float gasShareLimit = 2.0f;

  // Levels as saved; the engine and the tracks count from level + 5.
  static SuperOffroadTuning forLevels(int engine, int tracks, int downforce, int fuel);
  float wheelFriction(int wheel) const;
};

class PlayerCarSuperOffroad : public PlayerCarTracked {
 public:
  static constexpr int kIndex = 23;
  // The exhaust's open end in the front body image (512 wide), from the bottom-left.
  static constexpr float kBodyImageWidth = 512.0f;

  PlayerCarSuperOffroad(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                        cocos2d::CCPoint spawn);

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override { throttleState = 0; }
  void update(float dt) override;
  void setEffectsPaused(bool paused) override;
  float getRpmMeterValue() override;
  float getBoostMeterValue() override { return boost * 0.195f; }

  // The torque rules of one pedal call for given wheel speeds (rear to
  // front) and power; never negative.
  static std::array<float, kWheelCount> gasTorques(const std::array<float, kWheelCount>& spins, float topSpeed,
                                                   float power, const SuperOffroadTuning& tuning);
  static float reverseTorque(int wheel, float spin, float fastestSpin, float power, const SuperOffroadTuning& tuning);
  // The press down the chassis's own axis this step (0 without the wing).
  float downforce() const;

  LoopSound& engine() { return firstLoop; }
  LoopSound& turbo() { return secondLoop; }

  SuperOffroadTuning tuning;
  b2RevoluteJoint* wingJoint = nullptr;
  PhysicsSprite* wingSprite = nullptr;
  cocos2d::CCParticleSystemQuad* exhaust = nullptr;

 private:
  void buildBody(cocos2d::CCPoint p);
  void checkWingBreak();
  void coastBrake();
  void updateSounds(float on);
  void updateExhaust();
  void playBlowOff();
};
