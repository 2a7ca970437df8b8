/*
 * Runs the common part of a main tab: initTab builds the menu and tab bar, the shop button and
 * back key only record a request, and the scheduled updateTab runs it. onMenuShown repeats the
 * scheduling, input and banner setup when the layer is shown again.
 */
#include "menus/MainMenuTabLayer.h"

#include "foundation/GameState.h"
#include "winrt/AdBridge.h"

using namespace cocos2d;

bool MainMenuTabLayer::initTab(int screenId, const char* title) {
  mScreenId = screenId;
  mRequestedMenu = kMenuRequestNone;
  if (!initMenu(nullptr, true)) return false;
  // Any screen other than the stage tab gets the tune tab's focus, so a third kind of tab would
  // need its own case.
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
  // Each press undoes one thing: first the booster dialog, then an open modal. Only with neither
  // open does it ask for the vehicle tab.
  if (backClosesBoosterDialog()) return;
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
