#pragma once
// The north pole's sign field: an open stretch of road marked by a sign.
#include "cocos2d.h"
#include "world/GameComponent.h"

class PhysicsWorld;
class Stage;
class WorldHost;

class NorthpoleField : public GameComponent {
 public:
  // Adds itself to the parent at z-order -1. World, stage, layer and index
  // are not used.
  static NorthpoleField* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, WorldHost* layer, int index,
                                const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);

  static constexpr float kSignScale = 0.04f;

  bool lowResolution = false;
  float middleX = 0.0f;
  cocos2d::CCSprite* sign = nullptr;  // a child

 private:
  NorthpoleField() = default;
};
