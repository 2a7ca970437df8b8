#pragma once
// A stage-made track component whose level object is not built yet: its
// create answers null, which the spawner takes as a placement without one
// (length and gap kept, the stage's ground underneath).
#include "cocos2d.h"
#include "world/GameComponent.h"

class PhysicsWorld;
class Stage;
class WorldHost;

template <class Component>
class PlannedComponent : public GameComponent {
 public:
  // (parent, physics world, stage, world host, section, start, end)
  static Component* create(cocos2d::CCNode*, PhysicsWorld*, Stage*, WorldHost*, int, const cocos2d::CCPoint&,
                           const cocos2d::CCPoint&) {
    return nullptr;
  }
};
