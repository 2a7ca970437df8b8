// The tab bar of the three main tabs and its actions. The actions only
// validate and write the request; the screen's update changes the scene.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/StageIds.h"
#include "foundation/TextButton.h"
#include "menus/GarageQueries.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MenuSceneCache.h"
#include "menus/MenuScreenFactories.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {
// Every tab rests at kTabY and the current one stands at kRaisedY, 10 units higher. Both are in
// the bar's own space, before layoutTabBar scales it.
constexpr float kTabY = -11.0f;
constexpr float kRaisedY = -1.0f;
constexpr float kTabScale = 0.7f;
constexpr float kRiseSeconds = 0.1f;
constexpr int kTabFlags = 34;
constexpr float kCaptionInset = 12.0f;
// Neighbouring tabs overlap: each shows this much of its width.
constexpr float kTabSpacing = 159.5f;
constexpr float kCaptionY = 62.0f;
// System fonts leave room above for marks (Thai tone marks, the Devanagari
// headline): their captions sit lower to stay clear of the tab's icon.
constexpr float kSystemFontCaptionY = 44.0f;

// x steps by kTabSpacing, from -319 to 319, so the bar is symmetric about its origin. The spacing
// and these positions must change together, as the caption fit relies on the first and the layout
// on the second.
struct TabSpec {
  const char* icon;
  const char* caption;
  float x;
  float overlayScaleY;
  float iconY;
  float iconScale;
};
constexpr TabSpec kShopSpec{"shop_icon", "SHOP", -319.0f, 1.2f, 125.0f, 0.7f};
constexpr TabSpec kStageSpec{"stage-circle-countryside", "STAGE", -159.5f, 1.2f, 120.0f, 1.1f};
constexpr TabSpec kVehicleSpec{"caricons/icon-car-jeep", "VEHICLE", 0.0f, 1.11f, 110.0f, 1.1f};
constexpr TabSpec kTuneSpec{"upgrade-icon", "TUNE", 159.5f, 1.05f, 110.0f, 0.85f};
// The trailing space is part of the key handed to the translation lookup, so it must stay.
constexpr TabSpec kStartSpec{"start-icon", "START ", 319.0f, 1.11f, 110.0f, 0.75f};

bool specialOfferRunning() {
  return menuRemoteInt("special_offer", 0) != 0 || menuRemoteInt("special_offer_gem", 0) != 0;
}

MenuItemButton* makeTabButton(const char* background, const TabSpec& spec, CCObject* target, SEL_MenuHandler action) {
  return createTextButton(background, spec.icon, Localization::translate(spec.caption), target, action, 1.4f,
                          kTabFlags, 10.0f, false, 1.0f, 1.0f, 40);
}

// Caption height, focus overlay and icon placement shared by the five tabs.
void dressTabButton(MenuItemButton* button, const TabSpec& spec) {
  if (!button) return;
  button->setIcon("tab-button-bg-focus", false);
  if (CCNode* caption = button->getValue()) {
    caption->setPositionY(kCaptionY);
    if (auto* font = dynamic_cast<DynamicFont*>(caption); font && font->usesSystemFont()) {
      caption->setScale(0.9f);
      caption->setPositionY(kSystemFontCaptionY);
      button->captionFit = 1.0f;  // the fit starts again from this scale
    }
    // The game font is wide and translations are longer: a caption must fit
    // the part of its tab that the neighbours leave uncovered.
    const float shown = std::min(button->getContentSize().width, kTabSpacing / kTabScale);
    // Tab positions are in the bar's space while captions live inside a button scaled by
    // kTabScale, hence the division: 159.5 / 0.7 is about 227.9, which less the two insets leaves
    // about 203.9 units for the text, or less on a narrower button.
    button->fitCaption(shown - 2 * kCaptionInset);
  }
  if (CCSprite* overlay = button->focusIcon; overlay && button->getImage()) {
    overlay->setPosition(button->getImage()->getPosition());
    // With the anchor shared, the vertical stretch below grows the overlay from the same point as
    // the tab's image.
    overlay->setAnchorPoint(button->getImage()->getAnchorPoint());
    overlay->setScaleY(spec.overlayScaleY);
  }
  if (CCSprite* icon = button->iconSprite) {
    icon->setAnchorPoint(CCPoint(0.5f, 0.5f));
    icon->setPosition(CCPoint(button->getContentSize().width / 2, spec.iconY));
    icon->setScale(spec.iconScale);
  }
  button->setPosition(CCPoint(spec.x, kTabY));
}

