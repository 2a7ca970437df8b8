#pragma once
// The card of one drawn card on the chest screen: when its spin-in ends it
// counts the part's holding up to the new count, or blinks FULL for a card
// that was paid out in coins.
#include "garage/GarageCardInfo.h"
#include "garage/GarageGachaEngine.h"

class GarageCard : public GarageCardInfo {
 public:
  static GarageCard* create(GachaCard draw);
  explicit GarageCard(const GachaCard& draw) : GarageCardInfo(draw.part), draw(draw) {}

  void onRevealed();
  void playTickSound();

  GachaCard draw;
};
