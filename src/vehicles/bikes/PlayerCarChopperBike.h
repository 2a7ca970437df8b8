#pragma once
// The chopper: a long bike whose front wheel hangs on a two-piece fork that
// slides out when the run starts, with a sissy bar behind the rider that
// carries a flag and breaks off under obstacle hits. The rider leans back
// with the fork, holds the handlebar on the fork top and rests his foot on
// a sprung peg; once thrown off, he is what the camera follows.
#include "vehicles/bikes/ChopperTuning.h"
#include "vehicles/bikes/PlayerCarBikeBase.h"
#include "vehicles/core/CarPart.h"
#include "vehicles/core/DieselSmoke.h"

class Cape;
class CurvedSprite;

// The chopper's fixed body numbers, each in one place.
struct ChopperBody {
  float chassisMass = 1.5f;
  float seatTubeMass = 0.15f;
  float forkTopMass = 0.2f;
  float forkBottomMass = 0.125f;
  float wheelMass = 0.22f;
  float frontWheelScale = 1.1f;  // of the rear wheel's radius
  float frontFrictionShare = 0.15f;
  float tubeDensity = 0.940719f;
  float tubeFriction = 1.5f;
  float forkHalfWidth = 0.0801611f;
  float seatTubeHalfWidth = 0.0797426f;
  float forkAngle = 0.8726646f;  // 50 degrees
  float seatTubeAngle = 0.232799f;
  b2Vec2 forkAxis{-0.764824f, 0.644239f};  // the fork's own length direction
  b2Vec2 rearAxis{0.25f, 1.0f};
  float seatHingeLimit = 0.4363323f;  // 25 degrees
  float loosenedLimit = 0.0872665f;   // 5 degrees, after the first hit
  float breakTwist = 0.3490658f;      // 20 degrees off the chassis
  float breakImpulse = 5.0f;          // per unit of mass
  float forkGrowthRate = 8.0f;        // spring length per second
  float settleTime = 0.5f;
  float removeDelay = 3.0f;       // seconds from breaking off to removal
  float handLower = -1.9198622f;  // -110 degrees
  float handUpper = -0.3490659f;  // -20 degrees
  float releasedSpringHz = 4.0f;
  float footFirmHz = 15.0f;
  float footLooseHz = 0.5f;
  float footLetGoDistance = 0.25f;
  float tornArmDistance = 1.0f;
  int seatCategory = 72;  // after the settle time: terrain, obstacles and the rider
};

class PlayerCarChopperBike : public PlayerCarBikeBase {
 public:
  static constexpr int kIndex = 19;
  static constexpr const char* kImpactSound = "audio/crash02.ogg";

  PlayerCarChopperBike(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                       cocos2d::CCPoint spawn);
  ~PlayerCarChopperBike() override;

  float getNitroForceScale() override { return 46.75f; }
  float getFactorA() override { return 1.2f; }
  void update(float dt) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  // The rider's torso once crashed, so the camera follows him.
  cocos2d::CCPoint getPosition(bool spriteSource) override;
  b2Vec2 getLinearVelocity() override;
  // Chassis, wheels, fork and, while it exists, the lower seat tube.
  float getTotalMass() override;
  void setEffectsPaused(bool paused) override;

  // The steps of the update, in its order.
  void updateBreakableParts(float dt);
  void growFork(float dt);
  void settle(float dt);
  void holdFoot();
  // Runs the crash once, when it happens; true in that update.
  bool checkCrash();
  void updateExhaustSmoke();
  DieselSmokeSettings smokeSettings() const;
  // The springs go soft and the seat joint goes.
  void releaseRider();

  CarPart& seatLower() { return seatParts.parts[0]; }
  CarPart& seatUpper() { return seatParts.parts[1]; }
  bool seatBrokenOff() { return seatLower().joint == nullptr; }

  ChopperBody spec;
  ChopperMaxLevels maxLevels;
  ChopperTuning tuning;
  cocos2d::CCParticleSystemQuad* smokeEmitter = nullptr;
  b2Body* forkTop = nullptr;
  b2Body* forkBottom = nullptr;
  b2PrismaticJoint* forkMount = nullptr;
  b2PrismaticJoint* forkSlider = nullptr;
  b2DistanceJoint* forkSpring = nullptr;
  float forkSpringLength = 1.0f;
  float settleTimer = 0.0f;
  float seatDurability = 0.0f;
  // The sissy bar: the lower tube on the chassis hinge with the seat-back
  // picture, then the upper tube on the seat hinge with the flag.
  CarPartList seatParts;
  PhysicsSprite* forkTopSprite = nullptr;
  PhysicsSprite* forkBottomSprite = nullptr;
  PhysicsSprite* seatTubeTopSprite = nullptr;
  CurvedSprite* seatTubeSprite = nullptr;
  CurvedSprite* forkTubeSprite = nullptr;
  Cape* flag = nullptr;

 private:
  void buildChopper(cocos2d::CCPoint start);
  void buildSissyBar(const b2Vec2& start);
  void addSprites();
  void tintTubes();
  void breakOffSeat(float dt);
  void removeSeat();
};

// The chopper's rider: the bike rider leaning back with the fork.
RiderSpec chopperRider(float forkReach);
