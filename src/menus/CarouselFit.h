#pragma once
// The VEHICLE and STAGE carousels keep their neighbouring cards whole in a
// narrow window (4:3 is 640 wide): card spacing, card scale and the touch
// bands shrink together by this factor, 1 wherever the cards already fit.
#include <algorithm>

// A side card's centre and its half width at the side scale (0.4 of a
// 512-wide card with its 5-point frame) from the window's middle.
inline constexpr float kCarouselCardSpacing = 300.0f;
inline constexpr float kCarouselReach = kCarouselCardSpacing + 0.4f * 256.0f + 5.0f;

inline float carouselFit(float windowWidth) {
  return std::clamp(windowWidth * 0.5f / kCarouselReach, 0.0f, 1.0f);
}
