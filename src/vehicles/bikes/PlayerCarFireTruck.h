#pragma once
// The fire truck: a long, heavy all-wheel-drive truck pressed to the ground
// while it rolls forward, with a turbo, a diesel exhaust, a welded roof
// lamp, a ladder hinged on the roof with a rescue cage at its end and a
// firefighter standing in it, a water hose swinging at its side, and the
// siren with its sweeping beam after each pick-up. Hard knocks wear down the
// cage and then the ladder; a worn-out piece breaks off, tumbles, fades and
// goes, and the firefighter goes with the cage. Stronger brakes make both
// pieces weaker.
#include <array>
#include <memory>
#include <vector>

#include "vehicles/bikes/TwoWheelDrive.h"
#include "vehicles/core/CarPart.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/Siren.h"
#include "vehicles/core/SirenLight.h"
#include "vehicles/core/TurboBoost.h"
#include "vehicles/core/WheelContacts.h"
#include "world/CollisionBits.h"

// The catalogue's four levels in its order.
struct FireTruckLevels {
  int engine = 1;
  int brakes = 1;
  int tireSize = 1;
  int fuel = 1;
};

// Everything the levels (and the mud pool) set, with the fixed numbers.
struct FireTruckTuning {
  float motorSpeed = 0.0f;
  float turboMax = 4.5f;
  float turboRate = 0.0f;
  float brakeTorque = 0.0f;  // before the pedal's x 200
  float wheelRadius = 0.0f;
  float tireFriction = 0.0f;
  float suspensionFrequency = 4.0f;
  float suspensionDamping = 0.7f;
  float motorTorque = 50.0f;
  float frontDriveShare = 0.5f;
  float wheelOffsetY = 0.6f;
  float wheelBase = 1.9f;
  float downforce = 5.0f;
  float ladderHealth = 0.0f;
  float cageHealth = 0.0f;
  b2Vec2 centreShift{0.0f, 0.0f};  // the chassis's centre of mass moved by
  float fuelFactor = 1.0f;
};

class PlayerCarFireTruck : public PlayerCar {
 public:
  static constexpr int kIndex = 18;
  // The roof pieces in processing order.
  enum Piece { lamp, ladder, cage, pieceCount };

  // Filters of the truck's extra bodies.
  static constexpr std::uint16_t kLampCategory = collision::kObstacle;
  static constexpr std::uint16_t kLadderCategory = collision::kProp;
  static constexpr std::uint16_t kLadderMask = collision::kCar | collision::kDriver | collision::kGround |
                                               collision::kPlank | collision::kProp | collision::kObstacle;
  static constexpr std::uint16_t kFirefighterMask = collision::kCoinPickup | collision::kFuelPickup |
                                                    collision::kGround | collision::kPlank | collision::kSensor |
                                                    collision::kLoosePart;
  static constexpr std::uint16_t kLimbCategory = collision::kObstacle;
  static constexpr std::uint16_t kLimbMask =
      collision::kCoinPickup | collision::kFuelPickup | collision::kLoosePart | collision::kObstacle;
  static constexpr std::uint16_t kHoseCategory = collision::kObstacle;
  static constexpr std::uint16_t kHoseMask = collision::kCoinPickup;
  static constexpr int kHoseLinks = 5;
  // The tipped-over window of the roof rule, in degrees of a full turn.
  static constexpr float kRoofFrom = 160.0f;
  static constexpr float kRoofTo = 200.0f;

  // The man in the cage: torso and head seated on it, helmet, arm and hand
  // (no arm or hand in the low-resolution tier).
  struct Firefighter {
    b2Body* head = nullptr;
    b2Body* torso = nullptr;
    b2Body* arm = nullptr;
    b2Body* hand = nullptr;
    b2Body* helmet = nullptr;
    std::vector<PhysicsSprite*> sprites;  // head, helmet, torso, arm, hand; the layer owns them

    bool complete() const { return head && torso && arm && hand && helmet; }
  };

  PlayerCarFireTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                     cocos2d::CCPoint spawn);
  ~PlayerCarFireTruck() override;

  static FireTruckLevels levelsOf(const std::array<int, 4>& catalogue);
  static FireTruckTuning tune(const FireTruckLevels& levels, bool mudPool);
  // The chassis angle (radians) as degrees of a full turn, 0 <= d < 360,
  // whichever way the truck rolled.
  static float turnDegrees(float radians);

  // ---- pedals and steps ----
  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void applyStartPush() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  void toggleSiren() override { siren.start(); }
  void startEngineSound() override;
  void stopEngineSound() override;
  void setEffectsPaused(bool paused) override;
  // The chassis keeps the damping it was built with.
  void setAngularDamping(float) override {}

  // ---- what the run asks ----
  float getNitroForceScale() override { return 93.5f; }
  float getFactorA() override { return 0.5f; }
  bool allowsCape() override { return false; }
  float getTuningA() override { return wheelRadius * motorSpeed; }
  float getWheelRadius() override { return wheelRadius; }
  float getFuelConsumptionFactor() override { return fuelFactor; }
  float getRpmMeterValue() override { return rpm * 1.09f; }
  float getBoostMeterValue() override { return boost * 0.66f; }
  float getCameraOffsetX() override;
  // Chassis, wheels, the roof pieces still there, and the firefighter while
  // all five of his bodies are.
  float getTotalMass() override;

  CarPart& piece(int index) { return pieces.parts[static_cast<std::size_t>(index)]; }
  DriveTrain driveTrain() const;

  // ---- state ----
  cocos2d::CCParticleSystemQuad* rearDirtEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* frontDirtEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* smokeEmitter = nullptr;
  bool lowResolution = false;
  CarPartList pieces{physics};
  std::unique_ptr<Firefighter> firefighter;
  std::vector<b2Body*> hoseLinks;  // from the truck's end; the world owns them
  Siren siren;
  SirenLight light{false};
  cocos2d::CCSprite* frontFender = nullptr;
  cocos2d::CCSprite* rearFender = nullptr;
  float cameraOffsetX = kCameraOffset;
  float suspensionFrequency = 0.0f;
  float suspensionDamping = 0.0f;
  float motorSpeed = 0.0f;
  float motorTorque = 0.0f;
  float tireFriction = 0.0f;
  float frontDriveShare = 0.0f;
  float wheelOffsetY = 0.0f;
  float wheelRadius = 0.0f;
  float wheelBase = 0.0f;
  float downforce = 0.0f;
  float brakeTorque = 0.0f;
  float rearWheelRadius = 0.0f;
  float frontWheelRadius = 0.0f;
  float fuelFactor = 1.0f;
  b2Vec2 centreShift{0.0f, 0.0f};  // of the chassis's centre of mass, by the brakes
  PhysicsSprite* rearWheelSprite = nullptr;
  PhysicsSprite* frontWheelSprite = nullptr;
  b2Body* rearWheelBody = nullptr;
  b2Body* frontWheelBody = nullptr;
  b2WheelJoint* rearWheelJoint = nullptr;
  b2WheelJoint* frontWheelJoint = nullptr;
  LoopSound engineSound;
  LoopSound turboSound;
  WheelContacts wheelContacts;
  TurboBoost turbo;  // max, rate and the gas hold time
  TwoWheelDrive drive;
  bool engineSoundOn = true;
  FireTruckLevels levels;
  float throttle = 0.0f;  // 0..1, the sound mix's pedal
  b2Filter detachedPartFilter;

  static constexpr float kCameraOffset = -100.0f;

 private:
  void buildBody(cocos2d::CCPoint p);
  void buildRoofPieces(b2Vec2 p);
  void buildSprites();
  void createFirefighter(b2Vec2 q, b2Body* cageBody);
  void dressFirefighter();
  void createHose(b2Vec2 p, PhysicsSprite* chassis, float halfHeight, float halfWidth);
  b2Body* makeTruckBody(b2Vec2 at, float angle, bool bullet);
  void updateBreakableParts(float dt);
  void removeFirefighter();
  void throwRoofPiecesWhenUpsideDown();
  void applyDownforce();
  void updateEngineSounds(float dt, float idle);
  void updateExhaustSmoke();
};
