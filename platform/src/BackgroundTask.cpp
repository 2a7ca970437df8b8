/*
 * One thread blocks in waitFor until another calls complete or time runs out; the flag preserves
 * an early completion.
 */
#include "platform/BackgroundTask.h"

namespace platform {

void BackgroundTaskDeferral::complete() {
  {
    std::lock_guard lock(mutex_);
    completed_ = true;
  }
  done_.notify_all();
}

bool BackgroundTaskDeferral::waitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return done_.wait_for(lock, timeout, [this] { return completed_; });
}

}  // namespace platform
