/*
 * Sends each line to one process-wide log function, or to stderr while none is set.
 */
#include "b2compat/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace b2compat {
namespace {

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogFunction& sink() {
  static LogFunction function;
  return function;
}

}  // namespace

void setLogFunction(LogFunction function) {
  std::lock_guard lock(sinkMutex());
  sink() = std::move(function);
}

void log(std::string_view line) {
  LogFunction function;
  {
    std::lock_guard lock(sinkMutex());
    // Copied under the lock but called after it, so the function may itself log or call
    // setLogFunction without deadlock.
    function = sink();
  }
  if (function) {
    function(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace b2compat
