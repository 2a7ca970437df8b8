#include "winrt/FrameGate.h"

#include <algorithm>

namespace cocos2d {

FrameStart nextFrameStart(FrameStart::Clock::time_point now, FrameStart::Clock::time_point nextRegular,
                          std::optional<FrameStart::Clock::time_point> wanted, FrameStart::Clock::duration interval) {
  const FrameStart::Clock::time_point due = wanted ? std::min(*wanted, nextRegular) : nextRegular;
  if (now < due) return {false, due, nextRegular};
  // A late regular frame does not hurry the ones after it.
  if (now >= nextRegular) return {true, now, std::max(nextRegular + interval, now)};
  return {true, now, nextRegular};
}

}  // namespace cocos2d
