#include "winrt/GameInput.h"

#include "gameplay/GameController.h"
#include "winrt/HostInput.h"

void connectGameInput() {
  HostInputSink sink;
  sink.initialize = [] {
    GameController::initialize(HostInput::instance().keyboardPresent(),
                               [](int virtualKey) { return HostInput::instance().isKeyHeld(virtualKey); });
  };
  sink.key = [](const HostKeyEvent& event) {
    if (event.down) {
      GameController::applyKeyDown(event.virtualKey);
    } else {
      GameController::applyKeyUp(event.virtualKey);
    }
  };
  sink.releaseAllKeys = [](bool) { GameController::applyReleaseAllKeys(); };
  HostInput::instance().setSink(std::move(sink));
}
