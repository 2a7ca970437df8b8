#pragma once
// A carrot from a scene section: on its first frame after collection it
// lowers the toxic meter and adds some fuel (the fuel handler only plays
// the sound and checks the empty-tank achievement, before this).
#include "objects/Pickup.h"

class Carrot : public Pickup {
 public:
  static constexpr int kType = 4;
  static constexpr int kSubtype = 14;
  static Carrot* create(WorldHost* layer, b2World* world, float cureAmount, float fuelAmount,
                        const cocos2d::CCPoint& position);

  bool isApplied() const { return applied; }

 protected:
  Carrot(float cure, float fuel) : Pickup(kType, kSubtype, 0), cureAmount(cure), fuelAmount(fuel) {}
  void onFirstCollectedFrame() override;

  bool applied = false;
  float cureAmount = 0.0f;
  float fuelAmount = 0.0f;
};
