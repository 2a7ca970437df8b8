#pragma once
// A lock shared by every process of the user, by name: an flock on
// locks/<name>.lock in the data root. The system releases it when its holder
// dies, so a crashed writer never leaves it stuck.
//
// Names may contain only ASCII letters, digits, '.', '-' and '_' (1 to 200
// of them), so no path can ever be built from one.
#include <chrono>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace platform {

bool isValidLockName(std::string_view name) noexcept;

class NamedLock {
 public:
  // Creates the lock file when needed; errors: InvalidArgument for a bad
  // name, Io (or NotFound) when the file cannot be created.
  static Result<NamedLock> open(std::string_view name);

  NamedLock(NamedLock&& other) noexcept;
  NamedLock& operator=(NamedLock&& other) noexcept;
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;
  ~NamedLock();  // releases the lock if held

  // Each handle is its own holder, even within one process.
  Result<void> lock();
  bool tryLock();
  bool tryLockFor(std::chrono::milliseconds timeout);
  void unlock();
  bool isHeld() const noexcept { return held_; }

 private:
  explicit NamedLock(int fd) : fd_(fd) {}
  int fd_ = -1;
  bool held_ = false;
};

// Holds a NamedLock for a scope.
class NamedLockGuard {
 public:
  explicit NamedLockGuard(NamedLock& lock) : lock_(lock) {}
  ~NamedLockGuard() { lock_.unlock(); }
  NamedLockGuard(const NamedLockGuard&) = delete;
  NamedLockGuard& operator=(const NamedLockGuard&) = delete;

 private:
  NamedLock& lock_;
};

}  // namespace platform
