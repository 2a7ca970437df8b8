/*
 * Checks the process-wide clock first against the system time and then with a manual clock that
 * replaces it until its scope ends. Wall time is a count of milliseconds since the epoch and can
 * be set back; steady time only moves forward.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Clock.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(ClockTest, RealClockFollowsTheSystem) {
  // Reading the system clock on both sides brackets the value, so no tolerance is needed.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t now = clock().now();
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  const auto first = clock().steady();
  EXPECT_LE(first, clock().steady());
}

TEST(ClockTest, ManualClockReplacesTheRealOneForItsScope) {
  const auto realBefore = clock().now();
  {
    ScopedManualClock manual(1'000'000);
    EXPECT_EQ(clock().now(), 1'000'000);
    const auto steadyStart = clock().steady();

    int advancedEvents = 0;
    const auto token = clockAdvanced().add([&] { ++advancedEvents; });
    manual->advance(1500ms);
    EXPECT_EQ(clock().now(), 1'001'500);
    EXPECT_EQ(clock().steady() - steadyStart, 1500ms);

    manual->setNow(5);  // wall time may jump back; steady time never does
    EXPECT_EQ(clock().now(), 5);
    EXPECT_EQ(clock().steady() - steadyStart, 1500ms);
    // Both advance and setNow announce a change.
    EXPECT_EQ(advancedEvents, 2);
    // The callback refers to a local counter, so it must be removed before the scope ends.
    clockAdvanced().remove(token);
  }
  EXPECT_GE(clock().now(), realBefore) << "the real clock is back";
}

}  // namespace
}  // namespace platform
