/*
 * Counts work in progress and lets a thread wait for that count to move, beside a process-wide
 * shutdown flag. Each beginPending needs one matching endPending, or the count drifts. A mutex
 * guards the count, while the flag is a separate atomic.
 */
#include "Pending.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/ExecutionContext.h"

namespace platform::detail {
namespace {

struct PendingState {
  std::mutex mutex;
  std::condition_variable changed;
  long pending = 0;
};

// Never destroyed: detached work-item threads may still finish while the
// process exits and must find it intact.
PendingState& state() {
  static PendingState* instance = new PendingState();
  return *instance;
}

std::atomic<bool> g_shutDown{false};

}  // namespace

void beginPending() noexcept {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  ++s.pending;
}

void endPending() noexcept {
  auto& s = state();
  {
    std::lock_guard lock(s.mutex);
    --s.pending;
  }
  s.changed.notify_all();
}

long pendingCount() noexcept {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.pending;
}

void waitPendingChange(std::chrono::milliseconds atMost) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  const long seen = s.pending;
  // Only endPending notifies, so a rise alone does not wake this wait. A change undone before the
  // check, say 3 to 4 and back to 3, goes unnoticed.
  s.changed.wait_for(lock, atMost, [&] { return s.pending != seen; });
}

bool shutDown() noexcept { return g_shutDown.load(); }
void setShutDown(bool value) noexcept { g_shutDown.store(value); }

}  // namespace platform::detail
