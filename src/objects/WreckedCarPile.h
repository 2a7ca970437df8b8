#pragma once
// A junkyard heap: three wrecks fixed on the ground and two loose ones
// stacked on them, which the car can knock off.
#include <box2d/box2d.h>

#include <vector>

#include "world/GameComponent.h"

class PhysicsWorld;
class WorldHost;
class WreckedCar;

class WreckedCarPile : public GameComponent {
 public:
  // Autoreleased, not yet in the scene; null without a physics world. The
  // two values after the world are not read.
  static WreckedCarPile* create(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, int, WorldHost*, int index,
                                float startX, float startY, float endX, float endY);
  ~WreckedCarPile() override;

  const std::vector<WreckedCar*>& getWrecks() const { return wrecks; }
  // Bottom row (fixed) and top row (loose) variants for a pile index.
  static int bottomVariant(int index, int i) { return (index + 2 + i) % 3; }
  static int topVariant(int index, int i) { return (index + 4 + i) % 2; }

 private:
  WreckedCarPile() = default;

  std::vector<WreckedCar*> wrecks;  // owned
  b2World* world = nullptr;
};
