#include "Pending.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/ExecutionContext.h"

namespace platform::detail {
namespace {
std::mutex g_mutex;
std::condition_variable g_changed;
long g_pending = 0;
std::atomic<bool> g_shutDown{false};
}  // namespace

void beginPending() noexcept {
  std::lock_guard lock(g_mutex);
  ++g_pending;
}

void endPending() noexcept {
  {
    std::lock_guard lock(g_mutex);
    --g_pending;
  }
  g_changed.notify_all();
}

long pendingCount() noexcept {
  std::lock_guard lock(g_mutex);
  return g_pending;
}

void waitPendingChange(std::chrono::milliseconds atMost) {
  std::unique_lock lock(g_mutex);
  const long seen = g_pending;
  g_changed.wait_for(lock, atMost, [&] { return g_pending != seen; });
}

bool shutDown() noexcept { return g_shutDown.load(); }
void setShutDown(bool value) noexcept { g_shutDown.store(value); }

}  // namespace platform::detail
