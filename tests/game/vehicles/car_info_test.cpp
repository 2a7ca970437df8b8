// Saved state of the vehicle records: defaults, the jeep's legacy keys, the
// highest level and the unlock and chest flags.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/GameState.h"
#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"
#include "vehicles/core/CarCatalog.h"

using cocos2d::CCUserDefault;

namespace {

// Builds vehicle records by hand and runs them through load and save against the shared store,
// which SetUp empties before each test. Here an upgrade has two keys, one for its level and the
// same with an H added for its highest level. Tests put values in the store or in the legacy
// globals first, then call load and read the fields, as load is what brings the two sources
// together. The jeep costs nothing and falls back to the legacy globals; the racecar has a price
// and does neither.
CarInfo makeCar(const std::string& id, int price, std::initializer_list<const char*> upgrades) {
  CarInfo car;
  car.id = id;
  car.price = price;
  for (const char* key : upgrades) {
    CarUpgradeInfo upgrade;
    upgrade.key = key;
    upgrade.highestKey = std::string(key) + "H";
    upgrade.maxLevel = 10;
    car.upgrades.push_back(upgrade);
  }
  return car;
}

class CarInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    foundation_test::privateHome();
    CCUserDefault::purgeSharedUserDefault();
    std::remove(store()->getXMLFilePath().c_str());
    // Asking for the file path above builds the store again, perhaps from the old file, so it is
    // dropped a second time once that file is gone.
    CCUserDefault::purgeSharedUserDefault();
    // These levels are globals, so a value raised by one test would otherwise reach the next.
    legacyEngineLevel = legacySuspensionLevel = legacyAwdLevel = legacyTractionLevel = 1;
  }
  static CCUserDefault* store() { return CCUserDefault::sharedUserDefault(); }

  CarInfo jeep = makeCar("jeep", 0, {"jeep_engine", "jeep_suspension", "jeep_tires", "jeep_awd"});
  CarInfo racecar = makeCar("racecar", 20000, {"racecar_engine", "racecar_downforce"});
};

TEST_F(CarInfoTest, FreshStoreGivesLevelOneLockedVehiclesAndClosedChests) {
  jeep.load();
  racecar.load();
  for (const CarInfo* car : {&jeep, &racecar}) {
    for (const CarUpgradeInfo& upgrade : car->upgrades) {
      EXPECT_EQ(upgrade.level, 1) << upgrade.key;
      EXPECT_EQ(upgrade.highestLevel, 1) << upgrade.key;
    }
  }
  EXPECT_TRUE(jeep.unlocked);
  EXPECT_FALSE(racecar.unlocked);
  EXPECT_TRUE(jeep.chestConsumed);  // the jeep's chest never counts as closed
  EXPECT_FALSE(racecar.chestConsumed);
}

TEST_F(CarInfoTest, JeepLevelsDefaultToTheLegacyKeysUntilSaved) {
  legacyEngineLevel = 7;
  legacyTractionLevel = 4;
  legacySuspensionLevel = 2;
  legacyAwdLevel = 3;
  // The tires take the traction level, here 4, when they have no key of their own. Storing 9 shows
  // which source wins.
  store()->setIntegerForKey("jeep_tires", 9);  // a stored level wins over its legacy key
  jeep.load();
  EXPECT_EQ(jeep.upgrades[0].level, 7);
  EXPECT_EQ(jeep.upgrades[1].level, 2);
  EXPECT_EQ(jeep.upgrades[2].level, 9);
  EXPECT_EQ(jeep.upgrades[3].level, 3);
  jeep.save();
  EXPECT_EQ(store()->getIntegerForKey("jeep_engine"), 7);
  legacyEngineLevel = 1;
  jeep.load();
  EXPECT_EQ(jeep.upgrades[0].level, 7);  // from now on the jeep's own key counts
  racecar.load();
  EXPECT_EQ(racecar.upgrades[0].level, 1);  // legacy keys are the jeep's alone
}

TEST_F(CarInfoTest, HighestLevelNeverLoadsBelowTheLevel) {
  store()->setIntegerForKey("racecar_engine", 5);
  store()->setIntegerForKey("racecar_engineH", 3);
  store()->setIntegerForKey("racecar_downforce", 2);
  store()->setIntegerForKey("racecar_downforceH", 6);
  racecar.load();
  // The larger number wins: level 5 with a stored highest of 3 loads as 5, while level 2 with a
  // stored 6 keeps the 6.
  EXPECT_EQ(racecar.upgrades[0].highestLevel, 5);
  EXPECT_EQ(racecar.upgrades[1].level, 2);
  EXPECT_EQ(racecar.upgrades[1].highestLevel, 6);
}

TEST_F(CarInfoTest, UnlockKeyOfAFreeVehicleIsNeverRead) {
  // False is stored on purpose: the jeep would be true by default, so only a contrary value shows
  // that its keys are passed over.
  store()->setBoolForKey("jeep_unlocked", false);
  store()->setBoolForKey("jeep_chestconsumed", false);
  store()->setBoolForKey("racecar_unlocked", true);
  store()->setBoolForKey("racecar_chestconsumed", true);
  jeep.load();
  racecar.load();
  EXPECT_TRUE(jeep.unlocked);
  EXPECT_TRUE(jeep.chestConsumed);
  EXPECT_TRUE(racecar.unlocked);
  EXPECT_TRUE(racecar.chestConsumed);
}

TEST_F(CarInfoTest, SaveWritesWhatLoadReadsWithoutFlushing) {
  racecar.upgrades[0].level = 4;
  racecar.upgrades[0].highestLevel = 8;
  racecar.unlocked = true;
  racecar.chestConsumed = true;
  racecar.save();
  CarInfo again = makeCar("racecar", 20000, {"racecar_engine", "racecar_downforce"});
  again.load();
  EXPECT_EQ(again.upgrades[0].level, 4);
  EXPECT_EQ(again.upgrades[0].highestLevel, 8);
  EXPECT_TRUE(again.unlocked);
  EXPECT_TRUE(again.chestConsumed);
  // Dropping the store loses what was held in memory. Had save flushed, the new store would find
  // the key in its file.
  CCUserDefault::purgeSharedUserDefault();  // nothing reached the disk
  EXPECT_FALSE(store()->isKeyPresent("racecar_engine"));
}

}  // namespace
