#pragma once
// A breakable icicle hanging from the ceiling: pieces hinged from the
// ceiling down, each smaller than the one above.
#include "objects/BreakableChain.h"
#include "world/CollisionBits.h"

class IceShard : public BreakableChain {
 public:
  static constexpr float kBreakAngle = 0.1f;
  static constexpr uint16_t kMask = collision::kVehicleAndGround;

  // A plain heap object the caller owns; with a piece count of 0 or less it
  // has no pieces. Null (and a log line) without a world or ceiling body.
  static IceShard* create(cocos2d::CCNode* parent, const cocos2d::CCPoint& position, PhysicsWorld* physicsWorld,
                          b2Body* ceilingBody, b2World* world, float densityFactor, int pieceCount);

 private:
  IceShard(PhysicsWorld* physicsWorld, b2World* world, cocos2d::CCNode* parent)
      : BreakableChain(physicsWorld, world, parent, kBreakAngle) {}
  void build(const cocos2d::CCPoint& hanging, b2Body* ceilingBody, float densityFactor, int pieceCount);
};
