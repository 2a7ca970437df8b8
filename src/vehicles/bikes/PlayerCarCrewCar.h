#pragma once
// What the tourist bus, the ambulance and the police car share: two driven
// wheels on sprung wheel joints with the car-style drive (the turbo pulls
// the front wheel harder, the rear reverses linearly and the front gently),
// the mid-air pitch, the turbo that builds every update and decays with
// time, and the crew cars' meter and start-push settings.
#include "vehicles/core/CarDrive.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/TurboBoost.h"

// What the four upgrade levels set on a crew car.
struct CrewTuning {
  float motorSpeed = 0.0f;
  float maxBoost = 0.0f;
  float turboRate = 0.0f;
  float springDamping = 0.0f;
  float wheelFriction = 0.0f;
  float fuelFactor = 1.0f;
  float centreDrop = 0.0f;  // how far the suspension lowers the centre of mass
};

// The catalogue's four levels in its order: engine, suspension, tires, fuel.
struct CrewLevels {
  int engine = 1;
  int suspension = 1;
  int tires = 1;
  int fuel = 1;
};

class PlayerCarCrewCar : public PlayerCarFourWheeler {
 public:
  void applyStartPush() override { applyStartForce(chassisBody); }
  void onGas() override;
  void onBrake() override;
  float getRpmMeterValue() override { return rpm * 1.6f; }
  float getBoostMeterValue() override { return boost * 0.755f; }
  float getFactorA() override { return 0.35f; }
  float getTuningA() override { return wheelRadius * motorSpeed; }

  // Both wheels to motorSpeed; the brake holds with 20 (1 after more than 5
  // air frames), the rear reverses linearly, the front with the 4.05 power.
  CarDrive drive() const;
  // The turbo: (0.75 b + 0.35) x rate / 60 per driven update, decaying by
  // 1.45 b + 0.05 per second; no flutter.
  TurboBoost turbo() const;

  float fuelFactor = 1.0f;
  float centreDrop = 0.0f;  // from the suspension level

 protected:
  PlayerCarCrewCar(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                   Stage* stage);

  // Both wheels at their build points with radius and density 0.2, then
  // their joints (rear first).
  void makeWheels(b2Vec2 rearAt, b2Vec2 frontAt);
  // A wheel's dirt: the stage's particles with the standard set-up, silent.
  cocos2d::CCParticleSystemQuad* makeDirtEmitter();
  // Wheel dirt for both wheels, then air frames or ground (the loop track's
  // springs), then every contact word cleared.
  void stepWheelsAndGround();
  void stepTurbo(float dt);
  float idleRpm() const { return engineOn ? 1.0f : 0.0f; }
  CrewLevels levels() const { return {engineLevel, suspensionLevel, tiresLevel, fourthLevel}; }
  void applyTuning(const CrewTuning& tuning);
};
