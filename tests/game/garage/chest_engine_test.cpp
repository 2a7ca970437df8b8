// The chest engine on a small library of its own: what each chest kind holds
// and in which order, the rarity of a random card, placeholders never handed
// out, cards turned into coins once a part is full, the starter chest, and
// chests that cannot be filled.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/SaveStore.h"
#include "garage/GarageGachaEngine.h"
#include "garage/GaragePartLibrary.h"
#include "garage_fixture.h"
#include "menus/GarageDailyChest.h"
#include "platform/DebugOutput.h"

namespace {

using garage_test::GarageResourceRoot;

// Three drawable commons (two of them default parts) and a placeholder among
// them; one part each of the other rarities.
const char* const kChestLibrary = R"json({
  "parts": [
    {"type": "chassis", "libid": 1, "rarity": 0, "default": true, "title": "JEEP"},
    {"type": "tire", "libid": 10, "rarity": 0, "default": true, "title": "STREETTIRE"},
    {"type": "tire", "libid": 11, "rarity": 0, "title": "TEMP"},
    {"type": "engine", "libid": 21, "rarity": 0, "default": true, "title": "ROW4"},
    {"type": "tire", "libid": 12, "rarity": 1, "title": "MUDTIRE"},
    {"type": "engine", "libid": 27, "rarity": 2, "title": "V8"},
    {"type": "engine", "libid": 26, "rarity": 3, "title": "ELECTRIC2C"}
  ]})json";

// No drawable EPIC part (only a placeholder) and no LEGENDARY part at all.
const char* const kGappedLibrary = R"json({
  "parts": [
    {"type": "tire", "libid": 10, "rarity": 0, "default": true, "title": "STREETTIRE"},
    {"type": "tire", "libid": 12, "rarity": 1, "title": "MUDTIRE"},
    {"type": "engine", "libid": 27, "rarity": 2, "title": "TEMP"}
  ]})json";

// A seed whose first value modulo `modulus` is `r`.
std::uint32_t seedGiving(int r, int modulus) {
  // Tries seeds from 1 until one fits, so r has to lie between 0 and modulus - 1; otherwise the
  // search would not end.
  for (std::uint32_t seed = 1;; ++seed)
    if (GameRandom(seed).next() % modulus == r) return seed;
}

std::vector<int> raritiesOf(const std::vector<GachaCard>& cards) {
  std::vector<int> rarities;
  // A card without a part is listed as -1, which no expected list contains, so it makes the
  // comparison fail.
  for (const GachaCard& card : cards) rarities.push_back(card.part ? card.part->rarity : -1);
  return rarities;
}

class ChestEngineTest : public ::testing::Test {
 protected:
  // The root is a member and is built before SetUp asks for the engine, so the engine finds this
  // library. It also lives until the test ends. A derived fixture only has to pass another library
  // text.
  explicit ChestEngineTest(const char* library = kChestLibrary) : root(library, std::nullopt) {}
  void SetUp() override {
    engine = GarageGachaEngine::getInstance();
    library = GaragePartLibrary::getInstance();
    // A fixed seed makes the draws of a test repeat from run to run.
    gameSrand(20261217);
    totalCoins = 0;
  }
  GarageResourceRoot root;
  GarageGachaEngine* engine = nullptr;
  GaragePartLibrary* library = nullptr;
};

TEST_F(ChestEngineTest, InitGivesEveryDefaultPartItsFirstCard) {
  for (int id : {1, 10, 21}) {
    EXPECT_EQ(library->findPart(id)->cards, 1) << id;
    EXPECT_EQ(SaveStore::getInt(("GP_" + std::to_string(id) + "CN").c_str()), 1) << id;
    EXPECT_EQ(library->findPart(id)->newFlag, 0) << id;
  }
  for (int id : {11, 12, 26, 27}) EXPECT_EQ(library->findPart(id)->cards, 0) << id;
  engine->init();  // a part that holds a card gets no second one
  EXPECT_EQ(library->findPart(10)->cards, 1);
  EXPECT_NE(garageDailyChestInstance, nullptr);
}

TEST_F(ChestEngineTest, EveryKindHoldsItsCardsInOrder) {
  constexpr int R = -2;  // a random rarity
  const std::map<int, std::vector<int>> expected = {
      {CHEST_DAILY, {0, 0, 0, 0, R}},
      {CHEST_LUNCHBOX, {0, 0, 0, 0, 0, R}},
      {CHEST_TOOLBOX, {0, 0, 0, 0, R, 1, 2}},
      {CHEST_CONTAINER, {0, R, R, R, R, 1, 2, 3}},
      {CHEST_UNLOCK, {0, 0, R}},
  };
  for (const auto& [kind, rarities] : expected) {
    const std::vector<GachaCard> cards = engine->openChest(kind);
    const std::vector<int> got = raritiesOf(cards);
    ASSERT_EQ(got.size(), rarities.size()) << "kind " << kind;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (rarities[i] == R) {
        EXPECT_GE(got[i], 0) << "kind " << kind << " card " << i;
        EXPECT_LE(got[i], 3) << "kind " << kind << " card " << i;
      } else {
        EXPECT_EQ(got[i], rarities[i]) << "kind " << kind << " card " << i;
      }
      EXPECT_EQ(cards[i].count, 1);
    }
  }
  // An unknown kind gives an empty list, not some default chest.
  EXPECT_TRUE(engine->openChest(5).empty());
  EXPECT_TRUE(engine->openChest(-1).empty());
}

