/*
 * Provides a lock shared between processes by name, built on flock over a file in the locks
 * folder. NamedLock::open checks the name and creates the file, the locking methods take the flock
 * on its descriptor, and unlocking or closing that descriptor gives it up. Each NamedLock owns its
 * descriptor, and -1 marks a moved-from handle.
 */
#include "platform/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/DataFolders.h"

namespace platform {

// No '/' is accepted, so the name stays a single path component, at most 205 characters once
// NamedLock::open adds ".lock".
bool isValidLockName(std::string_view name) noexcept {
  if (name.empty() || name.size() > 200) return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '.' || c == '-' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

Result<NamedLock> NamedLock::open(std::string_view name) {
  if (!isValidLockName(name))
    return PlatformError(ErrorCode::InvalidArgument,
                         "a lock name may contain only letters, digits, '.', '-' and '_'");
  auto folder = dataFolder(DataFolder::Locks);
  if (!folder) return folder.error();
  const auto path = folder.value() / (std::string(name) + ".lock");
  // O_CLOEXEC matters because a flock lasts while any duplicate of the descriptor is open, so a
  // program started by exec could otherwise keep it held.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    return PlatformError(error == ENOENT ? ErrorCode::NotFound : ErrorCode::Io,
                         "cannot create the lock \"" + std::string(name) + "\": " + std::strerror(error));
  }
  return NamedLock(fd);
}

NamedLock::NamedLock(NamedLock&& other) noexcept : fd_(other.fd_), held_(other.held_) {
  other.fd_ = -1;
  other.held_ = false;
}

NamedLock& NamedLock::operator=(NamedLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    held_ = other.held_;
    other.fd_ = -1;
    other.held_ = false;
  }
  return *this;
}

NamedLock::~NamedLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the flock
}

Result<void> NamedLock::lock() {
  if (fd_ < 0) return PlatformError(ErrorCode::Fail, "lock handle is empty");
  while (::flock(fd_, LOCK_EX) != 0) {
    // A signal ended the wait before the lock was taken, so wait again.
    if (errno == EINTR) continue;
    return PlatformError(ErrorCode::Io, std::string("cannot take the lock: ") + std::strerror(errno));
  }
  held_ = true;
  return {};
}

bool NamedLock::tryLock() {
  if (fd_ < 0) return false;
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
  held_ = true;
  return true;
}

// Tries at least once, even with a zero or negative timeout, and the last sleep may run past the
// deadline.
bool NamedLock::tryLockFor(std::chrono::milliseconds timeout) {
  // flock has no timed wait; poll briefly instead.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (tryLock()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void NamedLock::unlock() {
  if (fd_ >= 0 && held_) ::flock(fd_, LOCK_UN);
  held_ = false;
}

}  // namespace platform
