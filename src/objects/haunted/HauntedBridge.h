#pragma once
// The haunted stage's sagging bridge section; its ground offset is 7 (n mod 4) - 13.
#include "cocos2d.h"
#include "objects/GameComponent.h"

class GameContentLayer;
class PhysicsWorld;
class Stage;

class HauntedBridge : public GameComponent {
 public:
  // Adds itself to the parent; null until the component is built.
  static HauntedBridge* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, GameContentLayer* layer,
                               int section, const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);
};
