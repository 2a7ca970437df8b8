#pragma once
// The catalogue record of one vehicle: its id, unlock and chest state, and
// its upgrades, with their saved keys.
#include <string>
#include <vector>

#include "vehicles/core/CarUpgradeInfo.h"

class CarInfo {
 public:
  bool chestConsumed = true;  // true until loaded
  std::vector<CarUpgradeInfo> upgrades;
  std::string id;
  int price = 0;  // 0: free, and then always unlocked
  bool unlocked = false;

  // Reads the upgrades, the unlock state of a priced vehicle and the chest
  // state (the jeep's chest always counts as opened).
  void load();
  // Writes every upgrade's level and highest level, then the unlock and
  // chest state. Does not flush.
  void save() const;
};
