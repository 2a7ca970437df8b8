/*
 * Builds the face of a part's card as a tree of sprites and labels, with the artwork chosen by
 * rarity, and keeps a sparkle playing on it. create runs buildFace, which loads the background
 * first because the other builders place their nodes from its size. Offsets in a node are divided
 * by that node's resolutionFactor, so a distance of 30 becomes 15 at a factor of 2. The fields set
 * here for the count, the plate and FULL are what GarageCard animates later. startShine and
 * playShine call each other through actions, which keeps the sparkle going.
 */
#include "garage/GarageCardInfo.h"

#include <algorithm>
#include <cctype>

#include "foundation/BitmapLabel.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/Localization.h"
#include "garage/GaragePartLibrary.h"
#include "garage/NumberAction.h"
#include "garage/UpgradeArrow.h"

using namespace cocos2d;

namespace {
constexpr int kTraditionalChinese = 12;
// The shine keeps this far inside the card's edges.
constexpr float kShineInset = 60.0f;
// Waits between sparkles: 0 to 2.9 s in tenths.
constexpr int kShineWaitTenths = 30;

// Both tables are indexed by the result of knownRarityOrCommon, which must stay within 0 to 3; a
// further rarity needs an entry in each.
const char* const kBackgrounds[] = {"garage/garage-card_bg_basic", "garage/garage-card_bg_rare",
                                    "garage/garage-card_bg_epic", "garage/garage-card_bg_legendary"};
const char* const kClassBanners[] = {"garage/card_class_banner_basic", "garage/card_class_banner_rare",
                                     "garage/card_class_banner_epic", "garage/card_class_banner_legendary"};

DynamicFont* centredText(const std::string& text, int size, const CCSize& box = CCSize(0, 0)) {
  return DynamicFont::create(text.c_str(), size, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, box, false);
}

// A feature's value stays as the library gives it ("+30%"), but a word the
// game translates elsewhere ("AWD", a tuning) reads as it does there.
std::string localWord(const std::string& value) {
  // An entry with an empty translation counts as missing, so the library's own value is shown
  // instead of a blank.
  const auto found = textMap.find(value);
  return found != textMap.end() && !found->second.empty() ? found->second : value;
}

// A side of 300 leaves a range of 180, so results run from 60 to 239. A side of 120 or less leaves
// no range; its middle is used, which also avoids a modulo by zero.
float shineCoordinate(float length) {
  const int range = static_cast<int>(length - 2 * kShineInset);
  if (range <= 0) return length / 2;
  return static_cast<float>(gameRand() % range) + kShineInset;
}
}  // namespace

bool partCanLevelUp(const LibPart& part) { return part.canUpgrade(); }

const char* cardBackgroundName(int rarity) { return kBackgrounds[knownRarityOrCommon(rarity)]; }
const char* cardClassBannerName(int rarity) { return kClassBanners[knownRarityOrCommon(rarity)]; }

// Changes the descendants only, not the node itself, so setOpacity also calls its base class.
// DynamicFont gets a cast of its own; a child that matches both casts is just given the same value
// twice.
void setOpacityRecursive(CCNode* node, GLubyte opacity) {
  CCArray* children = node ? node->getChildren() : nullptr;
  if (!children) return;
  for (unsigned i = 0; i < children->count(); ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (auto* coloured = dynamic_cast<CCRGBAProtocol*>(child)) coloured->setOpacity(opacity);
    if (auto* text = dynamic_cast<DynamicFont*>(child)) text->setOpacity(opacity);
    setOpacityRecursive(child, opacity);
  }
}

// The card is autoreleased: add it to a parent or retain it before the pool drains. A null part
// still gives a node, only an empty one.
GarageCardInfo* GarageCardInfo::create(LibPart* part) {
  auto* card = new GarageCardInfo(part);
  card->buildFace();
  card->autorelease();
  return card;
}

void GarageCardInfo::setOpacity(GLubyte opacity) {
  CardGridItem::setOpacity(opacity);
  setOpacityRecursive(this, opacity);
}

