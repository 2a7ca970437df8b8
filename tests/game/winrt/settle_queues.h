#pragma once
// Runs the UI and game-thread queues until the store's work items have
// answered and nothing is left to run (or a generous deadline passes).
#include <chrono>
#include <cstddef>

#include "platform/Dispatcher.h"

// The platform's count of operations in flight (its own tests wait on it too).
namespace platform::detail {
long pendingCount() noexcept;
}

namespace store_test {

inline void settleQueues() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int quiet = 0;
  while (quiet < 20 && std::chrono::steady_clock::now() < deadline) {
    const std::size_t ran = platform::uiDispatcher().drain() + platform::gameThreadQueue().drain();
    quiet = ran == 0 && platform::detail::pendingCount() == 0 ? quiet + 1 : 0;
    if (ran == 0) platform::gameThreadQueue().waitForWork(std::chrono::milliseconds(5));
  }
}

}  // namespace store_test
