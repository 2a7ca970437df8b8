/*
 * Shows one part at a time with its picture, texts, card progress and buttons, and hands most
 * presses to a delegate; the coin upgrade is carried out here. The lasting widgets are built once,
 * and showPart then replaces or refills whatever depends on the part. shownPart is what the
 * buttons act on, and equipMode decides what the handler shared by two of them does.
 * refreshUpgradeState brings texts, price, visibility and pulses in line with the record, both
 * after a part is shown and after a purchase. Key focus lives in navRow, navColumn and
 * navigationActive.
 */
#include "garage/GaragePartUpgrade.h"

#include <algorithm>
#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/TextButton.h"
#include "garage/GaragePart.h"
#include "garage/GaragePartLibrary.h"
#include "garage/PartUpgradePurchase.h"
#include "menus/FormatString.h"

using namespace cocos2d;

namespace {
constexpr float kPanelButtonScale = 0.6f;
constexpr float kArrowButtonScale = 0.35f;
constexpr float kArrowGap = 68.0f;
constexpr float kEquipY = 32.0f;
constexpr float kUpgradeY = 92.0f;
constexpr int kPanelFontSize = 50;
constexpr int kCaptionFontSize = 40;
constexpr float kCaptionMargin = 10.0f;
constexpr ccColor3B kCardsButtonGrey{100, 100, 100};
constexpr ccColor3B kCardsBarBlue{120, 190, 235};
constexpr ccColor3B kUpgradePulse{180, 180, 180};
constexpr int kTextZOrder = 1;
constexpr int kMenuZOrder = 3;
// The caption scale createTextButton gives a caption of scale 1.
constexpr float kTextButtonCaptionScale = 0.8f;

DynamicFont* panelLabel(const char* text, int fontSize, CCTextAlignment align, float scale, const CCPoint& anchor) {
  DynamicFont* label =
      DynamicFont::create(text, fontSize, align, kCCVerticalTextAlignmentTop, CCSizeZero, false);
  label->setScale(scale);
  label->setAnchorPoint(anchor);
  return label;
}

// Both buttons made here start with the EQUIP caption; setEquipMode puts in the right text when a
// part is shown.
MenuItemButton* captionButton(const char* background, CCObject* target, SEL_MenuHandler handler) {
  MenuItemButton* button = createTextButton(background, nullptr, Localization::translate("EQUIP"), target, handler,
                                            1.0f, kTextButtonCentre, kCaptionMargin, false, 1.0f, 1.0f,
                                            kCaptionFontSize);
  button->setScale(kPanelButtonScale);
  button->dimCaptionWhenDisabled = true;
  button->setIcon(kButtonFocusFrame, false);
  return button;
}

// A new caption text, fitted again to the button.
void setCaption(MenuItemButton* button, const char* text) {
  // A button whose value is not a DynamicFont keeps its caption.
  auto* caption = dynamic_cast<DynamicFont*>(button->getValue());
  if (!caption) return;
  caption->setString(text);
  // Scale and fit go back to their starting values before fitting, so that the shrinking of a long
  // caption does not carry over to a short one. A button 200 wide leaves 180 for the text.
  caption->setScale(kTextButtonCaptionScale);
  button->captionFit = 1.0f;
  button->fitCaption(button->getContentSize().width - 2 * kCaptionMargin);
}

// The shown node gives way to a new one (which may be null).
template <class Node>
void replaceNode(Node*& node, Node* replacement, CCNode* parent, int zOrder) {
  // The old node may be freed by its removal, so the member is overwritten at once. A null
  // replacement leaves the member null, and later users have to test for it.
  if (node) node->removeFromParentAndCleanup(true);
  node = replacement;
  if (node) parent->addChild(node, zOrder);
}
}  // namespace

GaragePartUpgrade* GaragePartUpgrade::create(Delegate* delegate) {
  auto* panel = new GaragePartUpgrade(delegate);
  if (!panel->initWithFile(kBackground)) {
    delete panel;
    return nullptr;
  }
  panel->autorelease();
  panel->setScale(1.0f);
  panel->setColor(kEquipColour);
  // Positions are worked out from the content size, which is known only once the background has
  // been loaded.
  panel->buildLayout();
  return panel;
}

