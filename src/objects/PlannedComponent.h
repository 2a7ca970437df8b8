#pragma once
// A stage-made track component whose level object is not built yet: its
// create answers null, which the spawner takes as a placement without one
// (length and gap kept, the stage's ground underneath).
#include "cocos2d.h"
#include "world/GameComponent.h"

class GameContentLayer;
class PhysicsWorld;
class Stage;

template <class Component>
class PlannedComponent : public GameComponent {
 public:
  // (parent, physics world, stage, content layer, section, start, end)
  static Component* create(cocos2d::CCNode*, PhysicsWorld*, Stage*, GameContentLayer*, int, const cocos2d::CCPoint&,
                           const cocos2d::CCPoint&) {
    return nullptr;
  }
};
