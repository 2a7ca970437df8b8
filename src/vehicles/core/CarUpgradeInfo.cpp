#include "vehicles/core/CarUpgradeInfo.h"

#include "foundation/GameState.h"
#include "foundation/SaveStore.h"

namespace {
// Before per-vehicle keys the jeep kept its levels under fixed keys; they
// still provide the defaults, matched on the whole key.
int defaultLevelFor(const std::string& key) {
  if (key == "jeep_engine") return legacyEngineLevel;
  if (key == "jeep_suspension") return legacySuspensionLevel;
  if (key == "jeep_tires") return legacyTractionLevel;
  if (key == "jeep_awd") return legacyAwdLevel;
  return 1;
}
}  // namespace

void CarUpgradeInfo::load() {
  level = SaveStore::getInt(key.c_str(), defaultLevelFor(key));
  highestLevel = SaveStore::getInt(highestKey.c_str(), level);
  if (highestLevel < level) highestLevel = level;
}

int CarUpgradeInfo::tuningLevel() const {
  if (level < 1) return 1;
  return level > maxLevel ? maxLevel : level;
}
