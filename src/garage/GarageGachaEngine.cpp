/*
 * Draws the cards of a chest and books each one as it is drawn, as a card on its part or as coins
 * when the part is full. openChest turns the chest kind into counts, settles a rarity for each
 * card, lets drawCard pick the part and hands the result to addCard, which changes the library or
 * the coin total; one save follows the last card. The weights and coin values are members that the
 * library reader may replace while init builds the library, so the engine has to be published
 * before init runs. The static formulas at the end set the cards and coins of a level step.
 */
#include "garage/GarageGachaEngine.h"

#include "garage/GaragePartLibrary.h"

#include <algorithm>
#include <limits>
#include <string>

#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/SaveData.h"
#include "menus/ChestContents.h"
#include "menus/GarageDailyChest.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"

GarageGachaEngine* GarageGachaEngine::instance = nullptr;

GarageGachaEngine::GarageGachaEngine() {
  // The first engine built stays the published one. A later one leaves the pointer alone, which is
  // why the destructor compares before it clears.
  if (!instance) instance = this;
  if (!garageDailyChestInstance) garageDailyChestInstance = new GarageDailyChest();  // never freed
  // Seconds of the platform's wall clock: a test's manual clock makes the
  // chests repeatable.
  gameSrand(static_cast<std::uint32_t>(platform::clock().now() / 1000));
}

GarageGachaEngine::~GarageGachaEngine() {
  if (instance == this) instance = nullptr;
}

GarageGachaEngine* GarageGachaEngine::getInstance() {
  if (!instance) {
    auto* engine = new GarageGachaEngine();  // publishes itself; never freed
    engine->init();
  }
  return instance;
}

void GarageGachaEngine::init() {
  initialised = true;
  // The library's reader stores into this engine's tables while it builds.
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  // Parts that already hold cards are left out, so saved progress gains nothing from another
  // start.
  for (LibPart* part : library->getDefaultParts())
    if (part->cards == 0) library->setPartState(part->libid, 1);
}

namespace {

const char* const kPlaceholderTitle = "TEMP";

}  // namespace

int GarageGachaEngine::drawRarity() {
  const double sum = static_cast<double>(rarityWeights[0]) + rarityWeights[1] + rarityWeights[2] + rarityWeights[3];
  // Edited weights can sum to nothing (or to no number at all).
  if (!(sum >= 1.0)) return -1;
  // The fraction is cut off: weights adding up to 2.5 roll only 0 or 1. With 52, 40, 6 and 2 the
  // total is 100, and a roll of 51 is common, 52 rare, 92 epic and 98 legendary.
  const int total = static_cast<int>(std::min(sum, static_cast<double>(std::numeric_limits<int>::max())));
  const float r = static_cast<float>(gameRand() % total);
  if (rarityWeights[0] > r) return RARITY_COMMON;
  if (rarityWeights[0] + rarityWeights[1] > r) return RARITY_RARE;
  if (rarityWeights[0] + rarityWeights[1] + rarityWeights[2] > r) return RARITY_EPIC;
  return RARITY_LEGENDARY;
}

GachaCard GarageGachaEngine::drawCard(int rarity) {
  GachaCard card;
  const std::vector<LibPart*> parts = GaragePartLibrary::getInstance()->getPartsOfRarity(rarity);
  // Redrawing a placeholder ends only when a real part exists.
  if (std::none_of(parts.begin(), parts.end(),
                   [](LibPart* part) { return part->getTitleText() != kPlaceholderTitle; }))
    return card;
  for (;;) {
    // none_of is also true for an empty list, so the modulo never divides by zero here. The cast
    // comes first to keep the index in range for a negative random number too.
    LibPart* part = parts[static_cast<std::size_t>(gameRand()) % parts.size()];
    if (part->getTitleText() == kPlaceholderTitle) continue;
    card.cardsBefore = part->cards;
    card.part = part;
    return card;
  }
}

void GarageGachaEngine::addCard(std::vector<GachaCard>& cards, GachaCard card) {
  if (!card.part) return;
  LibPart& part = *card.part;
  // Asked anew for each card: one chest can complete a part with one copy and turn the next copy
  // into coins.
  if (part.hasAllCards()) {
    card.isDust = true;
    // The rarity comes from the library file without a range check, so it is mapped before it
    // indexes the four entries.
    card.dust = dustByRarity[static_cast<std::size_t>(knownRarityOrCommon(part.rarity))];
    // Credited here, before the chest is saved: coins shown later are never lost.
    addSaturating(totalCoins, card.dust);
  } else {
    GaragePartLibrary::getInstance()->setPartState(part.libid, card.count);
  }
  cards.push_back(card);
}

