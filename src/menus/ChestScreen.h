#pragma once
// The chest-opening screen as the menus see it. The garage above them
// builds it; the menus make one with makeChestScreen (MenuScreenFactories.h),
// show it and hear through Delegate how it went.
#include "cocos2d.h"

class ChestItem;

class ChestScreen : public cocos2d::CCLayer {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // Called once, when the player opens the chest, right before its cards
    // are drawn and saved: the owner takes the chest's cost here, so one
    // save holds both the cost and the cards.
    virtual void onChestCommitted(ChestItem* chest) = 0;
    // The screen has been closed.
    virtual void onChestOpened() = 0;
  };

  ChestScreen(ChestItem* chest, Delegate* delegate) : chest(chest), delegate(delegate) {}

  // Builds the screen and turns its touch and keypad on; false when it
  // cannot be shown (the caller then drops it).
  using cocos2d::CCLayer::init;
  virtual bool init(bool moreChestsFollow) = 0;
  // Called every frame of the opener's key navigation while the screen is
  // up: the screen reads the confirm key here (Back reaches its own keypad).
  virtual void onConfirmKey() {}

  ChestItem* chest = nullptr;  // not owned
  Delegate* delegate = nullptr;
};
