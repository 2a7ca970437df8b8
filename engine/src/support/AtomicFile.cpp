#include "support/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace cocos2d::detail {

namespace {

std::string describe(const char* step, const std::string& path) {
  return std::string(step) + " \"" + path + "\": " + std::strerror(errno);
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string& error) {
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) {
    error = describe("cannot create a temporary file for", path);
    return false;
  }
  const std::string temp(tempName.data());

  auto fail = [&](const char* step) {
    error = describe(step, temp);
    return false;
  };
  bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) || fail("cannot write");
  ok = ok && (::fsync(fd) == 0 || fail("cannot sync"));
  if (::close(fd) != 0 && ok) ok = fail("cannot close");
  ok = ok && (::rename(temp.c_str(), path.c_str()) == 0 || fail("cannot rename"));
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }

  // Make the rename itself durable.
  const std::string folder = folderOf(path);
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace cocos2d::detail
