#pragma once
// A gift box a vehicle drops (the sleigh): a loose physics object that the
// level objects make and install the maker for. The vehicle keeps each one
// (retained through its node) until it is finished, then removes it.
#include <box2d/box2d.h>

#include <string>

#include "cocos2d.h"

class PhysicsSprite;
class PhysicsWorld;

class DroppedPresent {
 public:
  virtual ~DroppedPresent() = default;
  virtual bool isFinished() const = 0;
  virtual b2Body* getBody() const = 0;
  virtual PhysicsSprite* getSprite() const = 0;
  virtual float getLifetime() const = 0;
  // The sprite leaves the physics world, the body goes, the node leaves its parent.
  virtual void removeFromWorld(PhysicsWorld* physicsWorld) = 0;
  // What the vehicle adds to its parent node and retains.
  virtual cocos2d::CCNode* presentNode() = 0;

  // (physics world, Box2D world, picture, width, height, lifetime, x, y):
  // autoreleased, or null.
  using Maker = DroppedPresent* (*)(PhysicsWorld*, b2World*, const std::string&, float, float, float, float, float);
  static void installMaker(Maker maker);
  // Null while no maker is installed or when it fails.
  static DroppedPresent* make(PhysicsWorld* physicsWorld, b2World* world, const std::string& picture, float width,
                              float height, float lifetime, float x, float y);
};
