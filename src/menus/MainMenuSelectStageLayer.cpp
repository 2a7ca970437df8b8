/*
 * Builds the stage carousel and keeps it in step with the saved stage records. Entry i belongs to
 * record i of stageInfoList; entry 0 is the challenge and gets a different layout from the
 * ordinary stages. init sizes the entries, clamps the saved selection and only then builds the
 * nodes, after which a scheduled update moves the carousel, runs pending menu requests and
 * refreshes the challenge panel. The layer lives in a scene cache, so onMenuShown repeats the
 * setup that can go stale and brings locks and gift chests back in line with the records. The node
 * pointers in an entry are borrowed from the scene graph and are cleared whenever their node is
 * removed.
 */
#include "menus/MainMenuSelectStageLayer.h"

#include <algorithm>

#include "foundation/AssetVariant.h"
#include "foundation/BitmapLabel.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "menus/GarageUnlockChest.h"
#include "menus/MenuSceneCache.h"
#include "menus/ShopItems.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

constexpr ccColor3B kChallengeNameColor{248, 197, 1};

bool lowResolutionTier() { return currentAssetRules().lowResolution; }

// Returns a borrowed pointer, or null for an index outside the list, so callers test the result
// instead of the range.
StageInfo* stageAt(int index) {
  if (index < 0 || index >= static_cast<int>(stageInfoList.size())) return nullptr;
  return stageInfoList[static_cast<std::size_t>(index)].get();
}

// Accepts null because an entry leaves the fields null for nodes its layout does not use or whose
// image failed to load.
void setShown(CCNode* node, bool shown) {
  if (node) node->setVisible(shown);
}

// The scenes the STAGE tab leads to.
bool leadsOn(int request) {
  switch (request) {
    case kMenuRequestVehicleTab:
    case kMenuRequestUpgradeTab:
    case kMenuRequestShop:
    case kMenuRequestLanguage:
    case kMenuRequestRace:
    case kMenuRequestGarage:
      return true;
    default:
      return false;
  }
}

}  // namespace

CCScene* MainMenuSelectStageLayer::scene(int opener) {
  CCScene* scene = cachedTabScene(kScreenStageTab, []() -> MainMenuLayer* { return create(); });
  // The opener is written after the scene is obtained: init resets it to 0, and a kept layer would
  // still hold the value of the previous visit.
  if (auto* layer = dynamic_cast<MainMenuSelectStageLayer*>(cachedTabLayer(kScreenStageTab))) layer->opener = opener;
  return scene;
}

