#pragma once
// The haunted stage's bridge: a chain of 13, 15 or 17 loose planks hung on
// rigid rods between two fixed anchors over a deep dip, with mist below.
// The road after it continues at another height (its ground offset).
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class PhysicsSprite;
class PhysicsWorld;
class Stage;
class WorldHost;

class HauntedBridge : public GameComponent {
 public:
  static constexpr int kType = 8192;
  static constexpr int kSubtype = 5;
  static constexpr uint16_t kCategory = collision::kObstacle;
  static constexpr uint16_t kMask = collision::kSpanMask;
  // The fire truck's water lands on it too.
  static constexpr uint16_t kFireTruckMask = collision::kSpanMask | collision::kProp;
  static constexpr int kFireTruckIndex = 18;

  // Adds itself to the parent at z-order 4. Stage and layer are not used.
  static HauntedBridge* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, WorldHost* layer, int index,
                               const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);
  // Unbinds the plank sprites, then destroys every body (their joints go with them).
  ~HauntedBridge() override;

  float getGroundOffset() override { return groundOffsetFor(layoutIndex); }
  static float groundOffsetFor(int index) { return static_cast<float>(index % 4) * 7.0f - 13.0f; }
  static int plankCountFor(int index) { return (index % 3) * 2 + 13; }

  cocos2d::CCSpriteBatchNode* batchNode = nullptr;
  b2Body* startAnchor = nullptr;
  b2Body* endAnchor = nullptr;
  ComponentIdentity identity{kType, kSubtype};
  b2World* world = nullptr;
  int layoutIndex = 0;
  std::vector<b2Body*> bodies;  // start anchor, end anchor, then the planks
  std::vector<b2Joint*> joints;  // the rods in order, the closing one last
  std::vector<PhysicsSprite*> plankSprites;  // retained
  cocos2d::CCSprite* mist = nullptr;

 private:
  HauntedBridge() = default;
  void init(float ax, float ay, float bx, float by);
  b2Joint* hang(b2Body* previous, const b2Vec2& previousLocal, b2Body* next, const b2Vec2& nextLocal);
};
