#pragma once
// One upgrade of a vehicle record, with its saved level and highest level.
#include <string>

class CarUpgradeInfo {
 public:
  std::string key;         // saved level, e.g. "jeep_engine"
  std::string highestKey;  // key + "H": highest level ever reached
  int level = 1;
  int maxLevel = 1;
  int highestLevel = 1;  // never below level once loaded

  // Reads level (default 1; the jeep's first four from their legacy keys as
  // the game-data load left them) and the highest level.
  void load();
};
