/*
 * Reads four tuning levels from a catalogue entry through one shared loop; the two public
 * functions differ only in the value they take from an upgrade.
 */
#include "vehicles/bikes/UpgradeLevels.h"

#include "vehicles/core/CarCatalog.h"

namespace {
template <class Read>
BikeLevels readUpgrades(int index, Read read) {
  BikeLevels levels;
  if (index < 0 || static_cast<int>(carCatalog.size()) <= index) return levels;  // no catalogue: level 1
  const auto& upgrades = carCatalog[static_cast<std::size_t>(index)].upgrades;
  int* fields[] = {&levels.engine, &levels.suspension, &levels.tires, &levels.fourth};
  // Fields beyond the end of a shorter upgrade list keep their BikeLevels defaults.
  for (std::size_t i = 0; i < 4 && i < upgrades.size(); ++i) *fields[i] = read(upgrades[i]);
  return levels;
}
}  // namespace

BikeLevels catalogueLevels(int index) {
  return readUpgrades(index, [](const CarUpgradeInfo& upgrade) { return upgrade.tuningLevel(); });
}

BikeLevels catalogueMaxLevels(int index) {
  return readUpgrades(index, [](const CarUpgradeInfo& upgrade) { return upgrade.maxLevel; });
}
