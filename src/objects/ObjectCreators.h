#pragma once
// Who builds the pick-ups and scenery the world layer places (coins, gems,
// fuel, quest goals, trees, ice shards, parcels). The level-object classes
// register adapters onto their own create functions; without a creator the
// object simply does not appear.
#include <functional>

#include "cocos2d.h"

class PhysicsObject;
class PhysicsWorld;
class b2Body;
class b2World;

enum class ObjectKind { coin, gem, fuelCanister, questGoal, tree, iceShard, parcel };

struct ObjectPlacement {
  cocos2d::CCNode* parent = nullptr;  // where the layer will add the node
  PhysicsWorld* physicsWorld = nullptr;
  b2Body* body = nullptr;  // ground (trees) or ceiling (ice shards)
  b2World* world = nullptr;
  cocos2d::CCPoint position;
  float scale = 1.0f;    // trees: stage scale x car factor; shards: break factor
  bool hippieVan = false;
  int variant = 0;       // tree kind, shard size
  int value = 0;         // coin value
  bool inactive = false;  // parcels: dropped asleep, neither moving nor colliding
};

// A node the layer adds to the scene (pick-ups, parcels) and/or an owned
// object (trees, shards).
struct CreatedObject {
  cocos2d::CCNode* node = nullptr;
  PhysicsObject* object = nullptr;
};

using ObjectCreator = std::function<CreatedObject(const ObjectPlacement&)>;

void registerObjectCreator(ObjectKind kind, ObjectCreator creator);
bool hasObjectCreator(ObjectKind kind);
CreatedObject createLevelObject(ObjectKind kind, const ObjectPlacement& placement);
