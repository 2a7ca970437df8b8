#pragma once
// The hovercraft: no driven wheels. The hull rides on a skirt of sprung balls
// and a propeller on a hinged engine mount pushes it; the stability upgrade
// turns the thrust towards the hull's axis, the friction upgrade frees the
// balls, the aerodynamics upgrade raises the speed where the air starts to
// brake it, and in a liquid the lift grows with the skirt's depth.
#include <array>

#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TurboBoost.h"

class HoverCraftSkirt;

// Everything the upgrade levels and the stage's gravity set, computed once.
struct HoverCraftTuning {
  float thrust = 0.0f;           // propeller force per step
  float turboCeiling = 0.0f;
  float turboRate = 0.0f;
  float throttleLimit = 0.0f;
  float thrustAngle = 0.0f;      // radians below the hull's axis (negative)
  float thrustPointX = 0.0f;     // from the mount, in world axes
  float thrustPointY = -1.0f;
  float mountUpperLimit = 0.0f;  // radians
  float ballDamping = 0.0f;      // the skirt balls' angular damping
  float dragThreshold = 0.0f;    // speed where the air drag starts
  float airTorque = 0.0f;

  // Levels: engine, stability, friction, aerodynamics.
  static HoverCraftTuning forLevels(const std::array<int, 4>& levels, float gravityScale);
};

class PlayerCarHoverCraft : public PlayerCar {
 public:
  static constexpr int kIndex = 26;
  static constexpr int kBallCount = 17;
  static constexpr int kFrontBall = 13;
  static constexpr int kRearBall = 3;
  static constexpr float kMountLowerLimit = -0.2f;
  static constexpr float kMountMotorTorque = 0.5f;
  // Air after this many steps without contact: gas gives a tenth of the thrust.
  static constexpr int kAirSteps = 5;

  PlayerCarHoverCraft(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                      cocos2d::CCPoint spawn);
  ~PlayerCarHoverCraft() override;

  float getNitroForceScale() override { return 58.850002f; }
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getRpmMeterValue() override { return rpm * 1.06f; }
  float getBoostMeterValue() override { return boost * 0.87f; }
  float getTuningA() override;
  float getWheelRadius() override { return 0.2f; }
  float getFuelConsumptionFactor() override { return 1.15f; }
  void setEffectsPaused(bool paused) override;
  float getFactorA() override { return 0.85f; }
  void applyBuoyancy(bool front, bool rear) override;
  // The driver sits low under the canopy: no cape.
  bool allowsCape() override { return false; }
  // The hull counts twice (once as the skirt's carrier); the plank not at all.
  float getTotalMass() override;

  // Share of the balls on the roller coaster's rails (0 elsewhere).
  float railFraction() const;
  // Where the propeller's thrust acts this step.
  b2Vec2 thrustPoint() const;

  HoverCraftTuning tuning;
  std::array<int, 4> levels{};
  HoverCraftSkirt* skirt = nullptr;
  b2Body* mountBody = nullptr;
  b2Body* propellerBody = nullptr;
  b2RevoluteJoint* mountHinge = nullptr;
  PhysicsSprite* mountSprite = nullptr;
  PhysicsSprite* propellerSprite = nullptr;
  cocos2d::CCParticleSystemQuad* rearDust = nullptr;
  cocos2d::CCParticleSystemQuad* frontDust = nullptr;
  LoopSound engineSound;
  LoopSound turboSound;
  TurboBoost turbo;
  bool engineRunning = true;
  bool gasHeld = false;
  bool brakeHeld = false;
  float throttle = 0.0f;
  float propellerPhase = 0.0f;
  float propellerScaleY = 1.0f;
  std::array<int, kBallCount> ballContacts{};
  int mountContacts = 0;

 private:
  void buildBody(cocos2d::CCPoint p);
  b2Body* makePart(const b2Vec2& at, float halfWidth, float halfHeight, float density, float angularDamping);
  b2Body* ball(int i) const;
  void countGroundContact(float dt);
  void pushForward(float dt);
  void pushBackward(float dt);
  void updateSounds();
};
