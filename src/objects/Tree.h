#pragma once
// A breakable tree standing on the ground: pieces stacked from the ground
// up, hinged and sprung to the one below. Drive into it and it snaps. In
// scenery mode it is drawn only; on the Christmas stage it is a fir.
#include "objects/BreakableChain.h"
#include "world/CollisionBits.h"

class Tree : public BreakableChain {
 public:
  static constexpr float kBreakAngle = 0.3f;
  static constexpr uint16_t kMask = collision::kVehicleAndGround | collision::kLoosePart;

  // A plain heap object the caller owns. Null (and a log line) without a
  // world or ground body.
  static Tree* create(cocos2d::CCNode* parent, const cocos2d::CCPoint& position, PhysicsWorld* physicsWorld,
                      b2Body* groundBody, b2World* world, float densityFactor, bool scenery, int christmas);

  bool isScenery() const { return scenery; }
  bool isChristmas() const { return christmas; }
  int getZOrder() const { return zOrder; }
  // Where the trunk stands on the ground.
  const cocos2d::CCPoint& getBase() const { return base; }

 private:
  Tree(PhysicsWorld* physicsWorld, b2World* world, cocos2d::CCNode* parent)
      : BreakableChain(physicsWorld, world, parent, kBreakAngle) {}
  void build(const cocos2d::CCPoint& base, b2Body* groundBody, float densityFactor);

  bool scenery = false;
  bool christmas = false;
  int zOrder = 2;
  cocos2d::CCPoint base;
};
