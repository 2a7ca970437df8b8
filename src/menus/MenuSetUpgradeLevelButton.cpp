/*
 * Runs one upgrade row: picture, level bar, two arrows, price button and purchase box. It edits
 * level and highestLevel in a CarUpgradeInfo record that it does not own, then saves and redraws.
 * Levels up to highestLevel are paid for and can be changed freely; above that a press opens a
 * box, and its answer arrives in buyUpgrade. A rewarded video can pay instead, which
 * pollVideoReward notices. The owner's touches are off while a box is open, so each way of closing
 * it must turn them on again.
 */
#include "menus/MenuSetUpgradeLevelButton.h"

#include <algorithm>
#include <cstdio>

#include "SimpleAudioEngine.h"
#include "foundation/ClickSound.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "gameplay/AchievementChecks.h"
#include "menus/FormatString.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/ShopButtons.h"
#include "vehicles/core/CarUpgradeInfo.h"

using namespace cocos2d;

namespace {

constexpr int kBarTag = 77;  // the picture button keeps its image under tag 1
constexpr float kPriceImageScale = 0.62f;
constexpr float kPriceButtonScale = 1.475f;
constexpr float kLabelScale = 0.45f;
constexpr ccColor3B kGreyText{166, 166, 166};
constexpr ccColor3B kWhite{255, 255, 255};
// Segment colours: not bought, the level in force, below it, bought above it.
constexpr ccColor3B kSegmentUnbought{0, 0, 0};
constexpr ccColor3B kSegmentCurrent{255, 255, 255};
constexpr ccColor3B kSegmentBelow{32, 171, 221};
constexpr ccColor3B kSegmentBoughtAbove{19, 102, 132};

void playPurchase() {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/purchase.ogg", false, 0.5f, 1.0f);
}

// Gives a button's picture another file, keeping its scale and with the
// anchor the price button lays out from.
void reskin(MenuItemButton* button, const char* name, float scale) {
  auto* picture = dynamic_cast<QZSprite*>(button ? button->getImage() : nullptr);
  if (!picture || !picture->initWithFile(name)) return;
  // Loading another file initialises the sprite anew and centres its anchor, so scale and anchor
  // are set after it.
  picture->setScale(scale);
  picture->setAnchorPoint(CCPoint(0, 0));
}

DynamicFont* makeLabel(const char* text) {
  return DynamicFont::create(text, 42, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
}

// Digit groups as written everywhere on the row: a price of six digits keeps
// the blank before its first group.
std::string grouped(int value) { return formatThousands(value, 3); }

// x of a price caption on a button: centred, nudged right past the coin.
// `shown` is the caption's width on the button, its tier's font scale included.
float captionX(float buttonWidth, float shown) {
  // On a button 200 wide, a caption of 100 starts at 50 + 10 = 60 and one of 50 at 75 + 20 = 95:
  // the shorter the text, the larger the nudge. An empty caption skips the division by its width.
  return (buttonWidth - shown) / 2 + (shown > 0 ? 5 * buttonWidth / shown : 0);
}

}  // namespace

MenuSetUpgradeLevelButton* MenuSetUpgradeLevelButton::create(CarUpgradeInfo* upgrade, MainMenuUpgradeCarLayer* owner,
                                                             const std::string& title, CCMenu* parentMenu,
                                                             bool offerFree, CCObject* videoTarget,
                                                             const CCPoint& position) {
  if (!upgrade || !owner || !parentMenu) return nullptr;
  auto* row = new MenuSetUpgradeLevelButton();
  // Nothing else holds the row yet, so a failed init can delete it directly.
  if (!row->init(upgrade, owner, title, parentMenu, offerFree, videoTarget, position)) {
    delete row;
    return nullptr;
  }
  row->autorelease();
  return row;
}

MenuSetUpgradeLevelButton::~MenuSetUpgradeLevelButton() = default;

// Both accessors return references into the vehicle's record, so writing through them changes the
// vehicle itself and not a copy.
int& MenuSetUpgradeLevelButton::level() { return upgrade->level; }
int& MenuSetUpgradeLevelButton::highestLevel() { return upgrade->highestLevel; }

bool MenuSetUpgradeLevelButton::isMaxed() const { return upgrade->level >= maxLevel; }

bool MenuSetUpgradeLevelButton::init(CarUpgradeInfo* record, MainMenuUpgradeCarLayer* tab, const std::string& rowTitle,
                                     CCMenu* menu, bool offer, CCObject* target, const CCPoint& position) {
  if (!CCMenu::init()) return false;
  // The row's own menu never takes touches: its buttons live in parentMenu.
  setTouchEnabled(false);
  upgrade = record;
  owner = tab;
  title = rowTitle;
  description = record->description;
  // A record with a maximum of zero is treated as having one level, which also keeps the bar from
  // being empty.
  maxLevel = std::max(1, record->maxLevel);
  basePrice = record->basePrice;
  offerFree = offer;
  videoTarget = target;
  parentMenu = menu;
  // A corrupt store may hold a level past the end.
  if (level() > maxLevel) level() = maxLevel;

  // buildPicture has to come before buildBar, which looks up the node made there, and refresh
  // needs all four buttons.
  buildArrows();
  buildPriceButton();
  buildPicture();
  buildBar();

  const float x = position.x;
  const float y = position.y;
  buyButton->setPosition(CCPoint(x - 8, y + 46));
  upButton->setPosition(CCPoint(x + 1, y + 91));
  downButton->setPosition(CCPoint(x + 1, y - 155));
  iconButton->setPosition(CCPoint(x - 4, y - 34));
  // The buttons belong to parentMenu but call back into this row. A menu item does not retain its
  // target, so the row has to outlive them.
  for (MenuItemButton* button : {iconButton, buyButton, upButton, downButton}) parentMenu->addChild(button);
  refresh();
  return true;
}

void MenuSetUpgradeLevelButton::buildArrows() {
  upButton = MenuItemButton::create("upgrade-arrow-up", this, menu_selector(MenuSetUpgradeLevelButton::onLevelUp));
  CCSize size = upButton->getContentSize();
  // A larger content size widens the area that takes touches without stretching the picture. The
  // picture is then moved by 58, half of the added 116, to stay in the middle.
  upButton->setContentSize(CCSize(size.width + 116, size.height + 10));
  if (CCNode* image = upButton->getImage()) {
    image->setPosition(CCPoint(58, -3));
    image->setScale(0.9f);
  }
  upButton->setIcon("upgrade-arrow-up_focus", false);
  if (CCSprite* focus = upButton->focusIcon) {
    focus->setPosition(focus->getPosition() + CCPoint(-3, -10));
    focus->setScale(0.9f);
  }

  downButton = MenuItemButton::create("upgrade-arrow-down", this, menu_selector(MenuSetUpgradeLevelButton::onLevelDown));
  size = downButton->getContentSize();
  downButton->setContentSize(CCSize(size.width + 116, size.height + 10));
  if (CCNode* image = downButton->getImage()) {
    image->setPosition(CCPoint(58, 13));
    image->setScale(0.9f);
  }
  // Uses the up arrow's focus picture, flipped below.
  downButton->setIcon("upgrade-arrow-up_focus", false);
  if (CCSprite* focus = downButton->focusIcon) {
    focus->setFlipY(true);
    focus->setPosition(focus->getPosition() + CCPoint(-3, 6));
    focus->setScale(0.9f);
  }
}

void MenuSetUpgradeLevelButton::buildPriceButton() {
  buyButton = MenuItemButton::create(offerFree ? "upgrade-button-yellow" : "upgrade-button-blue", this,
                                     menu_selector(MenuSetUpgradeLevelButton::onBuyPressed));
  const CCSize size = buyButton->getContentSize();
  buyButton->setContentSize(CCSize(size.width / 1.75f, size.height / 1.75f));
  if (CCNode* image = buyButton->getImage()) image->setScale(kPriceImageScale);
  buyButton->setIcon("upgrade-button_focus", false);
  if (CCSprite* focus = buyButton->focusIcon) {
    focus->setPosition(focus->getPosition() + CCPoint(4, 1));
    focus->setScale(0.45f);
    // Must follow setScale, which sets both axes; the result is 0.55 wide and 0.45 high.
    focus->setScaleX(0.55f);
  }
  const std::string price = offerFree ? std::string(Localization::translate("FREE")) : grouped(getUpgradePrice());
  priceLabel = makeLabel(price.c_str());
  if (priceLabel) {
    priceLabel->setAnchorPoint(CCPoint(0, 0.5f));
    priceLabel->setScale(kLabelScale);
    buyButton->addChild(priceLabel, 1);
  }
  buyButton->setScale(kPriceButtonScale);
  coinIcon = QZSprite::create("coin-icon");
  if (coinIcon) {
    coinIcon->setScale(0.35f);
    buyButton->addChild(coinIcon, 0);
  }
  if (offerFree) {
    // Created even for a free offer and only hidden, because refresh shows it once the offer is
    // gone.
    if (coinIcon) coinIcon->setVisible(false);
    videoIcon = QZSprite::create("ad-icon_plain");
    if (videoIcon) {
      videoIcon->setScale(0.15f);
      buyButton->addChild(videoIcon, 0);
    }
  }
}

void MenuSetUpgradeLevelButton::buildPicture() {
  // The picture shares its handler with the up arrow, so pressing it raises the level or opens the
  // purchase box, whichever applies.
  iconButton = MenuItemButton::create(upgrade->iconKey.c_str(), this, menu_selector(MenuSetUpgradeLevelButton::onLevelUp));
  const CCSize size = iconButton->getContentSize();
  iconButton->setContentSize(CCSize(size.width / 1.5f, size.height / 1.5f));
  if (CCNode* image = iconButton->getImage()) {
    image->setScale(0.45f);
    image->setPosition(CCPoint(35, 10));
  }
  const CCSize area = iconButton->getContentSize();
  const CCPoint middle(area.width / 2 + 4, area.height / 2);
  itemBackground = QZSprite::create("upgrade-item-bg");
  if (itemBackground) {
    itemBackground->setScale(0.9f);
    itemBackground->setPosition(middle);
    iconButton->addChild(itemBackground, -1);
  }
  // An unscaled holder above the picture for the level text and the bar segments. The text gets
  // the higher order so that it is drawn over the segments.
  CCNode* bar = CCNode::create();
  bar->setPosition(middle);
  iconButton->addChild(bar, 1);
  levelLabel = makeLabel("");
  if (levelLabel) {
    levelLabel->setPosition(CCPoint(40, -82));
    const bool lowRes = displayFacts().resolutionTier == 0;
    levelLabel->setScale(lowRes ? 0.4725f : 0.5f);
    bar->addChild(levelLabel, 2);
  }
  bar->setTag(kBarTag);
}

void MenuSetUpgradeLevelButton::buildBar() {
  CCNode* bar = iconButton->getChildByTag(kBarTag);
  // Long bars shrink to keep the column's height.
  const float scale = maxLevel > 16 ? 12.6f / maxLevel : 0.8f;
  const float step = 11.19f * scale;
  for (int i = 0; i < maxLevel; ++i) {
    QZSprite* segment = QZSprite::create("upgrade-bar");
    // Without the picture the bar stays short or empty; repaintSegments goes by the segments that
    // exist, not by maxLevel.
    if (!segment) break;
    segment->setPosition(CCPoint(-66, -86 + i * step));
    segment->setScaleX(0.8f);
    segment->setScaleY(scale);
    if (bar) bar->addChild(segment);
    barSegments.push_back(segment);
  }
}

// The price is the base price times the square of the next level: base 1000 at level 3 costs 1000
// * 4 * 4 = 16000. Levels bought before cost nothing. At the maximum it still returns a price for
// a level that does not exist, so callers must test for the maximum themselves.
int MenuSetUpgradeLevelButton::getUpgradePrice() const {
  const int current = upgrade->level;
  if (current < upgrade->highestLevel) return 0;
  const long long next = current + 1;
  // Worked out in 64 bits: a base of 1000000 at level 49 gives 2500000000, too large for an int,
  // and is then held at 2000000000.
  const long long price = static_cast<long long>(basePrice) * next * next;
  // A corrupt base price must not wrap into a negative, buyable price.
  return static_cast<int>(std::min<long long>(price, 2000000000LL));
}

// Centred is for a caption that stands alone, such as the maximum text; otherwise the caption is
// nudged and the coin and video icons are placed beside it.
void MenuSetUpgradeLevelButton::layoutPriceLabel(bool centred) {
  if (!priceLabel || !buyButton) return;
  const CCSize button = buyButton->getContentSize();
  // The label's own scale, not kLabelScale: the larger tiers' bitmap font is
  // drawn bigger and scaled down, and a caption measured without that scale
  // came out wider than drawn and slid under the coin.
  const float shown = priceLabel->getContentSize().width * priceLabel->getScaleX();
  const float x = centred ? (button.width - shown) / 2 : captionX(button.width, shown);
  priceLabel->setPosition(CCPoint(x, button.height / 2 + 2));
  if (centred) return;
  // Left of the caption, never past the button's edge.
  const CCPoint iconAt(std::max(x - 10, 15.0f), button.height / 2 + 2);
  if (offerFree && videoIcon) videoIcon->setPosition(iconAt);
  if (coinIcon) coinIcon->setPosition(iconAt);
}

// Redraws the row from the record and must follow each change of level, coins or offer. It picks
// one of three states: the next level has to be bought, the maximum is reached, or a level already
// bought can be taken again.
void MenuSetUpgradeLevelButton::refresh() {
  // Repairs a record whose highest level lies below the current one; the price and the segment
  // colours rely on this order.
  if (highestLevel() < level()) highestLevel() = level();
  const bool canLower = level() > 1;
  downButton->setVisible(canLower);
  downButton->setEnabled(canLower);

  // With a maximum of 10, level 3 of 3 bought shows the price, level 3 of 5 bought shows the up
  // arrow, and level 10 shows the maximum text.
  if (level() >= highestLevel() && level() < maxLevel && highestLevel() < maxLevel) {
    const int price = getUpgradePrice();
    const std::string text = price > 0 ? grouped(price) : std::string();
    const bool shortOfCoins = price > totalCoins;
    // A free offer keeps its yellow picture and its caption, whatever the player's coins.
    if (!offerFree) {
      reskin(buyButton, shortOfCoins ? "upgrade-button-grey" : "upgrade-button-blue", kPriceImageScale);
      if (priceLabel) {
        priceLabel->setColor(shortOfCoins ? kGreyText : kWhite);
        priceLabel->setString(text.c_str());
      }
    }
    if (CCNode* image = buyButton->getImage()) image->setAnchorPoint(CCPoint(0, 0));
    // Enabled even when coins are short, since the press then leads to the box that offers to get
    // more.
    buyButton->setEnabled(true);
    buyButton->setVisible(true);
    upButton->setEnabled(false);
    upButton->setVisible(false);
    layoutPriceLabel(false);
    if (coinIcon) coinIcon->setVisible(!offerFree);
  } else if (level() >= maxLevel) {
    upButton->setEnabled(false);
    upButton->setVisible(false);
    if (priceLabel) {
      priceLabel->setString(Localization::translate("MAX"));
      priceLabel->setColor(kGreyText);
    }
    layoutPriceLabel(true);
    reskin(buyButton, "upgrade-button-grey", kPriceImageScale);
    // Enabled: a press explains the maximum.
    buyButton->setEnabled(true);
    buyButton->setVisible(true);
    if (coinIcon) coinIcon->setVisible(false);
  } else {
    upButton->setEnabled(true);
    upButton->setVisible(true);
    // Disabling matters as well as hiding: onLevelUp and onNavigationConfirm read this state to
    // tell buying from raising.
    buyButton->setEnabled(false);
    buyButton->setVisible(false);
  }

  if (levelLabel) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", level(), maxLevel);
    levelLabel->setString(text);
  }
  repaintSegments();

