#pragma once
// The chest-opening screen. This is its least form: it builds nothing yet, so
// no chest opens and nothing is consumed until the card screen exists.
#include "cocos2d.h"

class ChestItem;

class MenuGarageGacha : public cocos2d::CCLayer {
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

  MenuGarageGacha(ChestItem* chest, Delegate* delegate);
  ~MenuGarageGacha() override;

  // Builds the screen and turns its touch and keypad on; false when it
  // cannot be shown (the caller then drops it).
  using cocos2d::CCLayer::init;
  virtual bool init(bool moreChestsFollow);
  // Consumes the confirm key: reveals the next card or closes.
  virtual void onConfirmKey();

  ChestItem* chest = nullptr;  // not owned
  Delegate* delegate = nullptr;
};

// Makes the chest screen the menus open; tests install a fake. The default
// makes a MenuGarageGacha. The result is not autoreleased (refcount 1).
using ChestScreenFactory = MenuGarageGacha* (*)(ChestItem* chest, MenuGarageGacha::Delegate* delegate);
void setChestScreenFactory(ChestScreenFactory factory);
MenuGarageGacha* makeChestScreen(ChestItem* chest, MenuGarageGacha::Delegate* delegate);
