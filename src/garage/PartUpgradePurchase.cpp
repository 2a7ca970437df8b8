/*
 * Builds the upgrade button, prices an upgrade and carries out the purchase. The button comes back
 * with an empty price label, which the caller fills in. buyPartUpgrade charges the price it is
 * given and does not work it out again, so the caller must pass one that fits the part's present
 * rarity and level, as partUpgradePrice returns it.
 */
#include "garage/PartUpgradePurchase.h"

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "garage/GarageGachaEngine.h"
#include "garage/GaragePart.h"
#include "garage/GaragePartLibrary.h"

using namespace cocos2d;

namespace {
constexpr int kUpgradeFontSize = 50;
constexpr float kUpgradeTextScale = 0.65f;
constexpr float kCoinScale = 0.55f;
// The caption sits this far above the middle, the coin and price below it.
constexpr float kUpgradeLineOffset = 20.0f;
}  // namespace

UpgradeButtonParts buildUpgradeButton(CCObject* target, SEL_MenuHandler handler, float arrowScale) {
  UpgradeButtonParts parts;
  parts.button = MenuItemButton::create(kUpgradeButtonImage, target, handler);
  parts.button->dimCaptionWhenDisabled = true;
  const CCSize size = parts.button->getContentSize();
  parts.arrow = QZSprite2::create(kUpgradeArrowImage);
  // The arrow stays null when its image can't be made, so users of the returned parts must check
  // it.
  if (parts.arrow) {
    parts.arrow->setScale(arrowScale);
    parts.arrow->setPosition(CCPoint(30, size.height * 0.5f));
    parts.button->addChild(parts.arrow);
  }
  parts.caption = DynamicFont::create(Localization::translate("UPGRADE"), kUpgradeFontSize, kCCTextAlignmentCenter,
                                      kCCVerticalTextAlignmentCenter, CCSizeZero, false);
  parts.caption->setScale(kUpgradeTextScale);
  parts.caption->setAnchorPoint(CCPoint(0.5f, 0.5f));
  parts.caption->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f + kUpgradeLineOffset));
  parts.button->addChild(parts.caption);
  parts.button->setValue(parts.caption);
  // Without a coin picture the price starts where the coin's left edge would have been.
  float priceX = 60;
  if (QZSprite* coin = QZSprite::create("coin-icon")) {
    coin->setScale(kCoinScale);
    coin->setAnchorPoint(CCPoint(0, 0.5f));
    coin->setPosition(CCPoint(60, size.height * 0.5f - kUpgradeLineOffset));
    parts.button->addChild(coin);
    // The coin is anchored at its left edge, so its scaled width leads to its right edge: a coin
    // 40 wide gives 60 + 22 + 3.1 = 85.1.
    priceX = coin->getPositionX() + coin->normalContentSize().width * kCoinScale + 3.1f;
  }
  parts.priceLabel = DynamicFont::create("", kUpgradeFontSize, kCCTextAlignmentLeft, kCCVerticalTextAlignmentCenter,
                                         CCSizeZero, false);
  parts.priceLabel->setScale(kUpgradeTextScale);
  parts.priceLabel->setAnchorPoint(CCPoint(0, 0.5f));
  parts.priceLabel->setPosition(CCPoint(priceX, size.height * 0.5f - kUpgradeLineOffset));
  parts.button->addChild(parts.priceLabel);
  return parts;
}

int partUpgradePrice(const LibPart& part) {
  GarageGachaEngine::getInstance();  // made on first use, as everywhere
  return GarageGachaEngine::getUpgradePrice(part.rarity, part.level, part.price);
}

bool buyPartUpgrade(LibPart& part, int price) {
  // A price equal to the balance is accepted and leaves zero coins. A refusal changes nothing.
  if (price > totalCoins) return false;
  totalCoins -= price;
  // The library applies the upgrade by id. It comes before the save, so that one save covers both
  // the spent coins and the new level.
  GaragePartLibrary::getInstance()->upgradePart(part.libid);
  SaveData::save(true);
  playGarageEffect("audio/purchase.ogg");
  playGarageEffect("audio/lightning.ogg");
  return true;
}

void spinOnce(CCNode* node) {
  if (!node) return;
  // Starting from zero makes the full turn end upright, even if an earlier spin left the node
  // tilted.
  node->setRotation(0);
  node->runAction(CCEaseBackInOut::create(CCRotateBy::create(0.6f, 360)));
}
