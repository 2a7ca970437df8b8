#pragma once
// The catalogue record of one vehicle: its id, texts, icons, price, unlock
// and chest state, and its upgrades with their saved keys.
#include <string>
#include <vector>

#include "vehicles/core/CarUpgradeInfo.h"

class CarInfo {
 public:
  bool chestConsumed = true;  // true until loaded
  int number = 0;             // equals the position except for the last two
  std::vector<CarUpgradeInfo> upgrades;
  std::string id;
  std::string iconFile;     // "car-icon-jeep.png"
  std::string menuIcon;     // without extension
  std::string vehicleIcon;  // without extension
  std::string displayName;  // translated at build
  std::string nameText;
  std::string description;  // translated at build
  int price = 0;            // 0: free, and then always unlocked
  bool unlocked = false;
  int currency = 0;  // 1: price in gems, 0: in coins

  // Reads the upgrades, the unlock state of a priced vehicle and the chest
  // state (the jeep's chest always counts as opened).
  void load();
  // Writes every upgrade's level and highest level, then the unlock and
  // chest state. Does not flush.
  void save() const;

  // The unlock price shown and charged: a festival may discount the van.
  int getPrice() const;
  std::string getIconName() const;
  // The icon name up to its first '.', e.g. "car-icon-jeep".
  std::string getIconString() const;
  std::string getMenuIcon() const { return menuIcon; }
  std::string getVehicleIcon() const { return vehicleIcon; }
  const char* recordSecondTextCStr() const { return id.c_str(); }

 private:
  bool festivalDiscount() const;
};
