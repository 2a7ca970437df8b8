/*
 * Builds the upgrade screen of the selected car, with one row button for each of its upgrades in a
 * centred strip on the tab bar. The rows belong to the car they were built for, so scene discards
 * a kept layer once another car is selected. Requests wait in mRequestedMenu until the scheduled
 * updateTab runs the ones it handles. Keyboard focus inside the rows is the pair focusedRow and
 * focusedElement, where element 0 is a row's down button and element 1 its buy or up button. The
 * levels noted at build time decide whether leaving the tab needs a save.
 */
#include "menus/MainMenuUpgradeCarLayer.h"

#include <algorithm>
#include <cstring>

#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFile.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "menus/FormatString.h"
#include "menus/InAppNitroMenuButton.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MenuSceneCache.h"
#include "menus/MenuSetUpgradeLevelButton.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {
constexpr float kRowWidth = 195.0f;
constexpr float kRowY = 215.0f;
constexpr int kOfferDrawSides = 80;
constexpr int kOfferOddsPerRun = 10;
constexpr int kReviewFromBuild = 4;

bool validCar(int index) { return index >= 0 && static_cast<size_t>(index) < carCatalog.size(); }
}  // namespace

CCScene* MainMenuUpgradeCarLayer::scene() {
  auto* kept = dynamic_cast<MainMenuUpgradeCarLayer*>(cachedTabLayer(kScreenUpgradeTab));
  // The rows are created with pointers to one car's upgrades, so a layer kept for another car
  // cannot be reused. It is released before the lookup below, which then has to create a new one.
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

MainMenuUpgradeCarLayer::~MainMenuUpgradeCarLayer() = default;

bool MainMenuUpgradeCarLayer::init() {
  if (!initMenu(nullptr, true)) return false;
  mScreenId = kScreenUpgradeTab;
  mRequestedMenu = kMenuRequestNone;
  focusedRow = 2;
  focusedElement = 0;
  builtForCar = selectedCarIndex;
  mFocus = kFocusStartButton;
  mLastTabFocus = kFocusStartButton;
  setKeypadEnabled(true);
  setTitleText(Localization::translate("UPGRADE CAR"));

  createBoosterButton();
  fitTitle();

  bottomMenu = CCMenu::create();
  rowsMenu = CCMenu::create();
  createTabBar(bottomMenu, kScreenUpgradeTab, this, menu_selector(MainMenuUpgradeCarLayer::onShopTabPressed));

  if (validCar(selectedCarIndex)) {
    CarInfo& car = carCatalog[selectedCarIndex];
    const int n = static_cast<int>(car.upgrades.size());
    // Centres the strip on 0. Four rows start at 97.5 - 390 = -292.5 and follow at -97.5, 97.5 and
    // 292.5.
    const float x0 = kRowWidth / 2 - n * kRowWidth / 2;
    const int candidate = offerCandidate(car);
    for (int i = 0; i < n; ++i) {
      CarUpgradeInfo& upgrade = car.upgrades[i];
      char title[256];
      formatString(title, sizeof title, Localization::translate("UPGRADE %s?"), upgrade.displayName);
      // Ask once per row and build: the check can use up a random draw and, when it succeeds,
      // resets runsStarted.
      const bool offered = offersFreeUpgrade(i, candidate);
      MenuSetUpgradeLevelButton* row = MenuSetUpgradeLevelButton::create(
          &upgrade, this, title, rowsMenu, offered, offered ? this : nullptr, CCPoint(x0 + i * kRowWidth, kRowY));
      // A row that could not be created is left out of rows, so a position in rows need not equal
      // the upgrade's index.
      if (!row) continue;
      mTabBar->addChild(row, 2);
      rows.push_back(row);
      if (i < 4) levelsAtBuild[i] = upgrade.level;
    }
  }

  bottomMenu->setPosition(CCPoint(0, 20));
  rowsMenu->setPosition(CCPoint(0, 0));
  mTabBar->addChild(bottomMenu, 1);
  mTabBar->addChild(rowsMenu, 2);
  if (!adFreeFlag) showBanners();
  askForReviewOnBuild();
  // Needs the tab bar and rowsMenu in place, because the override returns early without them and
  // the rows would keep their unscaled position.
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
  schedule(schedule_selector(MainMenuUpgradeCarLayer::updateTab));
  setTouchEnabled(true);
  return true;
}

// Picks the upgrade with the lowest highestLevel; the first one wins a tie, so levels 3, 1, 1, 2
// give index 1. A car without upgrades gives -1, which matches no row.
int MainMenuUpgradeCarLayer::offerCandidate(const CarInfo& car) {
  // The custom vehicle never offers.
  if (car.id.find("custom") != std::string::npos) return -1;
  int candidate = -1;
  for (size_t i = 0; i < car.upgrades.size(); ++i)
    if (candidate < 0 || car.upgrades[i].highestLevel < car.upgrades[candidate].highestLevel)
      candidate = static_cast<int>(i);
  return candidate;
}

// Caps the rows' combined scale at 0.85, where s is the scale of the tab bar they hang on. For s =
// 1, k is 0.85 and the menu moves by -60 across and about -15 up. For s = 0.5, k stays 1 and only
// the height changes, by 140 / 0.5 - 140 = 140. The first test prevents a division by zero.
MainMenuUpgradeCarLayer::RowsPlacement MainMenuUpgradeCarLayer::rowsMenuPlacement(float s) {
  if (s <= 0) return {1.0f, CCPoint(0, 0)};
  const float k = s > 0.85f ? 0.85f / s : 1.0f;
  return {k, CCPoint(-(1 - k) * 400, 140 / (k * s) - 140 - (1 - k) * 265)};
}

// The checks without side effects come first and the random draw last, so a row that cannot carry
// an offer neither uses a random number nor resets the run count.
bool MainMenuUpgradeCarLayer::offersFreeUpgrade(int index, int candidate) {
  if (!validCar(selectedCarIndex) || index < 0 ||
      static_cast<size_t>(index) >= carCatalog[selectedCarIndex].upgrades.size())
    return false;
  if (!adsAllowed || !isRewardedVideoAvailable()) return false;
  if (adsPerDay - adsWatchedToday <= 0 || adsPerSession - videosWatchedSinceStart <= 0) return false;
  if (freeUpgradesPerSession <= freeUpgradesThisSession) return false;
  if (index != candidate) return false;
  const CarUpgradeInfo& upgrade = carCatalog[selectedCarIndex].upgrades[index];
  // An upgrade that has already reached its top level, or has gone past the offer limit, gets no
  // free step.
  if (upgrade.highestLevel == upgrade.maxLevel || upgrade.highestLevel > upgradeOfferLevelLimit) return false;
  // The chance grows with the runs started since the last offer: 3 runs accept remainders below 30
  // out of 80, and from 8 runs on the draw always succeeds.
  if (gameRand() % kOfferDrawSides >= runsStarted * kOfferOddsPerRun) return false;
  // A granted offer starts the count again, so the next one has to build up its odds from nothing.
  runsStarted = 0;
  return true;
}

// Counting from 0, the first four builds raise and save the counter. From the fifth on it stays at
// 4 and each build calls askForReview.
void MainMenuUpgradeCarLayer::askForReviewOnBuild() {
  if (showEulaCounter >= kReviewFromBuild) askForReview();
  // Read for the remote statistics; the placement itself is not used.
  if (showEulaCounter >= kReviewFromBuild - 1) (void)menuRemoteInt("eula_placement", 0);
  if (showEulaCounter < kReviewFromBuild) {
    ++showEulaCounter;
    SaveData::save(true);
  }
}

// A long title that would run into the coin counter gives way to the
// selected stage's name.
void MainMenuUpgradeCarLayer::fitTitle() {
  if (!mTitleLabel || !mCoinCounter) return;
  CCLabelBMFont* counterText = mCoinCounter->label;
  if (!counterText) return;
  // The counter's text runs right from its position and the title runs left from its own, so these
  // are the two edges that could meet. With the counter ending at 250 and the title starting at
  // 270, the gap is under 30 and the title is replaced. Without a valid stage index the long title
  // stays.
  const float counterRight =
      mCoinCounter->getPositionX() + counterText->getContentSize().width * counterText->getScaleX();
  const float titleLeft = mTitleLabel->getPositionX() - mTitleLabel->getContentSize().width * mTitleLabel->getScaleX();
  if (counterRight + 30 <= titleLeft) return;
  if (selectedStageIndex < 0 || static_cast<size_t>(selectedStageIndex) >= stageInfoList.size()) return;
  setTitleText(stageInfoList[selectedStageIndex]->getTitleText());
}

// Left of every other title button, the video button included, at the
// title buttons' own scale (the booster button of the other screens).
void MainMenuUpgradeCarLayer::placeBoosterButton() { layoutBoosterButton(); }

void MainMenuUpgradeCarLayer::onScreenResize(const CCSize& winSize) {
  MainMenuLayer::onScreenResize(winSize);
  placeBoosterButton();
  // A resize can arrive while the menus do not exist yet.
  if (!rowsMenu || !mTabBar) return;
  // The rows partly offset the tab bar's scale, so they are placed anew whenever that scale may
  // have changed.
  const RowsPlacement placement = rowsMenuPlacement(mTabBar->getScale());
  rowsMenu->setScale(placement.scale);
  rowsMenu->setPosition(placement.position);
}

void MainMenuUpgradeCarLayer::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  // Each CCMenu takes touches on its own, so both have to be switched along with the layer.
  if (bottomMenu) bottomMenu->setTouchEnabled(enabled);
  if (rowsMenu) rowsMenu->setTouchEnabled(enabled);
  // The rows' own menus never take touches (see the row).
}

