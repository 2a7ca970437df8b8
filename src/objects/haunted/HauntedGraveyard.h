#pragma once
// The haunted stage's graveyard section.
#include "cocos2d.h"
#include "objects/GameComponent.h"

class GameContentLayer;
class PhysicsWorld;
class Stage;

class HauntedGraveyard : public GameComponent {
 public:
  // Adds itself to the parent; null until the component is built.
  static HauntedGraveyard* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, GameContentLayer* layer,
                                  int section, const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);
};
