#pragma once
// The particle systems' own random numbers: one process-wide xorshift
// generator, so emitters never consume the C library's rand() sequence the
// game relies on, and tests can fix the stream with a seed.
#include <cstdint>

namespace cocos2d {

class CCParticleRandom {
 public:
  static void seed(unsigned int value);
  // Uniform in [0, 1).
  static float next01();
  // Uniform in [-1, 1).
  static float nextMinus1To1() { return next01() * 2.0f - 1.0f; }
};

}  // namespace cocos2d
