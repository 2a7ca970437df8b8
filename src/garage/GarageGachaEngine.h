#pragma once
// The garage's chest and card engine: draws a chest's cards by rarity,
// credits them to the part library and turns cards a part can no longer use
// into coins. Start-up creates the one instance and runs its first-use
// set-up. Game thread only.
#include <array>
#include <cstdint>
#include <vector>

class LibPart;

// Kinds 1 to 3 are sold in the shop; 4 is the gift a vehicle or stage carries.
enum ChestKind : int {
  CHEST_DAILY = 0,
  CHEST_LUNCHBOX = 1,
  CHEST_TOOLBOX = 2,
  CHEST_CONTAINER = 3,
  CHEST_UNLOCK = 4,
};

// One drawn card; a chest's result lists them in draw order.
struct GachaCard {
  int count = 1;
  int cardsBefore = 0;       // the part's cards before this one
  LibPart* part = nullptr;   // owned by the library
  bool isDust = false;       // the part held every card it can use
  int dust = 0;              // the coins it became, already credited
};

class GarageGachaEngine {
 public:
  GarageGachaEngine();
  virtual ~GarageGachaEngine();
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

  // Builds the part library and gives every default part without a card
  // its first one.
  void init();
  bool initialised = false;

  // The cards of one chest, credited and saved. A kind outside 0..4 holds
  // no cards.
  std::vector<GachaCard> openChest(int kind);
  // One card of every default part, in library order; saves nothing.
  std::vector<GachaCard> openStarterChest();
  // A random part of `rarity` that is no "TEMP" placeholder; the card's
  // part is null when the rarity has none.
  GachaCard drawCard(int rarity);
  // Credits the card (or its coins) and appends it; a card without a part
  // is dropped.
  void addCard(std::vector<GachaCard>& cards, GachaCard card);
  // A rarity by the weights; -1 when their whole total is below 1.
  int drawRarity();

  // Relative chance of each rarity for a random-rarity card, and the coins a
  // card is worth once its part holds every card it can use. Indexed by
  // rarity; the library file may replace them.
  std::array<float, 4> rarityWeights{52.0f, 40.0f, 6.0f, 2.0f};
  std::array<std::int32_t, 4> dustByRarity{10000, 20000, 30000, 50000};
};
