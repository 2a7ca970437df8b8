/*
 * Steps one shared 16-bit state, so each draw by a caller shifts what later callers get. Seed
 * first: a zero state only ever yields zero.
 */
#include "world/neon/NeonRandom.h"

namespace {
std::uint16_t state = 0;
std::array<int, kNeonKindCount> counters{};
}  // namespace

void neonRandomSeed(int seed) {
  // Seed 0 starts at 0xACE1, whose first step gives 0x5670; seed 0x531F would start at zero and
  // stay there.
  state = static_cast<std::uint16_t>(static_cast<unsigned>(seed) - 0x531Fu);
  for (int i = 0; i < 100; ++i) neonRandomNext();
}

std::uint16_t neonRandomNext() {
  const unsigned s = state;
  const unsigned bit = (s ^ (s >> 2) ^ (s >> 3) ^ (s >> 5)) & 1u;
  state = static_cast<std::uint16_t>((s >> 1) | (bit << 15));
  return state;
}

std::uint16_t neonRandomState() { return state; }

int neonSeedForVehicle(int selectionIndex) {
  if (selectionIndex >= 0 && selectionIndex <= 31) return selectionIndex;
  if (selectionIndex == 32) return 33;
  if (selectionIndex == 33) return 32;
  return 42;
}

std::array<int, kNeonKindCount>& neonKindCounters() { return counters; }

void resetNeonKindCounters() { counters.fill(0); }
