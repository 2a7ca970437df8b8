#pragma once
// Process-wide count of operations in flight, and the shutdown flag.
#include <algorithm>
#include <chrono>

namespace platform::detail {

// Waits until nothing is pending or the deadline passes, calling `idle`
// between short waits so the caller can keep its own queues moving.
template <class Idle>
bool waitForNothingPending(std::chrono::steady_clock::time_point deadline, Idle&& idle);

long pendingCount() noexcept;
// Sleeps until the pending count changes or the time passes.
void waitPendingChange(std::chrono::milliseconds atMost);

bool shutDown() noexcept;
void setShutDown(bool value) noexcept;

template <class Idle>
bool waitForNothingPending(std::chrono::steady_clock::time_point deadline, Idle&& idle) {
  while (pendingCount() > 0) {
    idle();
    if (pendingCount() == 0) break;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    waitPendingChange(std::min<std::chrono::milliseconds>(
        std::chrono::milliseconds(5),
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
            std::chrono::milliseconds(1)));
  }
  return true;
}

}  // namespace platform::detail
