/*
 * Draws small part cards from sprite files and arranges them on an arc behind the tile that offers
 * a chest. createChestOfferButton looks up the chest's card counts by tier, sums them and passes
 * the total with the epic, rare and legendary counts to CardFan::create. The fan's init then uses
 * startAngle and kindOfCard to place each card made by createSmallCard. The counts therefore have
 * to be set before init runs, and the tile needs the radius that init computes to position the
 * fan.
 */
#include "menus/CardFan.h"

#include <algorithm>
#include <cmath>

#include "foundation/NumberFormat.h"
#include "menus/ChestContents.h"
#include "menus/ShopButtons.h"
#include "menus/ShopItems.h"

using namespace cocos2d;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPictureScale = 0.3f;
constexpr float kFanScale = 0.6f;
// The fan is laid out for cards of this width; larger card art is drawn down
// to it, so the fan keeps its shape and stays inside its tile.
constexpr float kFanCardWidth = 64.0f;

struct CardLook {
  const char* background;
  const char* glow;
  const char* picture;
};

CardLook lookOf(int kind) {
  switch (kind) {
    case kCardRandom:
      return {"garage/card_bg_basic_small.png", "garage/card_bg_basic_small_glow.png", "garage/car_gravel_tire.png"};
    case kCardEpic:
      return {"garage/card_bg_epic_small.png", "garage/card_bg_epic_small_glow.png",
              "garage/card_item_engine_v8_unit.png"};
    case kCardRare:
      return {"garage/card_bg_rare_small.png", "garage/card_bg_rare_small_glow.png", "garage/car_winter_tire.png"};
    case kCardLegendary:
      return {"garage/card_bg_legendary_small.png", "garage/card_bg_legendary_small_glow.png",
              "garage/card_item_engine_turbine_unit.png"};
    default:
      return {"garage/card_bg_basic_small.png", "garage/card_bg_basic_small_glow.png",
              "garage/card_item_engine_straight4_unit.png"};
  }
}

CCSize basicCardSize() {
  CCSprite* measure = CCSprite::create("garage/card_bg_basic_small.png");
  return measure ? measure->getContentSize() : CCSize(0, 0);
}

}  // namespace

// Column and kind numbers are not interchangeable: column 2 is rare, but kind 2 is epic. The
// common column has no case of its own and arrives at the default, as does a column outside the
// table.
int cardKindForChestColumn(int column) {
  switch (column) {
    case kChestColumnRandom: return kCardRandom;
    case kChestColumnRare: return kCardRare;
    case kChestColumnEpic: return kCardEpic;
    case kChestColumnLegendary: return kCardLegendary;
    default: return kCardCommon;
  }
}

CCNode* createSmallCard(int kind) {
  const CardLook look = lookOf(kind);
  CCNode* card = CCSprite::create(look.glow);
  if (!card) {
    // Without its glow the card still shows, on a bare node of its size.
    card = CCNode::create();
    // A plain CCNode is anchored at its lower left corner, a sprite at its middle; this makes both
    // sit and turn alike when the fan places them.
    card->setAnchorPoint(CCPoint(0.5f, 0.5f));
    if (CCSprite* measure = CCSprite::create(look.background)) card->setContentSize(measure->getContentSize());
  }
  const CCSize size = card->getContentSize();
  const CCPoint centre(size.width * 0.5f, size.height * 0.5f);
  if (CCSprite* background = CCSprite::create(look.background)) {
    background->setPosition(centre);
    card->addChild(background);
  }
  if (CCSprite* picture = CCSprite::create(look.picture)) {
    picture->setScale(kPictureScale);
    picture->setPosition(centre);
    card->addChild(picture);
  }
  return card;
}

CardFan* CardFan::create(int totalCount, int epicCount, int rareCount, int legendaryCount) {
  auto* fan = new CardFan();
  fan->totalCount = totalCount;
  fan->epicCount = epicCount;
  fan->rareCount = rareCount;
  fan->legendaryCount = legendaryCount;
  fan->radius = 0;
  if (!fan->init()) {
    delete fan;
    return nullptr;
  }
  fan->autorelease();
  return fan;
}

