#pragma once
// The base of every vehicle: an unregistered physics object of type 8 that
// owns the shared state (meters, liquids, hazards, air time), the shared
// per-step routine and the frame's recorded pushes. The physics world calls
// `update` after each Box2D step.
#include <box2d/box2d.h>

#include <cstdint>
#include <set>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/CollisionBits.h"

class DirtOverlay;
class PhysicsSprite;
class PhysicsWorld;
class RunEvents;
class Stage;
class WorldQueries;

class PlayerCar : public PhysicsObject {
 public:
  static constexpr int kType = 8;
  static constexpr int kLiquidBit = 512;
  static constexpr int kLoopBit = 1024;

  // World objects that show landed jumps.
  class PlayerCarTrickListener {
   public:
    virtual ~PlayerCarTrickListener() = default;
    virtual void onJumpLanded(int metres, bool newRecord) = 0;
  };

  // A bare car without a world, stage or bodies (for stepping tests).
  PlayerCar();
  PlayerCar(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage);
  ~PlayerCar() override;

  // ---- virtual operations ----
  virtual float getNitroForceScale() { return 55.0f; }
  virtual float getNitroForceOffset() { return -9.166667f; }
  // Once per rendered frame after the pedals: the booster's push.
  virtual void preStep();
  virtual cocos2d::CCPoint getRearExtremePoint();
  virtual void createNitroEffect();
  // Pedal handlers and the rest a vehicle defines; the neutral defaults
  // serve cars built only to be stepped.
  virtual void onGas() {}
  virtual void onBrake() {}
  virtual void onPedalsReleased() {}
  virtual void onBothPedals() {}
  // The push a vehicle may get when the run starts; none by default.
  virtual void applyStartPush() {}
  // The chassis sprite's position (spriteSource) or the chassis body's.
  virtual cocos2d::CCPoint getPosition(bool spriteSource);
  virtual b2Vec2 getLinearVelocity();
  // One fixed physics step (seconds) has passed.
  virtual void update(float stepTime) { (void)stepTime; }
  virtual void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture);
  virtual bool wantsImpactCallbacks() { return false; }
  virtual void onImpact(int otherType, b2Body* ownBody, float normalImpulse) {
    (void)otherType;
    (void)ownBody;
    (void)normalImpulse;
  }
  virtual bool isCrashed() { return crashed; }
  virtual int getAirFrames() { return airFrames; }
  virtual void startEngineSound() {}
  virtual void stopEngineSound() {}
  virtual float getRpmMeterValue() { return rpm; }
  virtual float getBoostMeterValue() { return boost; }
  virtual float getWheelRadius() { return 0.0f; }
  // The vehicle's speed figure for the Neon ground.
  virtual float getTuningA() { return 0.0f; }
  // Size of the box around every body of the car; writes the box centre's
  // offset from the chassis. Computed once.
  virtual cocos2d::CCPoint getBoundingBox(cocos2d::CCPoint& centreOffset);
  virtual float getFuelConsumptionFactor() { return 1.0f; }
  virtual void setEffectsPaused(bool paused);
  virtual void updateTracks(float dt) { (void)dt; }
  virtual std::uint16_t getChassisMask() { return collision::kCarMask; }
  virtual std::uint16_t getWheelMask() { return collision::kCarMask; }
  virtual std::uint16_t getRiderMask() { return collision::kRiderMask; }
  // Tested against the other body's type: sensors, liquids and breakables.
  virtual std::uint16_t getHeadHitMask() { return collision::kObstacle | collision::kLiquid | collision::kSensor; }
  virtual float getFactorA() { return 1.0f; }
  virtual void applyBuoyancy(bool front, bool rear);
  virtual void setLinearDamping(float damping);
  virtual void setAngularDamping(float damping);
  // Redraws every dirt overlay from the stored amounts (after the GL
  // context was rebuilt). Changes no amount, so it may run any number of times.
  virtual void restoreDirt();
  virtual const char* getRefuelSound() { return "audio/refuel.ogg"; }
  virtual void toggleSiren() {}
  virtual bool hasHeatMeter() { return false; }
  virtual float getHeatWarningLevel() { return -1.0f; }
  virtual float getWarningBlinkScale() { return 1.0f; }
  virtual float getWarningBlinkValue() { return 0.0f; }
  virtual bool isWarningLightOn() { return false; }
  // Adds the head lamp's offset to a point; no lamp, no offset.
  virtual void rotateOffset(cocos2d::CCPoint& point);
  // The head lamp's beam angle (radians).
  virtual float getNormalizedAngle();
  virtual float getCameraOffsetX() { return 0.0f; }
  virtual float getCameraOffsetY(float cameraY) {
    (void)cameraY;
    return 0.0f;
  }
  virtual float getLightningPushFactor() { return 1.0f; }
  virtual bool allowsCape() { return true; }
  virtual void applyToSprites(cocos2d::ccColor3B colour);
  virtual void startJumpMeasure();
  virtual float getTotalMass() { return 0.0f; }
  // The bodies of the carriages a vehicle pulls that still exist; none
  // for every vehicle without carriages.
  virtual std::vector<b2Body*> carriageBodies() { return {}; }
  // What the run shows for the garage car's engine (the battery icon, the
  // boost gauge); every other vehicle answers no electric engine, kind 0.
  virtual bool hasElectricEngine() { return false; }
  virtual int getEngineSoundKind() { return 0; }
  virtual void setDownforceEnabled(bool enabled) { downforceEnabled = enabled; }
  virtual void applyCentreForce(b2Vec2 force);
  // Wheel fire on burning ground; comes with the fire effects.
  virtual void emitFireParticles(cocos2d::CCParticleSystemQuad** emitters, int frontContacts, int rearContacts,
                                 int* counters, float* maxAlphas, float* strengths, cocos2d::CCPoint* offsets,
                                 b2Body* chassis, int category);

  // One sprite that collects mud: its overlay shows the first canvas, the
  // target's image with every splat drawn over it.
  struct DirtTarget {
    cocos2d::CCSprite* sprite = nullptr;  // owned by the node tree
    DirtOverlay* overlay = nullptr;  // child of sprite, made on the first splat
    cocos2d::CCRenderTexture* canvas = nullptr;  // retained
    cocos2d::CCRenderTexture* spare = nullptr;   // retained, kept cleared
    int width = 0;
    int height = 0;
  };
  // A target index weighted by image area; -1 for an empty list.
  virtual int pickDirtSprite(const std::vector<DirtTarget>& targets);
  // Drops the overlays, so the targets show their own images again.
  virtual void releaseDirtTextures(std::vector<DirtTarget>& targets);

  // ---- shared helpers ----
  // Every `update` calls it first with the object-type words seen by the
  // front and the rear wheel since the previous step.
  void updateCommon(int frontContacts, int rearContacts);
  // A conveyor belt under the wheel: writes its surface speed, says true.
  bool findBeltSpeed(b2Body* wheel, float& speed);
  // On the coaster stage's loops the suspension stiffens with speed; off a
  // loop it goes back to baseFrequency. Stages with loops only.
  void adjustSpringForLoop(int wheelContacts, b2WheelJoint* joint, float maxFactor, float baseFrequency);
  // ---- driver (seat in world metres; null names pick the defaults) ----
  enum class DriverVariant { normal, santa, vampire };
  // Santa for the sleigh or the Christmas switch; the vampire needs both the
  // player's Halloween option and the remote switch.
  static DriverVariant chooseDriverVariant();
  // Seated on attachTo (null: the chassis).
  void createDriver(cocos2d::CCPoint seat, b2World* world, int zOrder, const char* headSprite,
                    const char* torsoSprite, b2Body* attachTo = nullptr);
  void addHatExtension(PhysicsSprite* head, b2World* world, int zOrder);
  void addBeard(PhysicsSprite* head, b2World* world, int zOrder);
  // Virtual so a test can see where a builder hangs the cape.
  virtual void addHauntedCape(PhysicsSprite* torso, b2World* world, int zOrder);
  void addHeadLamp(PhysicsSprite* head);
  // Hung on attachTo (null: the chassis).
  void addAntenna(cocos2d::CCPoint base, b2World* world, int z, const char* topSprite, b2Body* attachTo = nullptr);
  bool isDriverPart(PhysicsSprite* sprite) const;

  // ---- crash, flips and jumps ----
  void checkNeckBreak();
  void countFlips();
  bool isOnLoop();
  void reportJumpDistance(int frontContacts, int rearContacts);
  // The light the head lamp throws on a pick-up at p (night stage).
  void getHeadLampLight(cocos2d::ccColor3B& out, cocos2d::CCPoint p);

  // Mud push of the pedal handlers on the mud-pool stage, for each wheel
  // in the mud; recorded as frame forces.
  void applyForwardMudForce();
  void applyBackwardMudForce();
  // Mud splats on the car's sprites. Kinds 0 body, 1 wheels, 2 driver, 3 thin
  // parts; kind 5 picks one by dirtWeights, counts it against dirtLimits and
  // stores it. Variant 1 is train soot (black, aimed at the driver).
  void addDirt(int variant, int amount, int kind, bool spread);
  // Which driver part a splat of train soot goes to (its dirtTargets[2]
  // index, -1 for none): mostly the head, with Santa's hat and beard when
  // the Christmas switch is on.
  int pickSootTarget();
  // Every sprite of a car is registered once: body, wheel, driver part or
  // thin part. Registration gives the stage's treatment (Ragnarok black,
  // night grey, Neon edge glow); driver parts on hazard stages join the tint
  // list of applyToSprites.
  void registerBodySprite(cocos2d::CCSprite* sprite);
  void registerWheelSprite(cocos2d::CCSprite* sprite);
  void registerDirtSprite(PhysicsSprite* sprite);
  void registerDirtSpriteSimple(cocos2d::CCSprite* sprite);
  // Wheel dust for one wheel and step, coloured by the stage's ground.
  void updateWheelEffects(cocos2d::CCParticleSystemQuad* emitter, b2Body* wheel, int wheelContacts,
                          float wheelRadius, float yOffset);
  const std::vector<cocos2d::CCSprite*>& tintList() const { return tintSprites; }

  // Pushes are gathered per rendered frame and applied before every fixed
  // step, so the car handles the same at any frame rate.
  void beginFrameForces();
  void addFrameForce(b2Body* body, const b2Vec2& force, const b2Vec2& point);
  void addFrameTorque(b2Body* body, float torque);
  virtual void applyFrameForces();

  // ---- state ----
  int vehicleIndex = 0;
  RunEvents* gameLayer = nullptr;
  WorldQueries* contentLayer = nullptr;
  cocos2d::CCNode* spriteLayer = nullptr;
  // Makes the car's bodies and sprites. Not PhysicsObject::physicsWorld:
  // the car is the world's player object, never in its object list.
  PhysicsWorld* physics = nullptr;
  b2Body* groundBody = nullptr;
  b2World* world = nullptr;
  PhysicsSprite* chassisSprite = nullptr;
  b2Body* chassisBody = nullptr;
  b2Body* headBody = nullptr;
  b2Body* torsoBody = nullptr;
  b2Joint* neckJoint = nullptr;
  b2Joint* torsoSpring = nullptr;
  b2Joint* headSpring = nullptr;
  float rpm = 0.0f;
  int chassisContacts = 0;
  int throttleState = 0;
  bool crashed = false;
  bool headHit = false;
  bool hazardStage = false;
  // Dirt overlays: on the mud-pool stage (dirtEnabled), on the train's
  // driver (trainDirtEnabled); pumpkinDirtEnabled is set by the vehicles that
  // want every sprite dirty. Only with the option on, above the low tier,
  // on wide screens, and never in the Ragnarok mode.
  bool dirtEnabled = false;
  bool trainDirtEnabled = false;
  bool pumpkinDirtEnabled = false;
  int trainSootAmount = 0;
  int dirtAmounts[4] = {};
  std::uint16_t dirtWeights[4] = {50, 45, 4, 1};
  int dirtLimits[4] = {};
  int dirtTotal = 0;
  std::vector<DirtTarget> dirtTargets[4];
  // Indices in dirtTargets[2] of head, torso, lamp, hat part 2, hat part 1,
  // beard part 1, beard part 2 (-1: none); train soot aims at them.
  enum DriverPart { partHead, partTorso, partLamp, partHat2, partHat1, partBeard1, partBeard2, driverPartCount };
  int driverPartIndex[driverPartCount] = {-1, -1, -1, -1, -1, -1, -1};
  float lampBeamOffset = -0.4f;
  int airFrames = 6;
  float takeOffX = 0.0f;
  float airTorque = 20.0f;
  int effectLevel = 10;
  float dryDamping = 0.0f;
  float buoyancyForce = 10.0f;
  float liquidDamping = 4.0f;
  float mudTorque = 0.2f;
  float mudForce = 5.0f;
  int frontLiquidFrames = 0;
  int rearLiquidFrames = 0;
  int lastFlipTurn = 0;
  bool neckFlipArmed = true;
  float boost = 0.0f;
  Stage* stage = nullptr;
  cocos2d::CCParticleSystemQuad* fireEmitters[5] = {};
  cocos2d::CCParticleSystemQuad* hazardEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* nitroEmitters[2] = {};
  bool jumpMeasuring = false;
  cocos2d::CCPoint jumpStart;
  float jumpDistance = 0.0f;
  bool downforceEnabled = true;
  // Set by a brake in the air, cleared on landing; nothing reads it yet.
  bool airBrakeFlag = false;
  // Wheel fire state, per emitter: 0 rear, 1 smoke, 2 driver, 3, 4 front.
  cocos2d::CCPoint fireOffsets[5];
  int fireCounters[5] = {};
  float fireStrengths[5] = {};
  float fireMaxAlphas[5] = {};
  std::set<PlayerCarTrickListener*> listeners;
  PhysicsSprite* headSprite = nullptr;
  PhysicsSprite* torsoSprite = nullptr;
  cocos2d::CCSprite* lampSprite = nullptr;
  PhysicsSprite* hatSprites[2] = {};    // part 2, part 1
  PhysicsSprite* beardSprites[2] = {};  // part 1, part 2
  // Thin jointed links (hat, beard, antenna), kept for tests and the dirt.
  std::vector<b2Body*> chainLinks;

 protected:
  cocos2d::CCPoint boundsSize;
  cocos2d::CCPoint boundsCentre;
  std::vector<cocos2d::CCSprite*> tintSprites;

 private:
  struct FramePush {
    b2Body* body;
    b2Vec2 force;
    b2Vec2 point;
    float torque;
    bool atPoint;
  };
  std::vector<FramePush> framePushes_;
  std::vector<b2Body*> visitedBodies_;

  void collectBodyBounds(b2Body* body, b2AABB& box);
  void treatRegisteredSprite(cocos2d::CCSprite* sprite, bool edgeGlowParams);
  void addToTintList(cocos2d::CCSprite* sprite);
  void createHazardEmitter();
  void setDirtFlags();
  void loadDirtImages();
  void releaseDirt();
  void applyMudPush(float direction);
  void addDirtTarget(int kind, cocos2d::CCSprite* sprite);
  void addDriverDirtTarget(cocos2d::CCSprite* sprite);
  void splat(DirtTarget& target, bool soot);
  std::vector<cocos2d::CCSprite*> dirtImages_;
  bool warnedUntexturedTarget_ = false;
  // Two or four thin links hinged and sprung one after the other.
  void hangChain(b2World* world, b2Body* anchorBody, b2Vec2 base, int links, float halfLength, float step,
                 float angle, float lower, float upper, float firstReference, const char* const* sprites,
                 cocos2d::CCSize spriteSize, int z, PhysicsSprite** keep);
  void applyHazards(int frontContacts, int rearContacts, float& damping);
  void applyLiquids(int frontContacts, int rearContacts, float damping);
};
