/*
 * Builds a carrot through the shared pick-up set-up and, on the first frame after collection,
 * lowers the toxic level and tops up the run's fuel.
 */
#include "objects/Carrot.h"

#include "vehicles/core/RunEvents.h"
#include "world/WorldHost.h"

using namespace cocos2d;

namespace {
constexpr float kSize = 1.5f;
constexpr float kScaleFactor = 1.1f;
constexpr float kFullTank = 100.0f;
}  // namespace

Carrot* Carrot::create(WorldHost* layer, b2World* world, float cureAmount, float fuelAmount,
                       const CCPoint& position) {
  auto* carrot = new Carrot(cureAmount, fuelAmount);
  carrot->initPickup(layer, world, "carrot", position, CCSize(kSize, kSize), kFuelCategory, false);
  carrot->setScale(carrot->getScale() * kScaleFactor);
  return carrot;
}

void Carrot::onFirstCollectedFrame() {
  // Set before the layer check, so isApplied() turns true even for a carrot without a host.
  applied = true;
  if (!layer) return;
  layer->decreaseToxicLevel(cureAmount);
  if (RunEvents* run = layer->runEvents()) {
    const float fuel = run->getFuel() + fuelAmount;
    // The sum stops at a full tank: 90 plus 25 gives 100, not 115.
    run->setFuel(fuel >= kFullTank ? kFullTank : fuel);
  }
}