  if (offerFree) {
    pollTimer = 0;
    // Repeated refreshes do not add timers, because scheduling a selector that is already
    // scheduled only updates it.
    schedule(schedule_selector(MenuSetUpgradeLevelButton::pollVideoReward));
  } else if (videoIcon) {
    // The offer has ended but its icon is still there, as happens after pollVideoReward has taken
    // the reward.
    withdrawOffer();
  }
}

// With level 3, highest level 5 and a maximum of 8, segments 1 and 2 get the colour for below, 3
// the current one, 4 and 5 the one for bought above, and 6 to 8 the unbought one. The test against
// the highest level comes first.
void MenuSetUpgradeLevelButton::repaintSegments() {
  for (size_t i = 0; i < barSegments.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    ccColor3B colour = kSegmentBoughtAbove;
    if (n > highestLevel()) colour = kSegmentUnbought;
    else if (n == level()) colour = kSegmentCurrent;
    else if (n < level()) colour = kSegmentBelow;
    barSegments[i]->setColor(colour);
  }
}

void MenuSetUpgradeLevelButton::withdrawOffer() {
  offerFree = false;
  videoTarget = nullptr;
  if (videoIcon) {
    videoIcon->removeFromParentAndCleanup(true);
    // refresh takes a remaining icon as a sign of an offer still to be cleared, so the pointer
    // must become null here.
    videoIcon = nullptr;
  }
  pollTimer = 0;
  unschedule(schedule_selector(MenuSetUpgradeLevelButton::pollVideoReward));
}

