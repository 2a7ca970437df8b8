#pragma once
// A small gift box: a loose body with a sprite that lives a set number of
// seconds, fades out over its last one and can be delivered into a
// chimney's trigger field. Its owner keeps a list of them and removes the
// finished ones (removeFromWorld).
#include <box2d/box2d.h>

#include <cstdint>
#include <string>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "vehicles/core/DroppedPresent.h"
#include "world/CollisionBits.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

class Present : public PhysicsObject, public cocos2d::CCNode, public DroppedPresent {
 public:
  static constexpr int kType = 4096;
  static constexpr int kSubtype = 6;
  static constexpr uint16_t kCategory = collision::kProp;
  static constexpr uint16_t kMask = collision::kSceneryMask | collision::kProp;

  // Autoreleased. The caller adds the node to a parent, lists the sprite
  // with PhysicsWorld::addSprite and keeps the present. Null (and a log
  // line) without a world or with a size that is not positive.
  static Present* create(PhysicsWorld* physicsWorld, WorldHost* layer, b2World* world, const std::string& spriteFile,
                         float width, float height, float lifetime, float x, float y);
  // Destroys the body when the owner has not.
  ~Present() override;

  // The fade over the last second of the lifetime.
  void preFrameUpdate(double dt) override;
  // Delivered into a chimney: finished at once, keeps its current look.
  void markDelivered();
  // The owner's removal: the sprite leaves the physics world, the body is
  // destroyed and the node leaves its parent.
  void removeFromWorld(PhysicsWorld* physicsWorld) override;

  bool isFinished() const override { return finished; }
  bool isFading() const { return fading; }
  float getTimer() const { return timer; }
  float getLifetime() const override { return lifetime; }
  b2Body* getBody() const override { return body; }
  PhysicsSprite* getSprite() const override { return sprite; }
  cocos2d::CCNode* presentNode() override { return this; }

 private:
  Present() : PhysicsObject(kType, kSubtype) {}
  bool buildBody(const std::string& spriteFile, float width, float height, float x, float y);

  bool finished = false;
  PhysicsSprite* sprite = nullptr;  // a child of the present
  b2World* world = nullptr;
  b2Body* body = nullptr;
  bool fading = false;
  float timer = 0.0f;
  float lifetime = 0.0f;
};
