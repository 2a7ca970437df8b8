#pragma once
// The shop's buttons: a product or chest tile with its price plate, badges
// and shine; the header bar between groups of rows; and the small picture
// button with a number that the shop and the title bar use for rewards.
#include <string>

#include "foundation/MenuItemButton.h"

class DynamicFont;

// How the shop pushes the current price into the button that shows it.
class PriceSetter {
 public:
  virtual ~PriceSetter() = default;
  virtual void setPrice(const char* priceText) = 0;
};

class InAppMenuButton : public MenuItemButton, public PriceSetter {
 public:
  static InAppMenuButton* create(const char* priceText, const char* amountText, const char* iconName, bool bestOffer,
                                 bool mostPopular, cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector,
                                 bool specialOffer, int amountFontSize);
  ~InAppMenuButton() override;

  // A price in gems gets the gem beside it.
  void showGemPrice();
  // From 9 bytes of UTF-8 on the label stays at the small scale.
  void setPrice(const char* priceText) override;

  // Where the next shine goes inside an icon of the given size: anywhere at
  // least 60 in from the lower left edges, or the centre of a side too short
  // for that.
  static cocos2d::CCPoint shinePosition(const cocos2d::CCSize& iconSize);

  static constexpr float kPriceScale = 0.65f;
  static constexpr float kLongPriceScale = 0.55f;
  static constexpr std::size_t kLongPriceBytes = 9;

  cocos2d::CCSprite* shine = nullptr;
  cocos2d::CCSprite* pricePlate = nullptr;
  cocos2d::CCSprite* saleTag = nullptr;
  cocos2d::CCSprite* saleTagShadow = nullptr;
  DynamicFont* priceLabel = nullptr;
  DynamicFont* amountLabel = nullptr;
  cocos2d::CCSprite* productIcon = nullptr;
  cocos2d::CCSprite* bestOfferBadge = nullptr;
  cocos2d::CCSprite* mostPopularBadge = nullptr;

 private:
  bool initTile(const char* priceText, const char* amountText, const char* iconName, bool bestOffer, bool mostPopular,
                cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector, bool specialOffer, int amountFontSize);
  void addSaleTags();
  void scheduleShine();
  void playShine();
};

class InAppSeparator : public MenuItemButton {
 public:
  // The title comes translated. The bar never reacts.
  static InAppSeparator* create(const char* title);
  ~InAppSeparator() override;
};

class InAppSpecialMenuButton : public MenuItemButton {
 public:
  static InAppSpecialMenuButton* create(const char* spriteName, const char* text, cocos2d::CCObject* target,
                                        cocos2d::SEL_MenuHandler selector);
  ~InAppSpecialMenuButton() override;

  // The whole button fades as one: picture, sprites and labels.
  void setOpacity(GLubyte opacity) override;

  DynamicFont* textLabel = nullptr;
  bool forGems = false;  // the title bar's video button: a gems video
};
