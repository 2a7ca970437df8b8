#pragma once
// The snowmobile: no road wheels. Five small wheels under the body carry a
// drawn track and are all driven, each with its own share of the torque;
// two wheels in front, held still by their motors, slide as a ski. On the
// snow stages the track grips three times as hard and the ski slides
// freely. It carries the bike rider.
#include <memory>
#include <vector>

#include "vehicles/bikes/BikeRider.h"
#include "vehicles/bikes/BikeTuning.h"
#include "vehicles/bikes/SnowmobileTuning.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TrackWheel.h"
#include "vehicles/core/TurboBoost.h"

class ChainTrack;
class MultibodyPhysicsSprite;

// One track wheel's place (relative to the build point; the three lower
// ones are raised by liftShare × the track lift) and base spring frequency.
struct SnowmobileTrackWheel {
  b2Vec2 at{0.0f, 0.0f};
  float liftShare = 0.0f;
  float springHz = 0.0f;
};

class PlayerCarSnowMobile : public PlayerCar {
 public:
  static constexpr int kIndex = 22;
  static constexpr int kTrackWheels = 5;
  // Upper rear idler, rear lower, middle lower, front lower, upper front idler.
  static const SnowmobileTrackWheel kTrackLayout[kTrackWheels];

  PlayerCarSnowMobile(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                      cocos2d::CCPoint spawn);
  ~PlayerCarSnowMobile() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getRpmMeterValue() override;
  float getBoostMeterValue() override { return boost * 0.5f * 0.43f; }
  float getWheelRadius() override { return kTrackRadius; }
  float getTuningA() override { return kTrackRadius * tuning.maxTrackSpeed; }
  float getFuelConsumptionFactor() override { return tuning.fuelFactor; }
  void setEffectsPaused(bool paused) override;
  // Track speed from the lower wheels, the band's scroll and its mud.
  void updateTracks(float dt) override;
  float getFactorA() override { return 2.0f; }
  float getLightningPushFactor() override { return 2.0f; }
  // Chassis, track wheels and ski wheels; the rider is not counted.
  float getTotalMass() override;

  // The drive torque of track wheel k (1..5) before the air factor.
  float driveTorque(int k, float headroom) const;
  void checkNeckBreak();

  static constexpr float kTrackRadius = SnowmobileTuning::kWheelRadiusBase * 1.2f;

  BikeLevels levels;
  SnowmobileTuning tuning;
  std::vector<float> springFrequencies;
  std::vector<std::unique_ptr<TrackWheel>> trackWheels;
  b2Body* rearTrackWheel = nullptr;
  b2Body* midTrackWheel = nullptr;
  b2Body* skiWheels[2] = {};
  b2WheelJoint* skiJoints[2] = {};  // never touched after construction
  int skiContactBits = 0;
  int midWheelContactBits = 0;
  int rearWheelContactBits = 0;
  cocos2d::CCParticleSystemQuad* rearDirtEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* midDirtEmitter = nullptr;
  MultibodyPhysicsSprite* skiSprite = nullptr;
  PhysicsSprite* carrierSprite = nullptr;
  ChainTrack* chainTrack = nullptr;
  LoopSound superchargerSound;
  LoopSound engineSound;
  TurboBoost turbo;
  bool engineSoundOn = false;
  float trackSpeed = 0.0f;
  BikeRider rider;

 private:
  void buildBody(cocos2d::CCPoint s);
  b2Body* createChassis(const b2Vec2& s, float dy);
  b2Body* createRoundBody(const b2Vec2& at, float radius, float friction, float density);
  void addSprites();
};

// The snowmobile's rider: the bike rider with the quad's looks, his arm
// raised further, his hand pulled to the handlebar.
RiderSpec snowmobileRider();