MainMenuSelectStageLayer* MainMenuSelectStageLayer::create() {
  auto* layer = new MainMenuSelectStageLayer();
  if (!layer->init()) {
    // The layer is not in the autorelease pool yet, so a failed init has to delete it directly.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

MainMenuSelectStageLayer::~MainMenuSelectStageLayer() {
  CC_SAFE_RELEASE(giftChestItem);
  // The delegate is cleared only while it still points here, so a newer layer that has registered
  // itself keeps its callbacks.
  if (ChallengeEngine::instance && ChallengeEngine::instance->delegate == this)
    ChallengeEngine::instance->delegate = nullptr;
}

std::string MainMenuSelectStageLayer::formatMeters(int metres) { return std::to_string(metres) + "m"; }

// Picks the file name for the asset tier. For "beach.png" the low tier gives "lowres-beach.png"
// without checking that it exists, and the HD tier gives "beach_HD.png" only if that file is
// found. The HD name is cut at the first dot, so a dot earlier in the name would shorten it. A
// null stage or an unnamed icon gives an empty string.
std::string MainMenuSelectStageLayer::stageIconFile(StageInfo* stage) {
  if (!stage) return std::string();
  const std::string icon = stage->getIconFile();
  if (icon.empty()) return icon;
  const AssetRules rules = currentAssetRules();
  if (rules.lowResolution) return "lowres-" + icon;
  if (rules.hd) {
    const std::string hd = icon.substr(0, icon.find('.')) + "_HD.png";
    if (CCFileUtils::sharedFileUtils()->isFileExist(hd)) return hd;
  }
  return icon;
}

// Tries up to three files in turn: the tier's variant, the plain icon, then the record's own
// iconFile. Null is returned if none loads, and callers must allow for that. Only the first
// attempt applies the tier scale; the fallbacks keep scale 1.
CCSprite* MainMenuSelectStageLayer::createStageIcon(StageInfo* stage) {
  if (!stage) return nullptr;
  const std::string file = stageIconFile(stage);
  CCSprite* sprite = file.empty() ? nullptr : CCSprite::create(file.c_str());
  if (sprite) {
    sprite->setScale(lowResolutionTier() ? 2.0f : 1.0f);
    return sprite;
  }
  // The low-resolution icons are not shipped for every stage, and a
  // challenge record without today's variant names no icon: the plain file
  // at its own size, or the record's own icon.
  std::string plain = stage->getIconFile();
  if (plain.empty()) plain = stage->iconFile;
  sprite = plain.empty() ? nullptr : CCSprite::create(plain.c_str());
  // The last attempt is skipped when it would repeat the name that has just failed.
  if (!sprite && plain != stage->iconFile && !stage->iconFile.empty()) sprite = CCSprite::create(stage->iconFile.c_str());
  if (!sprite) CCLog("Stage tab: no icon for stage %s", stage->id.c_str());
  return sprite;
}

bool MainMenuSelectStageLayer::init() {
  closePopups();
  ChallengeEngine::getInstance()->delegate = this;

  // entryCount() is the size of this vector, so it has to be filled before the stepper limit, the
  // clamp and the build loop below. It is not resized afterwards in this layer's setup, which
  // keeps references to entries valid.
  entries.assign(stageInfoList.size(), StageEntry{});
  flingVelocity = dragTarget = dragStartPosition = pressTime = prizeCountUp = 0.0f;
  touchStartPoint = CCPoint(0, 0);
  snapping = pressed = false;
  promptStage = nullptr;
  promptIndex = -1;
  prizeBefore = 0;
  videoBonusArmed = true;
  videoBonusAwaited = false;
  selectionFrozen = false;
  opener = 0;

  mFocus = kFocusContent;
  mLastTabFocus = kFocusStageTab;
  // The base menu receives the address of the selection itself, not a copy, together with the last
  // valid index. An empty list gives a limit of 0 instead of -1.
  mStepperValue = &selectedStageIndex;
  mStepperMax = std::max(entryCount() - 1, 0);
  mScreenId = kScreenStageTab;
  mRequestedMenu = kMenuRequestNone;

  if (!initMenu(nullptr, true)) return false;
  trackedTouchId = dragTouchId = -1;
  pressed = false;
  setKeypadEnabled(true);
  setTitleText(Localization::translate("SELECT STAGE"));
  if (videoAllowanceLeft()) createVideoButton(false);

  // A saved selection from another stage list must not index outside this one.
  clampSelection();
  // The position is measured in entries, so a selection of 3 starts the carousel at 3.0. It must
  // follow the clamp, or the carousel could start beyond the last entry.
  carouselPosition = static_cast<float>(selectedStageIndex);
  for (int i = 0; i < entryCount(); ++i) buildEntry(i);

  screenMenu = CCMenu::create();
  screenMenu->setPosition(CCPoint(0, 20));
  createTabBar(screenMenu, kScreenStageTab, this, menu_selector(MainMenuSelectStageLayer::onShopButton));
  mTabBar->addChild(screenMenu, 1);

  schedule(schedule_selector(MainMenuSelectStageLayer::updateStageTab));
  setTouchEnabled(true);
  if (!adFreeFlag) showBanners();
  // buildEntry leaves all containers at the same point, so one update is run by hand to place them
  // before the first frame is drawn.
  updateStageTab(0);
  return true;
}

// Limits the selection to the entries: 7 with five entries becomes 4. The inner max keeps the
// upper bound from dropping to -1 on an empty list, where std::clamp would be undefined; the
// selection is then 0, which stageAt still answers with null.
void MainMenuSelectStageLayer::clampSelection() {
  selectedStageIndex = std::clamp(selectedStageIndex, 0, std::max(entryCount() - 1, 0));
}

// Creates the nodes of one entry under a single container. The selection must already be clamped,
// because the starting offset is measured from it. If the stage is missing the container stays
// null, which is how later code recognises an entry that was not built.
void MainMenuSelectStageLayer::buildEntry(int i) {
  StageInfo* stage = stageAt(i);
  if (!stage) return;
  StageEntry& entry = entries[static_cast<std::size_t>(i)];
  entry.container = CCNode::create();

  entry.iconSprite = createStageIcon(stage);
  if (entry.iconSprite) {
    entry.iconSprite->setPosition(CCPoint(0, 50));
    // This replaces the tier scale set by createStageIcon, so the challenge icon is shown at 0.8
    // on every tier.
    if (i == 0) entry.iconSprite->setScale(0.8f);
    const CCSize size = entry.iconSprite->getContentSize();
    const float scale = entry.iconSprite->getScale() > 0 ? entry.iconSprite->getScale() : 1.0f;
    // The frame is a child of the icon and is scaled with it, so the border is divided by that
    // scale. At scale 2 it is 10 / 2 = 5 units, shown as 10 points, 5 on each side. The frame's z
    // order of -1 draws it behind the icon.
    const float border = 2 * 5 / scale;  // 5 points at the shown scale
    UIRect* frame = UIRect::create(CCRect(0, 0, size.width + border, size.height + border), ccc4f(0, 0, 0, 1));
    frame->setPosition(CCPoint(size.width / 2, size.height / 2));
    entry.iconSprite->addChild(frame, -1);
  }

  entry.focusSprite = CCSprite::create("car-icon-focus.png");
  if (entry.focusSprite) {
    entry.focusSprite->setPosition(CCPoint(0, 50));
    if (i == 0) {
      entry.focusSprite->setScaleX(1.0f);
      entry.focusSprite->setScaleY(1.25f);
    } else {
      entry.focusSprite->setScale(1.08f);
    }
    entry.focusSprite->setVisible(false);
  }

  if (i == 0) {
    // If the card image does not load, both card and infoBar stay null on this entry.
    if (CCSprite* background = CCSprite::create("dailychallenge_bg.png")) {
      background->setPosition(CCPoint(0, 50));
      background->setScale(1.08f);
      entry.container->addChild(background, 0);
      entry.card = background;
      // The bar is 12 points narrower than the scaled card: a card 500 wide is shown at 540, which
      // gives a bar of 528.
      const float width = background->getContentSize().width * background->getScaleX() - 12;
      entry.infoBar = UIRect::create(CCRect(0, 50, width, 42), ccc4f(0, 0, 0, 0.5f));
      entry.infoBar->setPosition(CCPoint(0, -29));
      entry.container->addChild(entry.infoBar, 1);
    }
    buildChallengePanel();
    challengeTimeLabel = createBitmapLabel("", 0);
    if (challengeTimeLabel) {
      challengeTimeLabel->setPosition(CCPoint(-230, 165));
      // Anchored at its lower left corner, so a text that changes length grows to the right
      // instead of shifting about its centre.
      challengeTimeLabel->setAnchorPoint(CCPoint(0, 0));
      challengeTimeLabel->setScale(0.5f);
      entry.container->addChild(challengeTimeLabel, 1);
    }
    // A challenge record that somehow reads locked still gets its lock.
    if (!stage->isUnlocked()) addLockOverlay(0);
  } else {
    entry.infoBar = UIRect::create(CCRect(0, 0, 512, 50), ccc4f(0, 0, 0, 0.5f));
    entry.infoBar->setPosition(CCPoint(0, -40));
    auto makeText = [](int metres) {
      DynamicFont* label = DynamicFont::create(formatMeters(metres).c_str(), 40, kCCTextAlignmentLeft,
                                               kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
      if (label) label->setScale(0.8f);
      return label;
    };
    auto makeIcon = [](const char* name) {
      QZSprite* icon = QZSprite::create(name);
      if (icon) {
        icon->setScale(0.6f);
        icon->setAnchorPoint(CCPoint(0.5f, 0.5f));
      }
      return icon;
    };
    entry.recordLabel = makeText(stage->getBestDistance());
    if (entry.recordLabel) {
      // The label is placed by its centre, so half the scaled width is added to hold the left edge
      // at -150. A text 100 wide sits at -100, and its icon keeps its place at -180 whatever the
      // length.
      const float width = entry.recordLabel->getContentSize().width * entry.recordLabel->getScaleX();
      entry.recordLabel->setPosition(CCPoint(-150 + width / 2, -40));
      if ((entry.recordIcon = makeIcon("icon-highscore"))) entry.recordIcon->setPosition(CCPoint(-180, -40));
    }
    entry.goalLabel = makeText(stage->getNextLevelDistance());
    if (entry.goalLabel) {
      // Mirrors the record text: here the right edge is held at 200 and the icon moves with the
      // width. A text 100 wide sits at 150 and its icon at 200 - 100 - 30 = 70.
      const float width = entry.goalLabel->getContentSize().width * entry.goalLabel->getScaleX();
      entry.goalLabel->setPosition(CCPoint(200 - width / 2, -40));
      if ((entry.goalIcon = makeIcon("icon-milestone"))) entry.goalIcon->setPosition(CCPoint(200 - width - 30, -40));
    }
    entry.container->addChild(entry.infoBar, 1);
    for (CCNode* text : {static_cast<CCNode*>(entry.recordLabel), static_cast<CCNode*>(entry.goalLabel)})
      if (text) entry.container->addChild(text, 1);
    for (CCNode* icon : {static_cast<CCNode*>(entry.recordIcon), static_cast<CCNode*>(entry.goalIcon)})
      if (icon) entry.container->addChild(icon, 2);
    // A locked stage gets no gift at this point; refreshOnShow adds one later if the stage has
    // been unlocked by then.
    if (!stage->isUnlocked()) addLockOverlay(i);
    else addGiftChest(i, false);
  }

  entry.nameLabel = DynamicFont::create(stage->getTitle().c_str(), 46, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (entry.nameLabel) {
    entry.nameLabel->setPosition(CCPoint(0, 230));
    if (i == 0) entry.nameLabel->setColor(kChallengeNameColor);
    entry.container->addChild(entry.nameLabel, 0);
  }
  if (entry.iconSprite) entry.container->addChild(entry.iconSprite, 0);
  if (entry.focusSprite) entry.container->addChild(entry.focusSprite, 3);
  // The distance from the selection in entries: with stage 2 selected, entry 4 starts at +2 and
  // entry 0 at -2.
  entry.offset = static_cast<float>(i - selectedStageIndex);
  entry.container->setPosition(CCPoint(400, 200));
  // From here the layer owns the container and, through it, the child nodes. Until this call it is
  // held only by the autorelease pool.
  addChild(entry.container, 1);
}

// Switches the bar, its texts and their icons together. The name, stage icon, price and gift chest
// are not touched. The casts give the list one common pointer type.
void MainMenuSelectStageLayer::showEntryTexts(StageEntry& entry, bool shown) {
  for (CCNode* node : {static_cast<CCNode*>(entry.infoBar), static_cast<CCNode*>(entry.recordLabel),
                       static_cast<CCNode*>(entry.goalLabel), static_cast<CCNode*>(entry.feeLabel),
                       static_cast<CCNode*>(entry.recordIcon), static_cast<CCNode*>(entry.goalIcon)})
    setShown(node, shown);
}

bool MainMenuSelectStageLayer::selectionMayChange() const {
  return mRequestedMenu != kMenuRequestRace && !selectionFrozen;
}

void MainMenuSelectStageLayer::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  // A CCMenu registers for touches on its own, so switching the layer off would leave the tab bar
  // active. The null test covers calls made before init has created the menu.
  if (screenMenu) screenMenu->setTouchEnabled(enabled);
}

bool MainMenuSelectStageLayer::isContentScrolling() {
  return screenMenu && screenMenu->getState() == kCCMenuStateTrackingTouch;
}

// Only records the request; updateStageTab leads on to the shop on its next run.
void MainMenuSelectStageLayer::onShopButton(CCObject*) {
  playMenuClick();
  mShopTarget = -1;
  mRequestedMenu = kMenuRequestShop;
}

void MainMenuSelectStageLayer::updateStageTab(float dt) {
  // An open settings popup pauses the whole tab, including pending requests and the unlock prompt,
  // which stay set until it closes.
  if (mSettingsPopup) return;
  updateCarousel(dt);
  placeEntries();
  // Back to the main menu is this tab itself.
  if (mRequestedMenu == kMenuRequestMainMenu) mRequestedMenu = kMenuRequestNone;
  // Requests this tab does not lead on wait for a screen that does.
  if (leadsOn(mRequestedMenu)) runRequestedMenu();
  refreshChallengePanel();
  updateVideoBonus(dt);
  if (stageUnlockPromptRequested) {
    // Cleared before the call, so one request leads to one activateStage.
    stageUnlockPromptRequested = false;
    activateStage();
  }
}

void MainMenuSelectStageLayer::onMenuShown() {
  closePopups();
  MainMenuLayer::onMenuShown();
  updateTabBar(kScreenStageTab);
  // init schedules the same selector. Scheduling it again does not add a second call per frame,
  // since cocos2d keeps one timer for each selector and target.
  schedule(schedule_selector(MainMenuSelectStageLayer::updateStageTab));
  setTouchEnabled(true);
  setKeypadEnabled(true);
  if (!adFreeFlag) showBanners();
  mFocus = kFocusContent;
  mLastTabFocus = kFocusStageTab;
  selectionFrozen = false;
  // The saved selection may have come from elsewhere (a run, a stale save).
  clampSelection();
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
  if (keyboardPresent) updateNavigation();
  refreshOnShow();
  // With no videos left both buttons are removed. Every pointer to the removed nodes is cleared at
  // the same time, since removal with cleanup can free them and other code tests these fields for
  // null.
  if (!videoAllowanceLeft()) {
    if (!entries.empty() && entries[0].videoButton) {
      entries[0].videoButton->removeFromParentAndCleanup(true);
      entries[0].videoButton = nullptr;
      videoBonusButton = nullptr;
      videoBonusLabel = nullptr;
    }
    if (mVideoButton) {
      mVideoButton->removeFromParentAndCleanup(true);
      mVideoButton = nullptr;
    }
  }
}

// Catches up with stages unlocked while the tab was hidden: the lock and price go and the texts
// come back. Entries that are still locked or were never built are passed over.
void MainMenuSelectStageLayer::refreshOnShow() {
  for (int i = 0; i < entryCount(); ++i) {
    StageInfo* stage = stageAt(i);
    StageEntry& entry = entries[static_cast<std::size_t>(i)];
    if (!stage || !stage->isUnlocked() || !entry.container) continue;
    if (entry.lockOverlay || entry.priceLabel) {
      if (entry.lockOverlay) entry.lockOverlay->removeFromParentAndCleanup(true);
      if (entry.priceLabel) entry.priceLabel->removeFromParentAndCleanup(true);
      entry.lockOverlay = nullptr;
      entry.priceLabel = nullptr;
      showEntryTexts(entry, true);
    }
    if (stage->chestConsumed) continue;
    // The chest may be missing because the stage was locked when built, or because a gift was
    // opened but never committed. addGiftChest repeats its own checks, so calling it here cannot
    // bring back a taken gift.
    if (!entry.giftChest) addGiftChest(i, false);
    else entry.giftChest->spinGlow();
  }
}

// Pressing the tab while on it leaves a locked stage for the nearest unlocked one before it. With
// stage 6 selected and 4 and 5 locked as well, it goes to 3 if that is unlocked. An unlocked
// selection stays put, as does one with nothing unlocked before it.
void MainMenuSelectStageLayer::onStageTab(CCObject*) {
  playMenuClick();
  if (!selectionMayChange()) return;
  StageInfo* selected = stageAt(selectedStageIndex);
  if (!selected || selected->isUnlocked()) return;
  for (int index = selectedStageIndex; index >= 0; --index) {
    StageInfo* stage = stageAt(index);
    if (stage && stage->isUnlocked()) {
      selectedStageIndex = index;
      return;
    }
  }
}

void MainMenuSelectStageLayer::onStageUnlocked(StageInfo* stage) {
  if (!stage) return;
  // An id outside the list must not touch the challenge entry.
  StageInfo* record = findStageInfo(stage->id.c_str());
  // The record's number doubles as its entry index, so it is checked against both ends before use.
  if (!record || record->number <= 0 || record->number >= entryCount()) {
    CCLog("Stage tab: unlocked stage %s is not in the list", stage->id.c_str());
    return;
  }
  removeLockOverlay(record->number);
}

// A gift on the selected stage comes before the stage itself. Once the chest has opened its
// pointer is null, so the next confirmation activates the stage.
void MainMenuSelectStageLayer::activateSelection() {
  if (selectedStageIndex >= 0 && selectedStageIndex < entryCount() &&
      entries[static_cast<std::size_t>(selectedStageIndex)].giftChest)
    openGiftChest();
  else
    activateStage();
}

// ---- gift chests ----

void MainMenuSelectStageLayer::addGiftChest(int index, bool animate) {
  // No gifts appear until the first car in the catalog is unlocked. The remote value
  // hide_gift_chest also turns them off when it is not 0.
  if (carCatalog.empty() || !carCatalog[0].unlocked) return;
  if (menuRemoteInt("hide_gift_chest", 0) != 0) return;
  // The challenge never carries one, and a taken gift never comes back.
  StageInfo* stage = stageAt(index);
  if (index <= 0 || !stage || stage->chestConsumed || index >= entryCount()) return;
  StageEntry& entry = entries[static_cast<std::size_t>(index)];
  // Keeps an entry to one chest, as both buildEntry and refreshOnShow may ask for it.
  if (entry.giftChest || !entry.container) return;
  GarageUnlockChest* chest = GarageUnlockChest::create();
  if (!chest) return;
  chest->setScale(0.4f);
  chest->setPosition(CCPoint(210, 165));
  entry.container->addChild(chest, 4);
  entry.giftChest = chest;
  if (animate) {
    chest->setScale(0.8f);
    // The chest shrinks from 0.8 to its resting 0.4 in 0.3 seconds. The back-in easing first runs
    // the other way, so it swells slightly before it shrinks.
    chest->runAction(CCEaseBackIn::create(CCScaleTo::create(0.3f, 0.4f)));
  }
}

void MainMenuSelectStageLayer::openGiftChest() {
  if (selectedStageIndex <= 0 || selectedStageIndex >= entryCount()) return;
  StageEntry& entry = entries[static_cast<std::size_t>(selectedStageIndex)];
  if (!entry.giftChest) return;
  // Created once and reused for later gifts, with the sprite and colour of the first chest opened.
  // The reference from new is held until the destructor releases it.
  if (!giftChestItem)
    giftChestItem = new ChestItem(kChestUnlock, Localization::translate("UNLOCK CHEST"), entry.giftChest->spriteName,
                                  entry.giftChest->chestColor);
  // A chest screen that does not open leaves the gift where it was.
  if (!openChestPopup(giftChestItem, true, false)) return;
  entry.giftChest->removeFromParentAndCleanup(true);
  entry.giftChest = nullptr;
  // Remembered separately because the selection may have moved by the time the chest is committed.
  // The gift is not marked as taken here; onChestCommitted does that.
  giftChestIndex = selectedStageIndex;
}

void MainMenuSelectStageLayer::onChestCommitted(ChestItem* chest) {
  // Chests other than this tab's gift belong to the base menu's handling.
  if (!chest || chest != giftChestItem) {
    MainMenuLayer::onChestCommitted(chest);
    return;
  }
  // The chest screen saves right after this: the taken gift is stored with
  // the cards it gave.
  if (StageInfo* stage = stageAt(giftChestIndex); stage && giftChestIndex > 0) {
    stage->chestConsumed = true;
    stage->save(false);
  }
  // Back to no pending gift, so a repeated commit finds no stage and changes nothing.
  giftChestIndex = -1;
}

// ---- back key ----

void MainMenuSelectStageLayer::keyBackClicked() {
  // The back key is ignored until the transition into this scene has finished.
  if (!mTransitionDone) return;
  backOnMainTab();
}
