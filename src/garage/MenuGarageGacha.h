#pragma once
// The chest-opening screen: the closed chest, then its cards one by one
// (surplus cards become coins), stacked, and finally laid out as a grid in
// which each card zooms; DONE (or NEXT when another chest follows) closes.
// The chest's cost and its cards are committed in one save when it opens.
#include <vector>

#include "garage/GarageGachaEngine.h"
#include "menus/ChestScreen.h"

class CardGridItem;
class CoinPile;
class GarageCard;
class MenuItemButton;
class QZSprite2;

class MenuGarageGacha : public ChestScreen {
 public:
  MenuGarageGacha(ChestItem* chest, Delegate* delegate);
  ~MenuGarageGacha() override;

  // The factory the garage installs for the menus; the screen is not
  // autoreleased (refcount 1).
  static ChestScreen* make(ChestItem* chest, Delegate* delegate);

  using ChestScreen::init;
  // False, with nothing drawn or committed, without a chest or without a
  // part library.
  bool init(bool moreChestsFollow) override;
  void setTouchEnabled(bool on) override;
  // Confirm collects the shown card, opens the chest or closes the grid;
  // the back key acts as keyBackClicked.
  void onConfirmKey() override;
  void keyBackClicked() override;
  void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;

  void onOpenChest(cocos2d::CCObject* sender);
  void collectCard();
  // Shows the card of one draw, with its glow, coin pile and badge.
  void showCard(const GachaCard& draw);
  void layoutGrid();
  void zoomIn(CardGridItem* item);
  void zoomOut();
  // Where a card is shown enlarged: its top 2 units under the window's top.
  static cocos2d::CCPoint revealPosition(CardGridItem* item);

  bool zooming = false;
  bool unzooming = false;
  cocos2d::CCMenu* buttonMenu = nullptr;
  GarageCard* currentCard = nullptr;
  cocos2d::CCMenu* chestMenu = nullptr;
  MenuItemButton* chestButton = nullptr;
  MenuItemButton* doneButton = nullptr;
  bool opened = false;
  bool gridShown = false;
  bool closed = false;
  std::vector<GachaCard> draws;
  std::size_t current = 0;
  cocos2d::CCPoint stackOffset{-250, 100};
  std::vector<CardGridItem*> stack;  // children of this layer
  CardGridItem* zoomed = nullptr;
  CoinPile* currentCoinPile = nullptr;
  cocos2d::CCNode* upgradeBadge = nullptr;
  QZSprite2* newPartBadge = nullptr;

  static constexpr int kBadgeLabelTag = 5;
  static constexpr const char* kStarterChestKey = "GFT";

 private:
  void buildChest();
  void createDoneButton(bool moreChestsFollow);
  void onDoneButton(cocos2d::CCObject* sender);
  void showCurrentCard();
  void addRarityGlow(GarageCard* card);
  void playRevealSound();
  void showNewPartBadge();
  void showUpgradeBadge();
  void hideBadges();
  void onGridShown();
  void onZoomInDone();
  void onZoomOutDone();
  std::vector<GachaCard> drawCards();
};
