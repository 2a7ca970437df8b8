#include "winrt/ServerTime.h"

#include <string>

#include "foundation/QZClock.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Http.h"

platform::Async<void> requestServerTime() {
  // The clock and the scheduler belong to the game thread, so both outcomes
  // are delivered there. The address is never logged.
  return platform::httpGet(platform::serverTimeUrl())
      .then(platform::gameThreadQueue(),
            [](const platform::HttpResponse& response) {
              if (response.status >= 200 && response.status < 300) {
                QZClock::sharedClock()->setServerTime(response.body.c_str());
              } else {
                platform::logWarning("server time: the server answered status " + std::to_string(response.status));
                QZClock::sharedClock()->invalidate();
              }
            })
      .onError(platform::gameThreadQueue(), [](const platform::PlatformError& error) {
        platform::logWarning("server time: request failed: " + error.message());
        QZClock::sharedClock()->invalidate();
      });
}
