#pragma once
// Stands on the chest screen for a card paid out in coins; its "+coins"
// label shows once the pile has its place in the grid.
#include "garage/CardGridItem.h"

inline constexpr float kCoinPileGridScale = 0.39f;
inline constexpr float kCoinPileZoomScale = 0.91f;

class CoinPile : public CardGridItem {
 public:
  static CoinPile* create(int coins);

  void setGridPosition(const cocos2d::CCPoint& position) override;
  float getGridScale() const override { return kCoinPileGridScale; }
  float getZoomScale() const override { return kCoinPileZoomScale; }

  cocos2d::CCLabelBMFont* pileLabel = nullptr;
  int pileCoins = 0;

 private:
  void build();
};
