/*
 * Picks the image, size and scale of the fuel pick-up to suit the vehicle and stage, then builds
 * it. lookFor depends only on its arguments; create supplies the global selections and the running
 * vehicle's engine kind.
 */
#include "objects/FuelCanister.h"

#include "foundation/GameState.h"
#include "vehicles/core/PlayerCar.h"
#include "world/WorldHost.h"

using namespace cocos2d;

bool vehicleIsElectric(PlayerCar* car) { return car && car->hasElectricEngine(); }

namespace {
constexpr int kCustomVehicle = 0, kOneWheeler = 6, kElectricCar = 14, kSleigh = 33;
bool bigCanisterStage(int s) { return s == 15 || s == 19 || s == 2 || s == 29 || s == 30 || s == 0; }
bool shrunkStage(int s) { return s == 19 || s == 2 || s == 29 || s == 30 || s == 0; }
}  // namespace

FuelCanister::Look FuelCanister::lookFor(int vehicleIndex, int stageIndex, bool customElectric) {
  Look look;
  if (vehicleIndex == kSleigh) {
    look.image = "fuel-hay-bucket";
  } else if (vehicleIndex == kElectricCar || vehicleIndex == kOneWheeler ||
             (vehicleIndex == kCustomVehicle && customElectric)) {
    look.image = "fuel-battery";
  } else {
    look.image = "fuel-canister-new";
    // Only the canister image grows; the battery and the hay bucket keep the default size.
    if (bigCanisterStage(stageIndex)) look.size = 2.0f;
  }
  // Applies to all three images. A canister on stage 19 is set up at 2.0 and then scaled by 0.8,
  // while on stage 15 it stays at 2.0.
  if (shrunkStage(stageIndex)) look.scaleFactor = 0.8f;
  return look;
}

FuelCanister* FuelCanister::create(WorldHost* layer, b2World* world, const CCPoint& position) {
  auto* canister = new FuelCanister();
  // The engine kind matters only for the custom vehicle. Without a host or a running vehicle it
  // counts as not electric.
  const Look look = lookFor(selectedCarIndex, selectedStageIndex, vehicleIsElectric(layer ? layer->runVehicle() : nullptr));
  canister->initPickup(layer, world, look.image.c_str(), position, CCSize(look.size, look.size), kFuelCategory, false);
  if (look.scaleFactor != 1.0f) canister->setScale(canister->getScale() * look.scaleFactor);
  return canister;
}
