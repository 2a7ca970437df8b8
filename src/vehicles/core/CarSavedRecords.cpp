/*
 * Supplies the handlers that save the vehicle catalogue in two ways: each record to the save
 * store, and the unlocked ones as a JSON object keyed by vehicle id. Merging such an object back
 * looks up each catalogue record by id, so ids the catalogue does not know are ignored.
 */
#include "vehicles/core/CarSavedRecords.h"

#include <optional>

#include "foundation/SaveFileMembers.h"
#include "vehicles/core/CarCatalog.h"

namespace {

// Called for unlocked vehicles only, hence the constant true. Upgrade keys sit beside "unlocked"
// in the same object.
Json::Value exportCar(const CarInfo& car) {
  Json::Value object(Json::objectValue);
  object["unlocked"] = true;
  for (const CarUpgradeInfo& upgrade : car.upgrades) {
    object[upgrade.key] = upgrade.level;
    object[upgrade.key + "H"] = upgrade.highestLevel;
  }
  return object;
}

void mergeCar(CarInfo& car, const Json::Value& object) {
  const std::optional<bool> unlocked = SaveFileMembers::readBool(object, "unlocked");
  // An entry without a readable "unlocked" is skipped whole, levels included. With false the
  // levels are still merged.
  if (!unlocked) return;
  // Merging can unlock a vehicle but never locks one again.
  if (*unlocked && !car.unlocked) car.unlocked = true;
  // Vehicle code indexes its tables by level: never above the top level.
  for (CarUpgradeInfo& upgrade : car.upgrades) {
    SaveFileMembers::raise(upgrade.level, SaveFileMembers::readInt(object, upgrade.key.c_str()), upgrade.maxLevel);
    SaveFileMembers::raise(upgrade.highestLevel, SaveFileMembers::readInt(object, upgrade.highestKey.c_str()),
                           upgrade.maxLevel);
  }
}

}  // namespace

SavedRecords::Handlers carSavedRecords() {
  SavedRecords::Handlers handlers;
  handlers.write = [] {
    for (const CarInfo& car : carCatalog) car.save();
  };
  handlers.savedWithGameState = true;
  handlers.fileMember = "cars";
  handlers.exportMember = [] {
    Json::Value cars(Json::objectValue);
    for (const CarInfo& car : carCatalog)
      if (car.unlocked) cars[car.id] = exportCar(car);
    return cars;
  };
  handlers.mergeMember = [](const Json::Value& cars) {
    for (CarInfo& car : carCatalog)
      if (const Json::Value* object = SaveFileMembers::readObject(cars, car.id)) mergeCar(car, *object);
  };
  return handlers;
}
