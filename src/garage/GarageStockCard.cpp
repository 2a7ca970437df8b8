/*
 * Builds a catalogue card around an existing part node and keeps its text, arrow and lock in step
 * with the part's library record. create checks the part and calls build, which adopts it as a
 * child, fits its picture and makes the labels and icons. build then uses refresh for the state
 * that can change and lock for a part not owned. Later refresh calls read the record again; they
 * can take a lock off but do not put one on.
 */
#include "garage/GarageStockCard.h"

#include <algorithm>
#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "garage/GaragePart.h"
#include "garage/GaragePartLibrary.h"

using namespace cocos2d;

namespace {

constexpr int kCardFontSize = 50;
constexpr float kLevelLabelScale = 0.35f;
constexpr float kTitleLabelScale = 0.4f;
constexpr float kNewIconScale = 0.35f;
constexpr float kNewIconSwell = 0.38f;
constexpr float kLockScale = 0.25f;
// Moves the text right of the card's middle to leave the left side to the picture: on a card 200
// wide the text centres at 137, the picture at 44.
constexpr float kTextColumnShift = 37.0f;
constexpr float kPictureX = 44.0f;
constexpr GLubyte kLockedPictureGrey = 70;
constexpr GLubyte kLockedTextGrey = 140;
// These two pictures leave a wide margin: shown larger to look the same size.
constexpr const char* kEnlargedPictures[] = {"garage/card_item_engine_turbine_unit",
                                             "garage/card_item_engine_straight4_unit"};
constexpr float kEnlargedPictureFit = 1.2f;
constexpr float kPictureFit = 0.95f;

}  // namespace

bool canUpgradePart(const GaragePart* part) {
  const LibPart* record = part ? part->libPart : nullptr;
  return record && record->canUpgrade();
}

// A missing part or record matches nothing, so two nulls are not the same part.
bool isSamePart(const GaragePart* a, const GaragePart* b) {
  return a && b && a->libPart && b->libPart && a->libPart->libid == b->libPart->libid;
}

GarageStockCard* GarageStockCard::create(GaragePart* part) {
  // A node can have one parent, so a part that already sits somewhere is refused before anything
  // is allocated. The part is adopted in build, after the background has loaded, so a failed load
  // leaves it untouched.
  if (!part || !part->libPart || part->getParent()) return nullptr;
  auto* card = new GarageStockCard(part);
  if (!card->initWithFile(kStockCardImage)) {
    delete card;
    return nullptr;
  }
  card->setScale(1.0f);
  card->autorelease();
  // The background starts invisible; GarageStockBar::highlightCard raises it for the selected
  // part.
  card->setOpacity(0);
  card->build();
  return card;
}

void GarageStockCard::fitPicture() {
  const CCSize card = getContentSize();
  const CCSize picture = part->getContentSize();
  const float scale = part->getScale();
  if (picture.width <= 0 || picture.height <= 0 || scale <= 0) return;
  // The current scale is divided out here and multiplied back below, so the result does not depend
  // on it. With a resolutionFactor of 1, a card 200 by 100 and a picture 80 by 50 at scale 0.5,
  // the ratios are 4 and 5; the smaller gives 0.5 * 4 * 0.95 = 1.9, a picture 95 high.
  const float fit = std::min(card.height / (picture.height * scale), card.width / (picture.width * scale)) /
                    part->resolutionFactor;
  const bool enlarged = std::find(std::begin(kEnlargedPictures), std::end(kEnlargedPictures), part->libPart->sprite) !=
                        std::end(kEnlargedPictures);
  part->setScale(scale * fit * (enlarged ? kEnlargedPictureFit : kPictureFit));
}

