/*
 * Builds one shop row as a menu item that calls the item's purchase when pressed. create sets the
 * size, lets build add the background, pictures, buy button, content lines and title, then starts
 * the shine. build stores the parts in members, and the press, enable, colour and price methods
 * later change them; a part whose art did not load is null, hence the checks. The shine loops by
 * itself: scheduleShine waits, playShine animates and ends by calling scheduleShine again.
 */
#include "menus/InAppBundleMenuButton.h"

#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "foundation/TranslatedFormat.h"
#include "menus/IapPackInfo.h"
#include "menus/ShopItems.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

// Sprite colours multiply the art, so pressing darkens it to about 67% (172 of 255) and disabling
// to about 31% (80 of 255); white restores it.
constexpr ccColor3B kPressed{172, 172, 172};
constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kDisabled{80, 80, 80};
constexpr float kBackgroundScale = 1.15f;

float factorOf(CCSprite* sprite) {
  auto* art = dynamic_cast<QZSprite*>(sprite);
  return art ? art->resolutionFactor : 1.0f;
}

// Width in the menu's units, whichever art variant was loaded.
float unitWidth(CCSprite* sprite) { return sprite->getContentSize().width * factorOf(sprite); }

StageInfo* stageOf(const IapPackInfo& pack) {
  if (pack.stageIndex < 0 || pack.stageIndex >= static_cast<int>(stageInfoList.size())) return nullptr;
  return stageInfoList[static_cast<std::size_t>(pack.stageIndex)].get();
}

CarInfo* vehicleOf(const IapPackInfo& pack) {
  if (pack.vehicleIndex < 0 || pack.vehicleIndex >= static_cast<int>(carCatalog.size())) return nullptr;
  return &carCatalog[static_cast<std::size_t>(pack.vehicleIndex)];
}

// Replaces the first %s by plain text search, so other percent signs stay as written. "Unlock %s"
// with Moon gives "Unlock Moon"; an empty name just removes the mark.
std::string withName(std::string title, const std::string& name) {
  const std::size_t at = title.find("%s");
  if (at != std::string::npos) title.replace(at, 2, name);
  return title;
}

// At rate 1 CCEaseOut maps time onto itself, so the change is even; a larger rate would start
// faster and finish slower.
CCFiniteTimeAction* easedOut(CCActionInterval* action) { return CCEaseOut::create(action, 1.0f); }

// What a title's "%s" names: the pack's vehicle, else its stage.
std::string packSubjectName(const IapPackInfo& pack) {
  if (CarInfo* vehicle = vehicleOf(pack)) return vehicle->displayName;
  if (StageInfo* stage = stageOf(pack)) return stage->getTitle();
  return {};
}

}  // namespace

std::string InAppBundleMenuButton::rowTitle(const IapPackInfo& pack) {
  return withName(pack.title, packSubjectName(pack));
}

// There is no sprite to take a size from, so the size is set by hand. The result is autoreleased:
// the caller has to add it to a parent or retain it.
InAppBundleMenuButton* InAppBundleMenuButton::create(InAppBundleItem* item, const char* priceText,
                                                     bool bundleLayout) {
  auto* button = new InAppBundleMenuButton();
  button->initWithSprite(nullptr, item, menu_selector(InAppBundleItem::purchase));
  button->autorelease();
  button->setContentSize(CCSize(kWidth, kHeight));
  button->build(item, priceText, bundleLayout);
  button->startShine();
  return button;
}

InAppBundleMenuButton::~InAppBundleMenuButton() = default;

