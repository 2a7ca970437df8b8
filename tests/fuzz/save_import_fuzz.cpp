// Importing a save document into a small game state: whatever the document
// holds, nothing is lowered and no upgrade passes its top level.
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "foundation/GameState.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

CarUpgradeInfo upgrade(const std::string& key, int maxLevel) {
  CarUpgradeInfo info;
  info.key = key;
  info.highestKey = key + "H";
  info.maxLevel = maxLevel;
  return info;
}

CarInfo car(const std::string& id, bool unlocked, std::vector<CarUpgradeInfo> upgrades) {
  CarInfo info;
  info.id = id;
  info.unlocked = unlocked;
  info.upgrades = std::move(upgrades);
  return info;
}

// Two vehicles and two stages, one of each already played a little.
void freshState() {
  carCatalog.clear();
  carCatalog.push_back(car("jeep", true, {upgrade("jeep_engine", 10), upgrade("jeep_tires", 5)}));
  carCatalog.push_back(car("bike", false, {upgrade("bike_engine", 6)}));
  carCatalog[0].upgrades[0].level = 2;
  stageInfoList.clear();
  stageInfoList.push_back(std::make_unique<StageInfo>(1, "countryside", "countryside", "countryside", "", 0,
                                                      "countryside.png", 100, 100, 10));
  stageInfoList.push_back(std::make_unique<StageInfo>(2, "moon", "moon", "moon", "", 100, "moon.png", 100, 100, 10));
  stageInfoList[0]->bestDistance = 300;
  adFreeFlag = false;
  adFreePurchased = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // What is merged matters here, not the store's file.
  SaveStore::setDiskWritesForTesting(false);
  freshState();
  SaveStore::setInt("vtx1-nitro", 4);
  SaveFile::importJson(fuzz::text(data, size).c_str());
  if (carCatalog[0].upgrades[0].level < 2 || stageInfoList[0]->bestDistance < 300 ||
      SaveStore::getInt("vtx1-nitro", 0) < 4)
    std::abort();  // the merge lowered something
  for (const CarInfo& info : carCatalog)
    for (const CarUpgradeInfo& u : info.upgrades)
      if (u.level > u.maxLevel || u.highestLevel > u.maxLevel) std::abort();
  return 0;
}
