#pragma once
// The collectible card of one library part: rarity, name and short text,
// picture, feature, the cards held against the next level's need (or FULL),
// the upgrade arrow, and a shine that sparkles at random places.
#include <string>

#include "garage/CardGridItem.h"

class DynamicFont;
class LibPart;
class UpgradeArrow;

// A part whose cards pay for its next level, below its rarity's top level.
bool partCanLevelUp(const LibPart& part);

// Sets the opacity of every descendant that has one (text nodes included).
void setOpacityRecursive(cocos2d::CCNode* node, GLubyte opacity);

// The card pictures by rarity 0..3; anything else reads as common.
const char* cardBackgroundName(int rarity);
const char* cardClassBannerName(int rarity);

class GarageCardInfo : public CardGridItem {
 public:
  static GarageCardInfo* create(LibPart* part);
  explicit GarageCardInfo(LibPart* part) : cardPart(part) {}

  using CardGridItem::setOpacity;
  void setOpacity(GLubyte opacity) override;

  void playShine();
  void startShine();
  // Where the next sparkle sits: anywhere 60 units inside the card, or its
  // centre on an axis too short for that.
  cocos2d::CCPoint nextShinePosition() const;

  LibPart* cardPart = nullptr;  // the library's
  cocos2d::CCSprite* shine = nullptr;
  DynamicFont* fullLabel = nullptr;
  cocos2d::CCLabelBMFont* amountLabel = nullptr;
  QZSprite2* amountBg = nullptr;
  float amountBgScale = 1.0f;
  UpgradeArrow* upgradeArrow = nullptr;
  // The face's other parts; null where a picture could not be loaded.
  QZSprite* classBanner = nullptr;
  DynamicFont* rarityLabel = nullptr;
  QZSprite* headline = nullptr;
  QZSprite* effectImage = nullptr;
  QZSprite* partImage = nullptr;
  QZSprite* featureBanner = nullptr;
  DynamicFont* featureTitle = nullptr;
  int featureTitleFontSize = 0;

  static constexpr const char* kTurbineImage = "garage/card_item_engine_turbine_unit";
  static constexpr const char* kStraight4Image = "garage/card_item_engine_straight4_unit";

 protected:
  // Builds the whole face from cardPart; a picture that cannot be loaded is
  // left out (no background: content size 0).
  void buildFace();

 private:
  void buildClassBanner(float w, float h);
  void buildHolding();
  void buildHeadline(float w, float h);
  void buildImages(float w, float h);
  void buildFeature(float w);
};
