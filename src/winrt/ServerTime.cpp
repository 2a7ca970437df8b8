#include "winrt/ServerTime.h"

#include <string>

#include "foundation/QZClock.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Http.h"
#include "winrt/ServerTimeAnswer.h"

platform::Async<void> requestServerTime() {
  // The clock and the scheduler belong to the game thread, so both outcomes
  // are delivered there. The address is never logged.
  return platform::httpGet(platform::serverTimeUrl())
      .then(platform::gameThreadQueue(),
            [](const platform::HttpResponse& response) {
              if (const auto milliseconds = checkServerTimeAnswer(response.status, response.body)) {
                QZClock::sharedClock()->setServerTime(std::to_string(*milliseconds).c_str());
              } else {
                // The body is outside data: only its size goes to the log.
                platform::logWarning("server time: refused the answer (status " + std::to_string(response.status) +
                                     ", " + std::to_string(response.body.size()) + " bytes)");
                QZClock::sharedClock()->invalidate();
              }
            })
      .onError(platform::gameThreadQueue(), [](const platform::PlatformError& error) {
        platform::logWarning("server time: request failed: " + error.message());
        QZClock::sharedClock()->invalidate();
      });
}