// Shows another picture in a sprite that stays where it is and keeps the
// room it took: menu pictures come in several sizes and resolutions.
void swapPicture(CCSprite* sprite, const std::string& name) {
  // Only lends its texture and rectangle; it never joins the tree and goes with the autorelease
  // pool.
  QZSprite* fresh = QZSprite::create(name.c_str());
  if (!fresh) return;  // keeps the old picture rather than showing nothing
  // Measured before the texture changes, because setTextureRect replaces the content size.
  const CCSize oldSize = sprite->getContentSize();
  const float oldWidth = oldSize.width * sprite->getScaleX();
  const float oldHeight = oldSize.height * sprite->getScaleY();
  sprite->setTexture(fresh->getTexture());
  sprite->setTextureRect(fresh->getTextureRect());
  const CCSize newSize = sprite->getContentSize();
  if (newSize.width <= 0 || newSize.height <= 0 || oldWidth <= 0 || oldHeight <= 0) return;
  // The smaller ratio keeps the whole picture inside the old room without distorting it. For an
  // old room of 110 x 88 and a new picture of 200 x 100, the ratios are 0.55 and 0.88, so it is
  // drawn at 0.55 as 110 x 55.
  const float fit = std::min(oldWidth / newSize.width, oldHeight / newSize.height);
  // Bypasses a resolution-aware sprite's own factor: fit is the node scale.
  sprite->CCSprite::setScaleX(fit);
  sprite->CCSprite::setScaleY(fit);
}

bool validIndex(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Null when no VEHICLE tab is kept, so callers must test the result.
MainMenuSelectCarLayer* keptVehicleTab() {
  return dynamic_cast<MainMenuSelectCarLayer*>(cachedTabLayer(kScreenVehicleTab));
}

// Whichever tab asks, a kept VEHICLE tab resting on the race promotion moves
// on to the first vehicle after the garage, so the run or the TUNE tab has
// a vehicle.
void leavePromotionForRace() {
  if (MainMenuSelectCarLayer* vehicles = keptVehicleTab(); vehicles && vehicles->restsOnPromotion())
    vehicles->selectFirstVehicleForRace();
}

// A starting run keeps the stage and the vehicle it was started with.
void lockKeptSelections() {
  // Only tabs that are kept need the flag; a missing one is skipped.
  if (auto* stages = dynamic_cast<MainMenuSelectStageLayer*>(cachedTabLayer(kScreenStageTab)))
    stages->selectionFrozen = true;
  if (MainMenuSelectCarLayer* vehicles = keptVehicleTab()) vehicles->selectionLocked = true;
}
}  // namespace

// Turns a stage's icon file into its round tab picture: "stage-icon-moon.png" becomes
// "stage-circle-moon". The last four characters are cut whatever they are, so the file name must
// end in a dot and three letters. A shorter name gives an empty string, and one without the prefix
// just loses its ending.
std::string stageCircleName(const std::string& iconFile) {
  std::string name = iconFile.size() >= 4 ? iconFile.substr(0, iconFile.size() - 4) : std::string();
  static const std::string prefix = "stage-icon";
  if (name.rfind(prefix, 0) == 0) name = "stage-circle" + name.substr(prefix.size());
  return name;
}

// Raises the current tab and lowers the one that was current before; the others keep their place.
// It compares against lastMainMenuTab, so it has to run before updateTabBar overwrites that value.
// If both are the same tab, the first branch wins and the rise plays again.
void animateTabButton(MenuItemButton* button, int currentTab, int buttonTab) {
  if (!button) return;
  float from = 0;
  float to = 0;
  if (buttonTab == currentTab) {
    from = kTabY;
    to = kRaisedY;
  } else if (buttonTab == lastMainMenuTab) {
    from = kRaisedY;
    to = kTabY;
  } else {
    return;
  }
  const float x = button->getPositionX();
  // A freshly built bar has every tab at rest, so the previous tab must first be put back up
  // before it can sink.
  button->setPositionY(from);
  // CCEaseOut raises the time to 1 / rate, so 0.5 means time squared: halfway through, the tab has
  // covered only 2.5 of its 10 units.
  button->runAction(CCEaseOut::create(CCMoveTo::create(kRiseSeconds, CCPoint(x, to)), 0.5f));
}

