#pragma once
// The garage's chest and card engine. Start-up creates the one instance and
// runs its first-use set-up; the part library arrives with the garage.
#include <array>
#include <cstdint>

class GarageGachaEngine {
 public:
  GarageGachaEngine();
  ~GarageGachaEngine();
  GarageGachaEngine(const GarageGachaEngine&) = delete;
  GarageGachaEngine& operator=(const GarageGachaEngine&) = delete;

  // Published by the constructor, so the part library's reader can store
  // the chest settings while this engine's init builds the library.
  static GarageGachaEngine* instance;
  // The published engine; when there is none, creates, publishes and
  // initialises one that lives to the end of the process.
  static GarageGachaEngine* getInstance();

  // Cards needed to raise a part of `rarity` from `level` to the next.
  static int getCardCost(int rarity, int level);
  // Coins for the same step; `basePrice` is the part's price.
  static int getUpgradePrice(int rarity, int level, int basePrice);

  // Gives every part of state 0 the state 1.
  void init();
  bool initialised = false;

  // Relative chance of each rarity for a random-rarity card, and the coins a
  // card is worth once its part holds every card it can use. Indexed by
  // rarity; the library file may replace them.
  std::array<float, 4> rarityWeights{52.0f, 40.0f, 6.0f, 2.0f};
  std::array<std::int32_t, 4> dustByRarity{10000, 20000, 30000, 50000};
};
