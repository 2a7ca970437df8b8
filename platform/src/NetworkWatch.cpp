#include "platform/NetworkWatch.h"

#include <mutex>

#include "platform/Dispatcher.h"
#include "platform/Network.h"

namespace platform {
namespace {

struct Watch {
  std::mutex mutex;
  DispatcherTimer timer{uiDispatcher()};
  EventToken token;
};

// Never destroyed, like the UI dispatcher it ticks on.
Watch& watch() {
  static Watch* instance = new Watch();
  return *instance;
}

}  // namespace

void startNetworkWatch(std::chrono::milliseconds interval) {
  Watch& w = watch();
  std::lock_guard lock(w.mutex);
  if (!w.token) {
    w.token = w.timer.tick().add([] { checkNetworkNow(); });
    checkNetworkNow();  // the baseline later checks compare against
  }
  w.timer.setInterval(interval);
  w.timer.start();
}

void stopNetworkWatch() {
  Watch& w = watch();
  std::lock_guard lock(w.mutex);
  w.timer.stop();
}

}  // namespace platform