void MenuSetUpgradeLevelButton::onLevelUp(CCObject*) {
  // The picture buys while the price button shows.
  if (buyButton->isEnabled()) {
    onBuyPressed(nullptr);
    return;
  }
  playClickSound();
  if (level() >= maxLevel) return;
  // The price button is disabled, so refresh found this level below the highest one: it is already
  // paid for and takes no coins.
  ++level();
  SaveData::save(true);
  refresh();
}

void MenuSetUpgradeLevelButton::onLevelDown(CCObject*) {
  playClickSound();
  // Needed although the arrow is hidden at level 1, since key navigation calls this method
  // directly.
  if (level() <= 1) return;
  // The highest level stays: the levels above are free to raise again.
  --level();
  SaveData::save(true);
  refresh();
}

// Chooses between the boxes for the maximum, for too few coins and for a normal purchase. All
// three confirm through buyUpgrade, which decides again from the state at that moment, so the
// choice made here does not bind it.
UIMessageBox* MenuSetUpgradeLevelButton::makeBox() {
  if (isMaxed()) {
    UIMessageBox* box = UIMessageBox::create(
        Localization::translate("MAXIMUM LEVEL"),
        Localization::translate("You have already upgraded this to the maximum level available."), nullptr,
        "icon-accept", Localization::translate("OK"), this, callfuncO_selector(MenuSetUpgradeLevelButton::buyUpgrade),
        nullptr, nullptr, nullptr, nullptr, 0.5f, false);
    return box;
  }
  const int price = getUpgradePrice();
  const std::string priceText = grouped(price);
  // A price of 9000 with 6500 coins gives a text asking for 2500 more.
  if (price > totalCoins) {
    char text[1024];
    formatString(text, sizeof text, Localization::translate("%s\n\nUpgrade cost: %s coins\nYou need %s more coins"),
                 description, priceText, grouped(price - totalCoins));
    return UIMessageBox::create(title.c_str(), text, nullptr, "icon-morecoins", Localization::translate("GET COINS"),
                                this, callfuncO_selector(MenuSetUpgradeLevelButton::buyUpgrade), "icon-discard",
                                Localization::translate("CANCEL"), this,
                                callfuncO_selector(MenuSetUpgradeLevelButton::onDialogCancelled), 1.0f, false);
  }
  return UIMessageBox::create(title.c_str(), description.c_str(), nullptr, "coin-icon", priceText.c_str(), this,
                              callfuncO_selector(MenuSetUpgradeLevelButton::buyUpgrade), "icon-discard",
                              Localization::translate("CANCEL"), this,
                              callfuncO_selector(MenuSetUpgradeLevelButton::onDialogCancelled), 1.0f, false);
}

