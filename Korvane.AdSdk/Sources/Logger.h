#pragma once
// Tagged log lines to the platform's debug output, filtered by the
// library-wide level. Logging never changes behaviour and never throws.
// Never log account identifiers, keys, service addresses or request bodies.
#include <atomic>
#include <string>
#include <string_view>

#include "AdSdk.h"

namespace korvane::adsdk {

class Logger {
 public:
  explicit Logger(std::string tag) : tag_(std::move(tag)) {}

  void error(std::string_view message) const noexcept { write(LogLevel::Error, message); }
  void info(std::string_view message) const noexcept { write(LogLevel::Info, message); }
  void debug(std::string_view message) const noexcept { write(LogLevel::Debug, message); }

  static void setLevel(LogLevel level) noexcept;
  static LogLevel level() noexcept;

 private:
  void write(LogLevel level, std::string_view message) const noexcept;
  std::string tag_;
};

}  // namespace korvane::adsdk
