#include "platform/Dispatcher.h"

#include <string>

#include "platform/Clock.h"
#include "platform/DebugOutput.h"

namespace platform {

struct Dispatcher::TimerState {
  std::chrono::milliseconds interval{0};
  std::chrono::steady_clock::time_point due;
  bool enabled = false;  // guarded by the dispatcher's mutex
  Event<> tick;
};

Dispatcher::Dispatcher(const char* name) : name_(name), owner_(std::this_thread::get_id()) {
  // A manual clock moving forward may make a timer due; wake the owner.
  clockToken_ = clockAdvanced().add([this] {
    // The clock moved before this load; an owner counted after it reads
    // the clock after that, so it sees the new time without being woken.
    if (waiters_.load() == 0) return;
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
  });
}

Dispatcher::~Dispatcher() { clockAdvanced().remove(clockToken_); }

bool Dispatcher::runAsync(DispatcherPriority priority, std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    if (!shutDown_) {
      queues_[static_cast<std::size_t>(priority)].push_back(Item{nextSequence_++, std::move(fn)});
      queued_.fetch_add(1);
      wake_.notify_all();
      return true;
    }
  }
  debugOutput(std::string(name_) + ": work posted after shutdown was dropped");
  return false;
}

bool Dispatcher::hasThreadAccess() const noexcept { return owner_.load() == std::this_thread::get_id(); }

void Dispatcher::attachToCurrentThread() noexcept { owner_.store(std::this_thread::get_id()); }

std::size_t Dispatcher::drain() {
  if (!hasThreadAccess()) {
    debugOutput(std::string(name_) + ": drain called from a thread that does not own it");
    return 0;
  }
  // Work posted by another thread that this load misses was posted after
  // the drain began, and would wait for the next one anyway.
  if (queued_.load() == 0 && timerCount_.load() == 0) return 0;
  std::size_t ran = 0;
  std::uint64_t limit;
  {
    std::lock_guard lock(mutex_);
    limit = nextSequence_;
  }
  constexpr std::size_t kIdle = static_cast<std::size_t>(DispatcherPriority::Idle);
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex_);
      bool otherWorkQueued = false;
      for (std::size_t p = 0; p < kIdle && !fn; ++p) {
        auto& queue = queues_[p];
        if (queue.empty()) continue;
        otherWorkQueued = true;
        if (queue.front().sequence < limit) {
          fn = std::move(queue.front().fn);
          queue.pop_front();
          queued_.fetch_sub(1);
        }
      }
      // Idle work waits while anything else, even newly posted work, is queued.
      if (!fn && !otherWorkQueued && !queues_[kIdle].empty() && queues_[kIdle].front().sequence < limit) {
        fn = std::move(queues_[kIdle].front().fn);
        queues_[kIdle].pop_front();
        queued_.fetch_sub(1);
      }
    }
    if (!fn) break;
    try {
      fn();
    } catch (const std::exception& e) {
      debugOutput(std::string(name_) + ": item ended with an exception: " + e.what());
    } catch (...) {
      debugOutput(std::string(name_) + ": item ended with an unknown exception");
    }
    ++ran;
  }
  return ran + runDueTimers();
}

std::size_t Dispatcher::runDueTimers() {
  const auto now = clock().steady();
  std::vector<std::shared_ptr<TimerState>> due;
  {
    std::lock_guard lock(mutex_);
    for (const auto& timer : timers_) {
      if (timer->enabled && timer->due <= now) {
        // Rescheduled from now, so a long pause gives one tick, not a burst.
        timer->due = now + timer->interval;
        due.push_back(timer);
      }
    }
  }
  std::size_t ran = 0;
  for (const auto& timer : due) {
    {
      std::lock_guard lock(mutex_);
      if (!timer->enabled) continue;  // stopped by an earlier tick
    }
    try {
      timer->tick.raise();
    } catch (const std::exception& e) {
      debugOutput(std::string(name_) + ": timer tick ended with an exception: " + e.what());
    }
    ++ran;
  }
  return ran;
}

