#pragma once
// When the frame loop starts its next frame: at the regular times, one
// animation interval apart, or sooner when the game wants a frame between
// two of them (a wait that ends there). A frame started early leaves the
// regular times as they are.
#include <chrono>
#include <optional>

namespace cocos2d {

struct FrameStart {
  using Clock = std::chrono::steady_clock;
  bool startNow = false;
  Clock::time_point waitUntil{};    // when not starting now
  Clock::time_point nextRegular{};  // the regular time that follows
};

FrameStart nextFrameStart(FrameStart::Clock::time_point now, FrameStart::Clock::time_point nextRegular,
                          std::optional<FrameStart::Clock::time_point> wanted, FrameStart::Clock::duration interval);

}  // namespace cocos2d
