/*
 * Keeps what the game and its host exchange: display scale, quit requests and whether a rewarded
 * video is showing. The host installs callbacks, the game calls plain functions, and with no
 * callback set these do nothing or answer false.
 */
#include "foundation/HostBridge.h"

#include <stdexcept>

#include "cocos2d.h"

namespace {

double displayScale = 1.0;
std::function<void()> quitHandler;
int quitRequests = 0;
std::function<bool()> videoShowingQuery;
bool videoTestAnswer = false;
bool videoShowing = false;
bool videoQueryFails = false;

}  // namespace

double hostDisplayScale() { return displayScale; }
void setHostDisplayScale(double scale) { displayScale = scale > 0 ? scale : 1.0; }

void requestHostQuit() {
  // Counted before the handler runs, and also when none is set.
  ++quitRequests;
  if (quitHandler) quitHandler();
}

void setHostQuitHandler(std::function<void()> handler) { quitHandler = std::move(handler); }
int hostQuitRequests() { return quitRequests; }

bool isRewardedVideoShowing() {
  // A standard exception from the query is logged and counts as no video showing.
  try {
    if (videoTestAnswer) {
      if (videoQueryFails) throw std::runtime_error("video state unavailable");
      return videoShowing;
    }
    return videoShowingQuery ? videoShowingQuery() : false;
  } catch (const std::exception& error) {
    cocos2d::CCLog("WinRT Exception: %s", error.what());
    return false;
  }
}

void setRewardedVideoShowingQuery(std::function<bool()> query) { videoShowingQuery = std::move(query); }

void setRewardedVideoShowingForTests(bool showing, bool fails) {
  // Stays set from here on, so the installed query is no longer asked.
  videoTestAnswer = true;
  videoShowing = showing;
  videoQueryFails = fails;
}