bool Dispatcher::hasWorkLocked(std::chrono::steady_clock::time_point now) const {
  for (const auto& queue : queues_)
    if (!queue.empty()) return true;
  for (const auto& timer : timers_)
    if (timer->enabled && timer->due <= now) return true;
  return false;
}

bool Dispatcher::waitForWork(std::chrono::milliseconds timeout) {
  const auto realDeadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  waiters_.fetch_add(1);
  struct Counted {
    std::atomic<int>& waiters;
    ~Counted() { waiters.fetch_sub(1); }
  } counted{waiters_};
  for (;;) {
    const auto now = clock().steady();
    if (hasWorkLocked(now)) return true;
    auto wait = realDeadline - std::chrono::steady_clock::now();
    if (wait <= std::chrono::steady_clock::duration::zero()) return false;
    // Sleep no longer than the next timer needs, measured on the platform clock.
    for (const auto& timer : timers_)
      if (timer->enabled) wait = std::min<std::chrono::steady_clock::duration>(wait, timer->due - now);
    wake_.wait_for(lock, wait);
  }
}

void Dispatcher::shutdown() {
  std::array<std::deque<Item>, 4> dropped;
  {
    std::lock_guard lock(mutex_);
    shutDown_ = true;
    dropped.swap(queues_);
    queued_.store(0);
  }
  wake_.notify_all();
  // `dropped` dies here, outside the lock, in case a destructor posts.
}

bool Dispatcher::isShutDown() const {
  std::lock_guard lock(mutex_);
  return shutDown_;
}

void Dispatcher::reopen() {
  std::lock_guard lock(mutex_);
  shutDown_ = false;
}

std::size_t Dispatcher::pendingCount() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& queue : queues_) count += queue.size();
  return count;
}

void Dispatcher::addTimer(const std::shared_ptr<TimerState>& timer) {
  {
    std::lock_guard lock(mutex_);
    timer->due = clock().steady() + timer->interval;
    timer->enabled = true;
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
    timerCount_.store(timers_.size());
  }
  wake_.notify_all();
}

void Dispatcher::removeTimer(const TimerState* timer) {
  std::lock_guard lock(mutex_);
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->get() == timer) {
      (*it)->enabled = false;
      timers_.erase(it);
      timerCount_.store(timers_.size());
      return;
    }
  }
}

// --- DispatcherTimer -------------------------------------------------------

DispatcherTimer::DispatcherTimer(Dispatcher& dispatcher)
    : dispatcher_(dispatcher), state_(std::make_shared<Dispatcher::TimerState>()) {}

DispatcherTimer::~DispatcherTimer() { stop(); }

std::chrono::milliseconds DispatcherTimer::interval() const {
  std::lock_guard lock(dispatcher_.mutex_);
  return state_->interval;
}

void DispatcherTimer::setInterval(std::chrono::milliseconds interval) {
  std::lock_guard lock(dispatcher_.mutex_);
  state_->interval = std::max(interval, std::chrono::milliseconds(0));
}

void DispatcherTimer::start() { dispatcher_.addTimer(state_); }

void DispatcherTimer::stop() { dispatcher_.removeTimer(state_.get()); }

bool DispatcherTimer::isEnabled() const {
  std::lock_guard lock(dispatcher_.mutex_);
  return state_->enabled;
}

Event<>& DispatcherTimer::tick() { return state_->tick; }

// --- The process-wide instances --------------------------------------------

// Never destroyed: detached workers may still post while the process exits.
Dispatcher& uiDispatcher() {
  static Dispatcher* instance = new Dispatcher("UI dispatcher");
  return *instance;
}

Dispatcher& gameThreadQueue() {
  static Dispatcher* instance = new Dispatcher("game-thread queue");
  return *instance;
}

namespace {
// Created while the library loads, i.e. on the main thread before main(),
// which therefore owns both until the game thread attaches to its queue.
[[maybe_unused]] const bool g_dispatchersCreated = (uiDispatcher(), gameThreadQueue(), true);
}  // namespace

}  // namespace platform
