#pragma once
// A crocodile in the water: a hinged upper jaw that snaps on a timer, an
// eye that follows the car, an optional dive on the same timer, and a small
// flap hanging from the jaw until the car has gone past.
#include <box2d/box2d.h>

#include <string>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"

class JsonObjectNode;
class PhysicsSprite;
class PhysicsWorld;
class PlayerCar;
class QZSprite;

class Crocodile : public PhysicsObject, public cocos2d::CCNode {
 public:
  static constexpr int kType = 64;
  static constexpr int kSubtype = 5;
  static constexpr float kOpenSpeed = 0.7853982f;   // 45 degrees a second
  static constexpr float kSnapSpeed = -8.726646f;   // -500 degrees a second
  static constexpr float kJawTorque = 50.0f;
  static constexpr float kDiveDepth = -1.2f;

  // Null (and a log line) when a non-empty settings text does not parse.
  static Crocodile* createFromJson(JsonObjectNode* sceneNode, PhysicsWorld* physicsWorld, b2Body* baseBody,
                                   const char* imageFile, float scale, float imageScale, std::string params);
  ~Crocodile() override;

  void preFrameUpdate(double dt) override;

  PhysicsSprite* getBaseSprite() const { return baseSprite; }
  PhysicsSprite* getJawSprite() const { return jawSprite; }
  b2Body* getJawBody() const { return jawBody; }
  b2Body* getFlapBody() const { return flapBody; }
  b2Body* getAnchorBody() const { return anchorBody; }
  b2RevoluteJoint* getJawJoint() const { return jawJoint; }
  QZSprite* getEyeSprite() const { return eyeSprite; }
  float getDiveOffset() const { return diveOffset; }
  // The point the eye looks from, in world coordinates.
  b2Vec2 eyePoint() const;

 private:
  Crocodile() : PhysicsObject(kType, kSubtype) {}
  void build(const char* imageFile, float s, float imageScale);

  PhysicsSprite* baseSprite = nullptr;
  PhysicsSprite* jawSprite = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  b2Body* baseBody = nullptr;
  JsonObjectNode* sceneNode = nullptr;
  float startX = 0.0f, startY = 0.0f;
  b2Body* anchorBody = nullptr;
  b2Body* flapBody = nullptr;
  b2RevoluteJoint* flapJoint = nullptr;
  b2Body* jawBody = nullptr;
  b2RevoluteJoint* jawJoint = nullptr;
  QZSprite* eyeSprite = nullptr;
  QZSprite* bodySprite = nullptr;
  float elapsed = 0.0f;
  bool openJaws = false;
  float delay = 0.0f;
  float dutyCycle = 0.5f;
  float period = 3.0f;
  bool dive = false;
  float diveDepth = kDiveDepth;
  float diveOffset = 0.0f;
  PlayerCar* car = nullptr;
};