int CardFan::kindOfCard(int index) const {
  // With a total of 7, one epic and one rare, five plain cards come first: index 5 gives 0 and is
  // epic, index 6 gives 1, drops to 0 past the epic and is rare. The clamp covers special counts
  // that add up to more than the total.
  int left = index - std::max(0, totalCount - epicCount - rareCount - legendaryCount);
  if (left < 0) return kCardCommon;
  for (const auto& [count, kind] : {std::pair{epicCount, kCardEpic}, std::pair{rareCount, kCardRare},
                                    std::pair{legendaryCount, kCardLegendary}}) {
    if (left < count) return kind;
    left -= std::max(0, count);
  }
  return kCardCommon;
}

// Integer halving puts one card upright at 90 degrees: 5 cards run from 78 to 102, while 6 run
// from 72 to 102 and so lean 3 degrees to the right.
float CardFan::startAngle() const { return 90.0f - static_cast<float>(totalCount / 2) * kCardStepDegrees; }

bool CardFan::init() {
  if (!CCNode::init()) return false;
  const CCSize card = basicCardSize();
  cardHeight = card.height;
  // Neighbouring cards, 6 degrees apart, stand about 0.4 of a card apart on the arc.
  radius = card.width * 0.4f * 60.0f * 180.0f / 1130.4f;
  const float first = startAngle();
  for (int i = 0; i < totalCount; ++i) {
    CCNode* node = createSmallCard(kindOfCard(i));
    const float degrees = first + kCardStepDegrees * static_cast<float>(i);
    const float angle = degrees * kDegreesToRadians;
    node->setPosition(CCPoint(std::cos(angle) * radius, std::sin(angle) * radius + card.height * 0.5f));
    // Turns the card's top away from the arc's centre. Rotation is clockwise in cocos2d, so the
    // card at 78 degrees gets 12 and tilts right.
    node->setRotation(90.0f - degrees);
    node->setScale(kCardScale);
    addChild(node, i);
  }
  return true;
}

InAppMenuButton* createChestOfferButton(ChestItem* chest, float scale) {
  const std::string price = formatTrimLeadingBlank(formatThousands(chest->gemPrice, 3));
  InAppMenuButton* button =
      InAppMenuButton::create(price.c_str(), chest->title.c_str(), chest->spriteName.c_str(), false, false, chest,
                              menu_selector(ChestItem::purchase), false, 36);
  button->showGemPrice();
  button->setScale(scale);

  const ChestCardCounts counts = chestCardCounts(chest->tier);
  int total = 0;
  // The sum includes the random cards, which are not passed on separately, so kindOfCard draws
  // them as common.
  for (int count : counts) total += count;
  CardFan* fan = CardFan::create(total, counts[kChestColumnEpic], counts[kChestColumnRare],
                                 counts[kChestColumnLegendary]);
  if (fan) {
    const float cardWidth = basicCardSize().width;
    // Radius and scale balance out: art 64 wide gives a radius near 244.6 at scale 0.6, art 128
    // wide one near 489.2 at 0.3, both about 147 on the tile.
    const float scale = kFanScale * (cardWidth > kFanCardWidth ? kFanCardWidth / cardWidth : 1.0f);
    fan->setScale(scale);
    // Behind the chest picture, the fan's foot under the chest.
    CCPoint at(button->getContentSize().width * 0.5f, button->getContentSize().height * 0.5f);
    int depth = 0;
    if (button->productIcon) {
      at = button->productIcon->getPosition();
      depth = button->productIcon->getZOrder() - 1;
    }
    fan->setPosition(CCPoint(at.x, at.y - fan->radius * scale - 10));
    button->addChild(fan, depth);
  }
  return button;
}
