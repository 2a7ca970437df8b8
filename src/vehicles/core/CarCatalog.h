#pragma once
// The vehicles in selection order: the index is the saved "car_selection".
#include <string>
#include <vector>

#include "vehicles/core/CarInfo.h"

extern std::vector<CarInfo> carCatalog;

namespace CarCatalog {

constexpr int kVehicleCount = 34;

// (Re)makes all records with texts in the current language and loads their
// saved state. Records that already exist are saved first (no flush), so a
// rebuild for a language change keeps unsaved unlocks and levels.
void build();
std::vector<CarInfo>* instance();

// Position of the record with exactly this id, or -1.
int indexOfId(const std::string& id);
// Unlocked vehicles, the garage record never counted.
int countUnlocked();
// Vehicles (garage excluded, locked ones included) with every upgrade at
// exactly its maximum level.
int countFullyUpgraded();

}  // namespace CarCatalog
