// The store product table, the key bindings and the shared constants hold
// exactly their entries.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "foundation/StartupTables.h"

namespace {

// Checks the startup tables against full copies of their contents, so an added, dropped or changed
// entry fails a test. The product tests look ids up by their full text and compare what they
// grant. The key test compares the whole binding map, then probes keys that must stay free, and
// the last test pins tints, a layout offset and the base64 alphabet.
TEST(StoreProductRewards, HoldsExactlyTheListedProducts) {
  // Each row is the id without its common prefix, then coins, gems and bundle number; exactly one
  // of the three is non-zero.
  const std::vector<std::tuple<std::string, int, int, int>> expected = {
      {"adfree_150000coins", 150000, 0, 0},       {"adfree_300000coins", 300000, 0, 0},
      {"adfree_750000coins", 750000, 0, 0},       {"adfree_2000000coins", 2000000, 0, 0},
      {"adfree_4000000coins", 4000000, 0, 0},     {"adfree_8000000coins", 8000000, 0, 0},
      {"adfree_20000000coins", 20000000, 0, 0},   {"iap3.adfree_600000coins", 600000, 0, 0},
      {"iap3.adfree_1200000coins", 1200000, 0, 0}, {"iap3.adfree_3000000coins", 3000000, 0, 0},
      {"iap3.adfree_8000000coins", 8000000, 0, 0}, {"iap3.adfree_16000000coins", 16000000, 0, 0},
      {"iap3.adfree_32000000coins", 32000000, 0, 0}, {"iap3.adfree_80000000coins", 64000000, 0, 0},
      {"iap1.adfree_1000gems", 0, 1000, 0},       {"iap1.adfree_3000gems", 0, 3000, 0},
      {"iap1.adfree_6000gems", 0, 6000, 0},       {"iap1.adfree_15000gems", 0, 15000, 0},
      {"iap1.adfree_26000gems", 0, 26000, 0},     {"iap1.adfree_50000gems", 0, 50000, 0},
      {"special_garage1", 0, 0, 1},               {"special_garage2", 0, 0, 2},
      {"bundle10", 0, 0, 10}, {"bundle11", 0, 0, 11}, {"bundle12", 0, 0, 12}, {"bundle13", 0, 0, 13},
      {"bundle14", 0, 0, 14}, {"bundle15", 0, 0, 15}, {"bundle16", 0, 0, 16}, {"bundle17", 0, 0, 17},
      {"bundle18", 0, 0, 18}, {"bundle19", 0, 0, 19},
  };
  // With equal sizes and every one of these distinct ids found below, the table has no room for an
  // extra product.
  ASSERT_EQ(storeProductRewards.size(), expected.size());
  for (const auto& [suffix, coins, gems, bundle] : expected) {
    const auto found = storeProductRewards.find("com.korvane.veltrax." + suffix);
    // Ends the test on a missing id, since reading through the end iterator below would be
    // undefined.
    ASSERT_NE(found, storeProductRewards.end()) << suffix;
    EXPECT_EQ(found->second.coins, coins) << suffix;
    EXPECT_EQ(found->second.gems, gems) << suffix;
    EXPECT_EQ(found->second.bundle, bundle) << suffix;
  }
}

TEST(StoreProductRewards, LooksProductsUpByExactBytes) {
  // The grant is not read from the digits in the id: this one says 80000000 and gives 64000000.
  EXPECT_EQ(storeProductRewards.at("com.korvane.veltrax.iap3.adfree_80000000coins").coins, 64000000);
  EXPECT_EQ(storeProductRewards.at("com.korvane.veltrax.iap3.adfree_8000000coins").coins, 8000000);
  EXPECT_EQ(storeProductRewards.at("com.korvane.veltrax.adfree_8000000coins").coins, 8000000);
  for (const char* near : {"com.korvane.veltrax.Bundle10", "COM.KORVANE.VELTRAX.BUNDLE10",
                           "com.korvane.veltrax.bundle10 ", "bundle10", ""})
    EXPECT_EQ(storeProductRewards.count(near), 0u) << near;
}

TEST(KeyBindings, MapExactlyTheFifteenKeys) {
  const std::map<int, int> expected = {
      {40, 0}, {38, 1}, {37, 2}, {200, 2}, {201, 2}, {39, 3}, {199, 3}, {202, 3},
      {13, 4}, {32, 4}, {195, 4}, {8, 5}, {208, 5}, {27, 7}, {207, 7},
  };
  // Comparing whole maps catches extra keys as well as missing ones. Keys may share an action, as
  // 37, 200 and 201 do.
  EXPECT_EQ(keyBindings, expected);
  for (const auto& [key, action] : keyBindings) EXPECT_NE(action, 6) << key;
  // GamepadB and the gamepad's directional pad stay unbound.
  for (int unbound : {196, 203, 204, 205, 206}) EXPECT_EQ(keyBindings.count(unbound), 0u) << unbound;
}

TEST(SharedConstants, HoldTheirValues) {
  EXPECT_TRUE(cocos2d::ccc3BEqual(nightHudTint, cocos2d::ccc3(150, 150, 150)));
  EXPECT_TRUE(cocos2d::ccc3BEqual(menuFocusTint, cocos2d::ccc3(172, 172, 172)));
  EXPECT_TRUE(cocos2d::ccc3BEqual(menuNormalTint, cocos2d::ccc3(255, 255, 255)));
  EXPECT_EQ(tuneLayoutOffset.x, 140.0f);
  EXPECT_EQ(tuneLayoutOffset.y, -153.0f);
  // Order matters here: a character's position is its six-bit value, so A is 0 and / is 63.
  EXPECT_EQ(base64Alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

}  // namespace
