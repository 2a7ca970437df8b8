/*
 * Registers the functions through which the loader and the run code reach the menus. After a run
 * all three tabs are requested before one is returned; which one depends on the stage that was
 * selected, on the caller's flag and on the tab shown last.
 */
#include "menus/MenuScreenHooks.h"

#include "foundation/AssetLoader.h"
#include "foundation/GameState.h"
#include "foundation/StageIds.h"
#include "gameplay/RunScreenHooks.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"

using namespace cocos2d;

namespace {

CCScene* tabAfterRun(bool backToLastTab) {
  CCScene* vehicleTab = MainMenuSelectCarLayer::scene();
  CCScene* stageTab = MainMenuSelectStageLayer::scene(0);
  CCScene* upgradeTab = MainMenuUpgradeCarLayer::scene();
  // Tested first, so the challenge leads to the stage tab even when the caller does not ask for
  // the last tab.
  if (selectedStageIndex == stage_id::kChallenge) return stageTab;
  if (!backToLastTab) return upgradeTab;
  if (lastMainMenuTab == kScreenStageTab) return stageTab;
  if (lastMainMenuTab == kScreenVehicleTab) return vehicleTab;
  return upgradeTab;
}

// A garage-car run without a workshop to return to.
CCScene* vehicleTabAfterRun() {
  CCScene* vehicleTab = MainMenuSelectCarLayer::scene();
  // Called only to have the tab built; its scene is not needed here.
  MainMenuSelectStageLayer::scene(0);
  MainMenuUpgradeCarLayer::scene();
  return vehicleTab;
}

}  // namespace

void installMenuScreenHooks() {
  AssetLoader::setFirstScreen([] { return MainMenuSelectCarLayer::scene(); });
  RunScreenHooks::setKeptScreensRelease(releaseMenuScenes);
  RunScreenHooks::setTabMaker(tabAfterRun);
  RunScreenHooks::setVehicleTabMaker(vehicleTabAfterRun);
}
