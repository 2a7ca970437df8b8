/*
 * Runs one chest from closed to collected, as a layer driven by taps, keys and timed actions.
 * Opening draws all cards into draws at once; after that the screen plays them back.
 * showCurrentCard brings up draws[current], collectCard moves it onto stack and books either the
 * next card or layoutGrid, and onGridShown lets the cards zoom and shows the closing button. The
 * flags opened, gridShown and closed each go from false to true once and decide what a tap or key
 * means. currentCard is null between cards, so input in that gap does nothing.
 */
#include "garage/MenuGarageGacha.h"

#include "foundation/AssetVariant.h"
#include "foundation/DeviceFamily.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "foundation/SplashText.h"
#include "foundation/StartupTables.h"
#include "foundation/TextButton.h"
#include "garage/CoinPile.h"
#include "garage/GarageCard.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GarageSound.h"
#include "menus/FormatString.h"
#include "menus/GarageDailyChest.h"
#include "menus/MainMenuLayer.h"
#include "menus/ShopItems.h"

using namespace cocos2d;

namespace {
constexpr float kRevealTime = 0.4f;
constexpr float kStackTime = 0.4f;
constexpr float kZoomTime = 0.3f;
constexpr float kBadgeTime = 1.2f;
constexpr int kGridColumns = 4;
constexpr float kGridSpacingX = 150;
constexpr float kGridSpacingY = 200;

CCSize windowSize() { return CCDirector::sharedDirector()->getWinSize(); }

// The art tier's resolution factor, for sizes that must look the same on
// every tier.
float tierFactor() {
  // Gives 0.5 for hd art, 2 for low resolution and 1 otherwise; a size divided by it doubles on hd
  // and halves on low.
  const AssetRules rules = currentAssetRules();
  if (rules.hd) return 0.5f;
  if (rules.lowResolution) return 2.0f;
  return 1.0f;
}
}  // namespace

MenuGarageGacha::MenuGarageGacha(ChestItem* chest, Delegate* delegate) : ChestScreen(chest, delegate) {}

MenuGarageGacha::~MenuGarageGacha() = default;

ChestScreen* MenuGarageGacha::make(ChestItem* chest, Delegate* delegate) { return new MenuGarageGacha(chest, delegate); }

// The two checks come before CCLayer::init, so a refused chest leaves no nodes behind. The menus
// are built before setTouchEnabled, which passes its state on to them.
bool MenuGarageGacha::init(bool moreChestsFollow) {
  if (!chest) return false;
  if (GaragePartLibrary::getInstance()->parts().empty()) {
    CCLog("Garage: no part library, the chest stays closed");
    return false;
  }
  if (!CCLayer::init()) return false;
  buildChest();
  buttonMenu = CCMenu::create();
  buttonMenu->setPosition(CCPoint(0, 0));
  addChild(buttonMenu);
  createDoneButton(moreChestsFollow);
  if (doneButton) doneButton->setVisible(false);
  setKeypadEnabled(true);
  setTouchEnabled(true);
  return true;
}

