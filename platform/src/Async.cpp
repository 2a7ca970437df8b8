#include "platform/Async.h"

#include <cstdio>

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

bool shutdown(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Continuations bound for a dispatcher this thread owns can only run if we
  // keep draining it while we wait.
  const bool finished = detail::waitForNothingPending(deadline, [] {
    for (Dispatcher* dispatcher : {&uiDispatcher(), &gameThreadQueue()})
      if (dispatcher->hasThreadAccess()) dispatcher->drain();
  });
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
  uiDispatcher().reopen();
  gameThreadQueue().reopen();
}

}  // namespace platform
