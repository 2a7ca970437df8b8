#pragma once
// Asynchronous operations and their continuations.
//
// An Async<T> completes exactly once, with a value or a PlatformError.
// then(context, fn) runs fn in the named context once the value is there;
// fn may return a plain value or another Async, which is flattened. An error
// skips every then() up to the first onError(context, fn). An error that no
// continuation ever looked at is written to the debug output once, when the
// last handle to it goes away.
//
// Contexts passed to then()/onError() must outlive the chain (the process-wide
// dispatchers and threadPool() always do).
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Error.h"
#include "platform/ExecutionContext.h"

namespace platform {

template <class T>
class Async;
template <class T>
class AsyncSource;

namespace detail {

template <class T>
struct StoredValue {
  using type = T;
};
template <>
struct StoredValue<void> {
  using type = std::monostate;
};

template <class R>
struct IsAsync : std::false_type {};
template <class U>
struct IsAsync<Async<U>> : std::true_type {
  using value_type = U;
};

// The value type of the Async that then() returns for a callable returning R.
template <class R>
struct Flattened {
  using type = R;
};
template <class U>
struct Flattened<Async<U>> {
  using type = U;
};

template <class T, class Fn>
struct ThenResult {
  using type = std::invoke_result_t<Fn, const T&>;
};
template <class Fn>
struct ThenResult<void, Fn> {
  using type = std::invoke_result_t<Fn>;
};

void reportUnhandledError(const PlatformError& error);
PlatformError errorFromCurrentException();

template <class T>
class AsyncState {
 public:
  using Value = typename StoredValue<T>::type;

  AsyncState() { beginPending(); }
  ~AsyncState() {
    if (!done_) {
      endPending();  // cannot happen through AsyncSource, which fails abandoned states
    } else if (error_ && !observed_) {
      reportUnhandledError(*error_);
    }
  }
  AsyncState(const AsyncState&) = delete;
  AsyncState& operator=(const AsyncState&) = delete;

  // The first completion wins; later ones return false and change nothing.
  bool complete(std::optional<Value> value, std::optional<PlatformError> error) {
    std::vector<std::function<void()>> continuations;
    {
      std::lock_guard lock(mutex_);
      if (done_) return false;
      value_ = std::move(value);
      error_ = std::move(error);
      done_ = true;
      continuations.swap(continuations_);
    }
    done_cv_.notify_all();
    for (auto& continuation : continuations) continuation();
    endPending();
    return true;
  }

  // Runs `fn` once the state is complete (at once, on this thread, if it already is).
  void whenDone(std::function<void()> fn) {
    {
      std::lock_guard lock(mutex_);
      observed_ = true;
      if (!done_) {
        continuations_.push_back(std::move(fn));
        return;
      }
    }
    fn();
  }

  bool isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
  }

  bool waitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return done_cv_.wait_for(lock, timeout, [&] { return done_; });
  }

  // Only valid once done.
  const std::optional<Value>& value() const { return value_; }
  const std::optional<PlatformError>& error() const { return error_; }

  void markObserved() {
    std::lock_guard lock(mutex_);
    observed_ = true;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable done_cv_;
  bool done_ = false;
  bool observed_ = false;
  std::optional<Value> value_;
  std::optional<PlatformError> error_;
  std::vector<std::function<void()>> continuations_;
};

}  // namespace detail

// The producing side of an Async. Copies share one operation; when the last
// copy goes away without completing, the operation fails ("abandoned"), so a
// chain never waits forever on a producer that forgot it.
template <class T>
class AsyncSource {
 public:
  using Value = typename detail::StoredValue<T>::type;

  AsyncSource() : holder_(std::make_shared<Holder>()) {}

  Async<T> async() const { return Async<T>(holder_->state); }

  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  bool complete(U value) const {
    return holder_->state->complete(Value(std::move(value)), std::nullopt);
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  bool complete() const {
    return holder_->state->complete(Value{}, std::nullopt);
  }
  bool fail(PlatformError error) const { return holder_->state->complete(std::nullopt, std::move(error)); }

  // Completes with the same outcome as `other`, whenever that arrives.
  void forward(const Async<T>& other) const;

 private:
  struct Holder {
    std::shared_ptr<detail::AsyncState<T>> state = std::make_shared<detail::AsyncState<T>>();
    ~Holder() { state->complete(std::nullopt, PlatformError(ErrorCode::Fail, "async operation abandoned")); }
  };
  std::shared_ptr<Holder> holder_;
};

template <class T>
class Async {
 public:
  using value_type = T;