void MainMenuLayer::addSaleTag(MenuItemButton* button, bool large) {
  if (!button) return;
  const CCPoint place = large ? CCPoint(190, 120) : CCPoint(232, 72);
  QZSprite* shadow = QZSprite::create("shop/sale_tag");
  QZSprite* tag = QZSprite::create("shop/sale_tag");
  if (!shadow || !tag) return;
  for (QZSprite* sprite : {shadow, tag}) {
    sprite->setPosition(place);
    sprite->setRotation(25);
    sprite->setScale(0.4f);
  }
  // The same picture in translucent black lies under the tag and takes no part in the blinking, so
  // a dark shape remains while the tag is faded out.
  shadow->setColor(ccColor3B{0, 0, 0});
  shadow->setOpacity(100);
  button->addChild(shadow, 1);
  button->addChild(tag, 2);
  // One round lasts three seconds: fade out, stay hidden, fade in. A rate of 1 leaves the fades
  // linear.
  auto* blink = CCSequence::create(CCEaseOut::create(CCFadeOut::create(1.0f), 1.0f), CCDelayTime::create(1.0f),
                                   CCEaseOut::create(CCFadeIn::create(1.0f), 1.0f), nullptr);
  // At three seconds a round this count lasts about 347 days, in practice without end.
  tag->runAction(CCRepeat::create(blink, 9999999));
}

MenuItemButton* MainMenuLayer::createShopButton(CCObject* target, SEL_MenuHandler action) {
  const bool lowRes = displayFacts().resolutionTier == 0;
  // The lowest resolution tier looks up its own key, told apart only by the trailing space.
  MenuItemButton* button = createTextButton("button-bg", "shop_icon", Localization::translate(lowRes ? "SHOP " : "SHOP"),
                                            target, action, 1.0f, 18, 10.0f, false, 0.7f, 1.0f, 40);
  // The offer is read once, while the button is built; a later change shows only on a new button.
  if (button && specialOfferRunning()) addSaleTag(button, false);
  return button;
}

MenuItemButton* MainMenuLayer::createTabShopButton(CCObject* target, SEL_MenuHandler action) {
  MenuItemButton* button = makeTabButton("tab-button-bg", kShopSpec, target, action);
  if (button && specialOfferRunning()) addSaleTag(button, true);
  return button;
}

