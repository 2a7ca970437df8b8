// The pop-ups every menu screen shares: the rewarded-video button, the box
// that announces what a purchase granted, the chest screens of granted chests
// and the garage-unlocked toast.
#include <algorithm>
#include <string>

#include "foundation/BitmapLabel.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFile.h"
#include "foundation/Toaster.h"
#include "foundation/TranslatedFormat.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/AchievementChecks.h"
#include "menus/GarageChestButton.h"
#include "menus/IapCatalog.h"
#include "menus/MainMenuLayer.h"
#include "menus/MenuScreenFactories.h"
#include "menus/ShopButtons.h"
#include "menus/ShopItems.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

constexpr int kVideoPurposeCoinsOrGems = 0;
constexpr GLubyte kFadedOpacity = 10;
constexpr float kToastSeconds = 5.0f;

// One row per chest tier that can wait to be opened. pending points at the global counter itself,
// so a decrement through the table changes the real count, and title is a translation key that is
// translated only when a chest is made from the row.
struct ChestKind {
  int tier;
  int* pending;
  const char* title;
  const char* sprite;
};

// Most valuable first: the order the chests open in.
ChestKind chestKinds[] = {
    {kChestGold, &pendingGoldChests, "CONTAINER", "garage/toolbox_gold"},
    {kChestSilver, &pendingSilverChests, "TOOLBOX", "garage/toolbox_silver"},
    {kChestRed, &pendingRedChests, "LUNCHBOX", "garage/toolbox_red"},
};

// Changes the first match only and leaves the text alone when there is none, so calls can be
// chained to try one separator after another.
void replaceFirst(std::string& text, const std::string& what, const char* with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

bool rewardedVideoOffered() { return adsAllowed && isRewardedVideoAvailable(); }

}  // namespace

// Rebuilds the title bar's video button from nothing. The old button goes first, so every early
// return below leaves the title bar without one and mVideoButton null, which the other methods
// check for.
void MainMenuLayer::createVideoButton(bool gems) {
  if (mVideoButton) {
    mVideoButton->removeFromParentAndCleanup(true);
    mVideoButton = nullptr;
  }
  if (!rewardedVideoOffered() || !videoAllowanceLeft()) return;
  // The reward size comes from a remote setting, and zero or less switches the offer off.
  const int amount = readRemoteAmount(gems ? kVideoGemsReward : kVideoCoinsReward, menuRemoteInt);
  if (amount <= 0) return;
  const std::string caption = "+" + std::to_string(amount);
  InAppSpecialMenuButton* button = InAppSpecialMenuButton::create(
      gems ? "ad-icon_gems" : "ad-icon", caption.c_str(), this, menu_selector(MainMenuLayer::onVideoButton));
  button->setScale(1.0f);
  button->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // onVideoButton reads this flag back to decide whether the video pays gems or coins.
  button->forGems = gems;
  if (button->textLabel) button->textLabel->setVisible(false);
  button->setIcon("ad-icon-focus", false);
  if (button->focusIcon) button->focusIcon->setScale(0.5f);
  mTitleMenu->addChild(button);
  mVideoButton = button;
  layoutVideoButton();

  if (mExtraTitleItem) {
    const float w = mWinSize.width;
    const float h = mWinSize.height;
    // The ratio is compared with a small tolerance because it is a float: 1024 x 768 gives 1.333
    // and counts as 4:3, while 1280 x 720 gives 1.778 and does not. For the first the item then
    // sits at 250 - 1024 = -774.
    const bool fourByThree = h > 0 && std::abs(w / h - 4.0f / 3.0f) < 0.005f;
    mExtraTitleItem->setPosition(CCPoint((fourByThree ? 250 : 290) - w, 0));
  }
}

// Places the button or hides it, but does not show a hidden one again; that is left to
// showVideoButtonWhenReady.
void MainMenuLayer::layoutVideoButton() {
  if (!mVideoButton) return;
  // A used-up allowance leaves nothing to offer, whatever the screen built.
  if (!videoAllowanceLeft()) {
    mVideoButton->setVisible(false);
    return;
  }
  // The button moves 65 further left while the full-screen button is visible, so that both have
  // room.
  const bool toggleShown = mFullScreenButton && mFullScreenButton->isVisible();
  mVideoButton->setPosition(CCPoint(toggleShown ? -205 : -140, -2));
}

// Shows a hidden button again once a video and some allowance are both there. The waiting flag is
// cleared on success, so this happens once for each time the flag is set; until then the call can
// be repeated freely.
void MainMenuLayer::showVideoButtonWhenReady() {
  if (!mVideoButtonWaitsForVideo || !mVideoButton || !rewardedVideoOffered() || !videoAllowanceLeft()) return;
  mVideoButtonWaitsForVideo = false;
  mVideoButton->setVisible(true);
}

