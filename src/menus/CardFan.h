#pragma once
// The small part cards of the shop: one card picture per kind, the fan of
// cards behind a chest offer, and the chest offer tile that carries the fan.
#include "cocos2d.h"

class ChestItem;
class InAppMenuButton;

// Card kinds of the shop's pictures. Not the garage's rarity numbers.
enum CardKind {
  kCardCommon = 0,
  kCardRandom = 1,
  kCardEpic = 2,
  kCardRare = 3,
  kCardLegendary = 4,
};

// The card kind drawn for a column of the chest table (ChestContents.h); the
// one place where the two numberings meet.
int cardKindForChestColumn(int column);

// The glow sprite with the kind's background and picture centred on it; any
// unknown kind draws the common card.
cocos2d::CCNode* createSmallCard(int kind);

class CardFan : public cocos2d::CCNode {
 public:
  static CardFan* create(int totalCount, int epicCount, int rareCount, int legendaryCount);
  bool init() override;

  // The kind of the i-th card from the right: the plain cards first, then
  // epic, rare and legendary; exactly totalCount cards whatever the counts.
  int kindOfCard(int index) const;
  // Degrees of the first (rightmost) card from the x axis; 6 apart each.
  float startAngle() const;

  static constexpr float kCardStepDegrees = 6.0f;
  static constexpr float kCardScale = 1.8f;

  int epicCount = 0;
  int rareCount = 0;
  int legendaryCount = 0;
  int totalCount = 0;
  float radius = 0.0f;
  float cardHeight = 0.0f;
};

// The chest row's tile: the chest, its gem price and the fan of its cards.
InAppMenuButton* createChestOfferButton(ChestItem* chest, float scale);
