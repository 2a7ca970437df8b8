#pragma once
// Small helpers of the stage formulas. The ground must come out bit for bit
// the same everywhere, so these keep the exact comparison order: the upper
// bound wins over the lower one, and NaN falls to the lower bound.
#include <algorithm>
#include <cmath>

namespace stagemath {

inline float clamp(float v, float lo, float hi) { return v > hi ? hi : std::max(lo, v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

// Float sine and cosine (the single-precision library functions).
inline float fsin(float v) { return std::sin(v); }
inline float fcos(float v) { return std::cos(v); }

// The flat-stretch weight: ((0.5 sin(a) + 0.5) ^ 8) with the power in double.
inline float flatWeight(float angle) {
  const float base = fsin(angle) * 0.5f + 0.5f;
  return clamp01(static_cast<float>(std::pow(static_cast<double>(base), 8.0)));
}

}  // namespace stagemath
