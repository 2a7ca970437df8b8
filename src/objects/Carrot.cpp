#include "objects/Carrot.h"

#include "gameplay/GameContentLayer.h"
#include "vehicles/core/RunEvents.h"

using namespace cocos2d;

namespace {
constexpr float kSize = 1.5f;
constexpr float kScaleFactor = 1.1f;
constexpr float kFullTank = 100.0f;
}  // namespace

Carrot* Carrot::create(GameContentLayer* layer, b2World* world, float cureAmount, float fuelAmount,
                       const CCPoint& position) {
  auto* carrot = new Carrot(cureAmount, fuelAmount);
  carrot->initPickup(layer, world, "carrot", position, CCSize(kSize, kSize), kFuelCategory, false);
  carrot->setScale(carrot->getScale() * kScaleFactor);
  return carrot;
}

void Carrot::onFirstCollectedFrame() {
  applied = true;
  if (!layer) return;
  layer->decreaseToxicLevel(cureAmount);
  if (RunEvents* run = layer->gameLayer) {
    const float fuel = run->getFuel() + fuelAmount;
    run->setFuel(fuel >= kFullTank ? kFullTank : fuel);
  }
}