void MenuSetUpgradeLevelButton::addFreeButton(UIMessageBox* box) {
  // The selector belongs to MainMenuUpgradeCarLayer and is called on videoTarget, so while an
  // offer stands that pointer has to be such a layer.
  InAppSpecialMenuButton* free =
      InAppSpecialMenuButton::create("upgrade-button-yellow", "", videoTarget,
                                     menu_selector(MainMenuUpgradeCarLayer::onFreeUpgradeVideo));
  if (!free) return;
  if (free->textLabel) free->textLabel->setPosition(free->textLabel->getPosition() + CCPoint(10, 10));
  const CCSize half = free->getContentSize();
  free->setContentSize(CCSize(half.width * 2, half.height * 2));
  if (CCNode* image = free->getImage()) image->setScale(1.0f);
  const CCSize size = free->getContentSize();
  // Also the starting point for the icon if the label cannot be made; the icon then sits at its
  // minimum of 15.
  float labelX = 15;
  if (DynamicFont* label = makeLabel(Localization::translate("FREE"))) {
    label->setAnchorPoint(CCPoint(0, 0.5f));
    label->setScale(0.6f);
    labelX = captionX(size.width, label->getContentSize().width * label->getScaleX());
    label->setPosition(CCPoint(labelX, size.height / 2 + 2));
    free->addChild(label, 1);
  }
  if (QZSprite* icon = QZSprite::create("ad-icon_plain")) {
    icon->setScale(0.25f);
    icon->setPosition(CCPoint(std::max(labelX - 25, 15.0f), size.height / 2 + 2));
    free->addChild(icon, 1);
  }
  free->setIcon("upgrade-button_focus", false);
  if (CCSprite* focus = free->focusIcon) {
    focus->setScale(0.85f);
    focus->setScaleY(0.65f);
  }
  box->setExtraButton(free);
}

