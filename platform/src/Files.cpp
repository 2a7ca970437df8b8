#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

std::string describeErrno(int error) { return std::strerror(error); }

PlatformError systemError(const std::string& what, const std::filesystem::path& path, int error) {
  const ErrorCode code = (error == ENOENT || error == ENOTDIR) ? ErrorCode::NotFound : ErrorCode::Io;
  return PlatformError(code, what + " " + path.string() + ": " + describeErrno(error));
}

// Closes the descriptor when it goes out of scope unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the kernel accepted the close.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

Result<void> syncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return systemError("cannot open folder", folder, errno);
  // Some file systems cannot sync a folder at all; that is not a failure of ours.
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) {
    return systemError("cannot sync folder", folder, errno);
  }
  return {};
}

// Our temporaries: hidden, named after the target, so a leftover from a
// crash is recognisable ("." + name + kTempMarker + six random characters).
constexpr std::string_view kTempMarker = ".tmp-";

// Creates the temporary and locks it, through a second descriptor, for as
// long as the write lasts, so removeStaleTemporaries can tell a live write
// from a killed one. The lock outlives the writing descriptor, whose close
// must come before the rename (watchers see the file closed, then renamed).
// A temporary the cleaner removed before we locked it is made again.
Result<void> createLockedTemporary(const std::filesystem::path& folder, const std::filesystem::path& path,
                                   std::string& temp, int& out, int& lock) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp = (folder / ("." + path.filename().string() + std::string(kTempMarker) + "XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return systemError("cannot create a temporary file in", folder, errno);
    const int lockFd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd >= 0) {
      while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
      }
      struct stat info {};
      if (::fstat(lockFd, &info) == 0 && info.st_nlink > 0) {
        out = fd;
        lock = lockFd;
        return {};
      }
      ::close(lockFd);
    }
    ::close(fd);
  }
  return PlatformError(ErrorCode::Io, "cannot keep a temporary file in " + folder.string());
}

}  // namespace

Result<void> writeFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  if (path.filename().empty()) {
    return PlatformError(ErrorCode::InvalidArgument, "no file name in " + path.string());
  }
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp;
  int rawFd = -1;
  int rawLock = -1;
  if (auto created = createLockedTemporary(folder, path, temp, rawFd, rawLock); !created) return created.error();
  FileDescriptor lock(rawLock);  // released last, after the rename
  FileDescriptor fd(rawFd);

  auto fail = [&](const std::string& what, int error) -> Result<void> {
    ::unlink(temp.c_str());
    return systemError(what, path, error);
  };
  if (::fchmod(fd.get(), 0600) != 0) return fail("cannot set the mode of the temporary for", errno);
  if (!writeAll(fd.get(), bytes)) return fail("cannot write", errno);
  if (::fsync(fd.get()) != 0) return fail("cannot sync", errno);
  if (fd.close() != 0) return fail("cannot close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);
  return syncFolder(folder);
}

namespace {

std::string utcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[80];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// The number ending an older copy's name ("<name>.<tag>-<stamp>-<number>").
unsigned long copyNumber(const std::filesystem::path& copy) {
  const std::string name = copy.filename().string();
  const std::size_t dash = name.rfind('-');
  return dash == std::string::npos ? 0 : std::strtoul(name.c_str() + dash + 1, nullptr, 10);
}

// The older copies, newest first. Each gets the next number, so the order
// holds whatever the clock did in between.
std::vector<std::filesystem::path> stampedCopies(const std::filesystem::path& plain) {
  std::vector<std::filesystem::path> copies;
  const std::string prefix = plain.filename().string() + "-";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(plain.parent_path(), error)) {
    if (entry.path().filename().string().starts_with(prefix)) copies.push_back(entry.path());
  }
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return copyNumber(a) > copyNumber(b); });
  return copies;
}

std::filesystem::path plainCopyPath(const std::filesystem::path& path, std::string_view tag) {
  std::filesystem::path plain = path;
  plain += ".";
  plain += std::string(tag);
  return plain;
}

}  // namespace

Result<void> keepAside(const std::filesystem::path& path, std::string_view tag) {
  const std::filesystem::path plain = plainCopyPath(path, tag);
  std::error_code error;
  if (std::filesystem::exists(plain, error)) {
    const auto older = stampedCopies(plain);
    const unsigned long number = older.empty() ? 1 : copyNumber(older.front()) + 1;
    std::filesystem::path stamped = plain;
    stamped += "-" + utcStamp() + "-" + std::to_string(number);
    std::filesystem::rename(plain, stamped, error);
  }
  if (::rename(path.c_str(), plain.c_str()) != 0) return systemError("cannot move aside", path, errno);
  const auto older = stampedCopies(plain);
  for (std::size_t i = kKeptAsideCopies - 1; i < older.size(); ++i) std::filesystem::remove(older[i], error);
  return {};
}

std::vector<std::filesystem::path> keptAsideCopies(const std::filesystem::path& path, std::string_view tag) {
  const std::filesystem::path plain = plainCopyPath(path, tag);
  std::vector<std::filesystem::path> copies;
  std::error_code error;
  if (std::filesystem::exists(plain, error)) copies.push_back(plain);
  for (auto& older : stampedCopies(plain)) copies.push_back(std::move(older));
  return copies;
}

std::size_t removeStaleTemporaries(const std::filesystem::path& folder) {
  std::size_t removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::size_t marker = name.rfind(kTempMarker);
    if (name.size() < 2 || name[0] != '.' || marker == std::string::npos ||
        name.size() != marker + kTempMarker.size() + 6 || !entry.is_regular_file(error))
      continue;
    FileDescriptor fd(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) continue;
    // A writer holds the lock until its rename: a free lock means it died.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

Result<std::string> readFile(const std::filesystem::path& path, std::size_t cap) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return systemError("cannot open", path, errno);

  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return systemError("cannot inspect", path, errno);
  if (S_ISDIR(info.st_mode)) return systemError("cannot read", path, EISDIR);

  std::string contents;
  // The size is only a hint: the file may grow or shrink while we read.
  if (info.st_size > 0) {
    contents.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), cap) + 1);
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return systemError("cannot read", path, errno);
    }
    if (got == 0) break;
    if (contents.size() + static_cast<std::size_t>(got) > cap) {
      return PlatformError(ErrorCode::TooLarge,
                           path.string() + " is larger than " + std::to_string(cap) + " bytes");
    }
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  return contents;
}

}  // namespace platform
