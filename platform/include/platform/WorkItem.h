#pragma once
// Thread-pool work items with a status and cooperative cancel, and serial
// contexts for work that must never overlap (two save writes, say).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Error.h"
#include "platform/ExecutionContext.h"

namespace platform {

enum class WorkItemStatus { Started, Completed, Canceled, Error };

const char* describe(WorkItemStatus status) noexcept;

// What a running item polls to learn that cancel() was asked for.
class CancellationToken {
 public:
  CancellationToken() = default;
  bool cancelRequested() const noexcept;

 private:
  friend class WorkItem;
  struct State;
  explicit CancellationToken(std::shared_ptr<const State> state) : state_(std::move(state)) {}
  std::shared_ptr<const State> state_;
};

// Handle to a running work item. Copies refer to the same item; dropping
// every handle neither cancels nor detaches anything, the item runs on.
class WorkItem {
 public:
  using Fn = std::function<void(const CancellationToken&)>;

  WorkItem() = default;  // refers to nothing; status() is Completed

  WorkItemStatus status() const;
  // Only a request: the item decides when to look. An item that has not
  // started yet does not start at all.
  void cancel();
  bool cancelRequested() const noexcept;
  // Blocks until the item has ended.
  void wait() const;
  // False when the time ran out first.
  bool waitFor(std::chrono::milliseconds timeout) const;
  // The exception an item ended with, as a platform error (status Error).
  std::optional<PlatformError> error() const;

  static WorkItem start(Fn fn, bool longRunning);

 private:
  struct State;
  explicit WorkItem(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static void run(const std::shared_ptr<State>& state);
  std::shared_ptr<State> state_;
};

// Long-running items (the game loop, the input loop) get their own thread;
// short ones share a small pool. An item that returns after cancel() was
// requested ends Canceled; one that throws ends Error.
inline WorkItem runWorkItem(WorkItem::Fn fn, bool longRunning = false) {
  return WorkItem::start(std::move(fn), longRunning);
}
inline WorkItem runWorkItem(std::function<void()> fn, bool longRunning = false) {
  return WorkItem::start([fn = std::move(fn)](const CancellationToken&) { fn(); }, longRunning);
}

// The shared pool as a context for continuations.
ExecutionContext& threadPool();

// Runs its items one at a time, in the order they were posted, on pool
// threads. Items still queued when the context is destroyed still run.
class SerialContext final : public ExecutionContext {
 public:
  explicit SerialContext(const char* name = "serial context");
  ~SerialContext() override;
  SerialContext(const SerialContext&) = delete;
  SerialContext& operator=(const SerialContext&) = delete;

  bool post(std::function<void()> fn) override;
  const char* name() const noexcept override { return name_; }

 private:
  struct Queue;
  const char* name_;
  std::shared_ptr<Queue> queue_;
};

}  // namespace platform
