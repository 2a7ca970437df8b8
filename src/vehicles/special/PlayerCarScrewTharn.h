#pragma once
// The screw vehicle: six motor-driven screw rollers under a flat carrier on
// which a long hull rides on two sprung balls. The torque grows from the rear
// roller to the front one and fades near the top speed; a supercharger-like
// power spools while it drives; a constant pull along its own downward axis
// keeps it on the ground (and on the coaster's loops); the screw drawing
// turns with the rear roller; mud goes to its sprites in turn.
#include <array>

#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"

class TharnScrew;

// Everything the upgrade levels set, computed once.
struct ScrewTharnTuning {
  static constexpr int kRollers = 6;
  float topSpeed = 0.0f;        // rad/s
  float rollerFriction = 0.0f;  // the base; each roller has less towards the front
  float rollerRadius = 0.0f;
  float maxPower = 0.0f;
  float powerRise = 0.0f;
  float fuelFactor = 0.0f;
  float centreShift = 0.0f;     // of hull and carrier, y
  float spread = 0.0f;          // t: the suspension balls at carrier x ±(t − 0.25)
  float drawingGrowth = 1.0f;   // the screw drawing's scale factor
  std::array<float, kRollers> rollerFrequency{};
  int engineLevel = 1;
  int maxEngineLevel = 18;

  // Levels: engine, stability, screw, fuel; maxima of engine, stability, screw.
  static ScrewTharnTuning forLevels(const std::array<int, 4>& levels, const std::array<int, 3>& maxima);
  // Each roller's friction, rear (0) to front (5).
  float frictionOf(int roller) const;
};

// One roller: its body, its wheel joint and what it touched this step.
struct ScrewRoller {
  b2Body* body = nullptr;
  b2WheelJoint* joint = nullptr;
  int contacts = 0;
};

class PlayerCarScrewTharn : public PlayerCar {
 public:
  static constexpr int kIndex = 11;
  static constexpr int kRollers = ScrewTharnTuning::kRollers;
  // Below this rear-roller spin the drawing stands still.
  static constexpr float kDrawingThreshold = 3.0f;

  static PlayerCarScrewTharn* create(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                     Stage* stage, cocos2d::CCPoint spawn);
  PlayerCarScrewTharn(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                      cocos2d::CCPoint spawn);
  ~PlayerCarScrewTharn() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getRpmMeterValue() override;
  float getBoostMeterValue() override { return boost * 0.44f; }
  float getTuningA() override { return tuning.rollerRadius * tuning.topSpeed; }
  float getWheelRadius() override { return tuning.rollerRadius; }
  float getFuelConsumptionFactor() override { return tuning.fuelFactor; }
  void setEffectsPaused(bool paused) override;
  void updateTracks(float dt) override;
  float getFactorA() override { return 0.6f; }
  float getLightningPushFactor() override { return 0.5f; }
  // The hull leaves no room for a cape.
  bool allowsCape() override { return false; }
  // Hull, carrier and the six rollers.
  float getTotalMass() override;
  // The sprites in turn, one counter for every screw vehicle of the process.
  int pickDirtSprite(const std::vector<DirtTarget>& targets) override;
  static void resetDirtCounterForTests();

  // The pull along the carrier's downward axis this step (before the air doubling).
  float pullFactor() const { return pull; }

  ScrewTharnTuning tuning;
  std::array<int, 4> levels{};
  std::array<ScrewRoller, kRollers> screws{};
  b2Body* hullBody = nullptr;
  b2Body* ballBodies[2] = {};
  b2WheelJoint* ballJoints[2] = {};
  b2Body* exhaustBody = nullptr;
  PhysicsSprite* placeholderSprite = nullptr;
  PhysicsSprite* exhaustSprite = nullptr;
  TharnScrew* screwDrawing = nullptr;
  cocos2d::CCParticleSystemQuad* rearDirt = nullptr;
  cocos2d::CCParticleSystemQuad* frontDirt = nullptr;
  cocos2d::CCParticleSystemQuad* exhaustSmoke = nullptr;
  LoopSound superchargerSound;
  LoopSound engineSound;
  bool engineRunning = true;
  float gasHoldTime = 0.0f;
  float meanScrewSpin = 0.0f;
  int frontContacts = 0;
  int rearContacts = 0;

 private:
  void buildBody(cocos2d::CCPoint p);
  void buildHull(const b2Vec2& p);
  void buildChassis(const b2Vec2& p);
  void buildRollers(const b2Vec2& p);
  void buildScrews();
  void buildExhaust();
  b2Body* makeBody(const b2Vec2& at, const b2Shape& shape, float friction, float density, uint16_t category,
                   uint16_t mask, int16_t group);
  void stepPower(float dt);
  void updateSounds(float on);
  void updateExhaust();

  float pull = 1.5f;
};
