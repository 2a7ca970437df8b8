#pragma once
// The lowrider: a long, low car whose wheels hang on swing arms held by
// stiff hydraulic struts that the two height upgrades set. Holding both
// pedals retracts the struts and letting go fires them out, so the car hops
// or jumps; a measuring stick shows the height against the player's records.
#include <array>

#include "vehicles/core/CarDrive.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TurboBoost.h"
#include "vehicles/core/WheelContacts.h"
#include "vehicles/special/LowriderGauge.h"
#include "vehicles/special/LowriderHydraulics.h"

class SplashText;

// The numbers the four upgrades (engine, tyres, rear height, front height)
// set, computed once.
struct LowriderTuning {
  float wheelSpeed = 0.0f;  // rad/s, both wheel motors
  float turboCeiling = 0.0f;
  float turboRate = 0.0f;
  float tyreFriction = 0.0f;
  float rearStrut = 0.0f;  // rest lengths of the struts
  float frontStrut = 0.0f;
  float rearSpringHz = 0.0f;  // resting wheel-spring frequencies
  float frontSpringHz = 0.0f;
  float centreY = 0.0f;  // the chassis's centre of mass, body frame

  // Levels count from 1; the heights go by their share of the highest level.
  static LowriderTuning forLevels(const std::array<int, 4>& levels, int rearMaxLevel, int frontMaxLevel);
};

// A picture on a fixture-less body that the car moves every step.
struct LowriderPart {
  PhysicsSprite* sprite = nullptr;
  b2Body* body = nullptr;
  float lengthScale = 0.0f;  // horizontal scale per metre of span
};

class PlayerCarLowrider : public PlayerCar {
 public:
  static constexpr int kIndex = 20;
  static constexpr float kWheelRadius = 0.55f;
  static constexpr float kDriveTorque = 20.0f;
  static constexpr float kFrontShare = 0.5f;
  static constexpr float kRearStrutShortest = 0.58f;
  static constexpr float kRearStrutLongest = 1.6f;
  static constexpr float kFrontStrutShortest = 0.355f;
  static constexpr float kFrontStrutLongest = 1.0f;
  static constexpr float kStrutHz = 15.0f;
  static constexpr float kWheelSpringHz = 7.5f;
  static constexpr float kWheelSpringRatio = 0.27f;
  static constexpr float kChassisMass = 1.8f;
  static constexpr float kReverseThreshold = 2.5f;

  PlayerCarLowrider(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                    cocos2d::CCPoint spawn);
  ~PlayerCarLowrider() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  int getAirFrames() override { return airFrameCount; }
  void startEngineSound() override;
  void stopEngineSound() override;
  float getRpmMeterValue() override { return rpm * 1.6f; }
  float getBoostMeterValue() override { return boost * 0.755f; }
  float getTuningA() override { return kWheelRadius * tuning.wheelSpeed; }
  float getWheelRadius() override { return kWheelRadius; }
  void setEffectsPaused(bool paused) override;
  float getFactorA() override { return 0.35f; }
  float getLightningPushFactor() override { return 1.8f; }
  float getTotalMass() override;

  // Where a part picture stands between two world points: midway, turned
  // along from → to; a span under float epsilon counts as none.
  struct Span {
    b2Vec2 middle{0.0f, 0.0f};
    float angle = 0.0f;
    float length = 0.0f;
  };
  static Span spanBetween(const b2Vec2& from, const b2Vec2& to, float chassisAngle);
  // The gauge's view of the car this step.
  LowriderGaugeView gaugeView() const;

  LowriderTuning tuning;
  std::array<int, 4> levels{};
  b2Body* rearArm = nullptr;
  b2Body* frontArm = nullptr;
  b2Body* rearWheel = nullptr;
  b2Body* frontWheel = nullptr;
  b2RevoluteJoint* rearPivot = nullptr;
  b2RevoluteJoint* frontPivot = nullptr;
  LowriderStrut rearStrut;
  LowriderStrut frontStrut;
  b2WheelJoint* rearJoint = nullptr;
  b2WheelJoint* frontJoint = nullptr;
  PhysicsSprite* chassisBackSprite = nullptr;
  PhysicsSprite* rearTireSprite = nullptr;
  PhysicsSprite* frontTireSprite = nullptr;
  LowriderPart rearShaft, rearBottomPiston, rearTopPiston, frontBottomPiston, frontTopPiston, frontShaft;
  std::array<b2Body*, 3> antenna{};
  cocos2d::CCParticleSystemQuad* rearDust = nullptr;
  cocos2d::CCParticleSystemQuad* frontDust = nullptr;
  SplashText* popup = nullptr;  // made once the run has the car
  LoopSound engineLoop;
  LoopSound roarLoop;
  LoopSound hopSound;
  TurboBoost turbo;
  LowriderHydraulics hydraulics;
  LowriderGauge gauge;
  WheelContacts contacts;
  int previousFront = 0;
  int previousRear = 0;
  float frontChanged = 0.0f;
  float rearChanged = 0.0f;
  float clock = 0.0f;
  bool engineRunning = true;
  float throttle = 0.0f;
  bool gasPressed = false;
  bool brakePressed = false;
  int airFrameCount = 0;
  int launches = 0;  // releases of a charge this run
  bool lowRes = false;

 private:
  void buildBody(cocos2d::CCPoint p);
  b2Body* makeArm(const b2Vec2& at, const b2Vec2 (&corners)[3], float density);
  b2RevoluteJoint* makePivot(b2Body* arm, const b2Vec2& armAnchor);
  void makeStrut(LowriderStrut& strut, b2Body* arm, const b2Vec2& chassisAnchor, const b2Vec2& armAnchor);
  void makeSprites();
  LowriderPart createPartSprite(const char* file, float pixelWidth, float pixelHeight, float pixelsPerUnit);
  void buildAntenna(cocos2d::CCPoint at, float width, float length, float tiltDegrees);
  void placeParts();
  void place(LowriderPart& part, const Span& span, bool stretch);
  void createPopup();
  void noteContactChanges();
  void stepHydraulics(float dt);
  void stepAirState();
  void updateEngineAndBoost(float dt);
  CarDrive drive() const;
};
