/*
 * Stacks cards in a column and finds parts in it by comparing library records rather than
 * pointers. addCard hangs each card from nextCardTop, moves that cursor down and appends to cards,
 * so the vector runs in screen order. Index lookup, focus and the owned-part walk depend on that
 * order. The cursor gets its start in initWithHeight, which create runs before handing out the
 * bar.
 */
#include "garage/GarageStockBar.h"

#include "garage/GaragePart.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GarageStockCard.h"

using namespace cocos2d;

GarageStockBar* GarageStockBar::create(float height) {
  auto* bar = new GarageStockBar();
  if (!bar->initWithHeight(height)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

bool GarageStockBar::initWithHeight(float height) {
  if (!CCNode::init()) return false;
  nextCardTop = height - kStockBarTopMargin;
  return true;
}

void GarageStockBar::addCard(GaragePart* part) {
  GarageStockCard* card = GarageStockCard::create(part);
  if (!card) return;
  const CCSize size = card->getContentSize();
  // A sprite's position is its centre, hence the half sizes. In a bar 300 high the first top is
  // 296; a card 60 high is centred at 266 and leaves the next top at 228.
  card->setPosition(CCPoint(size.width * 0.5f, nextCardTop - size.height * 0.5f));
  addChild(card);
  nextCardTop -= size.height + kStockCardGap;
  cards.push_back(card);
}

void GarageStockBar::refreshCard(GaragePart* part) {
  for (GarageStockCard* card : cards) {
    if (isSamePart(card->getPart(), part)) {
      card->refresh();
      return;
    }
  }
}

void GarageStockBar::highlightCard(GaragePart* part) {
  for (GarageStockCard* card : cards) card->setOpacity(isSamePart(card->getPart(), part) ? kHighlightedCardOpacity : 0);
}

GaragePart* GarageStockBar::partAtTouch(CCTouch* touch) {
  return touch ? partAtPoint(convertTouchToNodeSpace(touch)) : nullptr;
}

GaragePart* GarageStockBar::partAtPoint(const CCPoint& barPoint) {
  for (GarageStockCard* card : cards)
    if (card->boundingBox().containsPoint(barPoint)) return card->getPart();
  return nullptr;
}

int GarageStockBar::indexOfPart(GaragePart* part) const {
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (isSamePart(cards[i]->getPart(), part)) return static_cast<int>(i);
  return -1;
}

GaragePart* GarageStockBar::walkOwned(GaragePart* part, int step) const {
  const int start = indexOfPart(part);
  if (start < 0) return nullptr;
  const int n = static_cast<int>(cards.size());
  int i = start;
  do {
    // Adding n keeps the index from going negative: from card 0 of 5, step -1 gives (0 - 1 + 5) %
    // 5 = 4. Reaching start again ends the loop even if that part is not owned.
    i = (i + step + n) % n;
  } while (i != start && !cards[i]->getPart()->libPart->isOwned());
  return cards[i]->getPart();
}

GaragePart* GarageStockBar::nextOwnedPart(GaragePart* part) const { return walkOwned(part, 1); }

GaragePart* GarageStockBar::previousOwnedPart(GaragePart* part) const { return walkOwned(part, -1); }

void GarageStockBar::setFocusIndex(int index) {
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i]->focusFrame) cards[i]->focusFrame->setVisible(static_cast<int>(i) == index);
}

void GarageStockBar::setChassisImage(CCSprite* sprite) {
  if (sprite == chassisImage) return;
  if (chassisImage) chassisImage->removeFromParentAndCleanup(true);
  chassisImage = sprite;
  if (!sprite) return;
  // Leaving the old parent may drop the last reference, so this one keeps the sprite alive until
  // addChild has taken its own.
  sprite->retain();
  sprite->removeFromParentAndCleanup(false);
  addChild(sprite);
  sprite->release();
}
