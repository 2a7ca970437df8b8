#pragma once
// The starting vehicle and the reference four-wheeler: the shared drive
// model with the Jeep's tuning, body and sounds, and a festive body at
// Christmas.
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class PlayerCarJeep : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 1;

  PlayerCarJeep(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                cocos2d::CCPoint spawn, bool festiveSkin);

  void applyStartPush() override { applyStartImpulse(chassisBody); }
  float getFactorA() override { return 0.85f; }

 private:
  void tune();
};
