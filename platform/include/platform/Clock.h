#pragma once
// The process clock: wall time for time stamps and day changes, steady time
// for budgets and timers. Real by default; tests install a manual clock.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/Event.h"

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Wall time in milliseconds since 1970-01-01 UTC.
  virtual std::int64_t now() const = 0;
  // Monotonic time; only differences mean anything.
  virtual std::chrono::steady_clock::time_point steady() const = 0;
};

// The installed clock (the real one unless a test installed another).
Clock& clock();

// Raised after a manual clock moved, so waiters (dispatcher timers) can look again.
Event<>& clockAdvanced();

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startMs = 1767225600000);  // 2026-01-01 00:00 UTC

  std::int64_t now() const override { return nowMs_.load(); }
  std::chrono::steady_clock::time_point steady() const override {
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(steadyNs_.load()));
  }

  // Moves wall and steady time forward together.
  void advance(std::chrono::milliseconds by);
  // Sets the wall time only (as when the user changes the system clock).
  void setNow(std::int64_t ms);

 private:
  std::atomic<std::int64_t> nowMs_;
  std::atomic<std::int64_t> steadyNs_;
};

// Tests: installs a manual clock for the lifetime of the object. Do not let
// work that reads the clock outlive it.
class ScopedManualClock {
 public:
  explicit ScopedManualClock(std::int64_t startMs = 1767225600000);
  ~ScopedManualClock();
  ScopedManualClock(const ScopedManualClock&) = delete;
  ScopedManualClock& operator=(const ScopedManualClock&) = delete;

  ManualClock& operator*() { return clock_; }
  ManualClock* operator->() { return &clock_; }

 private:
  ManualClock clock_;
  Clock* previous_;
};

}  // namespace platform
