#pragma once
// The reindeer sleigh: a sleigh on two sprung runners pulled by one to four
// reindeer whose leg wheels carry the motors. Its power lights the front
// reindeer's nose (blinking near full power) and rings the bells; an effort
// gauge rises while the team runs; it starts with two presents and drops one
// every ten seconds; the camera zooms out and looks ahead at the team; the
// booster pushes every reindeer too.
#include <array>
#include <vector>

#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/special/Reindeer.h"

class DroppedPresent;

// Everything the upgrade levels and the stage set, computed once.
struct SleighTuning {
  int reindeer = 1;
  float springFrequency = 3.0f;
  float springDamping = 0.0f;
  float legSpeed = 0.0f;
  float legTorque = 15.0f;
  float frontShare = 0.3f;
  float shoeFriction = 0.0f;
  float runnerRadius = 0.6f;
  float maxPower = 0.0f;
  float powerRise = 0.0f;
  float effortRise = 0.0f;  // per second
  float fuelFactor = 0.0f;
  b2Vec2 chassisShift{0.0f, 0.0f};
  float torsoShift = 0.0f;

  // Levels: reindeer, suspension, shoes, food (each within its upgrade's range).
  static SleighTuning forLevels(const std::array<int, 4>& levels, int stageId, int climate);
};

class PlayerCarSleigh : public PlayerCar {
 public:
  static constexpr int kIndex = 33;
  static constexpr float kPresentLifetime = 10.0f;
  static constexpr float kPresentInterval = 10.0f;
  static constexpr float kZoomFactor = 0.81f;
  // The nose blinks and the stars sparkle above this glow; the bells ring above the other.
  static constexpr int kBlinkGlow = 240;
  static constexpr int kJingleGlow = 140;

  PlayerCarSleigh(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                  cocos2d::CCPoint spawn);
  ~PlayerCarSleigh() override;

  void preStep() override;
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getRpmMeterValue() override { return rpm * 1.65f; }
  float getBoostMeterValue() override { return effort * 3.0f; }
  float getTuningA() override { return tuning.runnerRadius * 0.7f * tuning.legSpeed; }
  float getWheelRadius() override { return tuning.runnerRadius; }
  float getFuelConsumptionFactor() override { return tuning.fuelFactor; }
  void setEffectsPaused(bool paused) override;
  float getFactorA() override { return 0.35f; }
  void setAngularDamping(float damping) override;
  const char* getRefuelSound() override { return "audio/reindeer-laugh.ogg"; }
  float getCameraOffsetX() override;
  float getCameraOffsetY(float cameraY) override;
  // Runners, chassis, every reindeer and the presents still on the list
  // that have not expired.
  float getTotalMass() override;
  // Shared over the chassis and every torso.
  void applyCentreForce(b2Vec2 force) override;
  // The sleigh does not burn.
  void emitFireParticles(cocos2d::CCParticleSystemQuad**, int, int, int*, float*, float*, cocos2d::CCPoint*,
                         b2Body*, int) override {}

  // The gait of one reindeer at its rear leg's spin; the harness alignment;
  // whether no reindeer touched anything this step.
  void updateReindeerLegs(Reindeer& deer, float spin);
  void alignReindeer();
  bool allReindeerAirborne() const;
  void addPresent(float width, float height, float x, float y);
  void removeExpiredPresent();

  // The process-wide nose blink (value 0..1 and its direction).
  static float glowBlinkValue();
  static void resetGlowBlinkForTests();

  SleighTuning tuning;
  std::array<int, 4> levels{};
  std::vector<Reindeer> reindeer;  // nearest the sleigh first; the last is the front one
  std::vector<DroppedPresent*> presents;  // retained through their nodes
  b2Body* rearRunner = nullptr;
  b2Body* frontRunner = nullptr;
  b2WheelJoint* rearRunnerJoint = nullptr;
  b2WheelJoint* frontRunnerJoint = nullptr;
  int frontRunnerContacts = 0;
  int rearRunnerContacts = 0;
  float power = 0.0f;
  float effort = 0.0f;
  float runningLevel = 0.0f;
  float cameraOffsetX = 0.0f;
  float cameraOffsetY = 0.0f;
  int sleighAirSteps = 0;
  float presentTimer = 0.0f;
  int glow = 0;
  LoopSound runningSound;
  LoopSound jingleSound;
  bool engineRunning = true;
  bool lowResolution = false;
  cocos2d::CCSpriteBatchNode* batch = nullptr;
  cocos2d::CCParticleSystemQuad* snow[2] = {};

 private:
  void buildBody(cocos2d::CCPoint q);
  void buildSleigh(const b2Vec2& p);
  void addReindeer(const b2Vec2& a, b2Body* previous, const b2Vec2& harnessPoint, int i);
  void addLegs(Reindeer& deer);
  void addNoseGlows(Reindeer& deer);
  b2Body* makeBody(const b2Vec2& at, const b2Shape& shape, float friction, float density, uint16_t category,
                   uint16_t mask, bool bullet, float angularDamping);
  b2WheelJoint* makeSpring(b2Body* a, b2Body* b);
  const char* frameName(const char* base) const;
  void setLegMotors(float rearTorque, float frontTorque, float speed);
  void stepPowerAndGlow(float dt);
  void updateSounds(float on);
  void updateStars();

  float imageDivisor_ = 1.0f;
  float imageShift_ = 0.0f;
  mutable std::string frameScratch_;
};
