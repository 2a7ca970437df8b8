// The cost curves every upgrade screen charges, and the chest settings.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "garage/GarageGachaEngine.h"

namespace {

struct CurveRow {
  int rarity;
  std::vector<int> byLevel;  // level 0, 1, 2, ...
};

TEST(ChestCosts, CardCostFollowsEachRaritysCurve) {
  const CurveRow rows[] = {
      {0, {2, 3, 4, 5, 9, 14, 20, 27, 35, 53, 116, 243}},
      {1, {2, 3, 4, 5, 6, 8, 10, 12, 14, 16}},
      {2, {1, 2, 3, 4, 5, 6, 7, 8}},
      {3, {1, 2, 3, 4, 5, 6, 7, 8}},
      {4, {1, 2, 3, 4, 5, 6, 7, 8}},   // unknown rarities climb curve 1
      {-1, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const CurveRow& row : rows)
    for (int level = 0; level < static_cast<int>(row.byLevel.size()); ++level)
      EXPECT_EQ(GarageGachaEngine::getCardCost(row.rarity, level), row.byLevel[level])
          << "rarity " << row.rarity << " level " << level;
}

// Sums a curve over the levels of its rarity, the number of cards a part takes up to its top
// level: 1 + 2 + ... + 8 = 36 for rarities 2 and 3. The 36 and 531 return in the chest engine's
// test of full parts.
TEST(ChestCosts, CardTotalsOverTheDefaultLevels) {
  const int levels[] = {12, 10, 8, 8};
  const int totals[] = {531, 80, 36, 36};
  for (int rarity = 0; rarity < 4; ++rarity) {
    int sum = 0;
    for (int level = 0; level < levels[rarity]; ++level) sum += GarageGachaEngine::getCardCost(rarity, level);
    EXPECT_EQ(sum, totals[rarity]) << "rarity " << rarity;
  }
}

TEST(ChestCosts, NegativeLevelsCostTheCurvesFloor) {
  EXPECT_EQ(GarageGachaEngine::getCardCost(0, -1), 1);
  EXPECT_EQ(GarageGachaEngine::getCardCost(1, -5), 2);
  EXPECT_EQ(GarageGachaEngine::getCardCost(2, -1), 0);
  for (int rarity : {0, 1, 2, 3, 7})
    EXPECT_EQ(GarageGachaEngine::getUpgradePrice(rarity, -1, 100), 100) << rarity;
}

TEST(ChestCosts, UpgradePriceFollowsEachRaritysCurve) {
  // Multiples of the base price. The cheap curve is level + 2 up to level 5 and 3 * level from
  // level 6, so it jumps from 7 to 18; the dear one is 1 + level * (level + 1) / 2, so level 7
  // costs 29 * 100 = 2900. The unknown rarity 5 pays the cheap curve.
  const int cheap[] = {2, 3, 4, 5, 6, 7, 18, 21, 24, 27, 30, 33};
  const int dear[] = {1, 2, 4, 7, 11, 16, 22, 29};
  for (int level = 0; level < 12; ++level) {
    for (int rarity : {0, 1, 5}) EXPECT_EQ(GarageGachaEngine::getUpgradePrice(rarity, level, 100), cheap[level] * 100);
  }
  for (int level = 0; level < 8; ++level) {
    for (int rarity : {2, 3}) EXPECT_EQ(GarageGachaEngine::getUpgradePrice(rarity, level, 100), dear[level] * 100);
  }
}

TEST(ChestCosts, AbsurdLevelsSaturateInsteadOfOverflowing) {
  // Signed overflow is undefined in C++, so a cost beyond the int range has to stop at INT_MAX; a
  // wrapped negative cost would look affordable.
  EXPECT_EQ(GarageGachaEngine::getCardCost(0, 1000), INT_MAX);
  EXPECT_EQ(GarageGachaEngine::getCardCost(2, INT_MAX), INT_MAX);
  EXPECT_EQ(GarageGachaEngine::getUpgradePrice(3, INT_MAX, 1000), INT_MAX);
  EXPECT_EQ(GarageGachaEngine::getUpgradePrice(0, INT_MAX, 1000), INT_MAX);
}

TEST(ChestCosts, EngineStartsWithTheDefaultOddsAndPublishesItself) {
  // No engine may exist yet, so that the getInstance call below is the one that creates it and the
  // odds compared are untouched defaults.
  ASSERT_EQ(GarageGachaEngine::instance, nullptr);
  GarageGachaEngine* engine = GarageGachaEngine::getInstance();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(GarageGachaEngine::instance, engine);
  EXPECT_TRUE(engine->initialised);
  EXPECT_EQ(GarageGachaEngine::getInstance(), engine);
  EXPECT_EQ(engine->rarityWeights, (std::array<float, 4>{52, 40, 6, 2}));
  EXPECT_EQ(engine->dustByRarity, (std::array<std::int32_t, 4>{10000, 20000, 30000, 50000}));
}

}  // namespace
