#pragma once
// The drive model most vehicles share: a rigid chassis on two motor-driven
// wheel joints, torque split rear/front by the all-wheel-drive share, a turbo
// boost that builds while the engine pulls, and pedal air control. A vehicle
// sets its tuning and body plan and overrides only what it does differently
// (sounds, downforce, smoke, extra wheels).
#include <span>
#include <vector>

#include "vehicles/core/PlayerCar.h"

// base × factor, n times, each product rounded to single precision as the
// tuning tables assume; n ≤ 0 leaves base.
float repeatMul(float base, float factor, int n);

class PlayerCarFourWheeler : public PlayerCar {
 public:
  static constexpr unsigned kNoSound = ~0u;

  ~PlayerCarFourWheeler() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getWheelRadius() override { return wheelRadius; }
  float getTuningA() override { return motorSpeed * rearWheelRadius; }
  void setEffectsPaused(bool paused) override;
  float getTotalMass() override;

  // Tuning, filled from the catalogue levels at construction.
  float springFrequency = 3.0f;
  float springDamping = 0.2f;
  float motorSpeed = 28.0f;
  float motorTorque = 10.0f;
  float wheelFriction = 0.5f;
  float awdShare = 0.0f;
  float wheelOffsetY = 0.0f;  // wheel centres this far below the spawn point
  float wheelRadius = 0.4f;   // the front wheel's; getWheelRadius
  float wheelOffsetX = 1.15f;
  float rearWheelRadius = 0.4f;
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
  unsigned engineSoundId = kNoSound;
  unsigned turboSoundId = kNoSound;
  int frontContacts = 0;
  int rearContacts = 0;
  bool engineOn = true;
  float throttleTime = 0.0f;
  // Catalogue levels of the vehicle's four upgrades, in catalogue order:
  // engine, suspension, tires and the vehicle's own (awd, downforce, fuel).
  int engineLevel = 1;
  int suspensionLevel = 1;
  int tiresLevel = 1;
  int fourthLevel = 1;

  // What buildBody makes; positions relative to the raised spawn point P.
  struct BodyPlan {
    std::vector<b2Vec2> outline;
    float chassisDensity = 1.0f;
    float wheelDensity = 0.5f;
    float centreDropPerLevel = 0.045f;
    // Lowering the centre keeps the inertia about the centre (true) or
    // about the body origin (false).
    bool inertiaAboutCentre = false;
    const char* chassisImage = "Car";
    cocos2d::CCSize chassisSize;
    const char* tireImage = "Tire";
    int tireZ = 1;
    bool antenna = false;
    cocos2d::CCPoint antennaAt;
    const char* antennaTop = nullptr;
    cocos2d::CCPoint seat;
  };

 protected:
  PlayerCarFourWheeler(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                       Stage* stage);

  void readUpgradeLevels();
  // Chassis at P + (0, 1), wheels at P ∓ wheel offsets, joints, sprites,
  // dust, antenna, driver; ends with startEngineSound.
  void buildBody(cocos2d::CCPoint p, const BodyPlan& plan);
  // The chassis at P + (0, 1) with its outline, lowered by the suspension.
  void makeChassis(cocos2d::CCPoint p, std::span<const b2Vec2> outline, float density, float centreDropPerLevel,
                   bool inertiaAboutCentre);
  b2Body* makeWheel(float x, float y, float radius, float density);
  b2WheelJoint* makeWheelJoint(b2Body* wheel);
  cocos2d::CCParticleSystemQuad* makeDust();
  float wheelHeadroom(const b2Body* wheel) const;
  // What every brake does first: the mud push (where the car has one), the
  // nose pushed down in the air; gives the forward speed above which the
  // brake holds the wheels (a belt's speed under a wheel, else 2.5).
  float beginBrake();

  // ---- what the vehicles vary ----
  // Loop engine and turbo files; the turbo starts at rate 1.001.
  const char* engineSoundFile = "audio/engine.ogg";
  const char* turboSoundFile = "audio/turbo.ogg";
  // The brake handler pushes back out of the mud first (all but the Jeep).
  bool brakeMudPush = true;
  float loopSpringLimit = 1.6f;
  // Boost decay per step without throttle: rate × boost × dt + floor × dt.
  float boostDecayRate = 4.0f;
  float boostDecayFloor = 1.0f;
  // The gas torque's boost factor.
  virtual float gasBoostFactor() const { return boost + 0.5f; }
  // Between checkNeckBreak and countFlips (downforce).
  virtual void afterNeckCheck() {}
  // Letting go after a real pull; the Jeep's blow-off by default.
  virtual void playTurboFlutter();
  virtual void updateSounds(float idle);
  // Volume, then rate (kept within 0.5 to 2), of a loop that plays.
  void setLoop(unsigned id, float volume, float rate);
  // After the RPM (smoke level) and at the end of the step (smoke plume).
  virtual void afterRpm(float dt) { (void)dt; }
  virtual void afterBoost(float dt) { (void)dt; }
  // Presses the chassis down along its own axis with speed, straight down
  // in the car's frame; none below 3 m/s or off the car's axis.
  void applySpeedDownforce(float factor);
  void setChassisMassCentre(float drop, bool inertiaAboutCentre);

 private:
  void updateBoost(float dt);
};
