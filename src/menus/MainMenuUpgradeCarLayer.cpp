#include "menus/MainMenuUpgradeCarLayer.h"

#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "menus/MenuSceneCache.h"

using namespace cocos2d;

CCScene* MainMenuUpgradeCarLayer::scene() {
  auto* kept = dynamic_cast<MainMenuUpgradeCarLayer*>(cachedTabLayer(kScreenUpgradeTab));
  if (kept && kept->builtForCar != selectedCarIndex) releaseTabScene(kScreenUpgradeTab);
  return cachedTabScene(kScreenUpgradeTab, []() -> MainMenuLayer* { return create(); });
}

MainMenuUpgradeCarLayer* MainMenuUpgradeCarLayer::create() {
  auto* layer = new MainMenuUpgradeCarLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool MainMenuUpgradeCarLayer::init() {
  builtForCar = selectedCarIndex;
  return initTab(kScreenUpgradeTab, Localization::translate("UPGRADE CAR"));
}
