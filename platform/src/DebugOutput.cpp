#include "platform/DebugOutput.h"

#include <cstdio>
#include <mutex>

#include "platform/HostConfig.h"

namespace platform {
namespace {

struct Sink {
  std::mutex mutex;
  std::string logPath;          // the file currently open, if any
  std::FILE* logFile = nullptr;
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
  s.logPath = wanted;
  if (!wanted.empty()) {
    s.logFile = std::fopen(wanted.c_str(), "ae");
    if (!s.logFile) std::fprintf(stderr, "veltrax: warning: cannot open the log file\n");
  }
}

}  // namespace

void debugOutput(std::string_view text) {
  // Read the configuration before taking our lock: loading it may warn.
  const std::string wanted = hostString("log_file").value_or("");
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  syncLogFile(s, wanted);
  if (s.logFile) {
    std::fprintf(s.logFile, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(s.logFile);
  }
  if (s.captureDepth > 0) s.captured.emplace_back(text);
}

void logWarning(std::string_view text) {
  std::string line = "warning: ";
  line.append(text);
  debugOutput(line);
}

ScopedDebugOutputCapture::ScopedDebugOutputCapture() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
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
