#pragma once
// One part of the catalogue: its picture (a workbench part the player can
// drag onto the car), its name, its state (locked with its rarity, its
// level, UPGRADE, MAX), a pulsing upgrade arrow, a NEW mark and a focus frame.
#include "cocos2d.h"

class DynamicFont;
class GaragePart;

// The card background's opacity while its part is selected on the car.
inline constexpr GLubyte kHighlightedCardOpacity = 128;
// Every catalogue card's background; the catalogue sizes its column by it.
inline constexpr const char* kStockCardImage = "garage/catalog_card_bg.png";

class GarageStockCard : public cocos2d::CCSprite {
 public:
  // The part must not have a parent yet; the card becomes it.
  static GarageStockCard* create(GaragePart* part);

  // Text, colours, arrow, pulse and lock again from the part's record.
  void refresh();

  GaragePart* getPart() const { return part; }
  bool isLocked() const { return lockIcon != nullptr; }

  DynamicFont* levelLabel = nullptr;
  DynamicFont* titleLabel = nullptr;
  cocos2d::CCSprite* upgradeArrow = nullptr;
  cocos2d::CCSprite* newIcon = nullptr;
  cocos2d::CCNode* labelHolder = nullptr;
  cocos2d::CCSprite* focusFrame = nullptr;
  cocos2d::CCSprite* lockIcon = nullptr;

 private:
  explicit GarageStockCard(GaragePart* shown) : part(shown) {}
  void build();
  void fitPicture();
  void lock();
  void unlock();

  GaragePart* part = nullptr;
};

// Whether the part's record has the cards for its next level below the top.
bool canUpgradePart(const GaragePart* part);
// Two parts show the same library record.
bool isSamePart(const GaragePart* a, const GaragePart* b);
