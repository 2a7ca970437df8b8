#pragma once
// Opening a web address in the user's browser.
//
// Only absolute http and https addresses of at most 2048 bytes, made only of
// characters an address may contain, are launched; anything else answers
// false with a log line. The system backend runs `xdg-open <uri>` directly
// (never through a shell) and answers whether it exited with 0. The
// recording backend, chosen by the host configuration and the default when
// there is no display, keeps the addresses and gives the configured answer.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Async.h"

namespace platform {

Async<bool> launchUri(std::string_view uri);

bool isLaunchableUri(std::string_view uri) noexcept;

// The recording backend's addresses, oldest first.
std::vector<std::string> recordedLaunches();
void clearRecordedLaunches();

}  // namespace platform
