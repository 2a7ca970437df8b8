#include "menus/ChestContents.h"

const std::array<ChestCardCounts, kChestTierCount> chestContents = {{
    {1, 4, 0, 0, 0},  // daily chest
    {1, 5, 0, 0, 0},  // LUNCHBOX
    {1, 4, 1, 1, 0},  // TOOLBOX
    {4, 1, 1, 1, 1},  // CONTAINER
    {1, 2, 0, 0, 0},  // gift chest
    {1, 2, 0, 0, 0},  // tier 5, as the gift chest
}};

ChestCardCounts chestCardCounts(int tier) {
  if (tier < 0 || tier >= kChestTierCount) return {};
  return chestContents[static_cast<std::size_t>(tier)];
}
