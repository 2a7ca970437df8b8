#pragma once
// A coin of 5, 25, 100 or 500 from the coin sheet; it bobs on the stage
// whose pick-ups move.
#include <string>

#include "objects/Pickup.h"

class Coin : public Pickup {
 public:
  static constexpr int kType = 2;
  static Coin* create(WorldHost* layer, b2World* world, int value, const cocos2d::CCPoint& position);
  // Frame and size for a value on a stage (index, pick-up motion).
  static std::string frameFor(int value, int stageIndex, int pickupMotion);
  static float sizeFor(int pickupMotion);

 protected:
  Coin(int value) : Pickup(kType, 0, value) {}
  bool updateBeforeCollection(double dt) override;

  float bobPhase = 0.0f;
};