void MenuSetUpgradeLevelButton::onBuyPressed(CCObject*) {
  // One box at a time: a second quick press finds the first still open.
  if (dialog) return;
  playClickSound();
  // Turned off before the box is built and given back at once if that fails. Otherwise buyUpgrade,
  // onDialogCancelled or grantFreeUpgrade turns it on again.
  owner->setTouchEnabled(false);
  UIMessageBox* box = makeBox();
  if (!box) {
    owner->setTouchEnabled(true);
    return;
  }
  // The free button comes in addition to paying with coins, and is left out once there is no level
  // to give.
  if (!isMaxed() && offerFree) addFreeButton(box);
  // A plain pointer: the owner holds the box as its child. Each way of closing must reset it, or
  // onBuyPressed would refuse every later press.
  dialog = box;
  owner->addChild(box, 5);
}

void MenuSetUpgradeLevelButton::savePurchase() {
  SaveData::save(true);
  // Checked after the save and only when this purchase reached the last level.
  if (level() >= maxLevel) checkVehicleUpgradeAchievements(false);
}

void MenuSetUpgradeLevelButton::buyUpgrade(CCObject*) {
  // The box closes itself after its answer.
  dialog = nullptr;
  // Read before the level changes; after the increment it would be the price of the following
  // level.
  const int price = getUpgradePrice();
  // Tested before the coins, because getUpgradePrice still names a price at the maximum.
  if (isMaxed()) {
    playClickSound();
  } else if (totalCoins < price) {
    playClickSound();
    owner->openShopForCoins();
  } else {
    playPurchase();
    // With 20000 coins and a base price of 1000, going from level 3 to 4 costs 16000 and leaves
    // 4000.
    totalCoins -= price;
    ++level();
    highestLevel() = std::max(highestLevel(), level());
    savePurchase();
    // Paying with coins uses up the row's free offer too, and this stops the polling before the
    // rows are redrawn.
    if (offerFree) withdrawOffer();
    // All rows draw on the same coins, so the owner is asked to refresh them instead of this row
    // redrawing itself alone.
    owner->refreshRows();
  }
  owner->setTouchEnabled(true);
}

