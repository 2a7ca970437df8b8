#pragma once
// The motocross bike: light, rear-wheel driven, with an upgradable mid-air
// control and a weaker booster than the cars'.
#include "vehicles/bikes/PlayerCarBikeBase.h"

class PlayerCarBike : public PlayerCarBikeBase {
 public:
  static constexpr int kIndex = 2;

  PlayerCarBike(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                cocos2d::CCPoint spawn);

  float getNitroForceScale() override { return 46.75f; }
  float getFactorA() override { return 1.2f; }
};
