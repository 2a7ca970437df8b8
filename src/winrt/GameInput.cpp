#include "winrt/GameInput.h"

#include "gameplay/GameController.h"
#include "winrt/HostInput.h"

void connectGameInput() {
  GameController::clearQueuedKeys();
  HostInputSink sink;
  sink.initialize = [] {
    GameController::initialize(HostInput::instance().keyboardPresent(),
                               [](int virtualKey) { return HostInput::instance().isKeyHeld(virtualKey); });
  };
  // Keys and focus changes keep their order and reach the game a frame at a
  // time, so no tap is lost however short it is.
  sink.key = [](const HostKeyEvent& event) { GameController::queueKeyEvent(event.virtualKey, event.down); };
  sink.releaseAllKeys = [](bool deactivated) { GameController::queueFocusChange(deactivated); };
  sink.frame = [] { GameController::applyQueuedKeys(); };
  HostInput::instance().setSink(std::move(sink));
}
