#include "particles/CCParticleRandom.h"

namespace cocos2d {

namespace {

std::uint64_t g_state = 0x853c49e6748fea9bULL;

// Spreads any seed (including 0) over the whole state.
std::uint64_t splitMix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

void CCParticleRandom::seed(unsigned int value) {
  g_state = splitMix(value);
  if (g_state == 0) g_state = 0x853c49e6748fea9bULL;
}

float CCParticleRandom::next01() {
  // xorshift64*
  g_state ^= g_state >> 12;
  g_state ^= g_state << 25;
  g_state ^= g_state >> 27;
  const std::uint64_t r = g_state * 0x2545f4914f6cdd1dULL;
  // 24 high bits give every float in [0, 1) the same spacing.
  return static_cast<float>(r >> 40) * (1.0f / 16777216.0f);
}

}  // namespace cocos2d
