#include "LibraryLifetime.h"

#include <atomic>

#include "platform/Dispatcher.h"

namespace korvane::adsdk {
namespace {

// Never destroyed, so a completion running during exit can still read it.
std::atomic<bool>& exiting() {
  static auto* flag = new std::atomic<bool>(false);
  return *flag;
}

// Static destruction of the library means the process is on its way out.
struct ExitWatch {
  ExitWatch() { exiting(); }
  ~ExitWatch() { exiting().store(true); }
} exitWatch;

}  // namespace

bool libraryClosing() noexcept { return exiting().load() || platform::uiDispatcher().isShutDown(); }

}  // namespace korvane::adsdk
