#pragma once
// The chest purchase dialog of the shop: the cards the chest holds, two to a
// row, and either the purchase for the chest's gem price or, when the gems
// do not suffice, the way to the gem packs.
#include <string>
#include <vector>

#include "cocos2d.h"

class ChestItem;
class DynamicFont;
class MenuItemButton;
class QZSprite;

class ChestIapConfirmDialog : public cocos2d::CCLayer {
 public:
  // Both actions take the dialog. The cancel action is the shop's.
  static ChestIapConfirmDialog* create(ChestItem* chest, cocos2d::CCObject* confirmTarget,
                                       cocos2d::SEL_CallFuncO confirmAction, cocos2d::CCObject* cancelTarget,
                                       bool enoughGems);
  ~ChestIapConfirmDialog() override;

  bool initWithChest(ChestItem* chest, bool enoughGems);
  void onBuyButton(cocos2d::CCObject* sender);
  void onCloseButton(cocos2d::CCObject* sender);
  // The shop hands it the navigation keys while it is open.
  void updateNavigation();

  // One card row: its kind (CardFan.h) and count, in the dialog's order.
  struct CardEntry {
    int kind;
    int count;
  };
  // Legendary, epic, rare, random, common; kinds the chest lacks are left out.
  static std::vector<CardEntry> cardEntries(int chestTier);

  static constexpr GLubyte kFaintOpacity = 32;
  static constexpr int kFocusBuy = 0;
  static constexpr int kFocusClose = 1;

  cocos2d::CCMenu* menu = nullptr;
  cocos2d::CCObject* confirmTarget = nullptr;
  cocos2d::CCObject* cancelTarget = nullptr;
  cocos2d::SEL_CallFuncO confirmAction = nullptr;
  cocos2d::SEL_CallFuncO cancelAction = nullptr;
  QZSprite* background = nullptr;
  MenuItemButton* exitButton = nullptr;
  MenuItemButton* buyButton = nullptr;
  int focusedButton = kFocusBuy;
  ChestItem* chest = nullptr;  // not owned
  DynamicFont* titleLabel = nullptr;
  DynamicFont* costLabel = nullptr;  // the shortage form only
  std::vector<cocos2d::CCNode*> cards;
  std::vector<DynamicFont*> cardLabels;

 private:
  void finish(cocos2d::CCObject* target, cocos2d::SEL_CallFuncO action);
};