  static Async fromError(PlatformError error) {
    AsyncSource<T> source;
    source.fail(std::move(error));
    return source.async();
  }
  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  static Async fromValue(U value) {
    AsyncSource<T> source;
    source.complete(std::move(value));
    return source.async();
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  static Async completed() {
    AsyncSource<T> source;
    source.complete();
    return source.async();
  }

  bool isDone() const { return state_->isDone(); }
  // Blocks the caller; never use it on the thread that must deliver the result.
  bool waitFor(std::chrono::milliseconds timeout) const { return state_->waitFor(timeout); }

  // The outcome once done (check isDone() or waitFor() first). Reading it
  // counts as handling an error.
  Result<T> result() const {
    if (!state_->isDone()) return PlatformError(ErrorCode::Fail, "async operation still pending");
    state_->markObserved();
    if (state_->error()) return *state_->error();
    if constexpr (std::is_void_v<T>) {
      return Result<void>();
    } else {
      return *state_->value();
    }
  }

  // Runs fn(value) (or fn() for Async<void>) in `context` after success.
  template <class Fn>
  auto then(ExecutionContext& context, Fn fn) const;

  // Runs fn(error) in `context` after a failure anywhere before it in the
  // chain. When fn returns void, the result is an Async<void> that succeeds
  // either way; when fn returns a T, that value stands in for the lost one.
  template <class Fn>
  auto onError(ExecutionContext& context, Fn fn) const;

 private:
  friend class AsyncSource<T>;
  template <class>
  friend class Async;
  explicit Async(std::shared_ptr<detail::AsyncState<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::AsyncState<T>> state_;
};

// Runs fn() in `context` and gives its outcome (flattened like then()).
template <class Fn>
auto runOn(ExecutionContext& context, Fn fn) {
  return Async<void>::completed().then(context, std::move(fn));
}

// --- implementation ----------------------------------------------------------

namespace detail {

// Completes `target` with what `fn` produces; exceptions become errors.
template <class R, class Target, class Call>
void completeFrom(const AsyncSource<Target>& target, Call&& call) {
  try {
    if constexpr (IsAsync<R>::value) {
      target.forward(call());
    } else if constexpr (std::is_void_v<R>) {
      call();
      target.complete();
    } else {
      target.complete(call());
    }
  } catch (...) {
    target.fail(errorFromCurrentException());
  }
}

inline PlatformError notQueued(const ExecutionContext& context) {
  return PlatformError(ErrorCode::Fail, std::string("continuation could not be queued on ") + context.name());
}

}  // namespace detail

template <class T>
void AsyncSource<T>::forward(const Async<T>& other) const {
  auto state = other.state_;
  auto self = *this;
  state->whenDone([state, self] {
    if (state->error()) {
      self.fail(*state->error());
    } else if constexpr (std::is_void_v<T>) {
      self.complete();
    } else {
      self.complete(*state->value());
    }
  });
}

template <class T>
template <class Fn>
auto Async<T>::then(ExecutionContext& context, Fn fn) const {
  using Ret = typename detail::ThenResult<T, Fn>::type;
  using Next = typename detail::Flattened<Ret>::type;

  AsyncSource<Next> next;
  auto state = state_;
  ExecutionContext* where = &context;
  state->whenDone([state, where, fn = std::move(fn), next]() mutable {
    if (state->error()) {  // skip this step
      next.fail(*state->error());
      return;
    }
    const bool queued = where->post([state, fn = std::move(fn), next]() mutable {
      detail::completeFrom<Ret>(next, [&]() -> Ret {
        if constexpr (std::is_void_v<T>) {
          return fn();
        } else {
          return fn(*state->value());
        }
      });
    });
    if (!queued) next.fail(detail::notQueued(*where));
  });
  return next.async();
}

template <class T>
template <class Fn>
auto Async<T>::onError(ExecutionContext& context, Fn fn) const {
  using Ret = std::invoke_result_t<Fn, const PlatformError&>;
  static_assert(std::is_void_v<Ret> || std::is_same_v<Ret, T>,
                "an error handler returns nothing or a replacement value");
  using Next = std::conditional_t<std::is_void_v<Ret>, void, T>;

  AsyncSource<Next> next;
  auto state = state_;
  ExecutionContext* where = &context;
  state->whenDone([state, where, fn = std::move(fn), next]() mutable {
    if (!state->error()) {  // nothing to handle: pass the outcome on
      if constexpr (std::is_void_v<Next>) {
        next.complete();
      } else {
        next.complete(*state->value());
      }
      return;
    }
    const bool queued = where->post([state, fn = std::move(fn), next]() mutable {
      detail::completeFrom<Ret>(next, [&]() -> Ret { return fn(*state->error()); });
    });
    if (!queued) next.fail(detail::notQueued(*where));
  });
  return next.async();
}

// Waits up to `timeout` for pending async chains and work items (draining the
// dispatchers the caller owns meanwhile), then closes the dispatchers and the
// pool: later posts return false. True when everything finished in time.
// HTTP requests still under way after 2 s are broken off (they fail as
// canceled), so a slow server never holds the exit longer than that.
// Long-running loops must have been asked to cancel first.
bool shutdown(std::chrono::milliseconds timeout);

// Tests: accept work again after shutdown().
void reopenAfterShutdownForTesting();

}  // namespace platform
