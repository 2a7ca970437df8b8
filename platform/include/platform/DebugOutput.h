#pragma once
// The debug output: one line per call, to stderr and, when the host
// configuration names one ("log_file"), appended to that file.
// Never pass secrets (account ids, service addresses, request bodies) here.
//
// Each line has a level. By default errors and warnings are written and
// debug lines dropped; VELTRAX_LOG=debug writes everything, VELTRAX_LOG=error
// errors only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Most severe first: a level shows every line at it or above it.
enum class LogLevel { error, warning, debug };

// The level in force: VELTRAX_LOG at the first call (warning when unset or
// not a level name), or what setLogLevel chose since.
LogLevel logLevel();
void setLogLevel(LogLevel level);
bool logShows(LogLevel level);
// "error", "warning" or "debug" (any case); nothing for other text.
std::optional<LogLevel> logLevelNamed(std::string_view name);

// A warning-level line: something failed or was refused and the program
// carries on.
void debugOutput(std::string_view text);
// Tracing for developers, written only at VELTRAX_LOG=debug.
void debugTrace(std::string_view text);

// A warning line, prefixed so it stands out in the log.
void logWarning(std::string_view text);

// Tests: sets the level for the scope and puts the previous one back.
class ScopedLogLevel {
 public:
  explicit ScopedLogLevel(LogLevel level) : m_previous(logLevel()) { setLogLevel(level); }
  ~ScopedLogLevel() { setLogLevel(m_previous); }
  ScopedLogLevel(const ScopedLogLevel&) = delete;
  ScopedLogLevel& operator=(const ScopedLogLevel&) = delete;

 private:
  LogLevel m_previous;
};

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
