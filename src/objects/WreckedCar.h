#pragma once
// A scrapped vehicle lying on the track: a heavy chassis and, on the police
// car and the tractor, loose parts that break off when the player's car
// hits them, fly away in front of everything and fade out. Not a node: its
// owner (a wreck pile or a block section) deletes it; its pictures are
// children of the parent it was given.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/CollisionBits.h"
#include "world/WorldObjectHooks.h"

class PhysicsSprite;
class PhysicsWorld;

// One part that can break off.
struct WreckedCarPart {
  b2Body* body = nullptr;   // null once gone
  b2Joint* joint = nullptr;  // null once broken off
  PhysicsSprite* sprite = nullptr;  // retained by the wreck
  bool hit = false;
  float fade = 0.0f;
  std::string sound;
};

class WreckedCar : public PhysicsObject, public WorldWreckedCar {
 public:
  enum Variant { kPoliceCar = 0, kTractor = 1, kJunkCar = 2, kTouristBus = 3 };
  static constexpr int kType = 8192;
  static constexpr int kSubtype = 2;
  static constexpr uint16_t kChassisCategory = collision::kGround;
  static constexpr uint16_t kMask = collision::kVehicleAndGround | collision::kSensor | collision::kObstacle;
  static constexpr uint16_t kBrokenCategory = collision::kLoosePart;
  // A broken part fades this long (an exhaust that snaps in the first second: one).
  static constexpr float kFadeTime = 6.0f;
  // Bends beyond this many radians snap the tractor's exhaust off.
  static constexpr float kExhaustBreakAngle = 0.3f;

  // The caller owns the wreck and deletes it. A variant outside 0..3 builds
  // nothing. The two unnamed values are not read.
  static WreckedCar* create(cocos2d::CCNode* parent, const cocos2d::CCPoint& position, PhysicsWorld* physicsWorld,
                            b2World* world, int, bool fixed, int variant, int);
  ~WreckedCar() override;

  // The contact handling reports the car touching one of the wreck's bodies;
  // a part still held breaks off at the next step.
  void markPartHit(b2Body* part) override;
  // Breaks hit parts, bends or snaps the exhaust, fades broken parts.
  void physicsStep(double stepTime) override;

  b2Body* getChassis() const { return chassis; }
  PhysicsSprite* getChassisSprite() const { return chassisSprite; }
  const std::vector<WreckedCarPart*>& getParts() const { return parts; }
  WreckedCarPart& getRoof() { return roof; }
  WreckedCarPart& getLamp() { return lamp; }
  WreckedCarPart& getFrontDoor() { return frontDoor; }
  WreckedCarPart& getExhaust() { return exhaust; }
  int getVariant() const { return variant; }
  bool isFixed() const { return fixed; }
  float getSoundCooldown() const { return soundCooldown; }
  const b2Filter& getBrokenFilter() const { return brokenFilter; }

 private:
  WreckedCar(PhysicsWorld* physicsWorld);
  void buildPoliceCar(const b2Vec2& origin);
  void buildTractor(const b2Vec2& origin);
  void buildJunkCar(const b2Vec2& origin);
  void buildTouristBus(const b2Vec2& origin);
  b2Body* makeChassis(const b2Vec2& origin, float angle);
  void addChassisPolygon(std::initializer_list<b2Vec2> outline, float density);
  b2Body* makePart(const b2Vec2& at, bool bullet, float density, std::initializer_list<b2Vec2> outline);
  PhysicsSprite* picture(const char* image, b2Body* body, float width, float height);
  void weldToChassis(WreckedCarPart& part);
  void addPart(WreckedCarPart& part, const char* sound);
  void playCrash(const WreckedCarPart& part);
  void destroyPartBody(WreckedCarPart& part);
  void setBrokenFilter();

  b2World* world = nullptr;
  PhysicsWorld* sprites = nullptr;  // registers the pictures
  float soundCooldown = 0.0f;
  int lastSound = -1;
  WreckedCarPart roof, lamp, frontDoor, exhaust;
  std::vector<WreckedCarPart*> parts;
  b2Filter brokenFilter;
  PhysicsSprite* chassisSprite = nullptr;  // retained
  bool fixed = false;
  float age = 0.0f;
  b2Body* chassis = nullptr;
  cocos2d::CCNode* parent = nullptr;
  int variant = 0;
};
