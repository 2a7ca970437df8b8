#pragma once
// Test support for the save file: a small catalogue and stage list filled by
// hand, an empty store and roaming folder per test, and this thread playing
// the game thread so merges run when the test drains the queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/GameState.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "support/CCUserDefault.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace savefile_test {

inline CarUpgradeInfo upgrade(const std::string& key, int maxLevel) {
  CarUpgradeInfo info;
  info.key = key;
  info.highestKey = key + "H";
  info.maxLevel = maxLevel;
  return info;
}

inline CarInfo car(const std::string& id, int price, std::vector<CarUpgradeInfo> upgrades) {
  CarInfo info;
  info.id = id;
  info.price = price;
  info.unlocked = price == 0;
  info.upgrades = std::move(upgrades);
  return info;
}

inline std::unique_ptr<StageInfo> stage(int number, const std::string& id, int price) {
  return std::make_unique<StageInfo>(number, id, id, id, "", price, id + ".png", 100, 100, 10);
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gameThreadQueue().attachToCurrentThread();
    platform::gameThreadQueue().drain();
    SaveFile::resetForTesting();
    SaveFile::setWriteHookForTesting(nullptr);
    std::filesystem::remove(SaveFile::filePath());
    std::filesystem::remove(SaveFile::damagedFilePath());
    emptyStore();
    savedAdFree = adFreeFlag;
    savedPurchased = adFreePurchased;
    adFreeFlag = false;
    adFreePurchased = false;
    buildFreshState();
  }

  void TearDown() override {
    SaveFile::finishPendingWork(std::chrono::seconds(10));
    SaveFile::setWriteHookForTesting(nullptr);
    platform::gameThreadQueue().drain();
    carCatalog.clear();
    stageInfoList.clear();
    adFreeFlag = savedAdFree;
    adFreePurchased = savedPurchased;
  }

  // As on a new machine: no keys at all.
  static void emptyStore() {
    cocos2d::CCUserDefault* store = cocos2d::CCUserDefault::sharedUserDefault();
    std::remove(store->getXMLFilePath().c_str());
    cocos2d::CCUserDefault::purgeSharedUserDefault();
  }

  // Jeep (free) with two upgrades, a locked bike, an unlocked van; a free
  // countryside, a locked desert, an unlocked moon. Nothing played yet.
  static void buildFreshState() {
    carCatalog.clear();
    carCatalog.push_back(car("jeep", 0, {upgrade("jeep_engine", 10), upgrade("jeep_tires", 5)}));
    carCatalog.push_back(car("bike", 1000, {upgrade("bike_engine", 6)}));
    carCatalog.push_back(car("van", 500, {upgrade("van_engine", 8)}));
    stageInfoList.clear();
    stageInfoList.push_back(stage(1, "countryside", 0));
    stageInfoList.push_back(stage(2, "desert", 2000));
    stageInfoList.push_back(stage(3, "moon", 100));
  }

  // Some progress on top of the fresh state.
  static void playSome() {
    carCatalog[0].upgrades[0].level = 3;
    carCatalog[0].upgrades[0].highestLevel = 4;
    carCatalog[2].unlocked = true;
    carCatalog[2].upgrades[0].level = 2;
    carCatalog[2].upgrades[0].highestLevel = 2;
    StageInfo& countryside = *stageInfoList[0];
    countryside.level = 2;
    countryside.bestDistance = 500;
    countryside.vehicleBest[0] = 500;
    countryside.vehicleBest[2] = 120;
    stageInfoList[2]->unlocked = true;
    SaveStore::setInt("vtx1-nitro", 3);
    adFreeFlag = true;
  }

  static StageInfo& stageNamed(const char* id) { return *findStageInfo(id); }
  static CarInfo& carNamed(const char* id) { return carCatalog[static_cast<std::size_t>(CarCatalog::indexOfId(id))]; }

  bool savedAdFree = false;
  bool savedPurchased = false;
};

}  // namespace savefile_test