void GaragePartUpgrade::buildLayout() {
  const CCSize box = getContentSize();
  glow = QZSprite::create("soft-circle");
  // The centre of the glow also places the part picture and the arrows. Where the glow is missing,
  // they use this same point, 84 below the top.
  const CCPoint g(box.width * 0.5f, box.height - 84);
  if (glow) {
    glow->setScale(1.2f);
    glow->setAnchorPoint(CCPoint(0.5f, 0.5f));
    glow->setPosition(g);
    addChild(glow);
  }
  menu = CCMenu::create();
  // Has to come after the menu, which receives the arrows, and after the glow, whose position they
  // take.
  buildArrows();
  equipButton = captionButton("button-bg", this, menu_selector(GaragePartUpgrade::onEquipButton));
  equipBaseScale = kPanelButtonScale;
  equipButton->setPosition(CCPoint(box.width * 0.5f, kEquipY));
  menu->addChild(equipButton);
  // This button shares its place and handler with the equip button. setEquipMode shows one of the
  // two, and onEquipButton tells them apart by equipMode.
  tuneButton = captionButton("button-green", this, menu_selector(GaragePartUpgrade::onEquipButton));
  tuneButton->setPosition(CCPoint(box.width * 0.5f, kEquipY));
  menu->addChild(tuneButton);
  buildUpgradeButtons();

  exitButton = MenuItemButton::create("button-exit", this, menu_selector(GaragePartUpgrade::onCloseButton));
  exitButton->setScale(kArrowButtonScale);
  const CCSize exit = exitButton->getContentSize();
  // The scaled button is set 1 in from the left and top edges. One 80 wide has its centre at 0.35
  // * 80 * 0.5 + 1 = 15.
  exitButton->setPosition(CCPoint(kArrowButtonScale * exit.width * 0.5f + 1,
                                  box.height - kArrowButtonScale * exit.height * 0.5f - 1));
  exitButton->dimCaptionWhenDisabled = true;
  exitButton->setIcon("button-exit_focus", false);
  // The bar is a child of cardsButton, so buildUpgradeButtons must have run.
  buildCardsBar();

  rarityLabel = DynamicFont::create("", 46, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSizeZero, false);
  rarityLabel->setScale(kCardScale);
  const CCSize rarity = rarityLabel->getContentSize();
  rarityLabel->setPosition(CCPoint(box.width * 0.5f - kCardScale * rarity.width * 0.5f,
                                   box.height - kCardScale * rarity.height * 0.3f - 12));
  // This is the highest position the label takes; showPart lowers it for tall text but never lifts
  // it above this.
  rarityRestY = rarityLabel->getPositionY();
  rarityLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  addChild(rarityLabel);

  menu->addChild(cardsButton);
  menu->addChild(upgradeButton);
  // The higher order keeps the exit button above the card background, which showPart adds to the
  // same menu at 0.
  menu->addChild(exitButton, 1);
  menu->setPosition(CCPointZero);
  // The menu is drawn over the texts at 1 and the part picture at 0.
  addChild(menu, kMenuZOrder);
}

void GaragePartUpgrade::buildArrows() {
  const CCPoint g = glow ? glow->getPosition() : CCPoint(getContentSize().width * 0.5f, getContentSize().height - 84);
  nextButton = MenuItemButton::create("garage/garage-arrow-right", this, menu_selector(GaragePartUpgrade::onNextButton));
  previousButton =
      MenuItemButton::create("garage/garage-arrow_left", this, menu_selector(GaragePartUpgrade::onPreviousButton));
  nextButton->setScale(kArrowButtonScale);
  previousButton->setScale(kArrowButtonScale);
  // Each arrow is anchored at the edge facing the picture, so the gap does not depend on the
  // arrow's width. With the centre at x 150, the facing edges lie at 82 and 218.
  previousButton->setAnchorPoint(CCPoint(1, 0.5f));
  previousButton->setPosition(CCPoint(g.x - kArrowGap, g.y));
  nextButton->setAnchorPoint(CCPoint(0, 0.5f));
  nextButton->setPosition(CCPoint(g.x + kArrowGap, g.y));
  nextButton->setIcon("garage/garage-arrow_left-focus", true);
  previousButton->setIcon("garage/garage-arrow_left-focus", false);
  menu->addChild(nextButton);
  menu->addChild(previousButton);
}

