/*
 * Fills namespace-scope constants that other code looks up by key or index. The reward table goes
 * through a builder because its keys are joined from a shared prefix and a suffix, while the key
 * bindings are a plain initializer list. Initialization here runs from top to bottom, so the
 * prefix has to stay above the reward table that reads it. Between source files that order is not
 * fixed: a static initializer elsewhere must not rely on these tables being filled.
 */
#include "foundation/StartupTables.h"

namespace {
// Ends in a dot because the suffixes are appended with no separator of their own.
const std::string kProductPrefix = "com.korvane.veltrax.";

std::map<std::string, StoreProductReward> buildStoreProductRewards() {
  const struct {
    const char* suffix;
    // The braces fill coins, gems and bundle in that order, so {0, 1000, 0} grants 1000 gems;
    // reordering the struct's fields would silently change the rewards.
    StoreProductReward reward;
  } entries[] = {
      {"adfree_150000coins", {150000, 0, 0}},
      {"adfree_300000coins", {300000, 0, 0}},
      {"adfree_750000coins", {750000, 0, 0}},
      {"adfree_2000000coins", {2000000, 0, 0}},
      {"adfree_4000000coins", {4000000, 0, 0}},
      {"adfree_8000000coins", {8000000, 0, 0}},
      {"adfree_20000000coins", {20000000, 0, 0}},
      {"iap3.adfree_600000coins", {600000, 0, 0}},
      {"iap3.adfree_1200000coins", {1200000, 0, 0}},
      {"iap3.adfree_3000000coins", {3000000, 0, 0}},
      {"iap3.adfree_8000000coins", {8000000, 0, 0}},
      {"iap3.adfree_16000000coins", {16000000, 0, 0}},
      {"iap3.adfree_32000000coins", {32000000, 0, 0}},
      // Sold under this id since the first listing; the grant is what the
      // store page promises, not what the id says.
      {"iap3.adfree_80000000coins", {64000000, 0, 0}},
      {"iap1.adfree_1000gems", {0, 1000, 0}},
      {"iap1.adfree_3000gems", {0, 3000, 0}},
      {"iap1.adfree_6000gems", {0, 6000, 0}},
      {"iap1.adfree_15000gems", {0, 15000, 0}},
      {"iap1.adfree_26000gems", {0, 26000, 0}},
      {"iap1.adfree_50000gems", {0, 50000, 0}},
      {"special_garage1", {0, 0, 1}},
      {"special_garage2", {0, 0, 2}},
      {"bundle10", {0, 0, 10}},
      {"bundle11", {0, 0, 11}},
      {"bundle12", {0, 0, 12}},
      {"bundle13", {0, 0, 13}},
      {"bundle14", {0, 0, 14}},
      {"bundle15", {0, 0, 15}},
      {"bundle16", {0, 0, 16}},
      {"bundle17", {0, 0, 17}},
      {"bundle18", {0, 0, 18}},
      {"bundle19", {0, 0, 19}},
  };
  std::map<std::string, StoreProductReward> table;
  // emplace keeps the entry already there, so a suffix listed twice would keep its first reward
  // without any error.
  for (const auto& entry : entries) table.emplace(kProductPrefix + entry.suffix, entry.reward);
  return table;
}
}  // namespace

const std::map<std::string, StoreProductReward> storeProductRewards = buildStoreProductRewards();

// Several keys may share an action, but a key can have only one. Action 0 is kInputDown, so a
// lookup must tell an unbound key by its absence, not by a zero.
const std::map<int, int> keyBindings = {
    {kVirtualKeyDown, kInputDown},
    {kVirtualKeyUp, kInputUp},
    {kVirtualKeyLeft, kInputBrake},
    {kVirtualKeyGamepadLeftShoulder, kInputBrake},
    {kVirtualKeyGamepadLeftTrigger, kInputBrake},
    {kVirtualKeyRight, kInputGas},
    {kVirtualKeyGamepadRightShoulder, kInputGas},
    {kVirtualKeyGamepadRightTrigger, kInputGas},
    {kVirtualKeyEnter, kInputSelect},
    {kVirtualKeySpace, kInputSelect},
    {kVirtualKeyGamepadA, kInputSelect},
    {kVirtualKeyBack, kInputBack},
    {kVirtualKeyGamepadView, kInputBack},
    {kVirtualKeyEscape, kInputMenu},
    {kVirtualKeyGamepadMenu, kInputMenu},
};

const cocos2d::ccColor3B nightHudTint{150, 150, 150};
const cocos2d::ccColor3B menuFocusTint{172, 172, 172};
const cocos2d::ccColor3B menuNormalTint{255, 255, 255};
const cocos2d::CCPoint tuneLayoutOffset{140.0f, -153.0f};

// A character's position is its six-bit value: 'A' is 0, 'a' 26, '0' 52 and '/' 63. The padding
// sign is not part of it.
const std::string base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
