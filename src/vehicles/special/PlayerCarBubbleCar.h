#pragma once
// The rocket car: a two-axle car with a glass canopy, a small rear wing and
// a rocket in its tail. Both pedals fire the rocket along the car's axis
// from a burn budget that recharges slowly; in the air a lift carries it,
// and a climb the lift holds up counts as flight time. The canopy shields
// the driver's head, wears under hard impacts and is blown off when it
// breaks or the driver is down.
#include <array>

#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/WheelContacts.h"

class SplashText;

// Everything the upgrade levels set, computed once.
struct BubbleCarTuning {
  float wheelSpeed = 0.0f;  // rad/s, both wheel motors
  float turboCeiling = 0.0f;
  float turboRate = 0.0f;
  float springDamping = 0.0f;   // both wheel joints
  float wheelFriction = 0.0f;   // both wheel fixtures
  float tyreFraction = 0.0f;    // lowers the chassis centre of mass
  float rocketFraction = 0.0f;  // thrust, meter, flame size and emission

  // Levels: engine, tyres, suspension, rocket.
  static BubbleCarTuning forLevels(const std::array<int, 4>& levels);
  float thrust() const { return 30.0f + 20.0f * rocketFraction; }
  // The boost needle's top and the HUD's heat level.
  float meterCeiling() const { return 3.0f * (0.74f + 0.24f * rocketFraction); }
};

class PlayerCarBubbleCar : public PlayerCar {
 public:
  static constexpr int kIndex = 32;
  static constexpr int kEngineMaxLevel = 15;
  static constexpr int kTyresMaxLevel = 25;
  static constexpr int kSuspensionMaxLevel = 15;
  static constexpr int kRocketMaxLevel = 15;
  static constexpr float kSpringHz = 5.0f;
  static constexpr float kDriveTorque = 20.0f;
  static constexpr float kFrontShare = 0.5f;
  static constexpr float kRearRadius = 0.352827f;
  static constexpr float kFrontRadius = 0.396995f;
  static constexpr float kAirTorque = 75.0f;
  static constexpr float kBurnBudget = 1.5f;      // seconds of thrust
  static constexpr float kRechargeRate = 0.125f;  // burn regained per second off
  static constexpr float kIgnitionHold = 0.075f;  // both pedals, seconds
  static constexpr int kFuelSteps = 40;
  static constexpr float kFuelPerStep = 0.02f;
  static constexpr float kSpeedGate = 30.0f;  // no thrust above this speed
  static constexpr float kWingTurnRate = 2.0943952f;
  static constexpr float kRoofStrength = 30.0f;
  static constexpr float kRoofFade = 6.0f;
  static constexpr float kLiftoffTime = 1.5f;  // flight seconds for the achievement
  static constexpr float kGravityScale = 1.25f;

  PlayerCarBubbleCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                     cocos2d::CCPoint spawn);
  ~PlayerCarBubbleCar() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  int getAirFrames() override { return static_cast<int>(reportedAirFrames); }
  void startEngineSound() override;
  void stopEngineSound() override;
  float getRpmMeterValue() override { return rpm * 0.86f; }
  float getBoostMeterValue() override;
  float getTuningA() override { return kRearRadius * tuning.wheelSpeed; }
  float getWheelRadius() override { return kRearRadius; }
  float getFuelConsumptionFactor() override { return 1.1f; }
  void setEffectsPaused(bool paused) override;
  float getFactorA() override { return 0.85f; }
  bool hasHeatMeter() override { return true; }
  float getHeatWarningLevel() override { return tuning.meterCeiling(); }
  float getWarningBlinkScale() override { return kBurnBudget; }
  float getWarningBlinkValue() override { return burnUsed; }
  float getLightningPushFactor() override { return 2.0f; }
  // Chassis and wheels; the canopy and the wing do not count.
  float getTotalMass() override;

  // Both pedals held, fuel left and the driver up.
  bool rocketPedalsHeld() const;
  float stageGravity() const;
  // Remaining share of the burn budget.
  float rocketShare() const;

  BubbleCarTuning tuning;
  std::array<int, 4> levels{};
  b2Body* roofBody = nullptr;
  b2Body* wingBody = nullptr;
  b2Body* rearWheel = nullptr;
  b2Body* frontWheel = nullptr;
  b2PrismaticJoint* roofJoint = nullptr;
  b2RevoluteJoint* wingJoint = nullptr;
  b2WheelJoint* rearJoint = nullptr;
  b2WheelJoint* frontJoint = nullptr;
  PhysicsSprite* roofSprite = nullptr;
  PhysicsSprite* wingSprite = nullptr;
  PhysicsSprite* frontTireSprite = nullptr;
  PhysicsSprite* rearTireSprite = nullptr;
  cocos2d::CCParticleSystemQuad* rearDust = nullptr;
  cocos2d::CCParticleSystemQuad* frontDust = nullptr;
  cocos2d::CCParticleSystemQuad* flame = nullptr;       // rocket.plist
  cocos2d::CCParticleSystemQuad* outerFlame = nullptr;  // rocket2.plist
  cocos2d::CCParticleSystemQuad* smoke = nullptr;
  cocos2d::CCParticleSystemQuad* wind = nullptr;
  SplashText* flightPopup = nullptr;
  LoopSound engineSound;
  LoopSound turboSound;
  LoopSound boostSound;
  WheelContacts contacts;
  bool engineRunning = true;
  float pedalHoldTime = 0.0f;
  bool rocketWasActive = false;
  float burnUsed = 0.0f;
  float meterValue = 0.0f;
  float wingAngle = 0.0f;
  float wingTarget = 0.0f;
  float roofStrength = kRoofStrength;
  float roofFadeTimer = 0.0f;
  float reportedAirFrames = 0.0f;
  float flightTime = 0.0f;
  float bestFlightTime = 0.0f;
  // The force the rocket applied in the last step (zero when it did not fire).
  b2Vec2 lastThrust{0.0f, 0.0f};
  // The lift of the last step.
  b2Vec2 lastLift{0.0f, 0.0f};

  void updateRoof(float dt);
  void updateRocketEmitters(float intensity, float dt);
  void updateWindEmitter(float rate, float dt);

 private:
  void buildBody(cocos2d::CCPoint p);
  void buildSprites();
  void buildEmitters();
  float wheelHeadroom(const b2Body* wheel) const;
  void blowOffRoof(float dt);
  void fireRocket(float dt);
  void applyLift(float dt);
  void countFlightTime(float dt);
  void turnWing(float dt);
  void updateSounds(float running);
};
