#pragma once
// A body piece that can break off a vehicle: held by one joint until it is
// struck hard enough, then loose debris that fades and is removed. Roofs,
// cages and the crew cars' pieces all break off, fade and go this one way.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsWorld.h"

class PhysicsSprite;

// Seconds a loose part lies about, and the last stretch over which it fades.
inline constexpr float kLoosePartLife = 6.0f;
inline constexpr float kLoosePartFade = 2.0f;
// The fading part's opacity: trunc(timer x kLoosePartOpacityScale).
inline constexpr float kLoosePartOpacityScale = 128.0f;

// What a knocked-off part collides with once loose: not the car, nor the
// other loose parts.
b2Filter loosePartFilter();
// Destroys the part's body through the physics world (which first lets go of
// every sprite reading it), then hides the sprite.
void removePart(PhysicsWorld* physics, b2Body*& body, cocos2d::CCSprite* sprite);
// The fading part's opacity over its last seconds: trunc(timer x scale).
void fadePart(cocos2d::CCSprite* sprite, float timer, float scale);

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
  // Breaks the piece off as debris: the joint goes, the body's first fixture
  // takes `filter`, the sprite moves to z 2 in whatever parent holds it and
  // the countdown to its removal starts.
  void detach(b2World* world, const b2Filter& filter);
  // One update of a loose piece (no joint, a body): the countdown; over its
  // last kLoosePartFade seconds the sprite and the attachment fade
  // (opacity trunc(removeDelay x 128)); below 0 the piece is removed.
  // Returns true when it was removed in this call.
  bool stepLoose(PhysicsWorld& physics, float dt);
  // The sprite's and the attachment's opacity for the time left.
  void fade();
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
  void worldGone() override { physics_ = nullptr; }

  // Processing order; add every piece before the run steps.
  std::vector<CarPart> parts;

 private:
  PhysicsWorld* physics_;
};