void InAppBundleMenuButton::build(InAppBundleItem* item, const char* priceText, bool bundleLayout) {
  const float w = kWidth;
  const float h = kHeight;
  static IapPackInfo nothing;
  // A null item or pack falls back to an empty pack, static so that the reference stays valid;
  // build then adds no content lines.
  const IapPackInfo& pack = item && item->pack ? *item->pack : nothing;
  const std::string icon = item ? item->icon : std::string();
  const bool xmas = bundleLayout && item && item->imageKey.find("Xmas") != std::string::npos;

  setIcon("shop/shop-bundle-focus", false);
  if (focusIcon) {
    focusIcon->setPosition(CCPoint(w / 2, h / 2));
    focusIcon->setScale(kBackgroundScale);
    // Depth -1 puts the focus image over the background at -2 and, since it is ordered first,
    // under the icons added later at the same depth.
    reorderChild(focusIcon, -1);
  }

  const char* backgroundName =
      !bundleLayout ? "shop/shop-bundlebg" : (xmas ? "shop/shop-bundlebg-red" : "shop/shop-bundlebg-gold");
  if ((background = QZSprite::create(backgroundName))) {
    background->setPosition(CCPoint(w / 2, h / 2));
    background->setScale(kBackgroundScale);
    addChild(background, -2);
  }

  // Without an icon of its own the row pictures its currency, coins before gems; a pack with
  // neither leaves amountSprite null and gets no glow.
  if (icon.empty()) {
    const bool coins = pack.coins > 0;
    if (coins || pack.gems > 0) amountSprite = QZSprite::create(coins ? "shop/coin3" : "shop/diamond3");
    if (amountSprite && bundleLayout) {
      amountSprite->setAnchorPoint(CCPoint(1, 0.5f));
      amountSprite->setPosition(CCPoint(w - 20, 0.6f * h));
      amountSprite->setScale(0.4f);
    } else if (amountSprite) {
      amountSprite->setAnchorPoint(CCPoint(0, 0.5f));
      amountSprite->setPosition(CCPoint(-15, h / 2));
      amountSprite->setScale(coins ? 0.75f : 0.5f);
    }
  } else if ((amountSprite = QZSprite::create(("shop/" + icon).c_str()))) {
    amountSprite->setAnchorPoint(CCPoint(0, 0.5f));
    amountSprite->setPosition(CCPoint(0, h / 2));
    amountSprite->setScale(0.5f);
  }
  if (amountSprite) {
    addChild(amountSprite);
    if ((glow = QZSprite::create("cartoonglow_small"))) {
      // Moves the glow from the picture's anchored edge towards its centre. At scale 0.5 a quarter
      // of the full width is half of the drawn width: 200 units draw as 100, so the offset is 50.
      const float quarter = unitWidth(amountSprite) * 0.25f;
      const CCPoint at = amountSprite->getPosition();
      glow->setPosition(CCPoint(bundleLayout ? at.x - quarter : at.x + quarter, at.y));
      glow->setScale(1.5f);
      glow->setOpacity(128);
      glow->runAction(CCRepeatForever::create(CCRotateBy::create(18.0f, 360.0f)));
      addChild(glow, -1);
    }
  }

  if ((buyButton = QZSprite::create("button-green"))) {
    buyButton->setAnchorPoint(CCPoint(1, 0.5f));
    buyButton->setPosition(CCPoint(w - 20, bundleLayout ? 0 : h / 2));
    buyButton->setScale(0.6f);
    addChild(buyButton);
    // On the bundle row it sits on the row's lower edge, half outside.
    addPressablePart(buyButton);
    priceLabel = DynamicFont::create(priceText ? priceText : "", 44, kCCTextAlignmentCenter,
                                     kCCVerticalTextAlignmentTop, CCSize(0, 0), true);
    if (priceLabel) {
      const CCSize size = buyButton->getContentSize();
      priceLabel->setPosition(CCPoint(size.width / 2, size.height / 2));
      // The label's own scale is 1 in the menu's units, whatever art the button loaded.
      priceLabel->setScale(1.0f / factorOf(buyButton));
      buyButton->addChild(priceLabel);
    }
  }

  int line = 0;
  const float lineX = bundleLayout ? 0.42f * w : 280.0f;
  // Lines stack downwards in call order: the first at h - 35, the third at h - 87. Those beyond
  // kMaxContentLines are dropped.
  auto addLine = [&](const std::string& text) {
    if (line >= kMaxContentLines) return;
    addContentLine(text, line, CCPoint(lineX, h - 35 - 26 * line));
    ++line;
  };
  if (pack.coins > 0) addLine(formatTranslated("%d x Coins", {pack.coins}));
  if (pack.gems > 0) addLine(formatTranslated("%d x Gem", {pack.gems}));

  // The stage is handled before the vehicle because the vehicle icon's place and size depend on
  // stageIcon.
  StageInfo* stage = stageOf(pack);
  CarInfo* vehicle = vehicleOf(pack);
  if (stage) {
    addLine(formatTranslated("Unlock %s", {stage->getTitle()}));
    if ((stageIcon = QZSprite::create(stage->getIconName().c_str()))) {
      stageIcon->setAnchorPoint(CCPoint(0, 0.5f));
      if (bundleLayout) {
        stageIcon->setPosition(CCPoint(15, h / 2));
        stageIcon->setScale(0.46f);
      } else {
        // With both present the icons share the space: the stage moves up and left, the vehicle
        // down and right, each at three quarters of its usual scale.
        const bool both = vehicle != nullptr;
        stageIcon->setPosition(CCPoint(w / 2 - 125 + (both ? -30 : 0), h / 2 - 10 + (both ? 25 : 0)));
        stageIcon->setScale(0.375f * (both ? 0.75f : 1.0f));
      }
      addChild(stageIcon, -1);
    }
  }
  if (vehicle) {
    addLine(formatTranslated("Unlock %s", {vehicle->displayName}));
    if ((vehicleIcon = QZSprite::create(vehicle->getMenuIcon().c_str()))) {
      const float contentHeight = vehicleIcon->getContentSize().height;
      if (bundleLayout && stageIcon) {
        vehicleIcon->setRotation(-25);
        vehicleIcon->setPosition(CCPoint(stageIcon->getPositionX() + 90, stageIcon->getPositionY()));
        if (contentHeight > 0) vehicleIcon->setScale(0.7f * h / contentHeight);
      } else if (bundleLayout) {
        const float scale = contentHeight > 0 ? 0.8f * h / contentHeight : 1.0f;
        vehicleIcon->setScale(scale);
        // The position is that of the icon's centre, so half the drawn width is added to keep the
        // left edge at 20: a width of 160 puts the centre at 100.
        const float drawnWidth = vehicleIcon->getContentSize().width * scale * factorOf(vehicleIcon);
        vehicleIcon->setPosition(CCPoint(20 + drawnWidth / 2, h / 2));
      } else {
        const bool both = stageIcon != nullptr;
        vehicleIcon->setPosition(CCPoint(w / 2 - 125 + (both ? 25 : 0), h / 2 + (both ? -20 : 0)));
        vehicleIcon->setScale(0.75f * (both ? 0.75f : 1.0f));
      }
      addChild(vehicleIcon, -1);
    }
  }
  // Added after the stage and vehicle icons at the same depth, so the gradient draws over them but
  // under the text at depth 0.
  if (stageIcon && bundleLayout) {
    if ((gradient = QZSprite::create(xmas ? "shop/shop-bundlebg-redgradient" : "shop/shop-bundlebg-goldgradient"))) {
      gradient->setPosition(CCPoint(w / 2 - 85, h / 2));
      gradient->setScale(kBackgroundScale);
      addChild(gradient, -1);
    }
  }
  if (pack.goldChests > 0) addLine(formatTranslated("%d x Container", {pack.goldChests}));
  if (pack.silverChests > 0) addLine(formatTranslated("%d x Toolbox", {pack.silverChests}));
  if (pack.redChests != 0) addLine(formatTranslated("%d x Lunchbox", {pack.redChests}));
  if (pack.garageUnlocks) addLine(Localization::translate("Unlock Garage"));

  const std::string title = withName(item ? item->title : std::string(), packSubjectName(pack));
  titleLabel = DynamicFont::create(title.c_str(), 42, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                   CCSize(0, 0), false);
  if (titleLabel) {
    titleLabel->setPosition(CCPoint(w / 2, h + 10));
    titleLabel->setScale(0.6f);
    addChild(titleLabel);
  }
}