void MainMenuLayer::createTabBar(CCMenu* menu, int currentTab, CCObject* shopTarget, SEL_MenuHandler shopAction) {
  createSettingsButtons();
  mShopTabTarget = shopTarget;
  mShopTabAction = shopAction;
  mShopTab = mShopTabAlias = createTabShopButton(shopTarget, shopAction);
  dressTabButton(mShopTab, kShopSpec);

  auto background = [currentTab](int tab) { return tab == currentTab ? "tab-button-bg-blue" : "tab-button-bg"; };
  mStageTab = makeTabButton(background(kScreenStageTab), kStageSpec, this, menu_selector(MainMenuLayer::onStageTab));
  dressTabButton(mStageTab, kStageSpec);
  if (mStageTab) {
    attachStageCircle(mStageTab->iconSprite);
    // attachStageCircle sets its own scale and may swap the picture, so the tab's placement and
    // scale have to come after it.
    if (mStageTabIcon) {
      mStageTabIcon->setAnchorPoint(CCPoint(0.5f, 0.5f));
      mStageTabIcon->setPosition(CCPoint(mStageTab->getContentSize().width / 2, 120));
      mStageTabIcon->setScale(1.1f);
    }
  }

  mVehicleTab = makeTabButton(background(kScreenVehicleTab), kVehicleSpec, this, menu_selector(MainMenuLayer::onVehicleTab));
  dressTabButton(mVehicleTab, kVehicleSpec);
  if (mVehicleTab && (mVehicleTabIcon = mVehicleTab->iconSprite)) {
    if ((mVehicleLockIcon = QZSprite::create("icon-lock"))) {
      // The negative anchor lifts the lock by 0.3 of its height above the icon's lower left
      // corner.
      mVehicleLockIcon->setAnchorPoint(CCPoint(0.0f, -0.3f));
      // A child inherits its parent's scale, so that is divided out: 0.43 / 1.1 is about 0.39.
      mVehicleLockIcon->setScale(0.43f / mVehicleTabIcon->getScale());
      mVehicleTabIcon->addChild(mVehicleLockIcon);
    }
    // Runs after the lock is attached, since it also decides whether the lock shows.
    refreshVehicleTabIcon();
    refreshBoosterCount();
  }

  mTuneTab = makeTabButton(background(kScreenUpgradeTab), kTuneSpec, this, menu_selector(MainMenuLayer::onUpgradeTab));
  dressTabButton(mTuneTab, kTuneSpec);
  mStartButton = makeTabButton("tab-button-bg-start", kStartSpec, this, menu_selector(MainMenuLayer::onStartRace));
  dressTabButton(mStartButton, kStartSpec);
  // START is no screen of its own and is absent from updateTabBar's table, so it gets its scale
  // here.
  if (mStartButton) mStartButton->setScale(kTabScale);
  // The tabs a player presses often keep still under the finger.
  for (MenuItemButton* tab : {mStageTab, mVehicleTab, mTuneTab})
    if (tab) tab->scaleOnPress = false;

  // The buttons are not in a running scene yet, so cocos2d holds their moves paused until they
  // enter one. lastMainMenuTab still names the previous screen's tab here, which lets that tab
  // sink on the new bar.
  updateTabBar(currentTab);
  if (!menu) return;
  // Tabs overlap, so the current one is drawn over its neighbours. On the other screens SHOP goes
  // higher still, above even the current tab.
  if (mShopTab) menu->addChild(mShopTab, currentTab == kScreenShop ? 1 : 2);
  if (mStageTab) menu->addChild(mStageTab, currentTab == kScreenStageTab ? 1 : 0);
  if (mVehicleTab) menu->addChild(mVehicleTab, currentTab == kScreenVehicleTab ? 1 : 0);
  if (mTuneTab) menu->addChild(mTuneTab, currentTab == kScreenUpgradeTab ? 1 : 0);
  if (mStartButton) menu->addChild(mStartButton, 0);
  // Needs the x positions set by dressTabButton. The layout then acts on mTabBar, not on the menu
  // passed in, and does nothing while that is null.
  mTabBarReach = tabBarReach();
  layoutTabBar();
}

void MainMenuLayer::layoutTabBar() {
  if (!mTabBar) return;
  const float w = mWinSize.width;
  mTabBar->setPosition(CCPoint(w / 2, 125));
  // The outer tabs stay whole in a narrow window (4:3 is 640 wide).
  float scale = std::min(0.825f, std::max(0.0f, w / 800));
  // Half the window divided by the reach is the largest scale at which the outer edges still fit.
  // A 640 wide window gives 0.8 above; with a reach of 410 this lowers it to about 0.78. A reach
  // of 0 means there are no outer tabs to fit.
  if (mTabBarReach > 0) scale = std::min(scale, w / 2 / mTabBarReach);
  mTabBar->setScale(scale);
}

float MainMenuLayer::tabBarReach() const {
  float reach = 0;
  // A tab is placed by its centre, so its far edge is that distance plus half its scaled width.
  for (const MenuItemButton* outer : {mShopTab, mStartButton})
    if (outer) reach = std::max(reach, std::fabs(outer->getPositionX()) + outer->getContentSize().width * kTabScale / 2);
  return reach;
}

void MainMenuLayer::updateTabBar(int currentTab) {
  if (!mShopTab) return;
  const std::pair<MenuItemButton*, int> tabs[] = {
      {mShopTab, kScreenShop}, {mStageTab, kScreenStageTab}, {mVehicleTab, kScreenVehicleTab}, {mTuneTab, kScreenUpgradeTab}};
  for (const auto& [button, code] : tabs) {
    if (!button) continue;
    button->setScale(kTabScale);
    animateTabButton(button, currentTab, code);
  }
  // Written only after the loop, because each animateTabButton call still needs the old value.
  lastMainMenuTab = currentTab;
}

void MainMenuLayer::attachStageCircle(CCSprite* icon) {
  // A null icon is stored too, which turns refreshStageCircle into a no-op.
  mStageTabIcon = icon;
  if (!icon) return;
  icon->setScale(0.95f);
  if ((mStageLockIcon = QZSprite::create("icon-lock"))) {
    mStageLockIcon->setAnchorPoint(CCPoint(0, 0));
    mStageLockIcon->setScale(0.35f / icon->getScale());
    icon->addChild(mStageLockIcon);
  }
  if ((mDailyStageMarker = QZSprite::create("stage-circle-daily"))) {
    mDailyStageMarker->setAnchorPoint(CCPoint(0, 0));
    // Stays hidden if the refresh below returns early on an invalid stage index.
    mDailyStageMarker->setVisible(false);
    icon->addChild(mDailyStageMarker);
  }
  refreshStageCircle();
}

