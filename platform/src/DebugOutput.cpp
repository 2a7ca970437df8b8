/*
 * Sends log lines to stderr, to an optional log file and to an in-memory capture. debugOutput and
 * debugTrace filter by level and hand what passes to writeLine, which serves the three outputs
 * under one mutex, so lines from different threads do not mix. The level is read from the
 * environment on first use and then cached in an atomic; setLogLevel replaces it at any time.
 * Captures see only what passed the filter.
 */
#include "platform/DebugOutput.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/HostConfig.h"

namespace platform {
namespace {

struct Sink {
  std::mutex mutex;
  std::string logPath;          // the file currently open, if any
  std::FILE* logFile = nullptr;
  // The number of live captures; nested ones share the list below.
  int captureDepth = 0;
  std::vector<std::string> captured;
};

Sink& sink() {
  // Never destroyed: threads and other singletons may still use it while the process exits.
  static auto* instance = new Sink;
  return *instance;
}

// Reopens the log file when the configured path changed since the last line.
void syncLogFile(Sink& s, const std::string& wanted) {
  if (wanted == s.logPath) return;
  if (s.logFile) std::fclose(s.logFile);
  s.logFile = nullptr;
  // Recorded even if the open below fails, so a bad path warns once and is not tried again until
  // the setting changes.
  s.logPath = wanted;
  if (!wanted.empty()) {
    s.logFile = std::fopen(wanted.c_str(), "ae");
    // Goes straight to stderr: the caller holds the sink's mutex, and logWarning would try to lock
    // it again.
    if (!s.logFile) std::fprintf(stderr, "veltrax: warning: cannot open the log file\n");
  }
}

void writeLine(std::string_view text) {
  // Read the configuration before taking our lock: loading it may warn.
  const std::string wanted = hostString("log_file").value_or("");
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  // The explicit length is needed because a string_view may lack a terminating null.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  syncLogFile(s, wanted);
  if (s.logFile) {
    std::fprintf(s.logFile, "%.*s\n", static_cast<int>(text.size()), text.data());
    // Flushed per line, so a crash does not lose lines still in the buffer.
    std::fflush(s.logFile);
  }
  if (s.captureDepth > 0) s.captured.emplace_back(text);
}

constexpr int kLevelUnread = -1;
std::atomic<int> g_level{kLevelUnread};

// The level VELTRAX_LOG names; nothing when it names none.
std::optional<LogLevel> levelFromEnvironment(bool* unknown) {
  const char* setting = std::getenv("VELTRAX_LOG");
  *unknown = false;
  if (!setting || !*setting) return std::nullopt;
  const auto level = logLevelNamed(setting);
  *unknown = !level;
  return level;
}

}  // namespace

// Ignores case but needs the whole name: "Debug" matches, while "debug " with a trailing space
// gives nothing.
std::optional<LogLevel> logLevelNamed(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "error") return LogLevel::error;
  if (lower == "warning") return LogLevel::warning;
  if (lower == "debug") return LogLevel::debug;
  return std::nullopt;
}

LogLevel logLevel() {
  int level = g_level.load(std::memory_order_relaxed);
  if (level != kLevelUnread) return static_cast<LogLevel>(level);
  bool unknown = false;
  const LogLevel wanted = levelFromEnvironment(&unknown).value_or(LogLevel::warning);
  // The level is stored before the warning is logged, because logWarning comes back through
  // logLevel and must find it set. Only the thread whose exchange succeeds warns, so the message
  // appears at most once.
  int unread = kLevelUnread;
  // Two threads may read the variable at once; the first answer stays.
  if (g_level.compare_exchange_strong(unread, static_cast<int>(wanted)) && unknown)
    logWarning(std::string("VELTRAX_LOG=") + std::getenv("VELTRAX_LOG") + " is not error, warning or debug; warnings are shown");
  return static_cast<LogLevel>(g_level.load(std::memory_order_relaxed));
}

void setLogLevel(LogLevel level) { g_level.store(static_cast<int>(level), std::memory_order_relaxed); }

// Compares numeric values, so the order of the enumerators decides what is shown: a line passes
// when its level is not above the current one.
bool logShows(LogLevel level) { return static_cast<int>(level) <= static_cast<int>(logLevel()); }

void debugOutput(std::string_view text) {
  if (logShows(LogLevel::warning)) writeLine(text);
}

void debugTrace(std::string_view text) {
  if (logShows(LogLevel::debug)) writeLine(text);
}

void logWarning(std::string_view text) {
  std::string line = "warning: ";
  line.append(text);
  debugOutput(line);
}

ScopedDebugOutputCapture::ScopedDebugOutputCapture() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  // Only the outermost capture starts with an empty list; a nested one also sees the lines
  // gathered before it began.
  if (s.captureDepth++ == 0) s.captured.clear();
}

ScopedDebugOutputCapture::~ScopedDebugOutputCapture() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (--s.captureDepth == 0) s.captured.clear();
}

std::vector<std::string> ScopedDebugOutputCapture::lines() const {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return s.captured;
}

// Counts matching lines, not matches: a line holding the needle twice adds one, and an empty
// needle matches every captured line.
std::size_t ScopedDebugOutputCapture::count(std::string_view needle) const {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  std::size_t n = 0;
  for (const auto& line : s.captured) {
    if (line.find(needle) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace platform