// A label already held at this index is taken off the row, so two texts do not overlap. The left
// anchor lets lines of different lengths start at the same x.
void InAppBundleMenuButton::addContentLine(const std::string& text, int index, const CCPoint& position) {
  if (index < 0 || index >= kMaxContentLines) return;
  DynamicFont* label = DynamicFont::create(text.c_str(), 40, kCCTextAlignmentLeft, kCCVerticalTextAlignmentCenter,
                                           CCSize(0, 0), false);
  if (!label) return;
  label->setAnchorPoint(CCPoint(0, 0.5f));
  label->setScale(0.45f);
  label->setPosition(position);
  addChild(label);
  if (contentLines[index]) contentLines[index]->removeFromParentAndCleanup(true);
  contentLines[index] = label;
}

// Labels and the stage and vehicle icons are not tinted here.
void InAppBundleMenuButton::tintParts(const ccColor3B& color) {
  for (CCSprite* part : {amountSprite, buyButton, background})
    if (part) part->setColor(color);
}

void InAppBundleMenuButton::selected() {
  CCMenuItem::selected();
  tintParts(kPressed);
}

void InAppBundleMenuButton::unselected() {
  CCMenuItem::unselected();
  tintParts(kWhite);
}

void InAppBundleMenuButton::setEnabled(bool enabled) {
  // An unchanged state returns early and leaves the tint alone. CCMenuItem::setEnabled has to run
  // before updateImageVisibility, which reads isEnabled.
  if (enabled == isEnabled()) return;
  CCMenuItem::setEnabled(enabled);
  tintParts(enabled ? kWhite : kDisabled);
  updateImageVisibility();
}