std::vector<GachaCard> GarageGachaEngine::openChest(int kind) {
  std::vector<GachaCard> cards;
  if (kind < 0 || kind >= kChestKindCount) {
    platform::logWarning("garage: there is no chest of kind " + std::to_string(kind));
    return cards;
  }
  const ChestCardCounts counts = chestCardCounts(kind);
  // A negative rarity means a fresh roll for each card. A skipped card is not replaced, so the
  // result can be shorter than the counts.
  auto drawSome = [&](int count, int rarity) {
    for (int i = 0; i < count; ++i) {
      const int drawn = rarity < 0 ? drawRarity() : rarity;
      if (drawn < 0) {
        platform::logWarning("garage: the chest weights add up to less than 1; a random card is skipped");
        continue;
      }
      GachaCard card = drawCard(drawn);
      if (!card.part) {
        platform::logWarning("garage: no part of rarity " + std::to_string(drawn) + " to draw; a card is skipped");
        continue;
      }
      addCard(cards, card);
    }
  };
  // This order is the order of the result, and it also decides which random numbers each column
  // uses.
  drawSome(counts[kChestColumnCommon], RARITY_COMMON);
  drawSome(counts[kChestColumnRandom], -1);
  drawSome(counts[kChestColumnRare], RARITY_RARE);
  drawSome(counts[kChestColumnEpic], RARITY_EPIC);
  drawSome(counts[kChestColumnLegendary], RARITY_LEGENDARY);
  SaveData::save(true);
  return cards;
}

std::vector<GachaCard> GarageGachaEngine::openStarterChest() {
  std::vector<GachaCard> cards;
  for (LibPart* part : GaragePartLibrary::getInstance()->getDefaultParts()) {
    GachaCard card;
    card.cardsBefore = part->cards;
    card.part = part;
    addCard(cards, card);
  }
  return cards;
}

namespace {

// Which curve a rarity climbs: commons need many cheap cards, epics and
// legendaries few but costly ones. Rarities outside 0..3 take curve 1.
int cardCostCurve(int rarity) {
  switch (rarity) {
    case 0: return 4;
    case 1: return 2;
    default: return 1;
  }
}

int priceCurve(int rarity) { return rarity == 2 || rarity == 3 ? 4 : 1; }

// Levels come from saved progress and the library file: saturate rather
// than overflow when an edited file asks for an absurd level.
int saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Levels 0 to 3 cost 2 to 5 cards, level 4 costs 9, level 8 costs 35, level 9 costs 53 and level
// 10 costs 10 + 2 * 53 = 116. The loop ends once the cost passes the int range, so an absurd level
// takes few rounds.
int commonCardCost(int level) {
  if (level < 0) return 1;
  if (level <= 3) return level + 2;
  std::int64_t cost = 5;  // level 3
  for (int l = 4; l <= level && cost < std::numeric_limits<int>::max(); ++l) {
    if (l <= 8) {
      cost += l;
    } else if (l == 9) {
      cost += 18;
    } else {
      cost = l + 2 * cost;
    }
  }
  return saturate(cost);
}

}  // namespace

int GarageGachaEngine::getCardCost(int rarity, int level) {
  switch (cardCostCurve(rarity)) {
    case 4: return commonCardCost(level);
    // Rare parts cost 2 cards at level 0, 6 at level 4, then two more per level: 8 at level 5.
    case 2: return saturate(level <= 0 ? 2 : level <= 4 ? 2 + std::int64_t{level} : 6 + 2 * (std::int64_t{level} - 4));
    default: return saturate(std::int64_t{level} + 1);
  }
}

int GarageGachaEngine::getUpgradePrice(int rarity, int level, int basePrice) {
  if (level < 0) return basePrice;
  const std::int64_t l = level, p = basePrice;
  if (priceCurve(rarity) == 4) {
    // The factor runs 1, 2, 4, 7 for levels 0 to 3, so a base price of 100 asks 700 at level 3.
    const std::int64_t factor = 1 + l * (l + 1) / 2;  // fits: l is a 32-bit level
    // The product can exceed 64 bits, so its size is judged in floating point before the integer
    // multiplication.
    const long double wide = static_cast<long double>(factor) * static_cast<long double>(p);
    if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(factor * p);
  }
  // With a base price of 100, level 0 asks 200, level 5 asks 700 and level 6 jumps to 1800.
  return saturate(l <= 5 ? (l + 2) * p : 3 * l * p);
}
