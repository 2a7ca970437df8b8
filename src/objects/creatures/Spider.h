#pragma once
// A spider on a thread: when the car comes near it drops towards the road,
// bobs and follows the car sideways within bounds; its legs twitch on the
// way down and its eyes watch the car.
#include <box2d/box2d.h>

#include <array>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"

class JsonObjectNode;
class PhysicsSprite;
class PhysicsWorld;
class PlayerCar;
class QZSprite;

class Spider : public PhysicsObject, public cocos2d::CCNode {
 public:
  static constexpr int kType = 64;
  static constexpr int kSubtype = 5;
  static constexpr float kReach = 25.0f;
  static constexpr float kAnchorSpeed = 6.0f;
  static constexpr float kLeftBound = 17.0f;
  static constexpr float kRightBound = 15.0f;
  static constexpr float kMotorSpeed = 20.0f;

  struct Leg {
    b2Body* body = nullptr;
    b2RevoluteJoint* joint = nullptr;
    PhysicsSprite* sprite = nullptr;
  };

  // Null (and a log line) when a non-empty settings text does not parse.
  // The leg sprites go into the scene node's sprite list.
  static Spider* createFromJson(JsonObjectNode* sceneNode, PhysicsWorld* physicsWorld, b2Body* body,
                                const char* imageFile, float scale, float imageScale, std::string params);
  ~Spider() override;

  void preFrameUpdate(double dt) override;

  PhysicsSprite* getBodySprite() const { return bodySprite; }
  b2Body* getAnchorBody() const { return anchorBody; }
  b2Body* getBody() const { return body; }
  const std::array<Leg, 6>& getLegs() const { return legs; }
  b2Vec2 getAnchorStart() const { return b2Vec2(anchorStartX, anchorStartY); }
  const std::array<QZSprite*, 4>& getEyes() const { return eyes; }

 private:
  Spider() : PhysicsObject(kType, kSubtype) {}
  void build(const char* imageFile, float s, float imageScale);

  PhysicsSprite* bodySprite = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  b2Body* body = nullptr;
  JsonObjectNode* sceneNode = nullptr;
  float startX = 0.0f, startY = 0.0f;
  b2Body* anchorBody = nullptr;
  std::array<Leg, 6> legs{};
  QZSprite* headSprite = nullptr;
  QZSprite* webSprite = nullptr;
  std::array<QZSprite*, 4> eyes{};
  float anchorStartX = 0.0f, anchorStartY = 0.0f;
  float speed = 0.2f;
  float legRate = 2.0f;
  float time = 0.0f;
  float delay = 0.0f;
  PlayerCar* car = nullptr;
};
