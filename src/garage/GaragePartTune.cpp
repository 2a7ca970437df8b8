/*
 * Lays out a dialog around one part and turns presses and keys into upgrades, tuning steps and
 * delegate calls. init creates the background first, because the labels, buttons and rows hang on
 * it and mostly take their positions from its size. Purchases run through onUpgrade and row
 * changes through onTuneValueChanged; both tell the delegate before animating the icon. Closing is
 * only reported to the delegate, and the dialog does not remove itself. focusRow and focusColumn
 * hold the key focus over the same buttons that touches use.
 */
#include "garage/GaragePartTune.h"

#include <algorithm>
#include <string>

#include "foundation/AssetVariant.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/ValueDisplays.h"
#include "garage/GaragePart.h"
#include "garage/GaragePartLibrary.h"
#include "garage/PartUpgradePurchase.h"
#include "menus/FormatString.h"

using namespace cocos2d;

namespace {
constexpr int kTuneFontSize = 50;
constexpr int kTuneAdFontSize = 44;
constexpr float kRowSpacing = 76.0f;
constexpr ccColor3B kChassisBlink{70, 70, 70};
constexpr ccColor3B kButtonPulse{180, 180, 180};
// "Forever" for the engine's repeat counts.
constexpr unsigned kTuneArrowRepeats = 1000000;

DynamicFont* tuneLabel(const std::string& text, int fontSize, float scale, const CCPoint& at) {
  DynamicFont* label = DynamicFont::create(text.c_str(), fontSize, kCCTextAlignmentCenter,
                                           kCCVerticalTextAlignmentCenter, CCSizeZero, false);
  label->setScale(scale);
  label->setAnchorPoint(CCPoint(0.5f, 0.5f));
  label->setPosition(at);
  return label;
}

// An unknown type gives an empty name, so the title then holds only the text around its
// placeholder.
const char* partTypeName(int type) {
  switch (type) {
    case PART_TIRE: return Localization::translate("TIRE");
    case PART_ENGINE: return Localization::translate("ENGINE");
    case PART_CHASSIS: return Localization::translate("CHASSIS");
    default: return "";
  }
}

// Levels count from 0 in the record and from 1 on screen, so level 0 reads as 1. The translation
// is used as the format and must take exactly one int.
std::string levelText(int level) {
  char text[128];
  formatString(text, sizeof text, Localization::translate("LEVEL %d"), level + 1);
  return text;
}
}  // namespace

GaragePartTune* GaragePartTune::create(GaragePart* part, Delegate* delegate) {
  // These checks let the other methods read part->libPart without testing it. The dialog keeps the
  // plain pointer, so the part has to outlive it.
  if (!part || !part->libPart || !part->getDef()) return nullptr;
  auto* dialog = new GaragePartTune(part, delegate);
  if (!dialog->init()) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

bool GaragePartTune::init() {
  if (!CCLayer::init()) return false;
  background = QZSprite::create(kBackground);
  if (!background) return false;
  // The half-transparent shade is added before the background and is therefore drawn beneath it.
  addChild(UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.5f}));
  background->setScale(0.7f);
  background->setPosition(CCPoint(0, -8));
  addChild(background);
  // Margins and scales below are written for the smaller assets and doubled by r for the hd ones.
  const float r = currentAssetRules().hd ? 2.0f : 1.0f;
  const float f = background->resolutionFactor;
  const CCSize box = background->getContentSize();

  char title[256];
  formatString(title, sizeof title, Localization::translate("TUNE %s"), partTypeName(part->libPart->getType()));
  dialogTitle = tuneLabel(title, kTuneFontSize, 0.6f * r,
                          CCPoint(box.width * 0.5f * f * r, (box.height - 39 * r) * f * r));
  background->addChild(dialogTitle);

  closeButton = MenuItemButton::create("button-exit", this, menu_selector(GaragePartTune::onClose));
  closeButton->setIcon("button-exit_focus", false);
  closeButton->setScale(0.5f * r);
  closeButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
  closeButton->setPosition(CCPoint(box.width - 45 * r, box.height - 40 * r));

  buildUpgradeButton();
  // With a box 500 high and both r and f at 1, the button stands at 0.525 * 500 - 153 = 109.5.
  upgradeButton->setPosition(CCPoint(box.width * 0.5f * f * r, (0.525f * box.height * f - 153) * r));
  // Needs the arrow's rest position and scale, which buildUpgradeButton has just stored.
  refreshUpgradeButton();
  menu = CCMenu::create(upgradeButton, closeButton, nullptr);
  // A new CCMenu sits at the middle of the screen; at the origin its buttons use the background's
  // coordinates.
  menu->setPosition(CCPointZero);
  background->addChild(menu);

  buildPartInfo();
  buildTuneRows();
  // closeRow counts the tune rows, so the focus can be set only after they are built. With two
  // rows the dialog opens with the focus on row 3.
  focusRow = closeRow();
  focusColumn = 0;

  setAnchorPoint(CCPointZero);
  setScale(0.9f);
  runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f, 1.0f)));
  return true;
}

