#pragma once
// A queue of work owned by one thread (the UI thread, the game thread), with
// priorities and timers. Any thread may post; only the owner drains.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Event.h"
#include "platform/ExecutionContext.h"

namespace platform {

enum class DispatcherPriority { High, Normal, Low, Idle };

class DispatcherTimer;

class Dispatcher final : public ExecutionContext {
 public:
  // The constructing thread owns the dispatcher until attachToCurrentThread().
  explicit Dispatcher(const char* name);
  ~Dispatcher() override;
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // From any thread. Within one priority items run first-in, first-out;
  // higher priorities go first; Idle items wait until nothing else is queued.
  // False (with a log line) once the dispatcher was shut down.
  bool runAsync(DispatcherPriority priority, std::function<void()> fn);
  bool post(std::function<void()> fn) override { return runAsync(DispatcherPriority::Normal, std::move(fn)); }
  const char* name() const noexcept override { return name_; }

  // Owner thread: runs what was queued before the call plus the timers that
  // are due; work posted meanwhile waits for the next drain. Returns how
  // many items and ticks ran.
  std::size_t drain();

  // Owner thread: sleeps until work is queued, a timer falls due or the
  // timeout passes. True when there is something to drain.
  bool waitForWork(std::chrono::milliseconds timeout);

  bool hasThreadAccess() const noexcept;
  // Makes the calling thread the owner (the game thread does this when it starts).
  void attachToCurrentThread() noexcept;

  // Drops queued work; later posts return false.
  void shutdown();
  bool isShutDown() const;
  // Tests: accept work again after shutdown().
  void reopen();

  std::size_t pendingCount() const;

 private:
  friend class DispatcherTimer;
  struct Item {
    std::uint64_t sequence;
    std::function<void()> fn;
  };
  struct TimerState;

  bool hasWorkLocked(std::chrono::steady_clock::time_point now) const;
  std::size_t runDueTimers();
  void addTimer(const std::shared_ptr<TimerState>& timer);
  void removeTimer(const TimerState* timer);

  const char* name_;
  std::atomic<std::thread::id> owner_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::array<std::deque<Item>, 4> queues_;
  std::uint64_t nextSequence_ = 0;
  std::vector<std::shared_ptr<TimerState>> timers_;
  // Written under the mutex, read without it: a drain with nothing queued
  // and no timer running (most frames) takes no lock and reads no clock.
  std::atomic<std::size_t> queued_{0};
  std::atomic<std::size_t> timerCount_{0};
  // Owners inside waitForWork: a manual clock's advance wakes only them.
  std::atomic<int> waiters_{0};
  bool shutDown_ = false;
  EventToken clockToken_;
};

// A repeating tick on a dispatcher's thread, timed by platform::clock(), so
// tests drive it with a manual clock. Ticks are raised while the owner drains.
// The dispatcher must outlive the timer (the process-wide ones always do).
class DispatcherTimer {
 public:
  explicit DispatcherTimer(Dispatcher& dispatcher);
  ~DispatcherTimer();
  DispatcherTimer(const DispatcherTimer&) = delete;
  DispatcherTimer& operator=(const DispatcherTimer&) = delete;

  std::chrono::milliseconds interval() const;
  // Takes effect from the next start().
  void setInterval(std::chrono::milliseconds interval);

  // The first tick falls one interval after start(); starting a running
  // timer restarts its interval.
  void start();
  void stop();
  bool isEnabled() const;

  Event<>& tick();

 private:
  Dispatcher& dispatcher_;
  std::shared_ptr<Dispatcher::TimerState> state_;
};

// The two process-wide dispatchers, created when the platform library is
// loaded, so posting never fails for want of one.
// The UI dispatcher is drained by the host's main loop.
Dispatcher& uiDispatcher();
// Drained by the frame loop once per frame before the engine's frame;
// completions that touch game state are delivered here.
Dispatcher& gameThreadQueue();

}  // namespace platform
