#pragma once
// The quad bike: the motocross bike's plan on a wider chassis with bigger,
// lighter wheels, a fixed mid-air turn and an upgradable four-wheel drive.
#include "vehicles/bikes/PlayerCarBikeBase.h"

class PlayerCarQuadBike : public PlayerCarBikeBase {
 public:
  static constexpr int kIndex = 7;

  PlayerCarQuadBike(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                    cocos2d::CCPoint spawn);

  float getRpmMeterValue() override { return rpm * 1.2f; }
  float getBoostMeterValue() override { return boost * 1.15f; }
};
