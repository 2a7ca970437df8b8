#pragma once
// Who builds the track components of each spawner kind. The level-object
// classes register an adapter onto their own create function; a kind with
// no creator builds nothing (the spawner still counts the placement).
#include <functional>

#include "cocos2d.h"

class GameComponent;
class GameContentLayer;
class PhysicsWorld;
class Stage;
class b2Body;

// Everything a creator may need for one placement.
struct ComponentPlacement {
  int kind = 0;
  cocos2d::CCNode* parent = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  b2Body* groundBody = nullptr;
  GameContentLayer* layer = nullptr;
  Stage* stage = nullptr;
  int count = 0;       // placements before this one
  int width = 0;       // whole units, the bridge's plank count too
  float terrainSpacing = 0.5f;
  cocos2d::CCPoint start;
  cocos2d::CCPoint end;
  GameComponent* previous = nullptr;  // the last window component (buildings, sections)
  int variant = 0;                    // junkyard: which piece (see JunkyardPiece)
};

// The junkyard's ten-piece cycle, by placement count.
enum class JunkyardPiece { wreckedCarPile = 0, crane = 1, building = 2 };
JunkyardPiece junkyardPieceFor(int count);

using ComponentCreator = std::function<GameComponent*(const ComponentPlacement&)>;

// Replaces the creator of a kind; an empty function restores the built-in
// creator of that kind (the plank bridge for kind 0), or none.
void registerComponentCreator(int kind, ComponentCreator creator);
bool hasComponentCreator(int kind);
// The new component (autoreleased, not yet in the scene), or null.
GameComponent* createTrackComponent(const ComponentPlacement& placement);
