#pragma once
// Somewhere a piece of work can be sent to run: a dispatcher's thread, the
// shared pool or a serial context. Continuations always name one of these,
// so nothing runs on "whatever thread happened to finish the work".
#include <functional>

namespace platform {

class ExecutionContext {
 public:
  virtual ~ExecutionContext() = default;

  // Queues fn. Returns false (and logs) when the context no longer accepts
  // work, e.g. after shutdown; fn is then dropped without running.
  virtual bool post(std::function<void()> fn) = 0;

  // For log lines.
  virtual const char* name() const noexcept = 0;
};

namespace detail {
// Operations still in flight (async states not yet completed, work items not
// yet finished). shutdown() waits for this to reach zero.
void beginPending() noexcept;
void endPending() noexcept;
}  // namespace detail

}  // namespace platform