void MenuGarageGacha::buildChest() {
  const CCSize win = windowSize();
  if (QZSprite* glow = QZSprite::create("garage/cartoonglow_med")) {
    glow->setPosition(CCPoint(win.width / 2, win.height / 2));
    glow->setScale(2.5f);
    glow->setOpacity(128);
    addChild(glow);
    glow->runAction(CCRepeatForever::create(CCRotateBy::create(18.0f, 360.0f)));
  }

  // The chest has a menu of its own, so onOpenChest can switch it off and leave the closing
  // button's menu alone.
  chestMenu = CCMenu::create();
  chestMenu->setPosition(CCPoint(win.width / 2, win.height / 2));
  addChild(chestMenu);
  chestButton = MenuItemButton::create(chest->spriteName.c_str(), this, menu_selector(MenuGarageGacha::onOpenChest));
  chestButton->setIcon("button-bg-right_focus", true);
  chestButton->setColor(chest->color);
  chestButton->setPosition(CCPoint(0, 20));
  chestButton->keepColorOnPress = true;
  chestMenu->addChild(chestButton);

  upgradeBadge = CCNode::create();
  DynamicFont* label = DynamicFont::create(Localization::translate("UPGRADE\nAVAILABLE"), 30, kCCTextAlignmentLeft,
                                           kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  label->setAnchorPoint(CCPoint(0, 0.5f));
  upgradeBadge->addChild(label, 0, kBadgeLabelTag);
  label->setPosition(CCPoint(0, 0));
  // In a window 960 wide the badge starts at 708 with the system font and at 725 with the other
  // one.
  const float badgeX = label->usesSystemFont() ? 0.75f * win.width - 12 : 0.75f * win.width + 5;
  upgradeBadge->setPosition(CCPoint(badgeX, 0.75f * win.height));
  upgradeBadge->setScale(0.7f);
  addChild(upgradeBadge);

  newPartBadge = QZSprite2::create("garage/garage_new_part_icon");
  if (newPartBadge) {
    newPartBadge->setPosition(upgradeBadge->getPosition());
    newPartBadge->setAnchorPoint(CCPoint(0, 0.5f));
    newPartBadge->setRotation(5);
    addChild(newPartBadge);
  }
  hideBadges();
}

void MenuGarageGacha::createDoneButton(bool moreChestsFollow) {
  const CCSize win = windowSize();
  doneButton = createTextButton("button-bg", nullptr, Localization::translate(moreChestsFollow ? "NEXT" : "DONE"), this,
                                menu_selector(MenuGarageGacha::onDoneButton), 1.0f, kTextButtonCentre, 10, false, 1.0f,
                                1.0f, 40);
  if (!doneButton) return;
  doneButton->setIcon("button-bg_focus", true);
  doneButton->setPosition(CCPoint(win.width / 2, 50));
  if (getDeviceFamily() == kDeviceFamilyConsole) doneButton->setScale(0.7f);
  doneButton->setScale(doneButton->getScale() * 0.8f);
  buttonMenu->addChild(doneButton);
}

// The menus are checked because either may still be null. Turning touch on after the opening also
// wakes chestMenu again; the opened flag in onOpenChest then prevents a second draw.
void MenuGarageGacha::setTouchEnabled(bool on) {
  menuTouchEnabled = on;
  CCLayer::setTouchEnabled(on);
  if (buttonMenu) buttonMenu->setEnabled(on);
  if (chestMenu) chestMenu->setTouchEnabled(on);
}

// Makes the real draw before anything is animated. A daily chest is the starter one as long as
// kStarterChestKey is not 1; the mark set here sends later daily chests to openChest. Other tiers
// skip that key and leave the daily timer alone.
std::vector<GachaCard> MenuGarageGacha::drawCards() {
  const int kind = chest->tier;
  if (kind == CHEST_DAILY && SaveStore::getInt(kStarterChestKey, 0) != 1) {
    // The very first daily chest: one card of every default part. The
    // starter chest saves nothing itself.
    std::vector<GachaCard> cards = GarageGachaEngine::getInstance()->openStarterChest();
    SaveStore::setInt(kStarterChestKey, 1);
    SaveStore::flush();
    if (garageDailyChestInstance) {
      garageDailyChestInstance->reset();
      garageDailyChestInstance->restart();
    }
    SaveData::save(true);
    return cards;
  }
  std::vector<GachaCard> cards = GarageGachaEngine::getInstance()->openChest(kind);
  if (kind == CHEST_DAILY && garageDailyChestInstance) garageDailyChestInstance->restart();
  return cards;
}

void MenuGarageGacha::onOpenChest(CCObject*) {
  // Reached from the chest's button and from keyBackClicked. The flag is set before the delegate
  // is called, so the cost is taken and the cards are drawn once.
  if (opened || !chest) return;
  opened = true;
  // The owner takes the chest's cost here, so the draw's save holds both.
  if (delegate) delegate->onChestCommitted(chest);
  draws = drawCards();
  SaveFile::save();

  const CCSize win = windowSize();
  if (chestButton) chestButton->setVisible(false);
  if (QZSprite* open = QZSprite::create(chest->openSpriteName().c_str())) {
    open->setColor(chest->color);
    open->setPosition(CCPoint(win.width / 2, win.height / 2 + 20));
    addChild(open);
  }
  playGarageSound("audio/secretfound.ogg", 0.5f);
  current = 0;
  if (chestMenu) chestMenu->setTouchEnabled(false);
  if (draws.empty()) {
    layoutGrid();  // nothing to reveal: straight to the (empty) grid and its button
    return;
  }
  showCurrentCard();
}

CCPoint MenuGarageGacha::revealPosition(CardGridItem* item) {
  const CCSize win = windowSize();
  // The factor turns the content height into the height on screen. A card 400 high when zoomed, in
  // a window 640 high, gets its centre at 640 - 200 - 2 = 438 and so its top edge at 638.
  const float height = item->getZoomScale() * item->getContentSize().height * item->resolutionFactor;
  return CCPoint(win.width / 2, win.height - height * 0.5f - 2);
}

void MenuGarageGacha::showCurrentCard() {
  if (current < draws.size()) showCard(draws[current]);
}

// Starts the card's growth and spin, the coin pile of a dust draw, and the sound with its badge
// side by side. currentCard is set first, so the card can be collected while it is still growing.
void MenuGarageGacha::showCard(const GachaCard& draw) {
  currentCard = GarageCard::create(draw);
  const CCPoint at = revealPosition(currentCard);
  currentCard->setPosition(at);
  currentCard->setScale(0);
  addChild(currentCard);
  if (draw.part && draw.part->rarity != RARITY_COMMON) addRarityGlow(currentCard);
  currentCard->runAction(CCSequence::create(
      CCSpawn::create(CCEaseBackIn::create(CCScaleTo::create(kRevealTime, currentCard->getZoomScale())),
                      CCRotateBy::create(kRevealTime, 360), nullptr),
      CCCallFunc::create(currentCard, callfunc_selector(GarageCard::onRevealed)), nullptr));

  // Cleared for each card, because collectCard looks at this pointer to choose what goes onto the
  // stack.
  currentCoinPile = nullptr;
  if (draw.isDust) {
    currentCoinPile = CoinPile::create(draw.dust);
    currentCoinPile->setPosition(at);
    currentCoinPile->setOpacity(0);
    addChild(currentCoinPile);
    currentCoinPile->runAction(CCSequence::create(CCDelayTime::create(0.8f), CCFadeIn::create(0.4f), nullptr));
  }

  // Decided on the part as the whole chest left it: a part that came twice
  // in this chest is no longer new.
  SEL_CallFunc badge = nullptr;
  // One card means a new part. With more cards the upgrade badge shows if partCanLevelUp agrees,
  // otherwise none does; coin draws get no badge.
  if (!draw.isDust && draw.part) {
    if (draw.part->cards == 1)
      badge = callfunc_selector(MenuGarageGacha::showNewPartBadge);
    else if (partCanLevelUp(*draw.part))
      badge = callfunc_selector(MenuGarageGacha::showUpgradeBadge);
  }
  CCFiniteTimeAction* sound = CCCallFunc::create(this, callfunc_selector(MenuGarageGacha::playRevealSound));
  // These actions run on the layer, so collecting the card early does not cancel them. They fire
  // after 0.2 s, before the 0.3 s that collectCard waits for the next card, so a late badge finds
  // currentCard null and not the wrong card.
  if (badge)
    runAction(CCSequence::create(CCDelayTime::create(0.2f), sound, CCCallFunc::create(this, badge), nullptr));
  else
    runAction(CCSequence::create(CCDelayTime::create(0.2f), sound, nullptr));
}

void MenuGarageGacha::addRarityGlow(GarageCard* card) {
  const int rarity = card->draw.part->rarity;
  // Common parts are kept out by showCard; a rarity that is neither rare nor legendary gets the
  // epic picture.
  const char* name = rarity == RARITY_RARE        ? "garage/card_bg_rare_small_glow"
                     : rarity == RARITY_LEGENDARY ? "garage/card_bg_legendary_small_glow"
                                                  : "garage/card_bg_epic_small_glow";
  QZSprite2* glow = QZSprite2::create(name);
  if (!glow) return;
  const CCSize size = card->getContentSize();
  const float f = glow->resolutionFactor;
  glow->setPosition(CCPoint(size.width / 2, size.height / 2));
  // The pulse is divided by the picture's factor: with a factor of 2 the scale swings between 2.05
  // and 2.15, one cycle taking 3 s.
  glow->setScale(4.1f / f);
  card->addChild(glow, -1);
  glow->runAction(CCRepeatForever::create(CCSequence::create(CCEaseSineIn::create(CCScaleTo::create(1.5f, 4.3f / f)),
                                                             CCEaseSineIn::create(CCScaleTo::create(1.5f, 4.1f / f)),
                                                             nullptr)));
}

void MenuGarageGacha::playRevealSound() { playGarageSound("audio/crash01.ogg", 0.5f); }

void MenuGarageGacha::showNewPartBadge() {
  if (!currentCard) return;  // collected before its badge was due
  if (upgradeBadge) upgradeBadge->setVisible(false);
  if (!newPartBadge) return;
  newPartBadge->stopAllActions();
  newPartBadge->setOpacity(0);
  newPartBadge->setVisible(true);
  newPartBadge->runAction(CCFadeIn::create(kBadgeTime));
  newPartBadge->setScale(1.0f / tierFactor());
  newPartBadge->runAction(CCEaseSineInOut::create(CCScaleTo::create(kBadgeTime, 1.05f)));
}

void MenuGarageGacha::showUpgradeBadge() {
  if (!currentCard) return;
  if (newPartBadge) newPartBadge->setVisible(false);
  upgradeBadge->stopAllActions();
  // The text fades in through the node inside the DynamicFont, while the badge node around it does
  // the growing.
  if (auto* label = dynamic_cast<DynamicFont*>(upgradeBadge->getChildByTag(kBadgeLabelTag))) {
    label->setOpacity(0);
    if (CCNode* text = label->label()) text->runAction(CCFadeIn::create(kBadgeTime));
  }
  upgradeBadge->setVisible(true);
  upgradeBadge->setScale(0.7f);
  upgradeBadge->runAction(CCEaseSineInOut::create(CCScaleTo::create(kBadgeTime, 0.75f)));
}

void MenuGarageGacha::hideBadges() {
  if (upgradeBadge) upgradeBadge->setVisible(false);
  if (newPartBadge) newPartBadge->setVisible(false);
}

// currentCard is cleared before any action starts, so a second tap finds nothing to collect and a
// badge that is still due gives up.
void MenuGarageGacha::collectCard() {
  if (!currentCard) return;
  GarageCard* card = currentCard;
  currentCard = nullptr;
  CardGridItem* node = card;
  // For coins the card slides off to the right and fades, and the pile takes its place on the
  // stack. It is then the pile that the grid lays out and zooms.
  if (card->draw.isDust && currentCoinPile) {
    const CCPoint at = card->getPosition();
    card->runAction(CCFadeOut::create(0.3f));
    card->runAction(CCMoveTo::create(0.3f, CCPoint(at.x + 300, at.y)));
    card->runAction(CCScaleTo::create(0.3f, 0.6f * card->getScale()));
    SplashText* splash = SplashText::create(true, 1.1f, 0, at);
    splash->setColor(ccc3(255, 255, 255));
    char text[128];
    formatString(text, sizeof text, Localization::translate("+%d COINS"), card->draw.dust);
    splash->show(text, false, true, 0);
    splash->holdLength = 6;
    addChild(splash, 10);
    // The engine credited the coins with the chest's save; this is the show.
    playGarageSound("audio/purchase.ogg", 0.5f);
    node = currentCoinPile;
  } else {
    playGarageSound("audio/turbo-blowoff.ogg", 0.5f);
  }
  currentCoinPile = nullptr;
  // stackOffset is a distance from the reveal position. The first card moves by (-250, 100), the
  // second by (-240, 90), so cards of equal height lie 10 units lower and further right each time.
  node->runAction(CCEaseBackIn::create(CCScaleTo::create(kStackTime, node->getGridScale())));
  node->runAction(CCEaseBackIn::create(CCMoveBy::create(kStackTime, stackOffset)));
  hideBadges();
  stack.push_back(node);
  stackOffset = CCPoint(stackOffset.x + 10, stackOffset.y - 10);

  ++current;
  // The next card may appear while the last one is still travelling. The grid waits 0.5 s, longer
  // than kStackTime, so its moves start after the stacking move has ended.
  if (current < draws.size())
    runAction(CCSequence::create(CCDelayTime::create(0.3f),
                                 CCCallFunc::create(this, callfunc_selector(MenuGarageGacha::showCurrentCard)), nullptr));
  else
    runAction(CCSequence::create(CCDelayTime::create(0.5f),
                                 CCCallFunc::create(this, callfunc_selector(MenuGarageGacha::layoutGrid)), nullptr));
}

void MenuGarageGacha::layoutGrid() {
  const CCSize win = windowSize();
  const std::size_t n = stack.size();
  // Four columns stand at -240, -90, 60 and 210 from the window's middle. Fewer than four cards
  // form one row at half height that starts at -165, and a single card takes the second column, at
  // -15. A fifth card begins the next row, 200 units lower.
  float x = win.width / 2 - 240, y = win.height / 2 + 150;
  if (n < 4) {
    y = win.height / 2;
    x += 75;
  }
  int column = n == 1 ? 1 : 0, row = 0;
  for (CardGridItem* item : stack) {
    const CCPoint at(x + kGridSpacingX * column, y - kGridSpacingY * row);
    item->setGridPosition(at);
    item->runAction(CCEaseBackIn::create(CCMoveTo::create(kStackTime, at)));
    if (++column == kGridColumns) {
      ++row;
      column = 0;
    }
  }
  // Waits as long as the moves take, so the grid accepts taps once the cards are at rest. An empty
  // stack passes through here too and still gets its button.
  runAction(CCSequence::create(CCDelayTime::create(0.4f),
                               CCCallFunc::create(this, callfunc_selector(MenuGarageGacha::onGridShown)), nullptr));
}

void MenuGarageGacha::onGridShown() {
  gridShown = true;
  if (doneButton) doneButton->setVisible(true);
  hideBadges();
}

// One tap does one thing, chosen by state. keyBackClicked passes null for touches, so the set must
// not be read before the check below the collecting branch.
void MenuGarageGacha::ccTouchesEnded(CCSet* touches, CCEvent*) {
  if (currentCard && !gridShown) {
    collectCard();
    return;
  }
  if (!gridShown || !touches || touches->count() == 0) return;
  auto* touch = static_cast<CCTouch*>(*touches->begin());
  // Drops taps during the zoom-in. Those during the zoom-out have no effect either, since zoomed
  // stays set until onZoomOutDone and zoomOut returns early.
  if (zooming) return;
  if (zoomed) {
    zoomOut();
    return;
  }
  for (CardGridItem* item : stack) {
    // boundingBox is in the parent's space, so the touch is converted to that space first.
    const CCPoint at = item->getParent()->convertTouchToNodeSpace(touch);
    if (item->boundingBox().containsPoint(at)) {
      zoomIn(item);
      return;
    }
  }
}

void MenuGarageGacha::zoomIn(CardGridItem* item) {
  if (zooming || !item) return;
  zooming = true;
  zoomed = item;
  item->getParent()->reorderChild(item, 5);
  item->runAction(CCSequence::create(
      CCSpawn::create(CCEaseBackIn::create(CCMoveTo::create(kZoomTime, revealPosition(item))),
                      CCEaseBackIn::create(CCScaleTo::create(kZoomTime, item->getZoomScale())), nullptr),
      CCCallFunc::create(this, callfunc_selector(MenuGarageGacha::onZoomInDone)), nullptr));
}

void MenuGarageGacha::onZoomInDone() { zooming = false; }

void MenuGarageGacha::zoomOut() {
  if (unzooming) return;
  if (!zoomed) return;
  unzooming = true;
  zoomed->getParent()->reorderChild(zoomed, 0);
  zoomed->runAction(CCSequence::create(
      CCSpawn::create(CCEaseBackIn::create(CCMoveTo::create(kZoomTime, zoomed->getGridPosition())),
                      CCEaseBackIn::create(CCScaleTo::create(kZoomTime, zoomed->getGridScale())), nullptr),
      CCCallFunc::create(this, callfunc_selector(MenuGarageGacha::onZoomOutDone)), nullptr));
}

void MenuGarageGacha::onZoomOutDone() {
  zoomed = nullptr;
  unzooming = false;
}

// Each key flag is cleared before it is acted on, so one press counts once. With both set, confirm
// wins and back is dropped.
void MenuGarageGacha::onConfirmKey() {
  if (doneButton) doneButton->setFocusVisible(doneButton->isVisible());
  // The directions mean nothing here; they are taken so none acts later.
  for (int key : {kInputDown, kInputUp, kInputBrake, kInputGas}) pendingNavKeys[key] = 0;
  const bool confirm = pendingNavKeys[kInputSelect] != 0;
  const bool back = pendingNavKeys[kInputBack] != 0;
  pendingNavKeys[kInputSelect] = 0;
  pendingNavKeys[kInputBack] = 0;
  if (confirm) {
    if (currentCard && !gridShown)
      collectCard();
    else if (gridShown || !opened)
      keyBackClicked();
  } else if (back) {
    // A desktop's Escape arrives as this flag, not through the keypad.
    keyBackClicked();
  }
}

void MenuGarageGacha::onDoneButton(CCObject*) { keyBackClicked(); }

// Moves one step on: opens a closed chest, collects the shown card, or leaves from the grid. An
// opened chest therefore cannot be left before its grid is shown.
void MenuGarageGacha::keyBackClicked() {
  if (!opened) {
    onOpenChest(nullptr);
    return;
  }
  if (!gridShown) {
    ccTouchesEnded(nullptr, nullptr);
    return;
  }
  // The button and both keys lead here, so the flag keeps the delegate from being told twice.
  if (closed) return;
  closed = true;
  stopAllActions();
  playGarageSound("audio/click.ogg", 1.0f);
  setKeypadEnabled(false);
  if (delegate) delegate->onChestOpened();
}
