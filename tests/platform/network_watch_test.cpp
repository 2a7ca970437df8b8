/*
 * Tests the timer that rechecks connectivity periodically and raises the change event on the UI
 * thread. A manual clock replaces waiting: advancing it makes the check due, and draining the UI
 * dispatcher runs it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Network.h"
#include "platform/NetworkWatch.h"

using namespace std::chrono_literals;
using platform::NetworkLevel;

TEST(NetworkWatch, TheUiTimerRaisesTheChangeEventWhenConnectivityFlips) {
  platform::ScopedManualClock clock;
  platform::ScopedHostValue mode("network", std::string("online"));
  platform::startNetworkWatch(5s);  // its first reading is the baseline
  std::vector<NetworkLevel> seen;
  const auto token = platform::networkStatusChanged().add([&](NetworkLevel level) {
    EXPECT_TRUE(platform::uiDispatcher().hasThreadAccess());
    seen.push_back(level);
  });

  platform::setHostValue("network", std::string("offline"));
  // Four of the five seconds have passed, so the changed host value has not been noticed yet. The
  // next second completes the interval.
  clock->advance(4s);
  platform::uiDispatcher().drain();
  EXPECT_TRUE(seen.empty());  // not checked yet
  clock->advance(1s);
  platform::uiDispatcher().drain();
  EXPECT_EQ(seen, std::vector<NetworkLevel>{NetworkLevel::None});
  clock->advance(5s);
  platform::uiDispatcher().drain();
  EXPECT_EQ(seen.size(), 1u);  // no flip, no event

  platform::stopNetworkWatch();
  // The value flips again, so a timer that was still running would add a second event within these
  // 60 seconds.
  platform::setHostValue("network", std::string("online"));
  clock->advance(60s);
  platform::uiDispatcher().drain();
  EXPECT_EQ(seen.size(), 1u);
  platform::networkStatusChanged().remove(token);
}