void GaragePartUpgrade::buildUpgradeButtons() {
  const CCSize box = getContentSize();
  const UpgradeButtonParts parts =
      buildUpgradeButton(this, menu_selector(GaragePartUpgrade::onUpgradeButton), 1.75f);
  upgradeButton = parts.button;
  upgradeButton->setPosition(CCPoint(box.width * 0.5f, kUpgradeY));
  upgradeButton->setScale(kPanelButtonScale);
  upgradeButton->setIcon(kButtonFocusFrame, false);
  // Kept so that refreshUpgradeState can return the button to this size after stopping a pulse
  // partway.
  upgradeBaseScale = kPanelButtonScale;
  upgradeArrow = parts.arrow;
  priceLabel = parts.priceLabel;

  cardsButton = MenuItemButton::create(kUpgradeButtonImage, this, menu_selector(GaragePartUpgrade::onCardsButton));
  // Lies exactly over the upgrade button; refreshUpgradeState shows one and hides the other.
  cardsButton->setPosition(upgradeButton->getPosition());
  cardsButton->dimCaptionWhenDisabled = true;
  cardsButton->keepColorOnPress = true;
  cardsButton->keepColorOnRelease = true;
  cardsButton->setColor(kCardsButtonGrey);
  cardsButton->setScale(kPanelButtonScale);
  cardsButton->setIcon(kButtonFocusFrame, false);
}

void GaragePartUpgrade::buildCardsBar() {
  QZSprite* bar = QZSprite::create("garage/upgrade_progress");
  // Without the bar image neither of its labels is created, which is why showTexts and showCards
  // test their label first.
  if (!bar) return;
  const CCSize button = cardsButton->getContentSize();
  cardsProgress = CCProgressTimer::create(bar);
  cardsProgress->setType(kCCProgressTimerTypeBar);
  // A midpoint at the left edge and a change rate of 1 across and 0 up make the bar grow from left
  // to right at full height.
  cardsProgress->setMidpoint(CCPoint(0, 0.5f));
  cardsProgress->setBarChangeRate(CCPoint(1, 0));
  cardsProgress->setColor(kCardsBarBlue);
  cardsProgress->setOpacity(128);
  cardsProgress->setScale(1.0f);
  // Must follow setScale, which sets both axes.
  cardsProgress->setScaleY(0.9f);
  cardsProgress->setPosition(CCPoint(button.width * 0.5f, button.height * 0.5f));
  cardsButton->addChild(cardsProgress);
  const CCSize size = bar->getContentSize();
  levelLabel = DynamicFont::create("", kPanelFontSize, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                   CCSizeZero, false);
  levelLabel->setScale(0.8f);
  levelLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // The level goes 18 above the middle of the bar and the card count 20 below it: at 48 and 10 on
  // a bar 60 high.
  levelLabel->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f + 18));
  cardsProgress->addChild(levelLabel);
  cardsLabel = DynamicFont::create("0/4", kPanelFontSize, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                   CCSizeZero, false);
  cardsLabel->setScale(0.7f);
  cardsLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  cardsLabel->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f - 20));
  cardsProgress->addChild(cardsLabel);
}

// Without a shown part there is no upgrade and the price is 0. libPart needs no test, because
// showPart refuses a part that has none.
bool GaragePartUpgrade::canUpgrade() const { return shownPart && shownPart->libPart->canUpgrade(); }
int GaragePartUpgrade::upgradePrice() const { return shownPart ? partUpgradePrice(*shownPart->libPart) : 0; }