void GaragePartTune::buildUpgradeButton() {
  const float r = currentAssetRules().hd ? 2.0f : 1.0f;
  // The leading colons pick the free function; without them the name would mean this method, which
  // takes no arguments.
  const UpgradeButtonParts parts = ::buildUpgradeButton(this, menu_selector(GaragePartTune::onUpgrade), 2.5f / r);
  upgradeButton = parts.button;
  upgradeButton->setScale(0.7f * r);
  upgradeButton->setIcon(kButtonFocusFrame, false);
  upgradeArrow = parts.arrow;
  priceLabel = parts.priceLabel;
  // The arrow may be missing. Its rest pose is kept because the animations move and stretch it,
  // and a refresh can interrupt them at any point.
  if (upgradeArrow) {
    arrowRestPosition = upgradeArrow->getPosition();
    arrowRestScale = upgradeArrow->getScale();
  }
}

bool GaragePartTune::upgradeOffered() const { return part->libPart->canUpgrade(); }
int GaragePartTune::upgradePrice() const { return partUpgradePrice(*part->libPart); }

void GaragePartTune::refreshUpgradeButton() {
  const bool canUpgrade = upgradeOffered();
  upgradeButton->setVisible(canUpgrade);
  priceLabel->setString(formatThousands(upgradePrice(), 3).c_str());
  upgradeButton->stopAllActions();
  if (!upgradeArrow) return;
  // Restoring the pose after stopping matters: the new actions would otherwise start from a
  // half-finished bob, and the scale read further down would be a stretched one.
  upgradeArrow->stopAllActions();
  upgradeArrow->setScale(arrowRestScale);
  upgradeArrow->setPosition(arrowRestPosition);
  if (!canUpgrade) return;
  upgradeButton->runAction(CCRepeatForever::create(
      CCSequence::create(CCTintTo::create(1.0f, kButtonPulse.r, kButtonPulse.g, kButtonPulse.b),
                         CCTintTo::create(1.0f, 255, 255, 255), nullptr)));
  upgradeArrow->runAction(CCRepeatForever::create(CCSequence::create(
      CCTintTo::create(0.4f, kUpgradeArrowGreen.r, kUpgradeArrowGreen.g, kUpgradeArrowGreen.b),
      CCTintTo::create(0.4f, 255, 255, 255), nullptr)));
  // The arrow's rest scale is multiplied by the button's. With 2 and 0.7 the height swings between
  // 1.4 and 1.61.
  const float x = upgradeArrow->getScaleX() * upgradeButton->getScaleX();
  const float y = upgradeArrow->getScaleY() * upgradeButton->getScaleY();
  upgradeArrow->runAction(CCRepeat::create(CCSequence::create(CCScaleTo::create(0.3f, x, 1.15f * y),
                                                              CCDelayTime::create(0.2f),
                                                              CCScaleTo::create(0.3f, x, y), nullptr),
                                           kTuneArrowRepeats));
  const CCPoint at = arrowRestPosition;
  // Up and down take 0.8 seconds together, as do the tint and the stretch with its pause, so the
  // three loops stay in step.
  upgradeArrow->runAction(CCRepeat::create(CCSequence::create(CCMoveTo::create(0.4f, CCPoint(at.x, at.y + kUpgradeArrowBob)),
                                                              CCMoveTo::create(0.4f, at), nullptr),
                                           kTuneArrowRepeats));
}

