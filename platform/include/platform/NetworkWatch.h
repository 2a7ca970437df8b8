#pragma once
// The periodic network check: a timer on the UI dispatcher calls
// checkNetworkNow() every few seconds, so networkStatusChanged() is raised
// (on the UI thread) when connectivity flips. The host starts it once at
// start-up; the ad library only subscribes to the event.
#include <chrono>

namespace platform {

inline constexpr std::chrono::milliseconds kNetworkCheckInterval{5000};

// Takes a first reading at once and starts the timer. Calling it again
// only changes the interval.
void startNetworkWatch(std::chrono::milliseconds interval = kNetworkCheckInterval);
void stopNetworkWatch();

}  // namespace platform
