/*
 * Runs functions on background threads and lets callers follow, cancel and wait for them. Starting
 * an item hands it to a small shared pool, or to a thread of its own when it is long-running; the
 * item and every copy of its handle share one state block, whose status leaves Started once.
 * Cancellation is only a flag that the function has to poll. A serial context runs its items one
 * at a time and in order by keeping at most one pump in the pool. Accepted work is counted as
 * pending until it ends or is dropped, so each beginPending needs exactly one endPending.
 */
#include "platform/WorkItem.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Pending.h"
#include "platform/DebugOutput.h"

namespace platform {

const char* describe(WorkItemStatus status) noexcept {
  switch (status) {
    case WorkItemStatus::Started: return "started";
    case WorkItemStatus::Completed: return "completed";
    case WorkItemStatus::Canceled: return "canceled";
    case WorkItemStatus::Error: return "error";
  }
  return "unknown";
}

struct CancellationToken::State {
  std::atomic<bool> requested{false};
};

bool CancellationToken::cancelRequested() const noexcept {
  return state_ && state_->requested.load();
}

struct WorkItem::State {
  Fn fn;
  // Held separately from this state, so a token captured by fn keeps only the flag alive and forms
  // no cycle with the item.
  std::shared_ptr<CancellationToken::State> cancel = std::make_shared<CancellationToken::State>();
  mutable std::mutex mutex;
  mutable std::condition_variable ended;
  // Started covers waiting in the queue as well as running.
  WorkItemStatus status = WorkItemStatus::Started;
  std::optional<PlatformError> error;
};

namespace {

// A few threads for short items. Deliberately never destroyed: its threads
// may still be finishing an item while the process exits.
class Pool final : public ExecutionContext {
 public:
  Pool() {
    const unsigned hardware = std::thread::hardware_concurrency();
    // An unknown count (0) or a single core gives 2 threads, 3 cores give 3, 16 give 4.
    const unsigned count = std::clamp(hardware == 0 ? 2u : hardware, 2u, 4u);
    for (unsigned i = 0; i < count; ++i) std::thread([this] { workerLoop(); }).detach();
  }

  bool post(std::function<void()> fn) override {
    if (detail::shutDown()) {
      debugOutput("thread pool: work posted after shutdown was dropped");
      return false;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(fn));
    }
    wake_.notify_one();
    return true;
  }

  const char* name() const noexcept override { return "thread pool"; }

 private:
  void workerLoop() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return !queue_.empty(); });
        // Taken out under the lock but run after it is released, so an item may itself post to the
        // pool.
        fn = std::move(queue_.front());
        queue_.pop_front();
      }
      // An exception leaving a detached thread would terminate the process.
      try {
        fn();
      } catch (const std::exception& e) {
        debugOutput(std::string("thread pool: item ended with an exception: ") + e.what());
      } catch (...) {
        debugOutput("thread pool: item ended with an unknown exception");
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
};

Pool& pool() {
  static Pool* instance = new Pool();
  return *instance;
}

}  // namespace

ExecutionContext& threadPool() { return pool(); }

WorkItem WorkItem::start(Fn fn, bool longRunning) {
  auto state = std::make_shared<State>();
  state->fn = std::move(fn);
  if (detail::shutDown()) {
    debugOutput("work item started after shutdown was canceled");
    state->status = WorkItemStatus::Canceled;
    return WorkItem(state);
  }
  // Counted before the item can run, since a quick one could otherwise reach endPending first.
  detail::beginPending();
  if (longRunning) {
    try {
      std::thread([state] { run(state); }).detach();
    } catch (const std::system_error& e) {
      // No lock needed: the thread never started, so nobody else holds this state yet.
      state->status = WorkItemStatus::Error;
      state->error = PlatformError(ErrorCode::Fail, std::string("cannot start a thread: ") + e.what());
      detail::endPending();
    }
  } else if (!pool().post([state] { run(state); })) {
    state->status = WorkItemStatus::Canceled;
    detail::endPending();
  }
  return WorkItem(state);
}