void MenuSetUpgradeLevelButton::onDialogCancelled(CCObject*) {
  dialog = nullptr;
  playClickSound();
  owner->setTouchEnabled(true);
}

// For a box that gave no answer and so does not close itself, as when a video pays while it is
// open. It leaves the owner's touches to the caller.
void MenuSetUpgradeLevelButton::closeDialog() {
  if (!dialog) return;
  dialog->removeFromParentAndCleanup(true);
  dialog = nullptr;
}

void MenuSetUpgradeLevelButton::pollVideoReward(float dt) {
  pollTimer += dt;
  // Checks about once per second of elapsed time. After a long frame that brings the timer to 2.5
  // the loop checks twice and keeps 0.5.
  while (pollTimer > 1.0f) {
    pollTimer -= 1.0f;
    // Only the video this tab started pays; a flag left by another
    // screen's video is not ours to take.
    if (!owner->freeUpgradeVideoAwaited || !videoRewardReady) continue;
    // All three flags are cleared before the grant, so one video pays once. offerFree must be off
    // by then, because refresh would otherwise start the polling again.
    offerFree = false;
    owner->freeUpgradeVideoAwaited = false;
    videoRewardReady = false;
    unschedule(schedule_selector(MenuSetUpgradeLevelButton::pollVideoReward));
    grantFreeUpgrade();
    return;
  }
}

