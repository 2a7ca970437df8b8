#pragma once
// Watches data folders for the temporary files of our atomic writers
// (".<name>.tmp-..."), so a kill can land right inside a write.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace reliability {

inline bool isTemporaryName(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos;
}

class TemporaryWatch {
 public:
  explicit TemporaryWatch(std::initializer_list<std::filesystem::path> folders)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const auto& folder : folders) {
      std::error_code ignored;
      std::filesystem::create_directories(folder, ignored);
      inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
  }
  ~TemporaryWatch() { ::close(fd_); }
  TemporaryWatch(const TemporaryWatch&) = delete;
  TemporaryWatch& operator=(const TemporaryWatch&) = delete;

  // Waits up to `timeoutMs` for temporaries; returns how many appeared.
  int wait(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return 0;
    alignas(inotify_event) char buffer[4096];
    int seen = 0;
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && isTemporaryName(event->name)) ++seen;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    return seen;
  }

 private:
  int fd_;
};

}  // namespace reliability
