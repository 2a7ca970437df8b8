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

// Kinds 0 (daily), 1 LUNCHBOX, 2 TOOLBOX, 3 CONTAINER, 4 (gift).
inline constexpr int kChestKindCount = 5;
extern const std::array<ChestCardCounts, kChestKindCount> chestContents;

// The counts of a chest kind; a kind outside the table holds no cards.
ChestCardCounts chestCardCounts(int kind);
