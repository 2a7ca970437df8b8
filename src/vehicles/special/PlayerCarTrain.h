#pragma once
// The kiddie train: a small two-wheeled locomotive pulling two open
// carriages of two children each. Instead of a boost gauge it has an engine
// heat level that rises with the gas; overheated, the chimney burns, a loop
// wails, fuel drains faster and the HUD's lamp and fuel bar blink, but the
// engine keeps pulling. A turbo multiplies the drive, the chimney smokes
// with the power, soot settles on the driver at full power and speed, and
// the camera stands further back for every carriage still coupled. The
// couplings wear under hard bends until their carriage lets go.
#include <array>
#include <memory>
#include <vector>

#include "vehicles/core/CarDrive.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PassengerQueue.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TurboBoost.h"
#include "vehicles/special/TrainCarriage.h"

// Everything the upgrade levels and the stage set, computed once.
struct TrainTuning {
  float springFrequency = 5.0f;
  float springDamping = 0.0f;
  float topSpeed = 0.0f;  // rad/s
  float driveTorque = 35.0f;
  float frontShare = 0.4f;
  float wheelFriction = 0.0f;
  float wheelRadius = 0.45f;
  float wheelOffsetX = 0.5f;
  float wheelOffsetY = -0.1f;
  float heatRate = 0.0f;  // per second
  float turboMax = 0.0f;
  float turboRise = 0.0f;
  float fuelFactor = 0.0f;

  // Levels: engine, suspension, tires, fuel (each within its upgrade's range).
  static TrainTuning forLevels(const std::array<int, 4>& levels, int stageId, int climate);
};

class PlayerCarTrain : public PlayerCar {
 public:
  static constexpr int kIndex = 29;
  static constexpr float kOverheat = 0.9f;
  static constexpr int kCarriages = 2;
  static constexpr float kCouplingStrength = 25.0f;
  static constexpr int kSootCap = 300;
  static constexpr int kNightSootCap = 150;
  // The camera stands this much further back per coupled carriage.
  static constexpr float kCameraPerCarriage = -100.0f;
  // A coupling counts a bend beyond this (degrees); its joint stops at 75.
  static constexpr float kHardBend = 74.0f;
  static constexpr float kCouplingLimit = 1.308997f;
  // A carriage this far behind the locomotive is removed.
  static constexpr float kLeftBehind = 45.0f;
  static constexpr float kCarriageDownforce = 0.65f * 3.5f;
  static constexpr float kLocoDownforce = 1.5f;

  PlayerCarTrain(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                 cocos2d::CCPoint spawn);
  ~PlayerCarTrain() override;

  float getNitroForceScale() override { return 63.25f; }
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getRpmMeterValue() override { return rpm * 1.6f; }
  // The HUD's second gauge shows the heat.
  float getBoostMeterValue() override { return heatLevel * 3.0f; }
  float getTuningA() override { return tuning.wheelRadius * 0.7f * tuning.topSpeed; }
  float getWheelRadius() override { return tuning.wheelRadius; }
  float getFuelConsumptionFactor() override { return tuning.fuelFactor; }
  void setEffectsPaused(bool paused) override;
  float getFactorA() override { return 0.35f; }
  void setAngularDamping(float damping) override;
  const char* getRefuelSound() override { return "audio/train-whistle.ogg"; }
  bool hasHeatMeter() override { return true; }
  float getHeatWarningLevel() override { return kOverheat * 3.0f; }
  bool isWarningLightOn() override { return heatLevel > kOverheat; }
  float getCameraOffsetX() override;
  // The locomotive and every carriage still coupled.
  float getTotalMass() override;
  // Shared over the chassis and every coupled carriage.
  void applyCentreForce(b2Vec2 force) override;
  // The locomotive's burn effect, then each carriage's that still has a body.
  void emitFireParticles(cocos2d::CCParticleSystemQuad** emitters, int frontContacts, int rearContacts, int* counters,
                         float* maxAlphas, float* strengths, cocos2d::CCPoint* offsets, b2Body* chassis,
                         int category) override;
  std::vector<b2Body*> carriageBodies() override;

  // ---- steps of the update ----
  void applyDownforce();
  void updateSmoke();
  void updateOverheatFire();
  // Where the smoke and the fire leave: the chimney in the content node.
  cocos2d::CCPoint chimneyPoint() const;
  // The coupling steps (carriages and passengers).
  bool carriagesAirborne() const;
  void alignCarriages();
  void checkCouplings();
  void detachCarriage(TrainCarriage& carriage);
  void removeCarriage(TrainCarriage& carriage);
  // Clears the contact bits and removes the carriages left far behind.
  void keepCarriages();

  // The soot counter lives for the process; only tests reset it.
  static int sootTicks();
  static void resetSootTicksForTests();

  LoopSound& engineLoop() { return engineSound; }
  LoopSound& turboLoop() { return turboSound; }
  LoopSound& overheatLoop() { return overheatSound; }

  TrainTuning tuning;
  std::array<int, 4> levels{};
  float heatLevel = 0.0f;
  float enginePower = 0.0f;
  float turboLevel = 0.0f;
  int locoAirFrames = 0;
  int attachedCarriages = kCarriages;
  float cameraOffsetX = kCameraPerCarriage * kCarriages;
  int sootCap = kSootCap;
  TurboBoost turbo;
  CarDrive drive;
  b2Body* rearWheel = nullptr;
  b2Body* frontWheel = nullptr;
  b2WheelJoint* rearJoint = nullptr;
  b2WheelJoint* frontJoint = nullptr;
  int frontContacts = 0;
  int rearContacts = 0;
  PhysicsSprite* rearTire = nullptr;
  PhysicsSprite* frontTire = nullptr;
  cocos2d::CCSprite* steeringWheel = nullptr;
  cocos2d::CCParticleSystemQuad* wheelDirt[2] = {};
  cocos2d::CCParticleSystemQuad* smoke = nullptr;
  cocos2d::CCParticleSystemQuad* fire = nullptr;  // from the first overheat on
  bool engineRunning = false;
  bool lowResolution = false;
  std::vector<std::unique_ptr<TrainCarriage>> carriages;  // front to back
  std::vector<std::unique_ptr<TrainPassenger>> passengers;  // in build order
  PassengerQueue neckBreakQueue;

 private:
  // Box2D takes joints away with a destroyed body; no record keeps one.
  class JointWatch : public PhysicsWorld::GoodbyeListener {
   public:
    explicit JointWatch(PlayerCarTrain& train) : train_(train) {}
    void jointGone(b2Joint* joint) override { train_.forgetJoint(joint); }
    void worldGone() override { train_.physics = nullptr; }

   private:
    PlayerCarTrain& train_;
  };

  void buildBody(cocos2d::CCPoint start);
  void buildLocomotive(const b2Vec2& p);
  void buildCarriage(const b2Vec2& c, b2Body* ahead, cocos2d::CCSprite* aheadSprite, const b2Vec2& anchor);
  void buildPassenger(TrainCarriage& carriage, const b2Vec2& seat, int variant);
  void addPassengerArms(TrainPassenger& passenger, b2Body* torso);
  cocos2d::CCSprite* makeCouplingSprite(cocos2d::CCSprite* parent, cocos2d::CCPoint at);
  void showWear(TrainCarriage& carriage);
  void stepHeat(float dt);
  void stepAirAndGround();
  void updateSounds(float on);
  void forgetJoint(b2Joint* joint);

  LoopSound engineSound;
  LoopSound turboSound;
  LoopSound overheatSound;
  JointWatch jointWatch_{*this};
};
