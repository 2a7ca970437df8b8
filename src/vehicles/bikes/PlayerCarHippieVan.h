#pragma once
// The hippie van: a long van on two sprung wheels that falls apart on the
// road and keeps going. Seven welded body pieces break off when struck; its
// tyres wear under hard knocks, wobble on a growing rim bump and come off,
// and when the van stands still and upright the driver gets out and puts
// the wheel back on. A hippie and a second passenger ride behind the driver;
// their necks break without ending the run. A steam-release boost comes by
// itself every few seconds of held pedal. While the remote switch
// "brenfest" is on the van wears its festival skin.
#include <vector>

#include "vehicles/bikes/PlayerCarCrewCar.h"
#include "vehicles/core/CarPart.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PassengerQueue.h"

// The van's numbers, every one named once.
struct HippieVanNumbers {
  float suspensionFrequency = 5.5f;
  float motorTorque = 12.0f;
  float frontDriveShare = 0.5f;
  float wheelOffsetY = 1.17f;
  float wheelRadius = 0.54f;
  float wheelBase = 2.0f;
  float airTorque = 70.0f;
  float pixelsPerMetre = 85.0f;         // the van's sheets
  float passengerPixelsPerMetre = 95.0f;  // the hippie's sheet
  float massCentreDrop = 0.9f;
  // Tyres and their wear.
  float tireHealth = 140.0f;
  float tireHealthPerLoss = 15.0f;
  float wornBelow = 84.0f;
  float nearlyFlatBelow = 42.0f;
  float tireImpactThreshold = 3.5f;
  float wornBump = 0.15f;        // rim bump radius over the wheel radius
  float nearlyFlatBump = 0.18f;
  float nearlyFlatTire = 0.95f;  // tyre circle radius over the wheel radius
  float rimBumpAngle = 0.57595865f;  // 33 degrees
  // Pieces.
  float movableImpactThreshold = 2.0f;
  float impactThreshold = 0.5f;
  float crashSoundCooldown = 1.0f;
  float crashSoundVolume = 0.5f;
  // Roadside repair.
  float repairStandStill = 0.25f;
  float repairSpeed = 0.6f;
  float repairTilt = 1.2217305f;  // 70 degrees
  float repairTiltCorrection = 0.25f;
  float repairTime = 1.5f;
  float repairDamping = 10.0f;
  float driverFade = 0.2f;
  // Steam boost.
  float firstBoostInterval = 5.0f;
  float firstBoostDuration = 4.0f;
  float boostPerLevel = 0.04f;
  // With a tyre off the motors aim lower.
  float tireOffGas = 0.2f;
  float tireOffReverse = 0.3f;
  float breakDustTime = 0.6f;
};
inline constexpr HippieVanNumbers kHippieVan{};

// What the passengers' heads and torsos meet: pick-ups, the ground, planks,
// sensors and loose parts.
inline constexpr std::uint16_t kHippieVanPassengerMask = collision::kCoinPickup | collision::kFuelPickup |
                                                         collision::kGround | collision::kPlank |
                                                         collision::kSensor | collision::kLoosePart;

class PlayerCarHippieVan : public PlayerCarCrewCar {
 public:
  static constexpr int kIndex = 5;
  // Tyre looks.
  enum TireLook { intact = 0, worn = 1, nearlyFlat = 2 };
  // Pieces, in processing order.
  enum Piece { leftDoor, rightDoor, frontDoor, lamp, frontPiece, cockpit, roof, pieceCount };

  PlayerCarHippieVan(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                     cocos2d::CCPoint spawn);
  ~PlayerCarHippieVan() override;

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  void startEngineSound() override;
  void stopEngineSound() override;
  float getFuelConsumptionFactor() override;
  void setEffectsPaused(bool paused) override;
  float getLightningPushFactor() override { return 2.0f; }
  float getTotalMass() override;

  // The tuning of the four upgrade levels (engine, suspension, boost, fuel).
  static CrewTuning tune(const CrewLevels& levels);

