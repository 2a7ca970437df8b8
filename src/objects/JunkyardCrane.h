#pragma once
// A junkyard crane holding a scrap car on its magnet over the road. The car
// swings from the start; once the hook rope is pulled more than a tenth of
// a unit beyond its length (the car was hit) the magnet lets go and the car
// drops, with one crash, and lies there as a loose obstacle.
#include <box2d/box2d.h>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/GameComponent.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

class JunkyardCrane : public GameComponent, public PhysicsObject {
 public:
  static constexpr int kType = 8192;
  static constexpr float kHookRopeLength = 7.0f;
  // The rope may give this much before the magnet lets go.
  static constexpr float kDropStretch = 0.1f;
  static constexpr const char* kDropSound = "audio/crash02.ogg";

  // Autoreleased, not yet in the scene; null without a physics world. The
  // parent, layer and index are not needed.
  static JunkyardCrane* create(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, WorldHost* layer, int index,
                               float startX, float startY, float endX, float endY);
  ~JunkyardCrane() override;

  // Ropes follow their joints; the car drops once the hook rope stretches.
  void physicsStep(double stepTime) override;

  bool hasDropped() const { return weld == nullptr; }
  b2Body* getCarBody() const { return carBody; }
  b2DistanceJoint* getHookRope() const { return hookRope; }
  b2Body* getMagnetBody() const;
  PhysicsObject& getCarObject() { return carObject; }
  cocos2d::CCSprite* getHookRopeSprite() const { return hookRopeSprite; }
  cocos2d::CCSprite* getSling1Sprite() const { return sling1Sprite; }
  cocos2d::CCSprite* getSling2Sprite() const { return sling2Sprite; }

 private:
  explicit JunkyardCrane(PhysicsWorld* physicsWorld);
  void build(float c, float y);

  b2World* world = nullptr;
  b2WeldJoint* weld = nullptr;
  b2DistanceJoint* hookRope = nullptr;
  b2DistanceJoint* sling1 = nullptr;
  b2DistanceJoint* sling2 = nullptr;
  cocos2d::CCSprite* hookRopeSprite = nullptr;
  cocos2d::CCSprite* sling1Sprite = nullptr;
  cocos2d::CCSprite* sling2Sprite = nullptr;
  b2Body* carBody = nullptr;
  PhysicsSprite* carSprite = nullptr;  // a child, retained
  b2Body* magnetBody = nullptr;         // its sprite's
  PhysicsObject carObject{kType, 0};
};
