#include "winrt/GameInput.h"

#include <set>

#include "gameplay/GameController.h"
#include "platform/Dispatcher.h"
#include "winrt/HostInput.h"

namespace {

// Keys pressed in the batch of host events the game thread is running now
// (game thread only). A quick tap brings its press and release in the same
// batch; applied together, the menus would never see the press.
std::set<int> pressedThisBatch;

void releaseUnlessHeldAgain(int virtualKey) {
  // Pressed again since: the later press stands.
  if (HostInput::instance().isKeyHeld(virtualKey)) return;
  GameController::applyKeyUp(virtualKey);
}

}  // namespace

void connectGameInput() {
  pressedThisBatch.clear();
  HostInputSink sink;
  sink.initialize = [] {
    GameController::initialize(HostInput::instance().keyboardPresent(),
                               [](int virtualKey) { return HostInput::instance().isKeyHeld(virtualKey); });
  };
  sink.key = [](const HostKeyEvent& event) {
    const int key = event.virtualKey;
    if (event.down) {
      GameController::applyKeyDown(key);
      // Work posted while the queue drains runs in the next batch, after a frame.
      if (pressedThisBatch.insert(key).second)
        platform::gameThreadQueue().post([key] { pressedThisBatch.erase(key); });
    } else if (pressedThisBatch.count(key) != 0) {
      platform::gameThreadQueue().post([key] { releaseUnlessHeldAgain(key); });
    } else {
      GameController::applyKeyUp(key);
    }
  };
  sink.releaseAllKeys = [](bool) { GameController::applyReleaseAllKeys(); };
  HostInput::instance().setSink(std::move(sink));
}