void GaragePartUpgrade::showPart(GaragePart* part) {
  // A refused part leaves the panel showing the previous one.
  if (!part || !part->libPart) return;
  // Set before anything else, because the text, card and upgrade methods called below read the
  // part from here.
  shownPart = part;
  LibPart* record = part->libPart;
  const CCSize box = getContentSize();
  const CCPoint g = glow ? glow->getPosition() : CCPoint(box.width * 0.5f, box.height - 84);

  DynamicFont* title = panelLabel(record->getTitleText().c_str(), kPanelFontSize, kCCTextAlignmentCenter, 0.53f,
                                  CCPoint(0.5f, 1));
  title->setPosition(CCPoint(box.width * 0.5f, box.height - 135));
  replaceNode(titleLabel, title, this, kTextZOrder);

  QZSprite* image = QZSprite::create(record->sprite.c_str());
  if (image) {
    image->setScale(0.45f);
    image->setAnchorPoint(CCPoint(0.5f, 0.5f));
    image->setPosition(CCPoint(g.x, g.y + 5));
  }
  // Runs for a missing image too, so the previous part's picture does not stay on the panel.
  replaceNode(partImage, image, this, 0);

  showTexts();
  showCards();

  CCSprite* face = GaragePartLibrary::createCardBackground(record->rarity);
  CCMenuItemSprite* card =
      face ? CCMenuItemSprite::create(face, nullptr, this, menu_selector(GaragePartUpgrade::onCardBackground)) : nullptr;
  // The old card goes even when the new one has no face; cardBackground is then null.
  replaceNode(cardBackground, card, menu, 0);
  if (card) {
    card->setScale(kCardScale);
    card->setRotation(10);
    const CCSize size = card->getContentSize();
    // The centre lies 0.3 of the card's height below the top edge, so before its rotation a fifth
    // of the card stands above the panel.
    card->setPosition(CCPoint(box.width - kCardScale * size.width * 0.5f - 5, box.height - kCardScale * size.height * 0.3f));
  }

  // Stays false for a chassis, for the tyre or engine already selected, and when there is no
  // delegate to ask.
  bool equip = false;
  if (record->isOwned()) {
    equipButton->setVisible(true);
    tuneButton->setVisible(true);
    const int type = record->getType();
    if ((type == PART_TIRE || type == PART_ENGINE) && delegate)
      equip = delegate->getSelectedPartId(type, 0) != record->libid;
  }
  // Settles which of the two buttons remains visible, overriding the calls above. It must precede
  // refreshUpgradeState, which looks at the equip button's visibility.
  setEquipMode(equip);
  const bool chassis = record->getType() == PART_CHASSIS;
  // A chassis has neither arrows nor an exit button. The key navigation reads their visibility and
  // skips them.
  nextButton->setVisible(!chassis);
  previousButton->setVisible(!chassis);
  rarityLabel->setString(record->getRarityText().c_str());
  // Taller scripts are lowered until their top stays on the panel.
  const float rarityHalf = rarityLabel->getContentSize().height * std::fabs(rarityLabel->getScaleY()) * 0.5f;
  // The label is anchored at its centre, so half its scaled height must fit below the top edge. On
  // a panel 300 high with a rest position of 280, a half height of 15 allows 285 and changes
  // nothing, while 25 lowers the label to 275.
  rarityLabel->setPositionY(std::min(rarityRestY, getContentSize().height - rarityHalf));
  exitButton->setVisible(!chassis);
  refreshUpgradeState();
}

// Needs a shown part; both callers make sure of one. The advantage label is replaced even when the
// level label is missing.
void GaragePartUpgrade::showTexts() {
  LibPart* record = shownPart->libPart;
  const CCSize box = getContentSize();
  const std::string advantage = record->getAdValueText() + " " + record->getAdLabelText();
  DynamicFont* label = panelLabel(advantage.c_str(), kCaptionFontSize, kCCTextAlignmentCenter, 0.4f, CCPoint(0.5f, 1));
  label->setPosition(CCPoint(box.width * 0.5f, box.height - 165));
  replaceNode(advantageLabel, label, this, kTextZOrder);
  if (!levelLabel) return;
  char level[128];
  // The record counts levels from 0, so level 3 is shown as 4.
  formatString(level, sizeof level, Localization::translate("LEVEL %d"), record->level + 1);
  levelLabel->setString(level);
}

void GaragePartUpgrade::showCards() {
  if (!cardsLabel) return;
  LibPart* record = shownPart->libPart;
  // At the top level there is no next cost to ask for, so the bar is simply full.
  if (record->level >= topLevelOfRarity(record->rarity)) {
    cardsLabel->setString(Localization::translate("MAX LEVEL"));
    cardsProgress->setPercentage(100);
    return;
  }
  const int cost = record->getCardsForNextLevel();
  const std::string text = std::string(Localization::translate("PARTS:")) + " " + std::to_string(record->cards) + "/" +
                           std::to_string(cost);
  cardsLabel->setString(text.c_str());
  // The casts avoid integer division: 3 of 4 cards gives 75, where whole numbers would give 0. A
  // cost of 0 fills the bar. With 6 of 4 the value is 150, which the progress timer limits to 100.
  cardsProgress->setPercentage(cost > 0 ? static_cast<float>(record->cards) / static_cast<float>(cost) * 100.0f : 100.0f);
}

