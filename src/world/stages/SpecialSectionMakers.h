#pragma once
// Who builds the components of the haunted, north-pole and neon stages. The
// defaults are the level objects' own create functions; tests put recording
// makers in their place. Game thread only.
#include <functional>

#include "cocos2d.h"

class GameComponent;
class GameContentLayer;
class NeonDragon;
class NorthpoleRooftops;
class PhysicsWorld;
class Stage;

struct SpecialSectionArgs {
  cocos2d::CCNode* parent = nullptr;
  PhysicsWorld* world = nullptr;
  Stage* stage = nullptr;
  GameContentLayer* layer = nullptr;
  int section = 0;
  bool firstSection = false;  // rooftops only
  cocos2d::CCPoint start;
  cocos2d::CCPoint end;
};

struct SpecialSectionMakers {
  using Maker = std::function<GameComponent*(const SpecialSectionArgs&)>;
  Maker pumpkinField;
  Maker graveyard;
  Maker bridge;
  Maker workshop;
  Maker signField;
  std::function<NorthpoleRooftops*(const SpecialSectionArgs&)> rooftops;
  std::function<NeonDragon*(cocos2d::CCNode* parent, PhysicsWorld* world)> dragon;
};

SpecialSectionMakers& specialSectionMakers();
// Back to the level objects' create functions.
void resetSpecialSectionMakers();