bool MainMenuUpgradeCarLayer::isContentScrolling() {
  auto tracking = [](CCMenu* menu) { return menu && menu->getState() == kCCMenuStateTrackingTouch; };
  return tracking(bottomMenu) || tracking(rowsMenu);
}

void MainMenuUpgradeCarLayer::onMenuShown() {
  // Without a shop tab the shared setup is skipped, but the offers and dialogs below are still
  // tidied up.
  if (mShopTab) {
    MainMenuLayer::onMenuShown();
    updateTabBar(kScreenUpgradeTab);
    schedule(schedule_selector(MainMenuUpgradeCarLayer::updateTab));
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (!adFreeFlag) showBanners();
    // Prefers the third row but stays within the existing ones: a last row of 1 gives 1, and a
    // negative last row gives 0.
    focusedRow = std::min(2, std::max(0, lastRow()));
    mFocus = kFocusStartButton;
    mLastTabFocus = kFocusStartButton;
    onScreenResize(CCDirector::sharedDirector()->getWinSize());
    // Levels and coins may have changed while the tab was hidden, so the kept rows are brought up
    // to date.
    refreshRows();
    if (keyboardPresent) updateNavigation();
  }
  if (!videoAllowanceLeft()) {
    // Refreshed at once, so no row keeps its FREE caption once the offer is gone.
    for (MenuSetUpgradeLevelButton* row : rows) {
      if (!row->videoIcon) continue;
      row->withdrawOffer();
      row->refresh();
    }
  }
  for (MenuSetUpgradeLevelButton* row : rows) {
    if (!row->dialog) continue;
    row->closeDialog();
    // Touch is switched on again after a dialog is closed, so the tab does not stay unresponsive.
    setTouchEnabled(true);
  }
}