// The cast picks out tyres. Their tuned size becomes the whole scale of the picture, replacing the
// one buildPartInfo gave it.
bool GaragePartTune::fitTireIcon() {
  auto* tire = dynamic_cast<GarageTireDef*>(part->getDef());
  if (!tire || !icon) return false;
  icon->setScale(tire->getSize());
  return true;
}

void GaragePartTune::buildPartInfo() {
  const float r = currentAssetRules().hd ? 2.0f : 1.0f;
  // This is the layer's own height, not the background's. At 320 and r 1, the icon lies at 172 and
  // the three labels at 85, 50 and 20.
  const float lh = getContentSize().height;
  LibPart* record = part->libPart;
  icon = QZSprite::create(record->sprite.c_str());
  if (icon) {
    icon->setScale(0.55f * r);
    icon->setAnchorPoint(CCPoint(0.5f, 0.5f));
    icon->setPosition(CCPoint(100 * r, (lh * 0.5f + 12) * r));
    // Must follow setScale above, which would otherwise undo the tyre's size.
    fitTireIcon();
    background->addChild(icon);
  }
  titleLabel = tuneLabel(record->getTitleText(), kTuneFontSize, 0.6f * r, CCPoint(100 * r, (lh * 0.5f - 75) * r));
  background->addChild(titleLabel);
  levelLabel = tuneLabel(levelText(record->level), kTuneFontSize, 0.5f * r, CCPoint(100 * r, (lh * 0.5f - 110) * r));
  background->addChild(levelLabel);
  adLabel = tuneLabel(record->getAdValueText() + " " + record->getAdLabelText(), kTuneAdFontSize, 0.4f * r,
                      CCPoint(100 * r, (lh * 0.5f - 140) * r));
  background->addChild(adLabel);
}

void GaragePartTune::buildTuneRows() {
  const float r = currentAssetRules().hd ? 2.0f : 1.0f;
  const CCSize box = background->getContentSize();
  float y = box.height - 120 * r;
  for (int i = 0; i < part->libPart->getPropertyCount(); ++i) {
    const PartProperty* property = part->libPart->getProperty(i);
    // A property that cannot be upgraded takes no space, since y moves only after a row is placed.
    // With a box 500 high and r 1, rows stand at 380, 304 and 228.
    if (!property || !property->upgrade) continue;
    GarageUpgradeNode* row = addTuneRow(i);
    if (!row) continue;
    row->setPosition(CCPoint(box.width * 0.5f + 100 * r, y));
    row->setScale(0.7f * r);
    background->addChild(row);
    y -= kRowSpacing * r;
  }
}

// tuneRows does not retain its entries, so the caller has to add the row to a node. A row's place
// in tuneRows can differ from its property index, because skipped properties are not stored.
GarageUpgradeNode* GaragePartTune::addTuneRow(int propertyIndex) {
  GarageUpgradeNode* row = GarageUpgradeNode::create(part, part->libPart->getProperty(propertyIndex), this);
  if (row) tuneRows.push_back(row);
  return row;
}

// The rows and the menu take touches on their own, so the setting is passed on to them. menu is
// null until init has built it.
void GaragePartTune::setTouchEnabled(bool enabled) {
  CCLayer::setTouchEnabled(enabled);
  for (GarageUpgradeNode* row : tuneRows) row->setTouchEnabled(enabled);
  if (menu) menu->setEnabled(enabled);
}

void GaragePartTune::onClose(CCObject*) {
  if (delegate) delegate->onTuneClosed();
}

