#pragma once
// A bare car that records where the rider builder hangs the cape: how many
// sprites the layer held then, and at which depth (a vehicle's own
// constructor cannot be watched).
#include <vector>

#include "foundation/PhysicsSprite.h"
#include "vehicles/core/PlayerCar.h"

namespace vehicle_test {

struct CapeWatch : PlayerCar {
  CapeWatch(PhysicsWorld* world, cocos2d::CCNode* layer, Stage* stage, int index = 2)
      : PlayerCar(index, world, layer, nullptr, stage) {}
  void addHauntedCape(PhysicsSprite* torso, b2World*, int z) override {
    capes.push_back({torso, spriteLayer->getChildrenCount(), z});
  }
  struct Cape {
    PhysicsSprite* torso;
    unsigned spritesBefore;
    int z;
  };
  std::vector<Cape> capes;
};

}  // namespace vehicle_test