  CarPart& piece(Piece p) { return pieces.parts[static_cast<std::size_t>(p)]; }
  b2Fixture* rimBump(bool front) const { return front ? frontRimBump : rearRimBump; }
  b2Fixture* tireCircle(bool front) const { return front ? frontTireCircle : rearTireCircle; }

  // ---- state ----
  CarPartList pieces{physics};
  PassengerQueue passengers;
  b2RevoluteJoint* hippieShoulderJoint = nullptr;
  std::vector<b2Body*> hairSegments;  // none in the low-resolution tier
  cocos2d::CCParticleSystemQuad* smokeEmitter = nullptr;
  cocos2d::CCSpriteBatchNode* spriteBatch = nullptr;
  cocos2d::CCSpriteBatchNode* hippieBatch = nullptr;
  cocos2d::CCSprite* legSprite = nullptr;
  cocos2d::CCSprite* mirrorSprite = nullptr;
  cocos2d::CCSpriteFrame* tireFrames[3] = {};
  b2Filter detachedPartFilter;
  b2Vec2 frontWheelMount{0.0f, 0.0f};
  b2Vec2 rearWheelMount{0.0f, 0.0f};
  LoopSound engineLoopA;
  LoopSound engineLoopB;
  unsigned crashSoundId = LoopSound::kNone;
  float throttle = 0.0f;
  float resolutionScale = 1.0f;
  float crashSoundCooldown = 0.0f;
  bool lowResolution = false;
  bool festivalSkin = false;
  bool useSpriteBatch = true;
  bool repairing = false;
  float repairStartTime = 0.0f;
  b2Body* breakSmokeBody = nullptr;
  float breakSmokeTime = 0.0f;
  bool breakSmokeUsed = false;
  bool breakSmokeActive = false;
  bool steamBoostActive = false;
  float steamBoostTimer = 0.0f;
  float steamBoostInterval = kHippieVan.firstBoostInterval;
  float steamBoostDuration = kHippieVan.firstBoostDuration;
  float boostFactor = 1.0f;
  float frontTireHealth = kHippieVan.tireHealth;
  float rearTireHealth = kHippieVan.tireHealth;
  float standStillTime = 0.0f;
  int frontTireLook = intact;
  int rearTireLook = intact;
  int tiresLost = 0;
  bool tireOff = false;
  float runTime = 0.0f;
  int boostLevel() const { return tiresLevel; }
  int fuelLevel() const { return fourthLevel; }

  // ---- steps of update ----
  void updateSteamBoost(float dt);
  void updateTires(float dt);
  void updateLooseParts(float dt);
  void updateEngine(float dt);
  void updateSmoke();
  void breakPassengerNecks();

 private:
  void buildBody(cocos2d::CCPoint s);
  void buildPieces(cocos2d::CCPoint s);
  void buildSprites();
  b2Body* makeWheelWithBump(b2Vec2 at, b2Fixture*& circle, b2Fixture*& bump);
  b2WheelJoint* mountWheel(b2Body* wheel, const b2Vec2& axis);
  PhysicsSprite* pieceSprite(Piece p, const char* frame, float divisorFactor);
  void createDriver(cocos2d::CCPoint seat, b2World* on);
  void createHippie(cocos2d::CCPoint seat, b2World* on);
  void createPassenger(cocos2d::CCPoint seat, b2World* on);
  void addHippieSprite(const char* frame, b2Body* body, float divisor, float angleOffset, cocos2d::CCPoint offset);
  CarDrive vanDrive(float speed) const;
  void breakOff(Piece p);
  void setTireLook(bool front, int look);
  void loseTire(bool front);
  void startRepair();
  void finishRepair();
  void fadeDriver(bool in);

  b2Fixture* frontTireCircle = nullptr;
  b2Fixture* rearTireCircle = nullptr;
  b2Fixture* frontRimBump = nullptr;
  b2Fixture* rearRimBump = nullptr;
};