void MainMenuUpgradeCarLayer::refreshRows() {
  for (MenuSetUpgradeLevelButton* row : rows) row->refresh();
}

// Compares with the car the rows were built for, since the selection may have moved on by now.
// Only a rise counts; a lowered level does not.
bool MainMenuUpgradeCarLayer::levelsRaisedSinceBuild() const {
  if (!validCar(builtForCar)) return false;
  const auto& upgrades = carCatalog[builtForCar].upgrades;
  // Bounded by both sizes, because the car's list and the fixed array need not be equally long.
  const size_t count = std::min<size_t>(upgrades.size(), levelsAtBuild.size());
  for (size_t i = 0; i < count; ++i)
    if (upgrades[i].level > levelsAtBuild[i]) return true;
  return false;
}

void MainMenuUpgradeCarLayer::beforeLeavingForRequest(int request) {
  const bool leaving = request == kMenuRequestRace || request == kMenuRequestStageTab ||
                       request == kMenuRequestVehicleTab;
  if (leaving && levelsRaisedSinceBuild()) SaveFile::save();
}

void MainMenuUpgradeCarLayer::updateTab(float) {
  if (keyboardPresent) {
    // The focus mark is cleared on all rows each frame and then set on one, so a moved focus
    // leaves no mark behind. An open modal leaves all rows unmarked.
    for (MenuSetUpgradeLevelButton* row : rows) {
      if (row->dialog) row->dialog->updateKeyNavigation();
      row->showFocus(0, false);
    }
    if (!mModal && mFocus == kFocusContent && focusedRow >= 0 && focusedRow <= lastRow())
      rows[focusedRow]->showFocus(focusedElement, true);
  }
  switch (mRequestedMenu) {
    case kMenuRequestRace:
    case kMenuRequestStageTab:
    case kMenuRequestVehicleTab:
    case kMenuRequestShop:
    case kMenuRequestLanguage:
      runRequestedMenu();
      break;
    case kMenuRequestMainMenu:
      // Already on the main menu.
      mRequestedMenu = kMenuRequestNone;
      break;
    default:
      break;  // left pending
  }
}

