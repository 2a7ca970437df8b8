// When the frame loop starts a frame: at the regular times one interval
// apart, or at a time the game asked for between two of them, which leaves
// the regular times as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "winrt/FrameGate.h"

namespace {

using cocos2d::FrameStart;
using cocos2d::nextFrameStart;
using Clock = FrameStart::Clock;
using std::chrono::milliseconds;

struct GateCase {
  const char* what;
  int now;
  int nextRegular;
  std::optional<int> wanted;
  bool startNow;
  int waitUntil;  // when not starting now
  int nextRegularAfter;
};

TEST(FrameGate, StartsAtTheRegularTimesOrAtOneAskedForBetweenThem) {
  const milliseconds interval(16);
  const Clock::time_point zero{};
  const GateCase cases[] = {
      {"early for a regular frame", 10, 16, std::nullopt, false, 16, 16},
      {"on a regular time", 16, 16, std::nullopt, true, 0, 32},
      {"late: the next one counts from now", 40, 16, std::nullopt, true, 0, 40},
      {"asked for before the regular time, not yet", 2, 16, 5, false, 5, 16},
      {"asked for and due, the regular time stays", 5, 16, 5, true, 0, 16},
      {"asked for after the regular time: the regular one", 10, 16, 20, false, 16, 16},
      {"asked for, regular time due as well", 16, 16, 12, true, 0, 32},
  };
  for (const GateCase& c : cases) {
    const std::optional<Clock::time_point> wanted =
        c.wanted ? std::optional<Clock::time_point>(zero + milliseconds(*c.wanted)) : std::nullopt;
    const FrameStart start = nextFrameStart(zero + milliseconds(c.now), zero + milliseconds(c.nextRegular), wanted, interval);
    EXPECT_EQ(start.startNow, c.startNow) << c.what;
    if (!c.startNow) {
      EXPECT_EQ(start.waitUntil, zero + milliseconds(c.waitUntil)) << c.what;
    }
    EXPECT_EQ(start.nextRegular, zero + milliseconds(c.nextRegularAfter)) << c.what;
  }
}

}  // namespace
