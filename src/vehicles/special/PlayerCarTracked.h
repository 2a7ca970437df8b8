#pragma once
// What the tank and the super offroad share: a hull on six sprung road
// wheels wrapped in a drawn chain track, wheels 1 and 4 standing for the
// rear and the front wheel, one breakable part (a cannon, a wing) that
// counts as ground contact while attached, a power that spools while the
// engine pulls, two engine loops, the per-wheel pedal loops with the air
// control and the belt threshold, and the track's scroll and mud.
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TrackWheel.h"
#include "vehicles/core/TurboBoost.h"

class ChainTrack;

// One road wheel's place on the hull: offset from the build point, its
// suspension axis (used as given, not normalised) and spring.
struct TrackedWheelPlan {
  b2Vec2 offset{0.0f, 0.0f};
  b2Vec2 axis{0.0f, 1.0f};
  float frequencyHz = 0.0f;
};

class PlayerCarTracked : public PlayerCar {
 public:
  static constexpr int kWheelCount = 6;
  static constexpr int kRearWheel = 1;   // wheel effects and the rear contacts
  static constexpr int kFrontWheel = 4;  // and the front ones
  static constexpr float kWheelRadius = 0.35f;
  static constexpr float kBodyWidth = 5.688889f;  // both body layers' size
  static constexpr float kBodyHeight = 2.56f;
  static constexpr float kAirTorque = 3.5f;   // once per road wheel
  static constexpr float kHoldTorque = 2.0f;  // (i + 1) / 6 of it per wheel
  static constexpr float kReverseThreshold = 2.5f;
  static constexpr float kCentreDropPerLevel = -0.07071428f;

  ~PlayerCarTracked() override;

  void applyStartPush() override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getWheelRadius() override { return kWheelRadius; }
  float getTuningA() override { return kWheelRadius * topSpeed; }
  float getFuelConsumptionFactor() override;
  void setEffectsPaused(bool paused) override;
  // Scrolls the track with the inner wheels and feeds its mud.
  void updateTracks(float dt) override;
  float getFactorA() override { return 0.6f; }
  float getLightningPushFactor() override { return 0.5f; }
  bool allowsCape() override { return false; }
  // Hull, road wheels and the part, loose or not.
  float getTotalMass() override;

  float topSpeed = 0.0f;  // rad/s, every road wheel's motor
  int fuelLevel = 1;
  std::vector<TrackWheel> trackWheels;  // rear to front
  b2Body* partBody = nullptr;
  b2Joint* partJoint = nullptr;  // null once broken off
  int rearContacts = 0;
  int frontContacts = 0;
  int partContacts = 0;
  float meanWheelSpin = 0.0f;  // of wheels 1 to 4, rad/s
  ChainTrack* chainTrack = nullptr;
  PhysicsSprite* backSprite = nullptr;
  PhysicsSprite* trackCarrier = nullptr;
  // Wheel dust behind wheel 1 and wheel 4.
  cocos2d::CCParticleSystemQuad* rearDust = nullptr;
  cocos2d::CCParticleSystemQuad* frontDust = nullptr;
  // The two engine loops, in the order they start.
  LoopSound firstLoop;
  LoopSound secondLoop;
  bool engineRunning = true;
  TurboBoost power;  // max, rise and the gas-hold timer

 protected:
  PlayerCarTracked(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                   Stage* stage);

  // The hull at P + (0, 1), its centre of mass lowered by `drop`.
  void buildHull(cocos2d::CCPoint p, std::span<const b2Vec2> outline, float drop);
  // The front body layer (the chassis sprite) made, not yet shown; the back
  // layer shown.
  void buildBodyLayers(const char* backImage, const char* frontImage);
  // Each road wheel: body, joint, tyre sprite and record, rear to front.
  void buildWheels(cocos2d::CCPoint p, std::span<const TrackedWheelPlan, kWheelCount> plan,
                   std::span<const float, kWheelCount> frictions);
  // The undrawn carrier with the chain track around the tyres, the dust.
  void buildTrack(const char* carrierImage);
  // The front layer and the dust shown over everything built before.
  void showFrontLayer();

  // Steps 1 to 4 of every update: the shared routine, the engine speed, the
  // wheel dust and the air-frame count.
  void stepTrackStart(float dt);
  // Clears the step's contacts; the neck and the flips.
  void finishContactStep();
  // The gas: the air control from the sixth step in the air, then each
  // wheel's torque (a quarter while airborne) towards the top speed.
  void driveWheels(const std::function<float(int wheel)>& torque);
  // The brake: the air control from the first step in the air; above each
  // wheel's threshold it holds, below it reverses with `reverse`.
  void brakeOrReverse(const std::function<float(int wheel)>& reverse);
  // A wheel's share of the speed left below the top speed, 0 .. 1.
  float speedHeadroom(int wheel) const;

  const char* loopFiles[2] = {nullptr, nullptr};  // first, second loop
};
