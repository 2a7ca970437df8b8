#include "menus/MainMenuTabLayer.h"

#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "menus/MenuSceneCache.h"
#include "winrt/AdBridge.h"

using namespace cocos2d;

bool MainMenuTabLayer::initTab(int screenId, const char* title) {
  mScreenId = screenId;
  mRequestedMenu = kMenuRequestNone;
  if (!initMenu(nullptr, true)) return false;
  const int tabFocus = screenId == kScreenStageTab ? kFocusStageTab : kFocusTuneTab;
  // Nothing to focus in the content yet: the focus starts on the tab itself.
  mFocus = tabFocus;
  mLastTabFocus = tabFocus;
  setTitleText(title);

  tabMenu = CCMenu::create();
  tabMenu->setPosition(CCPoint(0, 20));
  createTabBar(tabMenu, screenId, this, menu_selector(MainMenuTabLayer::onShopButton));
  mTabBar->addChild(tabMenu, 1);

  schedule(schedule_selector(MainMenuTabLayer::updateTab));
  setTouchEnabled(true);
  setKeypadEnabled(true);
  if (!adFreeFlag) showBanners();
  return true;
}

void MainMenuTabLayer::onMenuShown() {
  closePopups();
  MainMenuLayer::onMenuShown();
  updateTabBar(mScreenId);
  schedule(schedule_selector(MainMenuTabLayer::updateTab));
  setTouchEnabled(true);
  setKeypadEnabled(true);
  if (!adFreeFlag) showBanners();
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
}

void MainMenuTabLayer::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  if (tabMenu) tabMenu->setTouchEnabled(enabled);
}

void MainMenuTabLayer::keyBackClicked() {
  if (!mTransitionDone) return;
  playMenuClick();
  if (mSettingsPopup) return;
  if (mModal) {
    closePopups();
    return;
  }
  mRequestedMenu = kMenuRequestVehicleTab;
}

void MainMenuTabLayer::updateTab(float) {
  if (mSettingsPopup) return;
  runRequestedMenu();
}

void MainMenuTabLayer::onShopButton(CCObject*) {
  playMenuClick();
  mShopTarget = -1;
  mRequestedMenu = kMenuRequestShop;
}

CCScene* MainMenuSelectStageLayer::scene(bool challenge) {
  CCScene* scene = cachedTabScene(kScreenStageTab, []() -> MainMenuLayer* { return create(); });
  if (auto* layer = dynamic_cast<MainMenuSelectStageLayer*>(cachedTabLayer(kScreenStageTab)))
    layer->openedOnChallenge = challenge;
  return scene;
}

MainMenuSelectStageLayer* MainMenuSelectStageLayer::create() {
  auto* layer = new MainMenuSelectStageLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool MainMenuSelectStageLayer::init() { return initTab(kScreenStageTab, Localization::translate("SELECT STAGE")); }

void MainMenuSelectStageLayer::updateTab(float dt) {
  // The unlock and entry prompts come with the stage list; the request is
  // taken so it cannot fire on a later visit.
  stageUnlockPromptRequested = false;
  MainMenuTabLayer::updateTab(dt);
}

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