// Gives one level without touching the coins; at the maximum it only clicks, and the reward is
// used up all the same.
void MenuSetUpgradeLevelButton::grantFreeUpgrade() {
  if (level() >= maxLevel) {
    playClickSound();
  } else {
    playPurchase();
    ++level();
    highestLevel() = std::max(highestLevel(), level());
    SaveData::save(true);
    // offerFree is already off here, so this also removes the video icon through withdrawOffer.
    refresh();
    if (level() >= maxLevel) checkVehicleUpgradeAchievements(false);
    CCMessageBox(Localization::translate("Upgrade complete"), Localization::translate("Free upgrade"));
    // Only a level given counts against the limit per start.
    ++freeUpgradesThisSession;
  }
  owner->setTouchEnabled(true);
  // The free button sits inside the purchase box, so that box may still be open when the reward
  // arrives.
  closeDialog();
}

// Element 0 is the down arrow and element 1 the up arrow and the price button together, as refresh
// shows only one of those two at a time.
void MenuSetUpgradeLevelButton::showFocus(int element, bool show) {
  auto set = [](MenuItemButton* button, bool visible) {
    // Acts only on a change, so repeating the call with the same focus does nothing.
    if (button && button->focusIcon && button->focusIcon->isVisible() != visible) button->setFocusVisible(visible);
  };
  set(downButton, show && element == 0);
  set(upButton, show && element == 1);
  set(buyButton, show && element == 1);
}

// Any element other than 0 counts as raising. The handlers check the level limits themselves, so a
// confirm on a hidden arrow does not leave the valid range.
void MenuSetUpgradeLevelButton::onNavigationConfirm(int element) {
  if (element == 0) {
    onLevelDown(nullptr);
  } else if (buyButton->isEnabled()) {
    onBuyPressed(nullptr);
  } else {
    onLevelUp(nullptr);
  }
}
