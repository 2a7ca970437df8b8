#include "garage/CoinPile.h"

#include <string>

#include "foundation/BitmapLabel.h"

using namespace cocos2d;

namespace {
// The coins fill the lower half of "shop/coin1".
constexpr float kPileLabelHeight = 0.68f;
}  // namespace

CoinPile* CoinPile::create(int coins) {
  auto* pile = new CoinPile();
  pile->pileCoins = coins;
  pile->build();
  pile->autorelease();
  return pile;
}

void CoinPile::build() {
  if (!initWithFile("shop/coin1")) init();
  pileLabel = createBitmapLabel(("+" + std::to_string(pileCoins)).c_str(), 1000);
  if (!pileLabel) return;
  pileLabel->setScale(1.3f);
  // Over the coins, on the picture's free upper part: a text on a picture
  // stays on it.
  pileLabel->setPosition(CCPoint(getContentSize().width / 2, kPileLabelHeight * getContentSize().height));
  pileLabel->setVisible(false);
  addChild(pileLabel);
}

void CoinPile::setGridPosition(const CCPoint& position) {
  CardGridItem::setGridPosition(position);
  if (pileLabel) pileLabel->setVisible(true);
}