void InAppBundleMenuButton::updateImageVisibility() {
  if (amountSprite) amountSprite->setVisible(isEnabled());
}

// A colour set from outside goes to the buy button alone; the background and amount picture keep
// what tintParts gave them.
void InAppBundleMenuButton::setColor(const ccColor3B& color) {
  if (buyButton) buyButton->setColor(color);
}

void InAppBundleMenuButton::setPrice(const char* priceText) {
  if (priceLabel) priceLabel->setString(priceText ? priceText : "");
}

CCPoint InAppBundleMenuButton::shinePosition() {
  // For non-negative draws x runs from 5 to 594 and y from 5 to 114.
  const float x = static_cast<float>(gameRand() % 590 + 5);
  const float y = static_cast<float>(gameRand() % 110 + 5);
  return CCPoint(x, y);
}

void InAppBundleMenuButton::startShine() {
  // Without the art the loop does not start. With it, scale 0 hides the shine until playShine
  // grows it.
  if (!(shine = QZSprite::create("shop/shine"))) return;
  shine->setPosition(CCPoint(10, 10));
  shine->setScale(0);
  addChild(shine, 5);
  scheduleShine();
}

void InAppBundleMenuButton::scheduleShine() {
  // Gives 0.0 to 5.9 seconds in tenths: a draw of 97 leaves 37, so 3.7 seconds.
  const float delay = static_cast<float>(gameRand() % 60) / 10.0f;
  runAction(CCSequence::create(CCDelayTime::create(delay),
                               CCCallFunc::create(this, callfunc_selector(InAppBundleMenuButton::playShine)), nullptr));
}

void InAppBundleMenuButton::playShine() {
  if (!shine) return;
  // Moved while its scale is 0, so the jump is not seen.
  shine->setPosition(shinePosition());
  // Both actions run together. Turning takes 2 x 1.8 = 3.6 seconds, but the shine is back at scale
  // 0 after 1 + 1 = 2, when the callback arranges the next round.
  shine->runAction(CCRepeat::create(CCRotateBy::create(1.8f, 360), 2));
  shine->runAction(CCSequence::create(easedOut(CCScaleTo::create(1.0f, 1.0f)), easedOut(CCScaleTo::create(1.0f, 0.0f)),
                                      CCCallFunc::create(this, callfunc_selector(InAppBundleMenuButton::scheduleShine)),
                                      nullptr));
}
