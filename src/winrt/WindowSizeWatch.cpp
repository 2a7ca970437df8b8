/*
 * Reports each new window size once; a failed probe or a non-positive size leaves the known size
 * alone.
 */
#include "winrt/WindowSizeWatch.h"

namespace cocos2d {

std::optional<WindowSizeWatch::Size> WindowSizeWatch::poll() {
  int width = 0;
  int height = 0;
  if (!mProbe || !mProbe(width, height) || width <= 0 || height <= 0) return std::nullopt;
  const Size now{width, height};
  if (mKnown == now) return std::nullopt;
  mKnown = now;
  return now;
}

}  // namespace cocos2d
