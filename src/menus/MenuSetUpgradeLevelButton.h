#pragma once
// One column of the UPGRADE tab: an upgrade's picture, its level as text and
// as a bar of segments, an up arrow, a down arrow and a price button. Buys
// the next level for coins, steps the level down and back up for free up to
// the highest level bought, and grants one free level after the tab's
// rewarded video. Every level change is saved at once.
//
// The row holds no items itself: its buttons go into the tab's rows menu,
// and the row is in the tree only to run its video-reward poll.
#include <string>
#include <vector>

#include "cocos2d.h"

class CarUpgradeInfo;
class DynamicFont;
class MenuItemButton;
class QZSprite;
class UIMessageBox;
class MainMenuUpgradeCarLayer;

class MenuSetUpgradeLevelButton : public cocos2d::CCMenu {
 public:
  // `upgrade` must outlive the row (it is a catalogue record); null owner or
  // menu gives null. Position is in the parent menu's space.
  static MenuSetUpgradeLevelButton* create(CarUpgradeInfo* upgrade, MainMenuUpgradeCarLayer* owner,
                                           const std::string& title, cocos2d::CCMenu* parentMenu, bool offerFree,
                                           cocos2d::CCObject* videoTarget, const cocos2d::CCPoint& position);
  ~MenuSetUpgradeLevelButton() override;

  // basePrice * (level + 1)^2, nothing for a level bought before.
  int getUpgradePrice() const;
  void refresh();

  void onLevelUp(cocos2d::CCObject* sender);
  void onLevelDown(cocos2d::CCObject* sender);
  void onBuyPressed(cocos2d::CCObject* sender);
  void buyUpgrade(cocos2d::CCObject* sender);
  void onDialogCancelled(cocos2d::CCObject* sender);
  void pollVideoReward(float dt);
  void grantFreeUpgrade();
  // The tab takes a shown offer back (its allowance ran out).
  void withdrawOffer();
  // Closes the row's box without answering it.
  void closeDialog();

  // Key navigation: element 0 is the down arrow, 1 the price button or the
  // up arrow (only one of them shows at a time).
  void showFocus(int element, bool show);
  void onNavigationConfirm(int element);

  bool isMaxed() const;

  MainMenuUpgradeCarLayer* owner = nullptr;
  CarUpgradeInfo* upgrade = nullptr;
  std::string title;
  std::string description;
  int maxLevel = 1;
  int basePrice = 0;
  bool offerFree = false;
  cocos2d::CCObject* videoTarget = nullptr;
  cocos2d::CCSprite* videoIcon = nullptr;
  float pollTimer = 0.0f;
  std::vector<cocos2d::CCSprite*> barSegments;
  UIMessageBox* dialog = nullptr;
  cocos2d::CCMenu* parentMenu = nullptr;
  MenuItemButton* upButton = nullptr;
  MenuItemButton* iconButton = nullptr;
  MenuItemButton* buyButton = nullptr;
  MenuItemButton* downButton = nullptr;
  cocos2d::CCSprite* itemBackground = nullptr;
  cocos2d::CCSprite* coinIcon = nullptr;
  DynamicFont* levelLabel = nullptr;
  DynamicFont* priceLabel = nullptr;

  // Level and highest level live in the catalogue record.
  int& level();
  int& highestLevel();

 private:
  bool init(CarUpgradeInfo* record, MainMenuUpgradeCarLayer* tab, const std::string& rowTitle,
            cocos2d::CCMenu* menu, bool offer, cocos2d::CCObject* target, const cocos2d::CCPoint& position);
  void buildArrows();
  void buildPriceButton();
  void buildPicture();
  void buildBar();
  void layoutPriceLabel(bool centred);
  void repaintSegments();
  UIMessageBox* makeBox();
  void addFreeButton(UIMessageBox* box);
  void savePurchase();
};
