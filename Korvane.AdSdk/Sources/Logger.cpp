#include "Logger.h"

#include "platform/DebugOutput.h"

namespace korvane::adsdk {
namespace {
// Errors show until the host chooses otherwise.
std::atomic<std::int32_t> gLevel{static_cast<std::int32_t>(LogLevel::Error)};
}  // namespace

void Logger::setLevel(LogLevel level) noexcept { gLevel.store(static_cast<std::int32_t>(level)); }
LogLevel Logger::level() noexcept { return static_cast<LogLevel>(gLevel.load()); }

void Logger::write(LogLevel level, std::string_view message) const noexcept {
  if (static_cast<std::int32_t>(level) > gLevel.load() || level == LogLevel::Disabled) return;
  try {
    std::string line;
    line.reserve(tag_.size() + message.size() + 3);
    line.append("[").append(tag_).append("] ").append(message);
    // Errors are the host's warnings; the library's news and tracing show
    // only when the host's log asks for everything.
    if (level == LogLevel::Error) {
      platform::debugOutput(line);
    } else {
      platform::debugTrace(line);
    }
  } catch (...) {
    // A log line that cannot be written is dropped.
  }
}

}  // namespace korvane::adsdk