TEST_F(ChestEngineTest, RandomRarityFollowsTheWeights) {
  struct Case {
    std::array<float, 4> weights;
    int modulus;  // the truncated total
    int r;
    int rarity;
  };
  const std::array<float, 4> standard{52, 40, 6, 2};
  const std::array<float, 4> replaced{50.5f, 40, 6, 2};
  // The draw picks the first rarity whose running sum of weights is above r. The sums for the
  // second set are 50.5, 90.5, 96.5 and 98.5, so r 50 is still COMMON and 51 is RARE; the total is
  // cut to 98 for the modulo, which leaves 97 as the largest r.
  const Case cases[] = {
      {standard, 100, 0, RARITY_COMMON},     {standard, 100, 51, RARITY_COMMON},
      {standard, 100, 52, RARITY_RARE},      {standard, 100, 91, RARITY_RARE},
      {standard, 100, 92, RARITY_EPIC},      {standard, 100, 97, RARITY_EPIC},
      {standard, 100, 98, RARITY_LEGENDARY}, {standard, 100, 99, RARITY_LEGENDARY},
      {replaced, 98, 50, RARITY_COMMON},     {replaced, 98, 51, RARITY_RARE},
      {replaced, 98, 90, RARITY_RARE},       {replaced, 98, 91, RARITY_EPIC},
      {replaced, 98, 96, RARITY_EPIC},       {replaced, 98, 97, RARITY_LEGENDARY},
  };
  for (const Case& c : cases) {
    engine->rarityWeights = c.weights;
    // Reseeding makes the next random value give exactly r, which works as long as drawRarity uses
    // the first number after the seed.
    gameSrand(seedGiving(c.r, c.modulus));
    EXPECT_EQ(engine->drawRarity(), c.rarity) << "r " << c.r << " of " << c.modulus;
  }
  // Totals that leave nothing to draw from: 0.9 is cut to 0, the second is 0, the third adds up to
  // -20 and the last is not a number. A modulo by 0 would be undefined, so -1 is expected for all
  // four.
  for (const std::array<float, 4> nothing :
       {std::array<float, 4>{0.4f, 0.3f, 0.2f, 0}, std::array<float, 4>{0, 0, 0, 0},
        std::array<float, 4>{-50, 20, 10, 0}, std::array<float, 4>{NAN, 1, 1, 1}}) {
    engine->rarityWeights = nothing;
    EXPECT_EQ(engine->drawRarity(), -1);
  }
}

TEST_F(ChestEngineTest, PlaceholdersAreNeverHandedOut) {
  std::set<int> drawnCommons;
  // Forty lunchboxes hold at least 200 COMMON cards, enough to reach the three drawable parts, so
  // the final comparison shows both that 11 is absent and that no real part is left out.
  for (int chest = 0; chest < 40; ++chest) {
    for (const GachaCard& card : engine->openChest(CHEST_LUNCHBOX)) {
      ASSERT_NE(card.part, nullptr);
      EXPECT_NE(card.part->libid, 11);
      if (card.part->rarity == RARITY_COMMON) drawnCommons.insert(card.part->libid);
    }
  }
  EXPECT_EQ(drawnCommons, (std::set<int>{1, 10, 21}));
}

TEST_F(ChestEngineTest, RepeatedPartsCountTheCopiesBeforeThem) {
  // Five commons from three parts: some part comes twice.
  const std::vector<GachaCard> cards = engine->openChest(CHEST_LUNCHBOX);
  // Groups cardsBefore by part in the order drawn. A part drawn twice when it holds 1 card lists
  // 1, 2 and ends with 3 cards, which is the last entry plus one.
  std::map<int, std::vector<int>> before;
  for (const GachaCard& card : cards) before[card.part->libid].push_back(card.cardsBefore);
  bool repeated = false;
  for (const auto& [id, counts] : before) {
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] + 1) << "part " << id;
    repeated = repeated || counts.size() > 1;
    EXPECT_EQ(library->findPart(id)->cards, counts.back() + 1) << "part " << id;
  }
  EXPECT_TRUE(repeated);
}

