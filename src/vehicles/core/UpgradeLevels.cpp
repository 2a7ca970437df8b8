/*
 * Copies a vehicle's upgrade levels from the catalogue into a fixed array of four, leaving 1
 * wherever the record has no entry.
 */
#include "vehicles/core/UpgradeLevels.h"

#include "vehicles/core/CarCatalog.h"

std::array<int, 4> catalogueUpgradeLevels(int vehicleIndex) {
  std::array<int, 4> levels{1, 1, 1, 1};
  if (vehicleIndex < 0 || static_cast<int>(carCatalog.size()) <= vehicleIndex) return levels;
  const auto& upgrades = carCatalog[static_cast<std::size_t>(vehicleIndex)].upgrades;
  for (std::size_t i = 0; i < levels.size() && i < upgrades.size(); ++i) levels[i] = upgrades[i].tuningLevel();
  return levels;
}
