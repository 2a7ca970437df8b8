#pragma once
// The workshop's panel for one part: its picture on a glow, name, advantage,
// rarity, level and cards, with EQUIP or TUNE, UPGRADE (with cards and
// coins), the arrows to the next and previous owned part, the card picture
// and close. The panel performs the upgrade itself and hands everything
// else to the workshop.
#include "cocos2d.h"

class DynamicFont;
class GaragePart;
class MenuItemButton;
class QZSprite;
class QZSprite2;

class GaragePartUpgrade : public cocos2d::CCSprite {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onPartUpgraded(GaragePart* part) = 0;
    virtual void onEquipPart(GaragePart* part) = 0;
    virtual void onTunePart(GaragePart* part) = 0;
    virtual void onNextPart(GaragePart* part) = 0;
    virtual void onPreviousPart(GaragePart* part) = 0;
    virtual void onUpgradeClosed() = 0;
    virtual void onNotEnoughCoins(int price, GaragePart* part) = 0;
    virtual void onGetMoreCards() = 0;
    // The library id of the part selected on the workbench car.
    virtual int getSelectedPartId(int type, int index) = 0;
    virtual void onShowCardInfo(GaragePart* part) = 0;
  };

  // Key grid rows (each has two columns).
  enum NavRow { kExitRow = 0, kArrowRow = 1, kUpgradeRow = 2, kEquipRow = 3 };

  static constexpr const char* kBackground = "garage/itemboxbackground.png";
  static constexpr cocos2d::ccColor3B kEquipColour{45, 49, 51};
  static constexpr cocos2d::ccColor3B kTuneColour{58, 62, 64};
  static constexpr float kCardScale = 0.35f;
  static constexpr float kFocusedCardScale = 0.4f;

  // Null when the background cannot be loaded.
  static GaragePartUpgrade* create(Delegate* delegate);

  void showPart(GaragePart* part);
  void refreshUpgradeState();
  void setEquipMode(bool equip);
  // −1 the focus stays, 0 it leaves downwards, 2 to the left.
  int updateNavigation();

  void onCloseButton(cocos2d::CCObject* = nullptr);
  void onEquipButton(cocos2d::CCObject* = nullptr);
  void onCardsButton(cocos2d::CCObject* = nullptr);
  void onUpgradeButton(cocos2d::CCObject* = nullptr);
  void onNextButton(cocos2d::CCObject* = nullptr);
  void onPreviousButton(cocos2d::CCObject* = nullptr);
  void onCardBackground(cocos2d::CCObject* = nullptr);

  int upgradePrice() const;
  bool canUpgrade() const;

  Delegate* delegate = nullptr;
  GaragePart* shownPart = nullptr;
  QZSprite* partImage = nullptr;
  QZSprite* glow = nullptr;
  DynamicFont* titleLabel = nullptr;
  DynamicFont* levelLabel = nullptr;
  DynamicFont* advantageLabel = nullptr;
  DynamicFont* cardsLabel = nullptr;
  cocos2d::CCProgressTimer* cardsProgress = nullptr;
  MenuItemButton* equipButton = nullptr;
  float equipBaseScale = 1.0f;
  MenuItemButton* tuneButton = nullptr;
  bool equipMode = false;
  MenuItemButton* nextButton = nullptr;
  MenuItemButton* previousButton = nullptr;
  MenuItemButton* upgradeButton = nullptr;
  MenuItemButton* cardsButton = nullptr;
  float upgradeBaseScale = 1.0f;
  DynamicFont* priceLabel = nullptr;
  QZSprite2* upgradeArrow = nullptr;
  cocos2d::CCMenuItemSprite* cardBackground = nullptr;
  DynamicFont* rarityLabel = nullptr;
  MenuItemButton* exitButton = nullptr;
  cocos2d::CCMenu* menu = nullptr;
  bool navigationActive = false;
  float rarityRestY = 0;  // the rarity word's place for a script that fits
  int navRow = kEquipRow;
  int navColumn = 0;

 private:
  explicit GaragePartUpgrade(Delegate* listener) : delegate(listener) {}
  void buildLayout();
  void buildArrows();
  void buildUpgradeButtons();
  void buildCardsBar();
  void showTexts();
  void showCards();
  void startPulse(MenuItemButton* button);
  void showFocus();
  void confirmFocused();
};