void GarageCardInfo::buildFace() {
  // Every builder below reads cardPart unchecked, so without a part none of them may run.
  if (!cardPart) {
    init();
    return;
  }
  if (!initWithFile(cardBackgroundName(cardPart->rarity))) {
    init();  // no background: an empty node of size 0
    setContentSize(CCSize(0, 0));
  }
  const CCSize size = getContentSize();
  buildClassBanner(size.width, size.height);
  buildHeadline(size.width, size.height);
  buildImages(size.width, size.height);
  buildFeature(size.width);

  shine = QZSprite::create("shop/shine");
  if (shine) {
    shine->setPosition(CCPoint(10, 10));
    // Scale 0 hides the sparkle until playShine grows it; z order 5 puts it above the class banner
    // at 3 and the headline at 2.
    shine->setScale(0);
    addChild(shine, 5);
    startShine();
  }
}

void GarageCardInfo::buildClassBanner(float w, float h) {
  const float f = resolutionFactor;
  classBanner = QZSprite::create(cardClassBannerName(cardPart->rarity));
  if (!classBanner) return;
  classBanner->setAnchorPoint(CCPoint(0.5f, 0.5f));
  classBanner->setPosition(CCPoint(w / 2 + 6, h - 30 / f));
  classBanner->setScale(1 / f);
  // buildHolding reads classBanner unchecked, so it has to come after the null check above.
  buildHolding();
  addChild(classBanner, 3);
}

void GarageCardInfo::buildHolding() {
  const float bf = classBanner->resolutionFactor;
  const CCSize banner = classBanner->getContentSize();
  const float textY = banner.height / 2 - 8 / bf;
  rarityLabel = centredText(GaragePartLibrary::getRarityName(cardPart->rarity), 50);
  rarityLabel->setScale(0.6f / bf);
  rarityLabel->setPosition(CCPoint(banner.width / 2 - 6 / bf, textY));
  classBanner->addChild(rarityLabel);

  // A card gets either the FULL label or the amount plate with its count, never both.
  // GarageCard::onRevealed tests these fields before it animates them, so a sprite that failed to
  // load only drops its part of the show.
  if (cardPart->hasAllCards()) {
    fullLabel = centredText(Localization::translate("FULL"), 50);
    fullLabel->setScale(0.6f / bf);
    fullLabel->setPosition(CCPoint(58 / bf, textY));
    classBanner->addChild(fullLabel);
  } else {
    amountBg = QZSprite2::create("garage/card_amount_bg");
    if (amountBg) {
      amountBg->setPosition(CCPoint(40 / bf, textY));
      amountBg->setScale(0.5f / bf);
      // Kept as the resting scale: the reveal doubles it and then returns to it.
      amountBgScale = amountBg->getScale();
      classBanner->addChild(amountBg, 1);
      amountLabel = createBitmapLabel(countText(cardPart->cards, cardPart->getCardsForNextLevel()).c_str(), 1000);
      if (amountLabel) {
        amountLabel->setScale(amountLabel->getScale() / amountBg->resolutionFactor);
        const CCSize plate = amountBg->getContentSize();
        amountLabel->setPosition(CCPoint(plate.width / 2, plate.height / 2));
        amountBg->addChild(amountLabel);
      }
    }
  }

  if (partCanLevelUp(*cardPart)) {
    upgradeArrow = UpgradeArrow::create("garage/upgrade_arrow", CCPoint(90 / bf, textY));
    if (upgradeArrow) {
      upgradeArrow->startAnimation();
      classBanner->addChild(upgradeArrow);
    }
  }
}

void GarageCardInfo::buildHeadline(float w, float h) {
  const float f = resolutionFactor;
  headline = QZSprite::create("garage/card_headline_banner");
  if (!headline) return;
  headline->setPosition(CCPoint(w / 2, h - 145 / f));
  headline->setScale(1 / f);
  addChild(headline, 2);
  const float hf = headline->resolutionFactor;
  const CCSize band = headline->getContentSize();
  DynamicFont* title = centredText(cardPart->getTitleText(), 46);
  title->setScale(0.8f / hf);
  title->setPosition(CCPoint(band.width / 2, band.height / 2 + 30 / hf));
  headline->addChild(title);
  // The text box is given in unscaled units and then shrunk by the label's scale. With equal
  // factors for card and headline, 1.93 times 0.5 makes it about 0.965 of the band's width, and
  // 0.8 times 0.5 makes it 0.4 of its height.
  DynamicFont* line =
      centredText(cardPart->getShortDescriptionText(), 40, CCSize(band.width * 1.93f * f, band.height * 0.8f * f));
  line->setScale(0.5f / hf);
  line->setPosition(CCPoint(band.width / 2, band.height / 2 - 22 / hf));
  headline->addChild(line);
}

