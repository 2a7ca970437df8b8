/*
 * Steps a linear congruential generator and returns 15 of its upper bits; from seed 1 the first
 * value is 41.
 */
#include "foundation/GameRandom.h"

int GameRandom::next() {
  state_ = state_ * 214013u + 2531011u;  // wraps mod 2^32 by unsigned arithmetic
  return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

namespace {
GameRandom& sharedRandom() {
  static GameRandom random;
  return random;
}
}  // namespace

void gameSrand(std::uint32_t seed) { sharedRandom().seed(seed); }

int gameRand() { return sharedRandom().next(); }
