#pragma once
// The chest-opening screen. This is its least form: it builds nothing yet, so
// no chest opens and nothing is consumed until the card screen exists.
#include "menus/ChestScreen.h"

class MenuGarageGacha : public ChestScreen {
 public:
  MenuGarageGacha(ChestItem* chest, Delegate* delegate);
  ~MenuGarageGacha() override;

  // The factory the garage installs for the menus; the screen is not
  // autoreleased (refcount 1).
  static ChestScreen* make(ChestItem* chest, Delegate* delegate);

  using ChestScreen::init;
  bool init(bool moreChestsFollow) override;
  // Consumes the confirm key: reveals the next card or closes.
  virtual void onConfirmKey();
};