void GarageCardInfo::buildImages(float w, float h) {
  const float f = resolutionFactor;
  const CCPoint at(w / 2, h / 2 - 46 / f);
  // The effect is added before the part at the same z order, so it is drawn behind it.
  effectImage = QZSprite::create(cardPart->effect.c_str());
  if (effectImage) {
    effectImage->setPosition(at);
    effectImage->setScale(1.4f / f);
    addChild(effectImage);
  }
  partImage = QZSprite::create(cardPart->sprite.c_str());
  if (!partImage) return;
  partImage->setPosition(at);
  const float s = partImage->getScale();
  const CCSize image = partImage->getContentSize();
  if (s <= 0 || image.width <= 0 || image.height <= 0) return;
  // Fits the image into a square of 0.55 of the card's width, the longer side deciding. With w 400
  // the box is 220; a 100 by 200 image at scale 1 and factor 1 gets k = min(1.1, 2.2) = 1.1 and
  // shows as 110 by 220. The existing scale s cancels out in s * k.
  const float box = 0.55f * w;
  float k = std::min(box / (s * image.height), box / (s * image.width)) / partImage->resolutionFactor;
  // These images may outgrow the box by a fifth: in the example above 1.1 becomes 1.32 and the
  // height 264.
  if (cardPart->getType() == PART_CHASSIS || cardPart->sprite == kTurbineImage || cardPart->sprite == kStraight4Image)
    k *= 1.2f;
  partImage->setBaseScale(s * k);
  addChild(partImage);
}

void GarageCardInfo::buildFeature(float w) {
  const float f = resolutionFactor;
  featureBanner = QZSprite::create("garage/card_feature_banner");
  if (!featureBanner) return;
  featureBanner->setPosition(CCPoint(0.7f * w, 90 / f));
  const float bf = featureBanner->resolutionFactor;
  const CCSize band = featureBanner->getContentSize();
  featureTitleFontSize = currentLanguageId == kTraditionalChinese ? 42 : 50;
  featureTitle = centredText(localWord(cardPart->getAdValueText()), featureTitleFontSize);
  featureTitle->setScale(0.85f / bf);
  featureTitle->setPosition(CCPoint(band.width / 2, band.height / 2 + 17 / bf));
  featureBanner->addChild(featureTitle);
  std::string text = cardPart->getAdLabelText();
  // Only ASCII letters are raised. The bytes of a multi-byte UTF-8 character lie outside a to z,
  // so translated text stays intact.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  DynamicFont* label = centredText(text, 40);
  label->setScale(0.5f / bf);
  label->setPosition(CCPoint(band.width / 2, band.height / 2 - 20 / bf));
  featureBanner->addChild(label);
  featureBanner->setRotation(-5);
  featureBanner->setScale(1 / f);
  addChild(featureBanner);
}

CCPoint GarageCardInfo::nextShinePosition() const {
  const CCSize size = getContentSize();
  // Two named steps fix the order of the random draws; as constructor arguments they could be
  // evaluated in either order.
  const float x = shineCoordinate(size.width);
  const float y = shineCoordinate(size.height);
  return CCPoint(x, y);
}

void GarageCardInfo::startShine() {
  // A fresh wait each round keeps the cards on a screen from sparkling in step; a draw of 17 waits
  // 1.7 s.
  const float wait = static_cast<float>(gameRand() % kShineWaitTenths) / 10.0f;
  runAction(CCSequence::create(CCDelayTime::create(wait), CCCallFunc::create(this, callfunc_selector(GarageCardInfo::playShine)),
                               nullptr));
}

// One round: the sparkle grows for 1 s and shrinks for 1 s while turning. Only the pulse leads
// back to startShine, so a round starts just one successor. The two turns last 3.6 s and so run on
// after the sparkle has shrunk to nothing at 2 s. An ease rate of 1 leaves the scaling linear.
void GarageCardInfo::playShine() {
  if (!shine) return;
  shine->setPosition(nextShinePosition());
  CCFiniteTimeAction* turns = CCRepeat::create(CCRotateBy::create(1.8f, 360), 2);
  CCFiniteTimeAction* pulse =
      CCSequence::create(CCEaseOut::create(CCScaleTo::create(1.0f, 1.0f), 1.0f),
                         CCEaseOut::create(CCScaleTo::create(1.0f, 0.0f), 1.0f),
                         CCCallFunc::create(this, callfunc_selector(GarageCardInfo::startShine)), nullptr);
  shine->runAction(turns);
  shine->runAction(pulse);
}
