#pragma once
// A steel girder hanging level from a crane hook on two ropes, placed by a
// block section; it gets a push when made and swings. Its one setting is
// its length ("length", a number, 15 by default).
#include <box2d/box2d.h>

#include <optional>
#include <string>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "world/CollisionBits.h"

class WorldHost;
class Girder : public cocos2d::CCNode, public PhysicsWorld::GoodbyeListener {
 public:
  static constexpr float kDefaultLength = 15.0f;
  static constexpr float kMinLength = 0.5f;
  static constexpr float kMaxLength = 200.0f;
  static constexpr float kHookHeight = 14.4f;
  static constexpr uint16_t kMask = collision::kHeavyPieceMask;

  // The length from the settings text: the default for an empty text or a
  // "length" that is missing, not a number or outside 0.5..200; nothing for
  // a text that does not parse as a JSON object.
  static std::optional<float> lengthFromSettings(const std::string& settings);

  // Autoreleased, not yet in the scene; null when the settings do not parse
  // or there is no physics world. The layer is not needed.
  static Girder* create(PhysicsWorld* physicsWorld, WorldHost* layer, float x, float y, const std::string& settings);
  ~Girder() override;

  // Keeps the rope pictures along their ropes.
  void preFrameUpdate(double dt) override;
  // A rope that went with a body is forgotten.
  void jointGone(b2Joint* joint) override;

  b2Body* getGirderBody() const { return girderBody; }
  b2Body* getHookBody() const { return hookBody; }
  b2DistanceJoint* getRopeA() const { return ropeA; }
  b2DistanceJoint* getRopeB() const { return ropeB; }
  cocos2d::CCSprite* getRopeSpriteA() const { return ropeSpriteA; }
  cocos2d::CCSprite* getRopeSpriteB() const { return ropeSpriteB; }
  cocos2d::CCSprite* getGirderSprite() const { return girderSprite; }
  PhysicsObject& getPhysicsObject() { return physicsObject; }

 private:
  explicit Girder(PhysicsWorld* physicsWorld);
  void build(float x, float y, float length);

  b2World* world = nullptr;
  bool lowResolution = false;
  b2DistanceJoint* ropeA = nullptr;
  b2DistanceJoint* ropeB = nullptr;
  cocos2d::CCSprite* ropeSpriteA = nullptr;
  cocos2d::CCSprite* ropeSpriteB = nullptr;
  cocos2d::CCSprite* girderSprite = nullptr;
  b2Body* girderBody = nullptr;  // its sprite's
  b2Body* hookBody = nullptr;    // its sprite's
  PhysicsObject physicsObject;
};
