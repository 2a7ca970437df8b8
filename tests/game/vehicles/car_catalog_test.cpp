// The catalogue: its table, its queries, and its records surviving saves
// and rebuilds.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"
#include "vehicles/core/CarCatalog.h"

using cocos2d::CCUserDefault;

namespace {

// Every test gets a catalogue built over an emptied store, because carCatalog and the shared
// CCUserDefault are globals that outlive a single test. Tests change records in memory, then
// either save them or call build() again to see what survives.
class CarCatalogTest : public testing::Test {
 protected:
  void SetUp() override {
    foundation_test::privateHome();
    // The shared store is dropped on both sides of the file removal. The first purge lets the next
    // instance start under the private home; the second discards the instance that
    // getXMLFilePath() needed, which could still hold values from the deleted file.
    CCUserDefault::purgeSharedUserDefault();
    std::remove(store()->getXMLFilePath().c_str());
    CCUserDefault::purgeSharedUserDefault();
    // build() keeps the state of records already present, so without this clear the unlocks and
    // levels set by one test would leak into the next.
    carCatalog.clear();
    CarCatalog::build();
  }
  static CCUserDefault* store() { return CCUserDefault::sharedUserDefault(); }
  // An unknown id gives -1, which the cast turns into a huge index that at() rejects instead of
  // reading out of range. Fetch the reference again after a clear() and build(), since the old
  // record is gone by then.
  static CarInfo& car(const char* id) { return carCatalog.at(static_cast<std::size_t>(CarCatalog::indexOfId(id))); }
};

TEST_F(CarCatalogTest, TableHoldsThirtyFourRecordsWithUniqueKeysAndIcons) {
  ASSERT_EQ(carCatalog.size(), 34u);
  EXPECT_EQ(CarCatalog::instance(), &carCatalog);
  std::set<std::string> keys, icons, ids;
  for (std::size_t i = 0; i < carCatalog.size(); ++i) {
    const CarInfo& record = carCatalog[i];
    EXPECT_TRUE(ids.insert(record.id).second) << record.id;
    EXPECT_TRUE(icons.insert(record.iconFile).second) << record.id;
    EXPECT_EQ(record.upgrades.size(), i == 0 ? 0u : 4u) << record.id;
    // Position and number agree only for 0 to 31; the last two records are swapped and have their
    // own test.
    if (i < 32) {
      EXPECT_EQ(record.number, static_cast<int>(i));
    }
    // The key set spans all vehicles, not one record, because levels are stored under these keys:
    // two upgrades sharing a key would overwrite each other's saved level.
    for (const CarUpgradeInfo& upgrade : record.upgrades) {
      EXPECT_TRUE(keys.insert(upgrade.key).second) << upgrade.key;
      EXPECT_EQ(upgrade.highestKey, upgrade.key + "H");
      EXPECT_GT(upgrade.maxLevel, 1);
      EXPECT_GT(upgrade.basePrice, 0);
      EXPECT_FALSE(upgrade.description.empty());
    }
  }
  // The keys that do not follow the id.
  for (const char* key : {"chopper_engine", "bike_sissybar", "bike_fork", "reindeers", "reindeer_shoes",
                          "reindeer_food", "firetruck_tire"})
    EXPECT_EQ(keys.count(key), 1u) << key;
  EXPECT_EQ(carCatalog[0].nameText, "CUSTOMCAR");
  EXPECT_EQ(carCatalog[0].displayName, "GARAGE");
  EXPECT_EQ(carCatalog[0].currency, 1);
  EXPECT_EQ(carCatalog[0].price, 300);
  EXPECT_TRUE(car("jeep").description.empty());
  EXPECT_EQ(car("jeep").upgrades[3].key, "jeep_awd");
  EXPECT_EQ(car("jeep").upgrades[3].maxLevel, 10);
}

// Position and number can't be used interchangeably here: indexOfId("sleigh") gives 33, while that
// record's number is 32.
TEST_F(CarCatalogTest, LastTwoPositionsCarryEachOthersNumbers) {
  EXPECT_EQ(carCatalog[32].id, "bubblecar");
  EXPECT_EQ(carCatalog[32].number, 33);
  EXPECT_EQ(carCatalog[33].id, "sleigh");
  EXPECT_EQ(carCatalog[33].number, 32);
}

TEST_F(CarCatalogTest, IdLookupIsExact) {
  EXPECT_EQ(CarCatalog::indexOfId("custom1"), 0);
  EXPECT_EQ(CarCatalog::indexOfId("jeep"), 1);
  EXPECT_EQ(CarCatalog::indexOfId("sleigh"), 33);
  EXPECT_EQ(CarCatalog::indexOfId("Jeep"), -1);
  EXPECT_EQ(CarCatalog::indexOfId(""), -1);
  EXPECT_STREQ(carCatalog[1].recordSecondTextCStr(), "jeep");
}

TEST_F(CarCatalogTest, FreshStoreUnlocksOnlyTheJeepAndTheGarageNeverCounts) {
  EXPECT_EQ(CarCatalog::countUnlocked(), 1);
  EXPECT_TRUE(car("jeep").unlocked);
  EXPECT_TRUE(car("jeep").chestConsumed);
  EXPECT_FALSE(car("racecar").chestConsumed);
  EXPECT_FALSE(carCatalog[0].unlocked);
  carCatalog[0].unlocked = true;  // bought with gems
  EXPECT_EQ(CarCatalog::countUnlocked(), 1);
  car("tank").unlocked = true;
  EXPECT_EQ(CarCatalog::countUnlocked(), 2);
}

TEST_F(CarCatalogTest, FullyUpgradedCountsLockedVehiclesAndNeedsExactMaximum) {
  EXPECT_EQ(CarCatalog::countFullyUpgraded(), 0);
  CarInfo& tank = car("tank");
  // All four upgrades have to sit at their maximum for the vehicle to count, and being locked
  // doesn't exclude it.
  for (CarUpgradeInfo& upgrade : tank.upgrades) upgrade.level = upgrade.maxLevel;
  EXPECT_FALSE(tank.unlocked);
  EXPECT_EQ(CarCatalog::countFullyUpgraded(), 1);
  tank.upgrades[2].level = tank.upgrades[2].maxLevel + 1;  // above the maximum: not equal
  EXPECT_EQ(CarCatalog::countFullyUpgraded(), 0);
}

// The stored 100000 is read into level unchanged but tunes as 13, and -4 tunes as 1. The second
// upgrade has nothing stored and also tunes as 1.
TEST_F(CarCatalogTest, TuningLevelIsClampedWhileTheStoredLevelStays) {
  store()->setIntegerForKey("jeep_engine", 100000);
  store()->setIntegerForKey("jeep_tires", -4);
  carCatalog.clear();  // a fresh start reads the corrupt store
  CarCatalog::build();
  const CarInfo& jeep = car("jeep");
  EXPECT_EQ(jeep.upgrades[0].level, 100000);
  EXPECT_EQ(jeep.upgrades[0].tuningLevel(), 13);
  EXPECT_EQ(jeep.upgrades[2].tuningLevel(), 1);
  EXPECT_EQ(jeep.upgrades[1].tuningLevel(), 1);
}

TEST_F(CarCatalogTest, SaveThenRebuildRestoresEveryRecord) {
  car("truck").unlocked = true;
  car("truck").upgrades[1].level = 6;
  // Level and highest level differ, 6 against 9, so a save or load that mixed up the two would
  // show.
  car("truck").upgrades[1].highestLevel = 9;
  car("dragster").chestConsumed = true;
  for (const CarInfo& record : carCatalog) record.save();
  carCatalog.clear();  // as after a restart
  CarCatalog::build();
  EXPECT_TRUE(car("truck").unlocked);
  EXPECT_EQ(car("truck").upgrades[1].level, 6);
  EXPECT_EQ(car("truck").upgrades[1].highestLevel, 9);
  EXPECT_TRUE(car("dragster").chestConsumed);
  EXPECT_FALSE(car("tank").unlocked);
}

// Unlike the restart tests, carCatalog isn't cleared here, so build() meets live records and must
// not replace their state with the older stored values.
TEST_F(CarCatalogTest, LanguageRebuildKeepsUnsavedChanges) {
  car("hotrod").unlocked = true;
  car("hotrod").upgrades[0].level = 3;
  CarCatalog::build();  // nothing was saved in between
  EXPECT_TRUE(car("hotrod").unlocked);
  EXPECT_EQ(car("hotrod").upgrades[0].level, 3);
  // Only level was set, to 3; the highest level is expected to have caught up with it by the end
  // of the rebuild.
  EXPECT_EQ(car("hotrod").upgrades[0].highestLevel, 3);
}

TEST_F(CarCatalogTest, IconStringCutsAtTheFirstDot) {
  EXPECT_EQ(car("jeep").getIconString(), "car-icon-jeep");
  EXPECT_EQ(car("jeep").getMenuIcon(), "caricons/icon-car-jeep");
  // The picture name need not follow the id: the train's icon is named after a rollercoaster.
  EXPECT_EQ(car("train").getVehicleIcon(), "caricons/vehicle-icon-rollercoaster");
  CarInfo plain;
  // With no dot to cut at, the whole name comes back.
  plain.iconFile = "noextension";
  EXPECT_EQ(plain.getIconString(), "noextension");
}

TEST_F(CarCatalogTest, WithoutTheFestivalSettingTheVanHasItsOwnPriceAndIcon) {
  EXPECT_EQ(car("hippievan").getPrice(), 120000);
  // getIconName() keeps the extension that getIconString() cuts off.
  EXPECT_EQ(car("hippievan").getIconName(), "car-icon-hippievan.png");
  EXPECT_EQ(car("jeep").getPrice(), 0);
}

}  // namespace