void MainMenuLayer::onVideoButton(CCObject* sender) {
  mFocus = kFocusContent;
  // A button that has almost faded out ignores the press, before any sound or count. A sender
  // without an opacity, null included, passes this test.
  if (auto* faded = dynamic_cast<CCRGBAProtocol*>(sender); faded && faded->getOpacity() < kFadedOpacity) return;
  playMenuClick();
  if (rewardedVideoOffered()) {
    // A press during scrolling ends here, before the counters change and with the button still
    // visible.
    if (isContentScrolling()) return;
    // The allowances are checked again here: the button may outlive them.
    if (videoAllowanceLeft()) {
      // The video is counted when it is started, not when its reward arrives. The daily counter
      // saturates instead of wrapping round.
      addSaturating(adsWatchedToday, 1);
      ++videosWatchedSinceStart;
      // A booster dialog's offer pays gems by its own flag, whatever the title bar's pays.
      auto* button = dynamic_cast<InAppSpecialMenuButton*>(sender);
      if (!button) button = dynamic_cast<InAppSpecialMenuButton*>(mVideoButton);
      playRewardedVideo(kVideoPurposeCoinsOrGems, button && button->forGems);
    }
  } else {
    CCMessageBox(Localization::translate("Unfortunately there were no videos available right now. Try again later."),
                 Localization::translate("No videos to view currently"));
  }
  // Reached whether a video was started or none was available. With the waiting flag off as well,
  // showVideoButtonWhenReady leaves the button hidden until the flag is set again.
  mVideoButtonWaitsForVideo = false;
  if (mVideoButton) mVideoButton->setVisible(false);
}

// Handles one announcement per call, in the order purchase box, garage toast, chest.
// onRewardConfirmed and onChestOpened call it again, which is how a queue of several rewards works
// itself off. An open modal stops it at once.
void MainMenuLayer::showPurchaseReward() {
  if (mModal) return;
  if (pendingRewardBundle != 0) {
    const IapPackInfo& pack = getPack(pendingRewardBundle);
    UIMessageBox* box = UIMessageBox::create(
        Localization::translate("Purchase complete"), Localization::translate("You have been rewarded:"), nullptr,
        "icon-accept", Localization::translate("OK"), this, callfuncO_selector(MainMenuLayer::onRewardConfirmed),
        nullptr, nullptr, nullptr, nullptr, 1.0f, true);
    // Without a box the bundle stays pending, so a later call tries again.
    if (!box) return;
    mModal = box;
    if (QZSprite* panel = box->background) {
      // Offsets and scales are divided by this factor: a row step of 50 becomes 100 with HD
      // assets.
      const float f = useHDAssets() ? 0.5f : 1.0f;
      const CCSize size = panel->getContentSize();
      CCPoint at(0.3f * size.width, 0.6f * size.height);
      const struct {
        int count;
        const char* icon;
      } rows[] = {{pack.coins, "coin-icon"},
                  {pack.gems, "diamond"},
                  {pack.redChests, "garage/icon_toolbox_red"},
                  {pack.silverChests, "garage/icon_toolbox_silver"},
                  {pack.goldChests, "garage/icon_toolbox_gold"}};
      for (const auto& row : rows) {
        // A count of zero adds no row and does not move the position, so the rows that follow
        // close up.
        if (row.count <= 0) continue;
        addRewardRow(panel, row.icon, 0.7f, row.count, at);
        at.y -= 50 / f;
      }
      const auto line = [&](const std::string& text) {
        addRewardText(panel, at, text.c_str());
        at.y -= 50 / f;
      };
      if (pack.garageUnlocks) line(Localization::translate("Garage unlocked!"));
      // An index outside the catalogue, such as a negative one, means the pack adds no vehicle
      // line.
      if (pack.vehicleIndex >= 0 && pack.vehicleIndex < static_cast<int>(carCatalog.size())) {
        CarInfo& car = carCatalog[pack.vehicleIndex];
        line(formatTranslated("%s unlocked!", {car.displayName}));
        onVehicleUnlocked(&car);
      }
      if (pack.stageIndex >= 0 && pack.stageIndex < static_cast<int>(stageInfoList.size()) &&
          stageInfoList[pack.stageIndex]) {
        StageInfo* stage = stageInfoList[pack.stageIndex].get();
        line(formatTranslated("%s unlocked!", {stage->getTitle()}));
        onStageUnlocked(stage);
      }
    }
    addChild(box, 10);
    // Touches stay off until onRewardConfirmed turns them on again.
    setTouchEnabled(false);
    return;
  }

  bool garageJustUnlocked = false;
  if (pendingGarageUnlocks > 0) {
    // Set to zero rather than counted down, so several pending unlocks give a single toast.
    pendingGarageUnlocks = 0;
    onGarageUnlocked();
    garageJustUnlocked = true;
  }
  int waiting = 0;
  // A negative counter counts as zero, so it cannot cancel out chests of another tier: 1, -1 and 2
  // give 3.
  for (const ChestKind& kind : chestKinds) waiting += std::max(0, *kind.pending);
  // mChestsHeldBack is set when a chest screen could not be built; without it each call would try
  // the same failing chest again.
  if (waiting <= 0 || mPendingChest || mChestPopup || mChestsHeldBack) return;
  for (const ChestKind& kind : chestKinds) {
    if (*kind.pending <= 0) continue;
    // The count drops when the chest screen commits the opening, not here.
    mPendingChest = new ChestItem(kind.tier, Localization::translate(kind.title), kind.sprite);
    // With one gold and two red chests waiting is 3, so the gold one opens and is told that more
    // follow; the last chest is told that none do. If the garage toast has just appeared, the
    // chest screen takes no touches until onToastFinished.
    if (openChestPopup(mPendingChest, true, waiting > 1) && garageJustUnlocked) mChestPopup->setTouchEnabled(false);
    return;
  }
}