// Switches scenes directly instead of going through mRequestedMenu. The return target is set
// before the switch so that the shop can lead back to this tab; if no shop can be created, the tab
// simply stays.
void MainMenuUpgradeCarLayer::openShopForCoins() {
  InAppPurchaseMenu* shop = InAppPurchaseMenu::create(-1);
  if (!shop) return;
  shop->returnTarget = shopReturnTargetFor(kScreenUpgradeTab);
  CCScene* next = CCScene::create();
  next->addChild(shop);
  switchScene(CCTransitionFade::create(0.2f, next));
}

void MainMenuUpgradeCarLayer::onFreeUpgradeVideo(CCObject*) {
  // Checked again because the video may have gone since the row was built with its offer.
  if (adsAllowed && isRewardedVideoAvailable()) {
    // Both counters rise before playback starts, so a video that is broken off still uses up part
    // of the allowance.
    addSaturating(adsWatchedToday, 1);
    ++videosWatchedSinceStart;
    // A flag from an earlier video must not pay for this one.
    videoRewardReady = false;
    // Set before playback is started, so a result reported during that call already finds the tab
    // waiting.
    freeUpgradeVideoAwaited = true;
    playRewardedVideo(3, false);
    return;
  }
  CCMessageBox(Localization::translate("Unfortunately there were no videos available right now. Try again later."),
               Localization::translate("No videos to view currently"));
}

void MainMenuUpgradeCarLayer::onStartRace(CCObject* sender) { MainMenuLayer::onStartRace(sender); }

void MainMenuUpgradeCarLayer::onShopTabPressed(CCObject*) {
  playMenuClick();
  mShopTarget = -1;
  mRequestedMenu = kMenuRequestShop;
}

// Moves the focus off a disabled button to the row's other one. It takes a single step: with
// everything in the row disabled, the focus still lands on the other element.
void MainMenuUpgradeCarLayer::settleFocusedElement() {
  if (focusedRow < 0 || focusedRow > lastRow()) return;
  MenuSetUpgradeLevelButton* row = rows[focusedRow];
  if (focusedElement == 0 && !row->downButton->isEnabled()) {
    focusedElement = 1;
  } else if (focusedElement == 1 && !row->buyButton->isEnabled() && !row->upButton->isEnabled()) {
    focusedElement = 0;
  }
}

