#include "foundation/BoosterStock.h"

#include "foundation/SaveStore.h"

int boosterCount() { return SaveStore::getInt(kBoosterCountKey, 0); }

void consumeBooster() {
  SaveStore::setInt(kBoosterCountKey, boosterCount() - 1);
  SaveStore::flush();
}

int totalBoosterPrice(int held, int amount, int unitPrice) {
  if (amount <= 0) return 0;
  // Boosters held+1 .. held+amount, each costing its position x the unit
  // price. Summed in floating point and clamped: a damaged count or price
  // must not wrap round to a price the player can afford.
  const double first = static_cast<double>(held) + 1.0;
  const double last = static_cast<double>(held) + amount;
  const double price = (first + last) * amount / 2.0 * unitPrice;
  if (price >= 2147483647.0) return 2147483647;
  if (price <= 0.0) return 0;
  return static_cast<int>(price);
}
