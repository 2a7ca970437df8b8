/*
 * Turns linear progress into eased progress for a numbered curve. Input outside 0 to 1 is clamped
 * first, which also keeps the square roots below from negative arguments.
 */
#include "foundation/Easing.h"

#include <cmath>
#include <numbers>

namespace {
double quarterTurn(float t) { return static_cast<double>(t) * std::numbers::pi / 2.0; }
}  // namespace

float applyEasing(int curve, float t) {
  if (t >= 1.0f) return 1.0f;
  if (t <= 0.0f) return 0.0f;
  const float u = t - 1.0f;
  switch (curve) {
    case 2:
      return static_cast<float>(1.0 - std::cos(quarterTurn(t)));
    case 3:
      return t * t * t;
    case 4:
      return t * t * t * t * t;
    case 5:
      return 1.0f - std::sqrt(1.0f - t * t);
    case 6:
      return static_cast<float>(std::sin(quarterTurn(t)));
    case 7:
      return u * u * u + 1.0f;
    case 8:
      return u * u * u * u * u + 1.0f;
    case 9:
      return std::sqrt(1.0f - u * u);
    case 10: {
      // Two cubic halves meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
      const float s = 2.0f * t;
      if (s < 1.0f) return 0.5f * s * s * s;
      const float r = s - 2.0f;
      return 0.5f * (r * r * r + 2.0f);
    }
    case 11:
      return -t * (t - 2.0f);
    case 12:
      // Overshoots before settling: t = 0.5 already gives 1.0875.
      return u * u * (2.7f * u + 1.7f) + 1.0f;
    default:
      if (curve <= 1) return t;
      return t * t;  // 13 and every number above
  }
}