// The position is the middle of the row's left edge. If the icon cannot be loaded the count is
// still drawn, starting 5 to the right of that point.
void MainMenuLayer::addRewardRow(CCNode* panel, const char* iconName, float iconScale, int count,
                                 const CCPoint& position) {
  const float f = useHDAssets() ? 0.5f : 1.0f;
  float labelX = position.x + 5;
  if (QZSprite* icon = QZSprite::create(iconName)) {
    icon->setAnchorPoint(CCPoint(0, 0.5f));
    icon->setScale(iconScale / f);
    icon->setPosition(position);
    panel->addChild(icon);
    labelX += icon->getContentSize().width * iconScale;
  }
  const std::string amount = formatTranslated("x %d", {count});
  if (CCLabelBMFont* label = createBitmapLabel(amount.c_str(), 0, false)) {
    label->setAnchorPoint(CCPoint(0, 0.5f));
    label->setScale(0.6f / f);
    label->setPosition(CCPoint(labelX, position.y));
    panel->addChild(label);
  }
}

void MainMenuLayer::addRewardText(CCNode* panel, const CCPoint& position, const char* text) {
  const float f = useHDAssets() ? 0.5f : 1.0f;
  DynamicFont* label =
      DynamicFont::create(text, 36, kCCTextAlignmentLeft, kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (!label) return;
  label->setAnchorPoint(CCPoint(0, 0.5f));
  label->setScale(0.6f / f);
  label->setPosition(position);
  // A long vehicle or stage name still ends inside the panel.
  const float room = panel->getContentSize().width * 0.95f - position.x;
  const float width = label->getContentSize().width * label->getScaleX();
  // On a panel 600 wide with the text at 180, room is 570 - 180 = 390, so a text 520 wide shrinks
  // to three quarters. The test for positive room keeps the scale from becoming zero or negative.
  if (room > 0 && width > room) label->setScale(label->getScaleX() * room / width);
  panel->addChild(label);
}

void MainMenuLayer::onRewardConfirmed(CCObject*) {
  playMenuClick();
  mModal = nullptr;  // the box closes itself
  setTouchEnabled(true);
  // Must be cleared before showPurchaseReward runs again, or the same box would open once more.
  pendingRewardBundle = 0;
  SaveData::save(false);
  showPurchaseReward();
}

void MainMenuLayer::openChest(CCObject*) { openChestPopup(mDailyChest, true, false); }

void MainMenuLayer::createDailyChestButton() {
  // The button is made once; later calls change nothing.
  if (mDailyChestButton) return;
  GarageChestButton* button =
      GarageChestButton::create(this, menu_selector(MainMenuLayer::openChest), GarageChestButton::kDailyChestColor);
  if (!button) return;
  button->setIcon("garage/toolbox_red_focus", false);
  if (!mChestMenu) {
    mChestMenu = CCMenu::create();
    addChild(mChestMenu, 1);
  }
  mChestMenu->addChild(button);
  mDailyChestButton = button;
  CC_SAFE_RELEASE_NULL(mDailyChest);
  // The new item starts with one reference, which this layer owns and gives back with the release
  // above when it is replaced.
  mDailyChest = new ChestItem(kChestDaily, Localization::translate("DAILY CHEST"), GarageChestButton::kPicture,
                              GarageChestButton::kDailyChestColor);
}

// Dims the screen and puts the chest screen on top. True means it is showing, with this layer's
// touches and keys off until onChestOpened; false means that everything done here has been undone.
bool MainMenuLayer::openChestPopup(ChestItem* chest, bool hideBannersNow, bool moreChestsFollow) {
  if (!chest) {
    CCLog("Menus: no chest to open");
    return false;
  }
  if (mChestPopup) return false;  // one chest screen at a time
  if (hideBannersNow) hideBanners();
  // Remembered so that closing brings back the banners only if this call hid them.
  mChestHidBanners = hideBannersNow;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  mChestDim = UIRect::create(CCRect(0, 0, win.width, win.height), ccColor4F{0, 0, 0, 0.8f});
  mChestDim->setPosition(CCPoint(win.width / 2, win.height / 2));
  addChild(mChestDim, 1000);

  ChestScreen* popup = makeChestScreen(chest, this);
  if (!popup || !popup->init(moreChestsFollow)) {
    // The factory hands over an object with one reference, so a screen whose init failed has to be
    // released here; the macro also accepts null.
    CC_SAFE_RELEASE(popup);
    CCLogDebug("Menus: the chest screen for \"%s\" could not be built; the chest stays unopened", chest->title.c_str());
    mChestDim->removeFromParentAndCleanup(true);
    mChestDim = nullptr;
    if (mChestHidBanners) showBanners();
    mChestHidBanners = false;
    // Comes after the log line, which still reads the chest's title. The daily chest is not
    // released, since its button keeps using it.
    if (chest == mPendingChest) CC_SAFE_RELEASE_NULL(mPendingChest);
    mChestsHeldBack = true;
    return false;
  }
  // From here the parent's reference keeps the screen alive, and mChestPopup is only a plain
  // pointer to it.
  popup->autorelease();
  mChestPopup = popup;
  addChild(popup, 1000);
  setTouchEnabled(false);
  setKeypadEnabled(false);
  return true;
}

// Takes one chest off the counter of its tier. The daily chest is not mPendingChest, so opening it
// leaves the purchase counters alone, and a counter already at zero stays there.
void MainMenuLayer::onChestCommitted(ChestItem* chest) {
  if (!chest || chest != mPendingChest) return;
  for (const ChestKind& kind : chestKinds)
    if (kind.tier == chest->tier && *kind.pending > 0) --*kind.pending;
}

void MainMenuLayer::onChestOpened() {
  if (mChestPopup) {
    // The screen reports from its own code: keep it alive until that returns.
    mChestPopup->retain();
    mChestPopup->removeFromParentAndCleanup(true);
    mChestPopup->autorelease();
    mChestPopup = nullptr;
  }
  if (mChestDim) {
    mChestDim->removeFromParentAndCleanup(true);
    mChestDim = nullptr;
  }
  setTouchEnabled(true);
  setKeypadEnabled(true);
  if (mDailyChestButton) mDailyChestButton->updateCountdown(0);
  if (mChestHidBanners) showBanners();
  mChestHidBanners = false;
  // The chest and the popup pointer must both be gone before the next call, because
  // showPurchaseReward opens nothing while either is set.
  CC_SAFE_RELEASE_NULL(mPendingChest);
  showPurchaseReward();
}

void MainMenuLayer::onGarageUnlocked() {
  if (!carCatalog.empty()) {
    carCatalog[0].unlocked = true;
    carCatalog[0].save();
  }
  checkVehicleUnlockAchievements(false);
  SaveFile::save();
  // Translations may use another separator; each still breaks into two lines.
  std::string text = Localization::translate("GARAGE UNLOCKED - Access garage in the select vehicle menu");
  // The spaced dash goes first so that its blanks disappear with it. The English text becomes
  // "GARAGE UNLOCKED", a line break and the rest; the two later calls then find nothing to
  // replace.
  replaceFirst(text, " - ", "\n");
  replaceFirst(text, "-", "\n");
  replaceFirst(text, ":", "\n");
  if (!mToaster) mToaster = new Toaster();
  mToaster->show(text.c_str(), this, callfuncO_selector(MainMenuLayer::onToastFinished), CCPoint(0, 0), kToastSeconds);
  SaveData::save(false);
}

// Gives back the touches that showPurchaseReward took from the chest screen; by now that screen
// may already be closed.
void MainMenuLayer::onToastFinished(CCObject*) {
  if (mChestPopup) mChestPopup->setTouchEnabled(true);
}
