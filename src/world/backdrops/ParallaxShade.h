#pragma once
// The grey that shades a parallax sprite by its depth: deeper (drawn behind)
// is darker. 130 + 40 × depth, clamped to the 8-bit channel.
#include <algorithm>
#include <cstdint>

inline std::uint8_t parallaxGrey(int depth) {
  return static_cast<std::uint8_t>(std::clamp(130 + 40 * depth, 0, 255));
}
