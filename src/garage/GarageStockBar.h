#pragma once
// A column of catalogue cards of one part kind, stacked from the top down,
// and the questions the catalogue and the workshop ask about it.
#include <vector>

#include "cocos2d.h"

class GaragePart;
class GarageStockCard;

// The gap between two cards, and between the first card and the top.
inline constexpr float kStockCardGap = 8.0f;
inline constexpr float kStockBarTopMargin = 4.0f;

class GarageStockBar : public cocos2d::CCNode {
 public:
  static GarageStockBar* create(float height);
  virtual bool initWithHeight(float height);

  void addCard(GaragePart* part);
  void refreshCard(GaragePart* part);
  void highlightCard(GaragePart* part);
  GaragePart* partAtTouch(cocos2d::CCTouch* touch);
  GaragePart* partAtPoint(const cocos2d::CCPoint& barPoint);
  int indexOfPart(GaragePart* part) const;
  // The next (previous) card's part that is owned, wrapping round; the
  // part's own when no other is; null when the part has no card here.
  GaragePart* nextOwnedPart(GaragePart* part) const;
  GaragePart* previousOwnedPart(GaragePart* part) const;
  // -1, or any index without a card, hides every focus frame.
  void setFocusIndex(int index);
  // The picture of the car's chassis; it replaces the one given before.
  void setChassisImage(cocos2d::CCSprite* sprite);

  const std::vector<GarageStockCard*>& getCards() const { return cards; }
  float getNextCardTop() const { return nextCardTop; }
  cocos2d::CCSprite* getChassisImage() const { return chassisImage; }

 private:
  GaragePart* walkOwned(GaragePart* part, int step) const;

  std::vector<GarageStockCard*> cards;  // children, top to bottom
  float nextCardTop = 0;
  cocos2d::CCSprite* chassisImage = nullptr;
};
