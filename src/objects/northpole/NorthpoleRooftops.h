#pragma once
// The north pole's row of rooftops. The stage adds the planned buildings one
// by one as the terrain asks for the heights over the first rooftops.
#include "cocos2d.h"
#include "objects/GameComponent.h"

class GameContentLayer;
class PhysicsWorld;
class Stage;

class NorthpoleRooftops : public GameComponent {
 public:
  // Adds itself to the parent; null until the component is built.
  static NorthpoleRooftops* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, GameContentLayer* layer,
                                   int section, bool firstSection, const cocos2d::CCPoint& start,
                                   const cocos2d::CCPoint& end);

  // Builds the next planned building.
  virtual void addBuilding() {}
  // The roofs stand 10 below the road that follows.
  float getGroundOffset() override { return -10.0f; }

  int buildingCount = 0;  // buildings planned for the row
};