TEST_F(ChestEngineTest, AFullPartTakesOneMoreCardThenGivesCoinsOnce) {
  LibPart* legendary = library->findPart(26);
  legendary->cards = 36;  // every card of its eight levels
  std::vector<GachaCard> cards;
  // Part 26 is the only LEGENDARY one, so both draws return it. The first raises it from 36 to 37;
  // the second finds it above its total, leaves the count alone and pays 50000 coins.
  engine->addCard(cards, engine->drawCard(RARITY_LEGENDARY));
  engine->addCard(cards, engine->drawCard(RARITY_LEGENDARY));
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].cardsBefore, 36);
  EXPECT_FALSE(cards[0].isDust);
  EXPECT_EQ(cards[0].dust, 0);
  EXPECT_EQ(cards[1].cardsBefore, 37);
  EXPECT_TRUE(cards[1].isDust);
  EXPECT_EQ(cards[1].dust, 50000);
  EXPECT_EQ(legendary->cards, 37);
  EXPECT_EQ(SaveStore::getInt("GP_26CN"), 37);
  EXPECT_EQ(totalCoins, 50000);

  // COMMON at level 0 with all 531 cards: one more is taken, the rest are
  // coins, credited and saved with the chest.
  for (int id : {1, 10, 21}) library->findPart(id)->cards = 531;
  engine->rarityWeights = {1, 0, 0, 0};  // the random card is COMMON too
  totalCoins = 0;
  const std::vector<GachaCard> lunchbox = engine->openChest(CHEST_LUNCHBOX);
  std::set<int> taken;
  int dustCards = 0;
  for (const GachaCard& card : lunchbox) {
    if (!card.isDust) {
      EXPECT_EQ(card.cardsBefore, 531);
      EXPECT_TRUE(taken.insert(card.part->libid).second) << "a full part takes one card only";
    } else {
      EXPECT_EQ(card.cardsBefore, 532);
      EXPECT_EQ(card.dust, 10000);
      ++dustCards;
    }
  }
  // A card either takes a part's one extra place or becomes coins. If all three parts are drawn, 3
  // cards are taken and the other 3 pay 10000 each, 30000 in total.
  EXPECT_EQ(dustCards, 6 - static_cast<int>(taken.size()));
  EXPECT_EQ(totalCoins, 10000 * dustCards);
  EXPECT_EQ(SaveStore::getInt("coins"), totalCoins) << "the coins are in the chest's save";
}

TEST_F(ChestEngineTest, StarterChestGivesEveryDefaultPartInLibraryOrder) {
  int coinWrites = 0;
  // The observer captures a local by reference, so it is removed before the checks start; an early
  // return from an ASSERT would otherwise leave it pointing at a dead variable.
  SaveStore::setObserver([&](SaveStore::Access access, const char* key) {
    coinWrites += access == SaveStore::Access::Write && std::string(key) == "coins";
  });
  const std::vector<GachaCard> cards = engine->openStarterChest();
  SaveStore::setObserver(nullptr);
  ASSERT_EQ(cards.size(), 3u);
  const int ids[] = {1, 10, 21};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i].part->libid, ids[i]);
    // Each default part already got one card when the engine started, so this is its second.
    EXPECT_EQ(cards[i].cardsBefore, 1);
    EXPECT_FALSE(cards[i].isDust);
    EXPECT_EQ(library->findPart(ids[i])->cards, 2);
    EXPECT_EQ(library->findPart(ids[i])->newFlag, 1) << "the second card of a default part is news";
  }
  EXPECT_EQ(coinWrites, 0) << "the caller saves";
}

class GappedLibraryTest : public ChestEngineTest {
 protected:
  GappedLibraryTest() : ChestEngineTest(kGappedLibrary) {}
};

TEST_F(GappedLibraryTest, CardsOfRaritiesWithoutAPartAreSkipped) {
  engine->rarityWeights = {1, 0, 0, 0};
  {
    platform::ScopedDebugOutputCapture log;
    // With the random card forced to COMMON the toolbox would hold five COMMON cards, a RARE and
    // an EPIC. The only EPIC part is a placeholder, so one card drops out and six remain.
    EXPECT_EQ(raritiesOf(engine->openChest(CHEST_TOOLBOX)), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(log.count("is skipped"), 1u);
  }
  {
    platform::ScopedDebugOutputCapture log;
    // The container loses its EPIC and its LEGENDARY card, hence two log entries.
    EXPECT_EQ(raritiesOf(engine->openChest(CHEST_CONTAINER)), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(log.count("is skipped"), 2u);
  }
  EXPECT_EQ(engine->drawCard(RARITY_EPIC).part, nullptr);
  EXPECT_EQ(engine->drawCard(RARITY_LEGENDARY).part, nullptr);

  // Without any weight no random rarity can be drawn, so the four random cards drop out along with
  // the EPIC and LEGENDARY ones: eight cards minus six leaves one COMMON and one RARE.
  engine->rarityWeights = {0, 0, 0, 0};
  platform::ScopedDebugOutputCapture log;
  EXPECT_EQ(raritiesOf(engine->openChest(CHEST_CONTAINER)), (std::vector<int>{0, 1}));
  EXPECT_EQ(log.count("is skipped"), 6u);
}

}  // namespace