void MainMenuLayer::refreshStageCircle() {
  // A saved index is checked at both ends: a stale save must not index out.
  if (!mStageTabIcon || !validIndex(selectedStageIndex, stageInfoList.size())) return;
  StageInfo* stage = stageInfoList[selectedStageIndex].get();
  const std::string name = stageCircleName(stage->getIconFile());
  // The picture is reloaded only when its name changes, while lock and marker are set on each call
  // because they can change for the same stage.
  if (name != mStageIconName) {
    swapPicture(mStageTabIcon, name);
    mStageIconName = name;
  }
  if (mStageLockIcon) mStageLockIcon->setVisible(!stage->isUnlocked());
  if (mDailyStageMarker) mDailyStageMarker->setVisible(selectedStageIndex == stage_id::kChallenge);
}

void MainMenuLayer::refreshVehicleTabIcon() {
  if (!mVehicleTabIcon || !validIndex(selectedCarIndex, carCatalog.size())) return;
  const CarInfo& car = carCatalog[selectedCarIndex];
  const std::string name = car.getVehicleIcon();
  if (name != mVehicleIconName) {
    swapPicture(mVehicleTabIcon, name);
    mVehicleIconName = name;
  }
  if (mVehicleLockIcon) mVehicleLockIcon->setVisible(!car.unlocked);
}

void MainMenuLayer::onStageTab(CCObject*) {
  if (mModal) return;
  playMenuClick();
  // The click sounds even on the tab already shown, but no request is made for it.
  if (mScreenId != kScreenStageTab) mRequestedMenu = kMenuRequestStageTab;
}

void MainMenuLayer::onVehicleTab(CCObject*) {
  if (mModal) return;
  playMenuClick();
  if (mScreenId != kScreenVehicleTab) mRequestedMenu = kMenuRequestVehicleTab;
}

void MainMenuLayer::onUpgradeTab(CCObject*) {
  if (mModal) return;
  playMenuClick();
  if (!validIndex(selectedCarIndex, carCatalog.size())) return;
  const bool unlocked = carCatalog[selectedCarIndex].unlocked;
  leavePromotionForRace();
  // The garage's own car (index 0) has no upgrades here.
  if (unlocked && selectedCarIndex != 0) {
    if (mScreenId != kScreenUpgradeTab) mRequestedMenu = kMenuRequestUpgradeTab;
    return;
  }
  // Reached for a locked vehicle or the garage's car. Unlike a plain tab press, this is requested
  // even from the VEHICLE tab itself, together with the unlock prompt.
  mRequestedMenu = kMenuRequestVehicleTab;
  unlockPromptRequested = true;
}

void MainMenuLayer::onStartRace(CCObject*) {
  if (mModal) return;
  playMenuClick();
  if (!validIndex(selectedStageIndex, stageInfoList.size())) return;
  StageInfo* stage = stageInfoList[selectedStageIndex].get();
  // The challenge stage also needs an attempt left; without one the player is sent to the STAGE
  // tab just as for a locked stage. The count is only tested here, not spent.
  if (!stage->isUnlocked() || (selectedStageIndex == stage_id::kChallenge && challengeFreeAttempts <= 0)) {
    mRequestedMenu = kMenuRequestStageTab;
    stageUnlockPromptRequested = true;
    return;
  }
  leavePromotionForRace();
  // Checked only now because leaving the promotion can change the selected vehicle.
  if (!validIndex(selectedCarIndex, carCatalog.size())) return;
  if (!carCatalog[selectedCarIndex].unlocked) {
    mRequestedMenu = kMenuRequestVehicleTab;
    unlockPromptRequested = true;
    return;
  }
  // Index 0 stands for the car from the garage, which must also load; otherwise the player goes to
  // the garage instead of the run.
  if (selectedCarIndex == 0 && !selectedGarageCarLoads()) {
    mRequestedMenu = kMenuRequestGarage;
    return;
  }
  // Done only once every check has passed, so a redirect to another tab leaves the selections free
  // to change.
  lockKeptSelections();
  mRequestedMenu = kMenuRequestRace;
}
