#pragma once
// A bridge of loose wooden planks over a chasm: dynamic planks chained by
// revolute joints, the first and the last pinned to the ground body, so it
// sags and sways under the car. The physics does all the work; the bridge
// only builds the chain and takes it down again.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class PhysicsSprite;
class PhysicsWorld;

class Bridge : public GameComponent {
 public:
  static constexpr int kType = 128;
  static constexpr uint16_t kPlankCategory = collision::kPlank;
  // The car and driver; the fire truck's water (a prop) lands on the planks too.
  static constexpr uint16_t kPlankMask = collision::kCarAndDriver;
  static constexpr uint16_t kFireTruckPlankMask = collision::kCarDriverAndProps;
  static constexpr int kFireTruckIndex = 18;
  // The planks' picture is a little taller than their body.
  static constexpr float kSpriteHeightFactor = 1.95f;
  static constexpr int kPlankZOrder = 2;

  // plankCount planks from start to end, each plankThickness thick with
  // its top edge on the road. Null (and a log line) for fewer than two
  // planks, a span that is not to the right, or no world or ground body.
  static Bridge* create(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, b2Body* groundBody, int plankCount,
                        float plankThickness, float startX, float startY, float endX, float endY);
  // Unbinds the plank sprites, then destroys the planks (and their joints).
  ~Bridge() override;

  // Nothing to do per frame: bodies move the sprites.
  void preFrameUpdate(double dt) override { (void)dt; }

  const std::vector<b2Body*>& getPlanks() const { return planks; }
  const std::vector<PhysicsSprite*>& getPlankSprites() const { return plankSprites; }
  ComponentIdentity& getIdentity() { return identity; }
  cocos2d::CCNode* getParentNode() const { return parentNode; }

 private:
  Bridge() = default;
  void addPlank(PhysicsWorld* physicsWorld, const b2Vec2& at, float width, float thickness, uint16_t mask,
                b2Body*& previous);
  void pin(b2Body* a, b2Body* b, const b2Vec2& anchor);

  // What every plank says it is in contacts.
  ComponentIdentity identity{kType, 0};
  cocos2d::CCNode* parentNode = nullptr;  // kept as given; the spawner adds the bridge to it
  std::vector<b2Body*> planks;
  std::vector<PhysicsSprite*> plankSprites;  // retained, so they can be unbound before the bodies go
  b2World* world = nullptr;
};
