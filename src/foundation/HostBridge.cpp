#include "foundation/HostBridge.h"

#include <stdexcept>

#include "cocos2d.h"

namespace {

double displayScale = 1.0;
std::function<void()> quitHandler;
int quitRequests = 0;
bool videoShowing = false;
bool videoQueryFails = false;

}  // namespace

double hostDisplayScale() { return displayScale; }
void setHostDisplayScale(double scale) { displayScale = scale > 0 ? scale : 1.0; }

void requestHostQuit() {
  ++quitRequests;
  if (quitHandler) quitHandler();
}

void setHostQuitHandler(std::function<void()> handler) { quitHandler = std::move(handler); }
int hostQuitRequests() { return quitRequests; }

// The ad library does not report its video state yet; the answer stays false
// until it does.
bool isRewardedVideoShowing() {
  try {
    if (videoQueryFails) throw std::runtime_error("video state unavailable");
    return videoShowing;
  } catch (const std::exception& error) {
    cocos2d::CCLog("WinRT Exception: %s", error.what());
    return false;
  }
}

void setRewardedVideoShowingForTests(bool showing, bool fails) {
  videoShowing = showing;
  videoQueryFails = fails;
}
