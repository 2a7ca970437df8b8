#pragma once
// What each chest kind holds: five card counts, in the column order random,
// common, rare, epic, legendary. The shop, its chest dialog and the chest
// screen all read this one table.
#include <array>

enum ChestColumn {
  kChestColumnRandom = 0,
  kChestColumnCommon = 1,
  kChestColumnRare = 2,
  kChestColumnEpic = 3,
  kChestColumnLegendary = 4,
  kChestColumnCount = 5,
};

using ChestCardCounts = std::array<int, kChestColumnCount>;

// The chest kinds the garage opens: 0 (daily), 1 LUNCHBOX, 2 TOOLBOX,
// 3 CONTAINER, 4 (gift).
inline constexpr int kChestKindCount = 5;
// The tiers the table answers for: the chest kinds and tier 5, which holds
// what the gift holds.
inline constexpr int kChestTierCount = 6;
extern const std::array<ChestCardCounts, kChestTierCount> chestContents;

// The counts of a chest tier; a tier outside the table holds no cards.
ChestCardCounts chestCardCounts(int tier);
