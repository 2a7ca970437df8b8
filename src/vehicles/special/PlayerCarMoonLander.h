#pragma once
// A three-wheeled rocker-bogie rover: the hull rests on a main beam that
// carries the front wheel and, at its rear end, a bogie with the middle and
// the rear wheel; a front arm with a hanging leg sits at the nose. Soft
// point springs hold every hinge, so the wheels follow rough ground. Two
// thrusters under the hull lift and turn it in the air.
#include <array>
#include <vector>

#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TrackWheel.h"
#include "vehicles/core/TurboBoost.h"
#include "vehicles/special/MoonLanderThrusters.h"

class QZSprite;

// The lander's numbers at given upgrade levels (engine, suspension,
// thruster, fuel), and the ones no upgrade changes.
struct MoonLanderTuning {
  float wheelSpeed = 0.0f;  // rad/s, every wheel joint's motor
  float turboCeiling = 0.0f;
  float turboRate = 0.0f;
  float wheelSpringHz = 0.0f;
  float beamSpringHz = 0.0f;
  float hullCentreShift = 0.0f;  // y, body frame
  int thrusterLevel = 1;
  float fuelFactor = 0.0f;

  float driveTorque = 19.0f;
  float frontShare = 0.5f;   // every wheel gets its complement
  float bonusTorque = 2.0f;  // the k-th of three wheels adds k/3 of it
  float wheelRadius = 0.6f;
  float wheelFriction = 0.0f;  // the same at every level
  float airTorque = 16.0f;
  float liquidDamping = 10.0f;
  float brakeTorque = 20.0f;
  float airBrakeTorque = 1.0f;
  float middleBrakeShare = 0.4f;
  float reverseThreshold = 2.5f;  // forward speed above which the brake holds
  float reverseExponent = 4.05f;
  float hullPress = 5.5f;
  float gasTilt = -8.0f;      // bogie torque per 1/60 s after gas
  float brakeTilt = 5.0f;     // and after brake
  int airStepsForThrust = 5;  // airborne steps before one pedal fires

  static MoonLanderTuning forLevels(int engine, int suspension, int thruster, int fuel);
};

class PlayerCarMoonLander : public PlayerCar {
 public:
  static constexpr int kIndex = 30;
  enum WheelSlot { rearWheel, middleWheel, frontWheel, wheelCount };
  // Thruster mounts and nozzles in the hull image (256 wide), from the bottom-left.
  static constexpr float kHullImageWidth = 256.0f;

  PlayerCarMoonLander(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                      cocos2d::CCPoint spawn);
  ~PlayerCarMoonLander() override;

  float getNitroForceScale() override { return 63.25f; }
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void onBothPedals() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  int getAirFrames() override { return thrusters.shownAirFrames(airFrames); }
  void startEngineSound() override;
  void stopEngineSound() override;
  float getRpmMeterValue() override;
  float getBoostMeterValue() override { return boost * 3.0f; }
  float getTuningA() override { return tuning.wheelRadius * tuning.wheelSpeed; }
  float getWheelRadius() override { return tuning.wheelRadius; }
  float getFuelConsumptionFactor() override { return tuning.fuelFactor; }
  void setEffectsPaused(bool paused) override;
  float getFactorA() override { return 0.6f; }
  bool isWarningLightOn() override { return thrusters.warning(); }
  float getLightningPushFactor() override { return 2.0f; }
  bool allowsCape() override { return false; }
  float getTotalMass() override;

  // One step of the thrusters, right after the shared per-step routine.
  void updateThrusters(float dt);

  MoonLanderTuning tuning;
  MoonLanderThrusters thrusters;
  std::vector<TrackWheel> wheels;  // rear, middle, front
  b2Body* beamBody = nullptr;
  b2Body* bogieBody = nullptr;
  b2Body* armBody = nullptr;
  b2Body* legBody = nullptr;
  b2RevoluteJoint* beamPivot = nullptr;
  b2RevoluteJoint* bogiePivot = nullptr;
  b2RevoluteJoint* armPivot = nullptr;
  b2RevoluteJoint* legPivot = nullptr;
  b2DistanceJoint* beamSpring = nullptr;
  b2DistanceJoint* bogieSpring = nullptr;
  b2DistanceJoint* armSpring = nullptr;
  b2DistanceJoint* legSpring = nullptr;
  std::array<int, wheelCount> wheelContacts{};
  int beamContacts = 0;
  int bogieContacts = 0;
  int armContacts = 0;
  int legContacts = 0;
  // The last pedal pressed; letting go keeps it (the bogie tilt goes on).
  bool lastPedalGas = false;
  bool lastPedalBrake = false;
  bool engineRunning = true;
  // The thrusters' rotation against the hull sprite (engine degrees).
  float thrusterRotation = 0.0f;
  QZSprite* rearThrusterSprite = nullptr;
  QZSprite* frontThrusterSprite = nullptr;
  cocos2d::CCParticleSystemQuad* frontExhaust = nullptr;
  cocos2d::CCParticleSystemQuad* rearExhaust = nullptr;
  std::array<cocos2d::CCParticleSystemQuad*, wheelCount> dust{};
  LoopSound engineLoop;
  LoopSound thrustLoop;
  TurboBoost turbo;

 private:
  void buildBody(cocos2d::CCPoint b);
  void buildSprites();
  // Speed of the wheel joint's motor still left below the top speed, 0 .. 1.
  float speedHeadroom(const TrackWheel& wheel) const;
  void updateThrusterEmitter(bool firing, QZSprite* thruster, cocos2d::CCParticleSystemQuad* exhaust,
                             cocos2d::CCPoint nozzle);
  static void setupThrusterEmitter(cocos2d::CCParticleSystemQuad* exhaust);
  // The thrust direction for a thruster turned so against the hull sprite:
  // upwards, leaning forwards by the gimbal.
  float thrustAngle(float thrusterDegrees) const;
  // A point of the hull image in the hull sprite's own units.
  cocos2d::CCPoint hullImagePoint(cocos2d::CCPoint point) const;
};
