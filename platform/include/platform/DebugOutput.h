#pragma once
// The debug output: one line per call, to stderr and, when the host
// configuration names one ("log_file"), appended to that file.
// Never pass secrets (account ids, service addresses, request bodies) here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

void debugOutput(std::string_view text);

// A warning line, prefixed so it stands out in the log.
void logWarning(std::string_view text);

// Tests: while one of these lives, lines are also recorded here (stderr and
// the log file still receive them).
class ScopedDebugOutputCapture {
 public:
  ScopedDebugOutputCapture();
  ~ScopedDebugOutputCapture();
  ScopedDebugOutputCapture(const ScopedDebugOutputCapture&) = delete;
  ScopedDebugOutputCapture& operator=(const ScopedDebugOutputCapture&) = delete;

  std::vector<std::string> lines() const;
  // How many recorded lines contain the given text.
  std::size_t count(std::string_view needle) const;
};

}  // namespace platform