void GarageStockCard::build() {
  const CCSize size = getContentSize();
  const float W = size.width, H = size.height;
  part->setAnchorPoint(CCPoint(0.5f, 0.5f));
  fitPicture();
  part->setPosition(CCPoint(kPictureX, H * 1.15f * 0.5f - 5));
  part->rememberPosition();
  part->isFromBar = true;
  addChild(part);

  const float x = W * 0.5f + kTextColumnShift, y = H * 0.8f * 0.5f;
  if (QZSprite2* arrow = QZSprite2::create("garage/upgrade_arrow")) {
    arrow->setScale(0.9f);
    arrow->setPosition(CCPoint(x - 55, y));
    addChild(arrow);
    upgradeArrow = arrow;
  }

  // The pulse scales this holder instead of the label, so the label keeps its own small scale: at
  // the peak of 1.1 the text shows at 0.35 * 1.1 = 0.385.
  labelHolder = CCNode::create();
  labelHolder->setPosition(CCPoint(x, y));
  addChild(labelHolder);
  levelLabel = DynamicFont::create("", kCardFontSize, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                   CCSize(0, 0), false);
  levelLabel->setScale(kLevelLabelScale);
  levelLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  labelHolder->addChild(levelLabel);
  labelHolder->setContentSize(levelLabel->getContentSize());

  if (QZSprite2* icon = QZSprite2::create("garage/garage_new_part_icon")) {
    icon->setScale(kNewIconScale);
    icon->setRotation(-10);
    const CCSize iconSize = icon->normalContentSize();
    icon->setPosition(
        CCPoint(kNewIconScale * iconSize.width * 0.5f - 3, H - kNewIconScale * iconSize.height * 0.5f + 4));
    // Set once while building; refresh does not touch this mark.
    icon->setVisible(part->libPart->newFlag == 1);
    auto* swell = CCSequence::create(CCEaseSineInOut::create(CCScaleTo::create(1.2f, kNewIconSwell, kNewIconSwell)),
                                     CCDelayTime::create(0.1f),
                                     CCEaseSineInOut::create(CCScaleTo::create(1.2f, kNewIconScale, kNewIconScale)),
                                     CCDelayTime::create(0.1f), nullptr);
    // One swell takes 1.2 + 0.1 + 1.2 + 0.1 = 2.6 seconds, so a million repeats last about 30
    // days, in effect as long as the card is shown.
    icon->runAction(CCRepeat::create(swell, 1000000));
    addChild(icon);
    newIcon = icon;
  }

  if (CCSprite* separator = CCSprite::create("shop/separator.png")) {
    const float scaleX = W * 0.9f / separator->getContentSize().width;
    separator->setScaleX(scaleX);
    separator->setPosition(CCPoint(W * 0.5f, separator->getContentSize().height * scaleX * 0.5f - 5));
    addChild(separator);
  }

  titleLabel = DynamicFont::create(part->libPart->getTitleText().c_str(), kCardFontSize, kCCTextAlignmentCenter,
                                   kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  titleLabel->setScale(kTitleLabelScale);
  titleLabel->setPosition(
      CCPoint(W * 0.5f + kTextColumnShift, H - kTitleLabelScale * titleLabel->getContentSize().height * 0.5f));
  titleLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  addChild(titleLabel);

  // refresh writes to both labels and the holder without null checks, so it has to come after they
  // are made.
  refresh();
  if (!part->libPart->isOwned()) lock();

  // Added last, so at equal z-order it draws over the rest of the card. It stays hidden until
  // GarageStockBar::setFocusIndex picks this card.
  focusFrame = CCSprite::create("car-icon-focus.png");
  if (focusFrame) {
    focusFrame->setPosition(CCPoint(W * 0.5f, H * 0.5f));
    focusFrame->setScaleY(0.35f);
    focusFrame->setScaleX(0.48f);
    focusFrame->setVisible(false);
    addChild(focusFrame);
  }
}

void GarageStockCard::lock() {
  if (lockIcon) return;
  if (QZSprite* icon = QZSprite::create("icon-lock")) {
    const CCSize picture = part->getContentSize();
    icon->setPosition(CCPoint(picture.width * 0.5f, picture.height * 0.5f));
    const float pictureScale = part->getScale();
    // The icon is a child of the picture and inherits its scale. Dividing by that scale gives
    // locks one size on every card: for a picture at 0.5 the icon gets 0.5 and shows at 0.25.
    icon->setScale(pictureScale > 0 ? kLockScale / pictureScale : kLockScale);
    part->addChild(icon);
    lockIcon = icon;
  }
  part->setColor(ccc3(kLockedPictureGrey, kLockedPictureGrey, kLockedPictureGrey));
}

void GarageStockCard::unlock() {
  if (lockIcon) lockIcon->removeFromParentAndCleanup(true);
  // The removed icon may be gone by now. Clearing the pointer also makes isLocked false and lets
  // lock build a new icon.
  lockIcon = nullptr;
  part->setColor(ccWHITE);
}

void GarageStockCard::refresh() {
  const LibPart* record = part->libPart;
  // The grey is set in one branch below, so both labels go back to white first; otherwise a part
  // obtained since the last refresh would stay grey.
  levelLabel->setColor(ccWHITE);
  titleLabel->setColor(ccWHITE);
  const bool upgradable = canUpgradePart(part);
  std::string text;
  // The order of these tests decides the text. The top level wins over an upgrade, and an
  // available upgrade wins over the rarity name, even for a part not owned.
  if (record->level >= topLevelOfRarity(record->rarity)) {
    text = Localization::translate("MAX");
  } else if (upgradable) {
    text = Localization::translate("UPGRADE");
  } else if (!record->isOwned()) {
    const ccColor3B grey = ccc3(kLockedTextGrey, kLockedTextGrey, kLockedTextGrey);
    levelLabel->setColor(grey);
    titleLabel->setColor(grey);
    text = GaragePartLibrary::getRarityName(record->rarity);
  } else {
    // Levels are stored from 0 and shown from 1: a stored 3 reads as 4.
    text = std::string(Localization::translate("LEVEL ")) + std::to_string(record->level + 1);
  }
  levelLabel->setString(text.c_str());
  levelLabel->updateLayout();
  if (upgradeArrow) upgradeArrow->setVisible(upgradable);

  // refresh can run many times on one card; without this stop each run would add another endless
  // pulse to the holder.
  labelHolder->stopAllActions();
  if (upgradeArrow) upgradeArrow->stopAllActions();
  if (upgradable) {
    auto* pulse = CCSequence::create(CCEaseElasticOut::create(CCScaleTo::create(0.12f, 1.0f)),
                                     CCEaseElasticOut::create(CCScaleTo::create(0.7f, 1.1f)), nullptr);
    labelHolder->runAction(CCRepeatForever::create(pulse));
  } else {
    // A pulse stopped half-way would leave the text swollen.
    labelHolder->setScale(1.0f);
    levelLabel->setScale(kLevelLabelScale);
  }
  // A part obtained while the catalogue is open loses its lock here.
  if (record->isOwned() && lockIcon) unlock();
}
