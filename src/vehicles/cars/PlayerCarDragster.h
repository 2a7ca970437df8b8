#pragma once
// A long, low dragster on a huge soft rear tyre and a small front wheel,
// rear drive only. The rear tyre's grip on the chassis fades in the air, so
// a spinning tyre hardly turns the car there; a breakable rear wing presses
// the moving car down, and the air control is strong.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class SoftTire;

class PlayerCarDragster : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 17;
  // Rear to front wheel radius: the front turns this much faster.
  static constexpr float kFrontSpeedRatio = 2.553192f;
  // Beyond this twist the wing's locked joint lets go.
  static constexpr float kWingBreakAngle = 0.3f;

  PlayerCarDragster(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                    cocos2d::CCPoint spawn);
  ~PlayerCarDragster() override;

  void applyStartPush() override { applyStartImpulse(chassisBody); }
  void onGas() override;
  void onBrake() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void applyFrameForces() override;
  void setEffectsPaused(bool paused) override;
  float getNitroForceScale() override { return 71.5f; }
  float getRpmMeterValue() override { return rpm * 1.4f; }
  float getBoostMeterValue() override { return boost * 0.125f; }
  float getFuelConsumptionFactor() override { return 1.4f - 0.7f * static_cast<float>(fuelLevel - 1) / 19.0f; }
  float getTotalMass() override;
  float getTuningA() override { return motorSpeed * 1.2f; }
  bool allowsCape() override { return false; }
  float getFactorA() override { return 2.75f; }
  float getLightningPushFactor() override { return 2.5f; }

  float frontTopSpeed() const { return motorSpeed * kFrontSpeedRatio; }
  // The press of the wing this step (0 once it broke or with downforce off).
  float downforce() const;
  void releaseDirtTextures(std::vector<DirtTarget>& targets) override;

  float rearGrip = 0.1f;
  float throttle = 0.0f;
  SoftTire* rearTire = nullptr;
  PhysicsSprite* wingSprite = nullptr;
  b2Body* wingBody = nullptr;
  b2RevoluteJoint* wingJoint = nullptr;
  int wingContacts = 0;
  float downforceFactor = 0.0f;
  // Catalogue order: engine, tires, fuel, stability.
  int tireLevel = 1;
  int fuelLevel = 1;
  int stabilityLevel = 1;
  bool lowResChassis = false;
  cocos2d::CCParticleSystemQuad* exhaustSmoke = nullptr;
  // Tests compare against a run without the grip correction.
  bool scaleRearReaction = true;

 protected:
  float gasBoostFactor() const override { return boost + 1.0f; }
  void updateSounds(float idle) override;

 private:
  void buildDragster(cocos2d::CCPoint p);
  void updateSmoke();
};