void MainMenuUpgradeCarLayer::focusContentItem(int previousFocus) {
  // No rows (the custom vehicle): the focus stays where it was.
  if (rows.empty()) {
    mFocus = previousFocus;
    return;
  }
  // Enters the row that roughly lies above the tab the focus came from; any other origin leads to
  // the last row.
  switch (previousFocus) {
    case kFocusShopTab: focusedRow = 0; break;
    case kFocusStageTab: focusedRow = 1; break;
    case kFocusVehicleTab:
    case kFocusTuneTab: focusedRow = 2; break;
    default: focusedRow = lastRow(); break;
  }
  // A car may have fewer rows than the tabs assume: coming from the tune tab with two rows, 2
  // becomes 1.
  focusedRow = std::min(focusedRow, lastRow());
  settleFocusedElement();
}

void MainMenuUpgradeCarLayer::updateContentNavigation() {
  if (rows.empty()) {
    mFocus = mLastTabFocus;
    return;
  }
  // An open row dialog takes the keys for itself, so the rows behind it do not move.
  for (MenuSetUpgradeLevelButton* row : rows) {
    if (!row->dialog) continue;
    row->dialog->updateKeyNavigation();
    return;
  }
  focusedRow = std::min(std::max(focusedRow, 0), lastRow());
  MenuSetUpgradeLevelButton* row = rows[focusedRow];
  if (takeNavKey(kInputUp)) {
    ++focusedElement;
    // With neither buy nor up enabled there is nothing to stop at, so the focus goes straight on
    // and leaves the row upwards.
    if (focusedElement == 1 && !row->buyButton->isEnabled() && !row->upButton->isEnabled()) focusedElement = 2;
    if (focusedElement > 1) {
      if (focusedRow == lastRow()) {
        // The video button is a target only while it can be seen; a hidden or fully transparent
        // one is passed over for the settings button.
        const bool videoShown = mVideoButton && mVideoButton->isVisible() && mVideoButton->getOpacity() > 0;
        mFocus = videoShown ? kFocusVideo : kFocusSettings;
      } else {
        mFocus = kFocusBooster;
      }
      // The element stays valid for the next visit, although the focus has left the rows.
      focusedElement = 1;
    }
  }
  if (takeNavKey(kInputDown)) {
    --focusedElement;
    // A disabled down button is skipped, so one press from the upper button leads to the tab bar.
    if (focusedElement == 0 && !row->downButton->isEnabled()) focusedElement = -1;
    if (focusedElement < 0) {
      mFocus = mLastTabFocus;
      focusedElement = 0;
    }
  }
  // Brake moves one row to the left and gas one to the right, stopping at the ends without
  // wrapping round.
  if (takeNavKey(kInputBrake) && focusedRow > 0) --focusedRow;
  if (takeNavKey(kInputGas) && focusedRow < lastRow()) ++focusedRow;
  if (takeNavKey(kInputSelect)) rows[focusedRow]->onNavigationConfirm(focusedElement);
  // The row may have changed, or the confirmation may have disabled the focused button, so the
  // element is checked again while the focus is still in the rows.
  if (mFocus == kFocusContent) settleFocusedElement();
}

// One press closes at most one thing: a message box first, then the booster dialog. The exit box
// opens only when neither is there, and under the settings popup the key just clicks.
void MainMenuUpgradeCarLayer::keyBackClicked() {
  if (!mTransitionDone) return;
  playMenuClick();
  if (mSettingsPopup) return;
  if (closeMessageBox()) return;
  if (mBoosterDialog) {
    // The same press may also wait as a navigation key.
    pendingNavKeys[kInputBack] = 0;
    pendingNavKeys[kInputSelect] = 0;
    onBoosterDialogCancelled();
    return;
  }
  openExitBox();
}
