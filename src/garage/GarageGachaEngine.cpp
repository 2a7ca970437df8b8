#include "garage/GarageGachaEngine.h"

#include "garage/GaragePartLibrary.h"

#include <algorithm>
#include <limits>

GarageGachaEngine* GarageGachaEngine::instance = nullptr;

GarageGachaEngine::GarageGachaEngine() {
  if (!instance) instance = this;
}

GarageGachaEngine::~GarageGachaEngine() {
  if (instance == this) instance = nullptr;
}

GarageGachaEngine* GarageGachaEngine::getInstance() {
  if (!instance) {
    auto* engine = new GarageGachaEngine();  // publishes itself; never freed
    engine->init();
  }
  return instance;
}

void GarageGachaEngine::init() {
  initialised = true;
  // The library's reader stores into this engine's tables while it builds.
  GaragePartLibrary::getInstance();
}

namespace {

// Which curve a rarity climbs: commons need many cheap cards, epics and
// legendaries few but costly ones. Rarities outside 0..3 take curve 1.
int cardCostCurve(int rarity) {
  switch (rarity) {
    case 0: return 4;
    case 1: return 2;
    default: return 1;
  }
}

int priceCurve(int rarity) { return rarity == 2 || rarity == 3 ? 4 : 1; }

// Levels come from saved progress and the library file: saturate rather
// than overflow when an edited file asks for an absurd level.
int saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int commonCardCost(int level) {
  if (level < 0) return 1;
  if (level <= 3) return level + 2;
  std::int64_t cost = 5;  // level 3
  for (int l = 4; l <= level && cost < std::numeric_limits<int>::max(); ++l) {
    if (l <= 8) {
      cost += l;
    } else if (l == 9) {
      cost += 18;
    } else {
      cost = l + 2 * cost;
    }
  }
  return saturate(cost);
}

}  // namespace

int GarageGachaEngine::getCardCost(int rarity, int level) {
  switch (cardCostCurve(rarity)) {
    case 4: return commonCardCost(level);
    case 2: return saturate(level <= 0 ? 2 : level <= 4 ? 2 + std::int64_t{level} : 6 + 2 * (std::int64_t{level} - 4));
    default: return saturate(std::int64_t{level} + 1);
  }
}

int GarageGachaEngine::getUpgradePrice(int rarity, int level, int basePrice) {
  if (level < 0) return basePrice;
  const std::int64_t l = level, p = basePrice;
  if (priceCurve(rarity) == 4) {
    const std::int64_t factor = 1 + l * (l + 1) / 2;  // fits: l is a 32-bit level
    const long double wide = static_cast<long double>(factor) * static_cast<long double>(p);
    if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(factor * p);
  }
  return saturate(l <= 5 ? (l + 2) * p : 3 * l * p);
}
