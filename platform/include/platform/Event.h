#pragma once
// A list of delegates. Handlers may be added or removed from any thread and
// from inside a handler; a handler removed during a raise is not called
// afterwards in that raise, and one added during a raise waits for the next.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

struct EventToken {
  std::int64_t value = 0;
  explicit operator bool() const noexcept { return value != 0; }
  friend bool operator==(EventToken, EventToken) = default;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken add(Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    std::lock_guard lock(mutex_);
    entry->token = EventToken{++lastToken_};
    auto entries = entries_ ? std::make_shared<Entries>(*entries_) : std::make_shared<Entries>();
    entries->push_back(std::move(entry));
    const EventToken token = entries->back()->token;
    entries_ = std::move(entries);
    return token;
  }

  // Returns false when the token was not (or no longer) registered.
  bool remove(EventToken token) {
    std::lock_guard lock(mutex_);
    if (!entries_) return false;
    auto found = std::find_if(entries_->begin(), entries_->end(),
                              [&](const auto& entry) { return entry->token == token; });
    if (found == entries_->end()) return false;
    (*found)->alive.store(false);
    auto entries = std::make_shared<Entries>();
    entries->reserve(entries_->size() - 1);
    for (const auto& entry : *entries_)
      if (entry->token != token) entries->push_back(entry);
    entries_ = std::move(entries);
    return true;
  }

  // Calls the handlers in the order they were added. The lock is not held
  // while handlers run, so they may add, remove or raise freely.
  void raise(Args... args) const {
    // The list is never changed in place (adding or removing makes a new
    // one), so a raise holds the one it found without copying it.
    std::shared_ptr<const Entries> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = entries_;
    }
    if (!snapshot) return;
    for (const auto& entry : *snapshot) {
      if (entry->alive.load()) entry->handler(args...);
    }
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_ ? entries_->size() : 0;
  }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
    std::atomic<bool> alive{true};
  };

  using Entries = std::vector<std::shared_ptr<Entry>>;

  mutable std::mutex mutex_;
  std::shared_ptr<const Entries> entries_;
  std::int64_t lastToken_ = 0;
};

}  // namespace platform