// Swings between the base scale and 0.02 above it, so between 0.6 and 0.62. The upgrade button
// uses the same base because both buttons have the same scale. Callers stop earlier actions first,
// since a second pulse would run alongside the first.
void GaragePartUpgrade::startPulse(MenuItemButton* button) {
  const float e = equipBaseScale;
  button->runAction(CCRepeatForever::create(CCSequence::create(CCEaseElasticOut::create(CCScaleTo::create(0.1f, e)),
                                                               CCEaseElasticOut::create(CCScaleTo::create(0.5f, e + 0.02f)),
                                                               nullptr)));
}

void GaragePartUpgrade::setEquipMode(bool equip) {
  if (equip) {
    tuneButton->setVisible(false);
    equipButton->setVisible(true);
    // This branch runs again on each refresh while the equip button is visible, so the earlier
    // pulse is stopped and its size restored before a new one may start.
    equipButton->stopAllActions();
    equipButton->setScale(equipBaseScale);
    // While UPGRADE can be pressed it pulses instead.
    if (!canUpgrade()) startPulse(equipButton);
    setCaption(equipButton, Localization::translate("EQUIP"));
    setColor(kEquipColour);
  } else {
    tuneButton->setVisible(true);
    equipButton->setVisible(false);
    setCaption(tuneButton, Localization::translate("TUNE"));
    setColor(kTuneColour);
  }
  // onEquipButton reads this to choose between equipping and tuning.
  equipMode = equip;
}

void GaragePartUpgrade::refreshUpgradeState() {
  if (!shownPart) return;
  showTexts();
  showCards();
  const bool upgradable = canUpgrade();
  // Exactly one of the two buttons sharing this place is visible: upgrade when possible, otherwise
  // the one for getting cards.
  upgradeButton->setVisible(upgradable);
  cardsButton->setVisible(!upgradable);
  priceLabel->setString(formatThousands(upgradePrice(), 3).c_str());
  upgradeButton->stopAllActions();
  // The pulse may have been stopped while the button was enlarged.
  upgradeButton->setScale(upgradeBaseScale);
  if (upgradeArrow) upgradeArrow->stopAllActions();
  // Run again because the equip button pulses only while no upgrade is possible. After a purchase
  // that ends the upgrades, its pulse begins here.
  if (equipButton->isVisible()) setEquipMode(true);
  if (!upgradable) return;
  upgradeButton->runAction(CCRepeatForever::create(
      CCSequence::create(CCTintTo::create(1.0f, 255, 255, 255),
                         CCTintTo::create(1.0f, kUpgradePulse.r, kUpgradePulse.g, kUpgradePulse.b), nullptr)));
  if (upgradeArrow)
    upgradeArrow->runAction(CCRepeatForever::create(CCSequence::create(
        CCTintTo::create(0.4f, 255, 255, 255),
        CCTintTo::create(0.4f, kUpgradeArrowGreen.r, kUpgradeArrowGreen.g, kUpgradeArrowGreen.b), nullptr)));
  startPulse(upgradeButton);
}

void GaragePartUpgrade::onUpgradeButton(CCObject*) {
  if (!shownPart) return;
  const int price = upgradePrice();
  // Having exactly the price is enough. With less, nothing is bought and the delegate gets the
  // price and the part.
  if (price > totalCoins) {
    if (delegate) delegate->onNotEnoughCoins(price, shownPart);
    return;
  }
  if (!buyPartUpgrade(*shownPart->libPart, price)) return;
  // The panel already shows the new level when the delegate hears of the purchase. The picture is
  // used after that call, so the panel must outlive it.
  refreshUpgradeState();
  if (delegate) delegate->onPartUpgraded(shownPart);
  spinOnce(partImage);
}

void GaragePartUpgrade::onEquipButton(CCObject*) {
  if (!delegate || !shownPart) return;
  if (!equipMode) {
    delegate->onTunePart(shownPart);
    return;
  }
  // The panel turns to TUNE before the delegate is told, so a showPart made during that call has
  // the last word. A second press then opens tuning.
  setEquipMode(false);
  delegate->onEquipPart(shownPart);
}

