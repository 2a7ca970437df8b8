#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

Result<void> writeFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  if (path.filename().empty()) {
    return PlatformError(ErrorCode::InvalidArgument, "no file name in " + path.string());
  }
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Hidden, and named after the target, so a leftover from a crash is recognisable.
  std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return systemError("cannot create a temporary file in", folder, errno);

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
