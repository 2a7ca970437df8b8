#pragma once
// One upgrade of a vehicle record, with its saved level and highest level.
#include <string>

class CarUpgradeInfo {
 public:
  std::string key;         // saved level, e.g. "jeep_engine"
  std::string highestKey;  // key + "H": highest level ever reached
  std::string displayName;
  std::string description;
  std::string iconKey;  // upgrade screen icon, e.g. "MainMenuUpgradeEngine"
  int level = 1;        // as stored: may lie above maxLevel in a corrupt store
  int maxLevel = 1;
  int basePrice = 0;     // coins; raising from L to L+1 costs basePrice * (L+1)^2
  int highestLevel = 1;  // never below level once loaded

  // Reads level (default 1; the jeep's first four from their legacy keys as
  // the game-data load left them) and the highest level.
  void load();

  // The level a vehicle tunes with: the stored level clamped to 1..maxLevel,
  // so a corrupt store cannot give infinite motor speeds.
  int tuningLevel() const;
};