void GaragePartUpgrade::onCardsButton(CCObject*) {
  if (delegate) delegate->onGetMoreCards();
}
void GaragePartUpgrade::onCloseButton(CCObject*) {
  if (delegate) delegate->onUpgradeClosed();
}
// The order of the parts is not known here. The delegate gets the shown part as its starting
// point, and the panel changes only when showPart is called again.
void GaragePartUpgrade::onNextButton(CCObject*) {
  if (delegate) delegate->onNextPart(shownPart);
}
void GaragePartUpgrade::onPreviousButton(CCObject*) {
  if (delegate) delegate->onPreviousPart(shownPart);
}
void GaragePartUpgrade::onCardBackground(CCObject*) {
  if (delegate) delegate->onShowCardInfo(shownPart);
}

void GaragePartUpgrade::showFocus() {
  const bool on = navigationActive;
  // Equip and tune share a row and are both marked, but only the visible one is seen. The upgrade
  // and cards buttons work the same way.
  equipButton->setFocusVisible(on && navRow == kEquipRow);
  tuneButton->setFocusVisible(on && navRow == kEquipRow);
  upgradeButton->setFocusVisible(on && navRow == kUpgradeRow);
  cardsButton->setFocusVisible(on && navRow == kUpgradeRow);
  previousButton->setFocusVisible(on && navRow == kArrowRow && navColumn == 0);
  nextButton->setFocusVisible(on && navRow == kArrowRow && navColumn == 1);
  exitButton->setFocusVisible(on && exitButton->isVisible() && navRow == kExitRow && navColumn == 0);
  // While the exit button is hidden the card has the top row to itself and takes the focus in
  // either column. It shows this by its size instead of a frame.
  const bool cardFocused = on && navRow == kExitRow && (navColumn == 1 || !exitButton->isVisible());
  if (cardBackground) cardBackground->setScale(cardFocused ? kFocusedCardScale : kCardScale);
}

// Follows the same row and column rules as showFocus, so a change to one has to be made in the
// other, or a key would press something not highlighted.
void GaragePartUpgrade::confirmFocused() {
  switch (navRow) {
    case kExitRow:
      if (navColumn == 0 && exitButton->isVisible()) {
        onCloseButton();
      } else {
        onCardBackground();
      }
      break;
    case kArrowRow: navColumn == 1 ? onNextButton() : onPreviousButton(); break;
    // The visible button decides between buying with coins and asking for more cards.
    case kUpgradeRow: upgradeButton->isVisible() ? onUpgradeButton() : onCardsButton(); break;
    default: onEquipButton(); break;
  }
}

int GaragePartUpgrade::updateNavigation() {
  if (!keyboardPresent) return -1;
  int result = -1;
  // Read once, so both directions treat the arrow row alike. With the arrows hidden, one press
  // steps over that row.
  const bool arrowsShown = previousButton->isVisible();
  if (takeNavKey(kInputUp)) {
    --navRow;
    if (navRow == kArrowRow && !arrowsShown) --navRow;
  }
  if (takeNavKey(kInputDown)) {
    ++navRow;
    if (navRow == kArrowRow && !arrowsShown) ++navRow;
    // Down from the equip row hands the focus on with 0. The clamp below puts navRow back on the
    // equip row, so it never keeps a value outside the rows.
    if (navRow > kEquipRow) {
      navigationActive = false;
      result = 0;
    }
  }
  navRow = std::clamp(navRow, 0, static_cast<int>(kEquipRow));
  if (takeNavKey(kInputGas)) navColumn = std::clamp(navColumn + 1, 0, 1);
  if (takeNavKey(kInputBrake)) {
    // Left moves within a row only in the rows up to the arrows, and only while the exit button is
    // visible. In column 0 or a lower row it leaves the panel with 2.
    if (navColumn == 1 && navRow <= kArrowRow && exitButton->isVisible()) {
      navColumn = 0;
    } else {
      navigationActive = false;
      result = 2;
    }
  }
  // Also runs when the focus has just left: navigationActive is then false, which clears the
  // highlights.
  showFocus();
  // Select comes last and so acts on the row and column reached by the moves of this same call.
  if (takeNavKey(kInputSelect)) confirmFocused();
  return result;
}