void WorkItem::run(const std::shared_ptr<State>& state) {
  WorkItemStatus outcome = WorkItemStatus::Completed;
  std::optional<PlatformError> error;
  // Canceled while still queued: the function is never called.
  if (state->cancel->requested.load()) {
    outcome = WorkItemStatus::Canceled;
  } else {
    try {
      state->fn(CancellationToken(state->cancel));
      // A request made during the run counts as Canceled even if the function finished its work;
      // an exception still gives Error.
      if (state->cancel->requested.load()) outcome = WorkItemStatus::Canceled;
    } catch (const PlatformError& e) {
      outcome = WorkItemStatus::Error;
      error = e;
    } catch (const std::exception& e) {
      outcome = WorkItemStatus::Error;
      error = PlatformError(ErrorCode::Fail, e.what());
    } catch (...) {
      outcome = WorkItemStatus::Error;
      error = PlatformError(ErrorCode::Fail, "work item ended with an unknown exception");
    }
  }
  if (error) debugOutput("work item failed: " + error->message());
  state->fn = nullptr;  // release captures before anyone is told we are done
  {
    std::lock_guard lock(state->mutex);
    state->status = outcome;
    state->error = std::move(error);
  }
  state->ended.notify_all();
  // Last, so the pending count drops only once the outcome is visible and waiters are notified.
  detail::endPending();
}

WorkItemStatus WorkItem::status() const {
  if (!state_) return WorkItemStatus::Completed;
  std::lock_guard lock(state_->mutex);
  return state_->status;
}

void WorkItem::cancel() {
  if (state_) state_->cancel->requested.store(true);
}

bool WorkItem::cancelRequested() const noexcept {
  return state_ && state_->cancel->requested.load();
}

// An item must not wait for itself: its status changes only after its function returns. An empty
// handle returns at once.
void WorkItem::wait() const {
  if (!state_) return;
  std::unique_lock lock(state_->mutex);
  state_->ended.wait(lock, [&] { return state_->status != WorkItemStatus::Started; });
}

// True once the item has ended in any way, false if the timeout passes first.
bool WorkItem::waitFor(std::chrono::milliseconds timeout) const {
  if (!state_) return true;
  std::unique_lock lock(state_->mutex);
  return state_->ended.wait_for(lock, timeout,
                                [&] { return state_->status != WorkItemStatus::Started; });
}

std::optional<PlatformError> WorkItem::error() const {
  if (!state_) return std::nullopt;
  std::lock_guard lock(state_->mutex);
  return state_->error;
}

// --- SerialContext ---------------------------------------------------------

struct SerialContext::Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> items;
  bool pumping = false;  // a pool item is currently working through `items`

  static void pump(const std::shared_ptr<Queue>& queue) {
    for (;;) {
      std::function<void()> fn;
      {
        std::lock_guard lock(queue->mutex);
        if (queue->items.empty()) {
          // Cleared under the same lock as the empty check; otherwise a post in between would see
          // a pump at work, start none, and leave its item stranded.
          queue->pumping = false;
          return;
        }
        fn = std::move(queue->items.front());
        queue->items.pop_front();
      }
      try {
        fn();
      } catch (const std::exception& e) {
        debugOutput(std::string("serial context: item ended with an exception: ") + e.what());
      } catch (...) {
        debugOutput("serial context: item ended with an unknown exception");
      }
      detail::endPending();
    }
  }
};

SerialContext::SerialContext(const char* name) : name_(name), queue_(std::make_shared<Queue>()) {}

// Does not wait: an accepted pump shares ownership of the queue, so items already posted still
// run.
SerialContext::~SerialContext() = default;

bool SerialContext::post(std::function<void()> fn) {
  if (detail::shutDown()) {
    debugOutput(std::string(name_) + ": work posted after shutdown was dropped");
    return false;
  }
  bool startPump = false;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->items.push_back(std::move(fn));
    // Inside the lock, because a pump already running could otherwise finish the item before it
    // was counted.
    detail::beginPending();
    // Three posts made before the pump drains the queue start it once; the other two only append.
    if (!queue_->pumping) startPump = queue_->pumping = true;
  }
  if (startPump) {
    auto queue = queue_;
    if (!pool().post([queue] { Queue::pump(queue); })) {
      // The pool closed between our check and now: nothing will run these.
      std::deque<std::function<void()>> dropped;
      {
        std::lock_guard lock(queue_->mutex);
        // Swapped out so the dropped functions, and whatever they captured, are destroyed after
        // the mutex is released.
        dropped.swap(queue_->items);
        queue_->pumping = false;
      }
      for (std::size_t i = 0; i < dropped.size(); ++i) detail::endPending();
      return false;
    }
  }
  return true;
}

}  // namespace platform
