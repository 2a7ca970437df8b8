#pragma once
// A body piece that can break off a vehicle: held by one joint until it is
// struck hard enough, then loose debris that fades and is removed.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsWorld.h"

class PhysicsSprite;

struct CarPart {
  b2Body* body = nullptr;    // null once removed
  b2Joint* joint = nullptr;  // null once broken off
  PhysicsSprite* sprite = nullptr;
  cocos2d::CCNode* attachment = nullptr;  // hidden with the piece; may be null
  bool hit = false;                       // struck: acted on at the next update
  float health = 0.0f;
  float removeDelay = 0.0f;  // seconds until a loose piece is removed
  const char* impactSound = nullptr;
  // Its joint went with another body; the vehicle breaks it off next update.
  bool orphaned = false;

  // Destroys the joint if it still holds, and clears it.
  void breakOff(b2World* world);
  // Fades the sprite and the attachment out over `seconds`.
  void fade(float seconds);
  // Destroys the body through the physics world (its sprites let go of it
  // first), clears body and joint, hides sprite and attachment.
  void remove(PhysicsWorld& physics);
};

// A vehicle's pieces, told when Box2D takes one of their joints away with a
// destroyed body, so no joint field is left pointing at freed memory.
class CarPartList : public PhysicsWorld::GoodbyeListener {
 public:
  explicit CarPartList(PhysicsWorld* physics);
  ~CarPartList() override;
  CarPartList(const CarPartList&) = delete;
  CarPartList& operator=(const CarPartList&) = delete;

  void jointGone(b2Joint* joint) override;

  // Processing order; add every piece before the run steps.
  std::vector<CarPart> parts;

 private:
  PhysicsWorld* physics_;
};
