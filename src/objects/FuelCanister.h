#pragma once
// A fuel canister: hay for the sleigh, a battery for electric cars, else the
// canister. Touching it fills the tank (the world layer's fuel handler).
#include <string>

#include "objects/Pickup.h"

class PlayerCar;

// Whether the run's vehicle has an electric engine (the garage car may);
// no vehicle, no battery.
bool vehicleIsElectric(PlayerCar* car);

class FuelCanister : public Pickup {
 public:
  static constexpr int kType = 4;
  static FuelCanister* create(WorldHost* layer, b2World* world, const cocos2d::CCPoint& position);

  struct Look {
    std::string image;
    float size = 1.5f;
    float scaleFactor = 1.0f;  // applied to the sprite's scale after the body is built
  };
  static Look lookFor(int vehicleIndex, int stageIndex, bool customElectric);

 protected:
  FuelCanister() : Pickup(kType, 0, 0) {}
};
