#include "platform/Async.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "HttpShutdown.h"
#include "Pending.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"

namespace platform {
namespace detail {

void reportUnhandledError(const PlatformError& error) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(error.code()));
  debugOutput(std::string("unhandled async error ") + code + ": " + error.message());
}

PlatformError errorFromCurrentException() {
  try {
    throw;
  } catch (const PlatformError& e) {
    return e;
  } catch (const std::exception& e) {
    return PlatformError(ErrorCode::Fail, e.what());
  } catch (...) {
    return PlatformError(ErrorCode::Fail, "unknown exception in a continuation");
  }
}

}  // namespace detail

namespace {

// The longest the exit waits for HTTP requests under way; a server that
// trickles its answer would otherwise hold it for the whole time-out.
constexpr std::chrono::milliseconds kRequestWaitAtExit{2000};

}  // namespace

bool shutdown(std::chrono::milliseconds timeout) {
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + timeout;
  // Continuations bound for a dispatcher this thread owns can only run if we
  // keep draining it while we wait.
  const auto drainOwnDispatchers = [] {
    for (Dispatcher* dispatcher : {&uiDispatcher(), &gameThreadQueue()})
      if (dispatcher->hasThreadAccess()) dispatcher->drain();
  };
  bool finished = detail::waitForNothingPending(std::min(deadline, started + kRequestWaitAtExit), drainOwnDispatchers);
  if (!finished) {
    // What is left besides the requests (saves, say) gets the rest of the time.
    detail::stopHttpRequests();
    finished = detail::waitForNothingPending(deadline, drainOwnDispatchers);
  }
  if (!finished)
    debugOutput("shutdown: " + std::to_string(detail::pendingCount()) +
                " operations still pending when the time ran out");
  detail::setShutDown(true);
  uiDispatcher().shutdown();
  gameThreadQueue().shutdown();
  return finished;
}

void reopenAfterShutdownForTesting() {
  detail::setShutDown(false);
  detail::reopenHttpRequests();
  uiDispatcher().reopen();
  gameThreadQueue().reopen();
}

}  // namespace platform
