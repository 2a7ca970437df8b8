// The --menu scenarios: a menu screen in place of a run, for pictures of
// the menus at any window size.
#include <algorithm>

#include "AutoplaySession.h"
#include "cocos2d.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveStore.h"
#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "menus/AchievementMenu.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuAbout.h"
#include "menus/MenuControls.h"
#include "menus/MenuSceneCache.h"
#include "menus/MoreMenu.h"
#include "menus/NewSettingsMenu.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"
#include "winrt/WindowsTools.h"

using namespace cocos2d;

namespace autoplay {

namespace {
CCScene* holding(CCLayer* layer) {
  if (!layer) return nullptr;
  CCScene* scene = CCScene::create();
  scene->addChild(layer);
  return scene;
}
}  // namespace

bool Session::showMenu() {
  if (!ok()) return false;
  selectedStageIndex = m_options.stageIndex;
  selectedCarIndex = m_options.carIndex;
  for (const auto& [key, value] : m_options.presetInts) SaveStore::setInt(key.c_str(), value);
  // Presets of saved records (coins, gems, unlocks, levels) reach the menus
  // once the records read their keys again.
  if (!m_options.presetInts.empty()) {
    totalCoins = SaveStore::getInt("coins", totalCoins);
    totalGems = SaveStore::getInt("gems", totalGems);
    // Pending chests (chestr, chests, chestg) open over the menu shown.
    pendingRedChests = SaveStore::getInt("chestr", pendingRedChests);
    pendingSilverChests = SaveStore::getInt("chests", pendingSilverChests);
    pendingGoldChests = SaveStore::getInt("chestg", pendingGoldChests);
    for (auto& stage : stageInfoList)
      if (stage) stage->load();
  }
  if (selectedCarIndex >= 0 && static_cast<size_t>(selectedCarIndex) < carCatalog.size())
    carCatalog[selectedCarIndex].load();
  m_runFrames = 0;
  gameSrand(m_options.seed);
  releaseMenuScenes();
  CCScene* scene = nullptr;
  const std::string& menu = m_options.menu;
  if (menu == "stage") {
    scene = MainMenuSelectStageLayer::scene(0);
  } else if (menu == "vehicle") {
    scene = MainMenuSelectCarLayer::scene();
  } else if (menu == "upgrade" || menu == "upgrade-offer") {
    if (menu == "upgrade-offer") {
      adsAllowed = 1;
      adsPerDay = std::max(adsPerDay, 10);
      adsPerSession = std::max(adsPerSession, 10);
      freeUpgradesPerSession = std::max(freeUpgradesPerSession, 3);
      upgradeOfferLevelLimit = std::max(upgradeOfferLevelLimit, 4);
      runsStarted = 8;
      WindowsTools::getInstance()->setVideoSource({[] { return true; }, [](int, bool) {}});
    }
    scene = MainMenuUpgradeCarLayer::scene();
  } else if (menu == "about") {
    scene = holding(MenuAbout::create());
  } else if (menu == "controls-pro" || menu == "controls-pocket") {
    controllerKind = menu == "controls-pro" ? 2 : 3;
    scene = holding(MenuControls::create());
  } else if (menu == "settings" || menu == "language") {
    scene = MainMenuSelectCarLayer::scene();
    MainMenuLayer* tab = cachedTabLayer(kScreenVehicleTab);
    if (tab) tab->onSettingsButton(nullptr);
    if (tab && tab->mSettingsPopup && menu == "language") tab->mSettingsPopup->onLanguage(nullptr);
  } else if (menu == "more" || menu == "more-pro") {
    if (menu == "more-pro") controllerKind = 2;
    scene = holding(MoreMenu::create());
  } else if (menu == "achievements") {
    scene = holding(AchievementMenu::create());
  } else if (menu == "garage") {
    // As a player: the VEHICLE tab with the garage open, its garage item
    // chosen; the tab's update then leads on to the garage.
    if (!carCatalog.empty()) carCatalog[0].unlocked = true;
    selectedCarIndex = 0;
    scene = MainMenuSelectCarLayer::scene();
    if (auto* tab = dynamic_cast<MainMenuSelectCarLayer*>(cachedTabLayer(kScreenVehicleTab)))
      tab->chooseCurrentVehicle();
  }
  if (!scene) return false;
  switchScene(scene);
  return true;
}

}  // namespace autoplay
