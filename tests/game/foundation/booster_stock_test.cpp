// The booster count and the rising price of buying boosters.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/BoosterStock.h"
#include "foundation/SaveStore.h"
#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"

namespace {

struct PriceCase {
  int held;
  int amount;
  int unit;
  int expected;
};

TEST(TotalBoosterPrice, EachBoosterCostsItsPositionTimesTheUnit) {
  const PriceCase cases[] = {
      {0, 3, 30, 180},  // 30 + 60 + 90
      {2, 1, 30, 90},
      {0, 1, 30, 30},
      {9, 1, 30, 300},
      {4, 0, 30, 0},   // nothing bought costs nothing
      {4, -2, 30, 0},  // nor does a negative amount
      {0, 10, 30, 1650},
      {3, 2, 0, 0},
      {INT_MAX - 1, 5, 30, INT_MAX},  // a damaged count clamps, never wraps
      {0, 10, INT_MAX, INT_MAX},
  };
  for (const PriceCase& c : cases) {
    EXPECT_EQ(totalBoosterPrice(c.held, c.amount, c.unit), c.expected)
        << "held " << c.held << " amount " << c.amount << " unit " << c.unit;
  }
}

TEST(ConsumeBooster, LowersTheStoredCountByOne) {
  foundation_test::privateHome();
  cocos2d::CCUserDefault::purgeSharedUserDefault();
  SaveStore::setInt(kBoosterCountKey, 3);
  consumeBooster();
  EXPECT_EQ(boosterCount(), 2);
  EXPECT_EQ(SaveStore::getInt("vtx1-nitro", -1), 2);
  SaveStore::setInt(kBoosterCountKey, 0);
  consumeBooster();  // the run never does this; the count just goes below 0
  EXPECT_EQ(boosterCount(), -1);
}

}  // namespace
