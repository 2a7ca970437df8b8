/*
 * Moves a vehicle record between memory and the save store under keys built from its id, and works
 * out the price and icon that a running festival changes.
 */
#include "vehicles/core/CarInfo.h"

#include "foundation/HostServices.h"
#include "foundation/SaveStore.h"

void CarInfo::load() {
  for (CarUpgradeInfo& upgrade : upgrades) upgrade.load();
  // A free vehicle is always unlocked; its key is never read.
  unlocked = price > 0 ? SaveStore::getBool((id + "_unlocked").c_str(), false) : true;
  chestConsumed = SaveStore::getBool((id + "_chestconsumed").c_str(), false);
  if (id == "jeep") chestConsumed = true;
}

void CarInfo::save() const {
  for (const CarUpgradeInfo& upgrade : upgrades) {
    SaveStore::setInt(upgrade.key.c_str(), upgrade.level);
    SaveStore::setInt(upgrade.highestKey.c_str(), upgrade.highestLevel);
  }
  // Written for free vehicles too, though load() ignores the stored value for them.
  SaveStore::setBool((id + "_unlocked").c_str(), unlocked);
  SaveStore::setBool((id + "_chestconsumed").c_str(), chestConsumed);
}

// Price and icon both ask this, so they switch together: 1000 and the festival icon, or the
// record's own values.
bool CarInfo::festivalDiscount() const { return id == "hippievan" && remoteSettingInt("brenfest", 0) == 1; }

int CarInfo::getPrice() const { return festivalDiscount() ? 1000 : price; }

std::string CarInfo::getIconName() const {
  return festivalDiscount() ? std::string("car-icon-hippievan-brenfest.png") : iconFile;
}

std::string CarInfo::getIconString() const {
  // Without a '.', find gives npos and substr returns the whole name.
  std::string name = getIconName();
  return name.substr(0, name.find('.'));
}
