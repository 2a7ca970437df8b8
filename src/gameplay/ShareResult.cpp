/*
 * Passes a picture's path and its texts to the installed share handler on the UI thread.
 */
#include "gameplay/ShareResult.h"

#include <mutex>

#include "foundation/HostServices.h"
#include "platform/DebugOutput.h"

namespace {

std::mutex handlerMutex;
ShareHandler installedHandler;

ShareHandler currentHandler() {
  std::lock_guard<std::mutex> lock(handlerMutex);
  // Returned as a copy, so the lock is free again before the handler runs and the handler may call
  // setShareHandler itself.
  return installedHandler;
}

}  // namespace

void setShareHandler(ShareHandler handler) {
  std::lock_guard<std::mutex> lock(handlerMutex);
  installedHandler = std::move(handler);
}

void shareResult(const std::string& imagePath, const std::string& title, const std::string& text) {
  // Copies the strings, since the caller's may be gone when the task runs.
  ShareRequest request{imagePath, title, text};
  runOnUIThread([request = std::move(request)] {
    // Read on the UI thread: a share installed after the post still gets it.
    if (ShareHandler handler = currentHandler()) {
      handler(request);
    } else {
      platform::debugOutput("Share: no share is available here; the picture stays at " + request.imagePath);
    }
  });
}