void GaragePartTune::showLevel() { levelLabel->setString(levelText(part->libPart->level).c_str()); }

void GaragePartTune::onUpgrade(CCObject*) {
  const int price = upgradePrice();
  // A price equal to the coins held is enough: 500 coins buy an upgrade costing 500. Above that
  // nothing is bought and the delegate receives the price.
  if (price > totalCoins) {
    if (delegate) delegate->onTuneNeedsCoins(price, part);
    return;
  }
  if (!buyPartUpgrade(*part->libPart, price)) return;
  // Runs after the purchase, so the price and the button's visibility follow the new level.
  refreshUpgradeButton();
  if (delegate) delegate->onTunedPartUpgraded(part);
  if (icon) {
    icon->stopAllActions();
    spinOnce(icon);
  }
  for (GarageUpgradeNode* row : tuneRows) row->refresh();
  // The level shown follows the upgrade, as on the upgrade panel.
  showLevel();
}

void GaragePartTune::onTuneValueChanged(GaragePart* tuned) {
  if (delegate) delegate->onPartTuned(tuned);
  if (!icon) return;
  icon->stopAllActions();
  // A chassis blinks twice, 0.4 seconds in all, where other parts spin.
  if (part->libPart->getType() == PART_CHASSIS) {
    icon->runAction(CCRepeat::create(
        CCSequence::create(CCTintTo::create(0.1f, kChassisBlink.r, kChassisBlink.g, kChassisBlink.b),
                           CCTintTo::create(0.1f, 255, 255, 255), nullptr),
        2));
    return;
  }
  spinOnce(icon);
  // Tuning may have changed a tyre's size, so the picture is scaled again; other parts are left
  // alone.
  fitTireIcon();
}

// Row 0 is the upgrade button, rows 1 to rowCount are the tune rows, and closeRow comes last. Each
// button is set on every call, so the previous highlight needs no clearing.
void GaragePartTune::showFocus() {
  upgradeButton->setFocusVisible(focusRow == 0);
  closeButton->setFocusVisible(focusRow == closeRow());
  for (int i = 0; i < rowCount(); ++i) {
    const bool rowFocused = focusRow == i + 1;
    tuneRows[i]->minusButton->setFocusVisible(rowFocused && focusColumn == 0);
    tuneRows[i]->plusButton->setFocusVisible(rowFocused && focusColumn == 1);
  }
}

void GaragePartTune::updateKeyNavigation() {
  if (!keyboardPresent) return;
  // Every key is taken now, used or not: a close below may end the dialog.
  const bool left = takeNavKey(kInputBrake), right = takeNavKey(kInputGas);
  const bool up = takeNavKey(kInputUp), down = takeNavKey(kInputDown);
  const bool back = takeNavKey(kInputBack), confirm = takeNavKey(kInputSelect);
  if (left) focusColumn = std::clamp(focusColumn - 1, 0, 1);
  if (right) focusColumn = std::clamp(focusColumn + 1, 0, 1);
  if (up) focusRow = std::clamp(focusRow + 1, 0, closeRow());
  // While the upgrade button is hidden the lowest row is 1. With no tune rows closeRow is 1 as
  // well, so the range is still valid.
  if (down) focusRow = std::clamp(focusRow - 1, upgradeButton->isVisible() ? 0 : 1, closeRow());
  showFocus();
  // Back wins over a confirm taken in the same call. Nothing of the dialog is used after onClose.
  if (back) {
    onClose();
    return;
  }
  if (!confirm) return;
  if (focusRow == closeRow()) {
    onClose();
  } else if (focusRow == 0) {
    // The focus can still be on row 0 after the purchase that hid the button, so visibility is
    // tested again.
    if (upgradeButton->isVisible()) onUpgrade();
  } else {
    // Focus row 1 is tuneRows[0]. Column 0 means minus and column 1 plus, as in showFocus.
    GarageUpgradeNode* row = tuneRows[focusRow - 1];
    focusColumn == 0 ? row->onMinus() : row->onPlus();
  }
}
