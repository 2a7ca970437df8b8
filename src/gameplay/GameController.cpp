/*
 * Turns key changes into the pedal bytes of the running GameLayer and into one navigation flag per
 * action. Changes arrive either posted straight to the game thread or through the hostKeys queue,
 * which applyQueuedKeys empties; both ways end in the same apply methods. keyBindings maps a key
 * to its action first, and an unbound key changes nothing.
 */
#include "gameplay/GameController.h"

#include <utility>

#include "director/CCDirector.h"
#include "foundation/GameThread.h"
#include "foundation/StartupTables.h"
#include "gameplay/GameLayer.h"
#include "gameplay/KeyEventQueue.h"
#include "transitions/CCTransitionScene.h"

bool keyInputBlocked = false;

namespace {

GameController::KeyStateQuery keyStateQuery;
KeyEventQueue hostKeys;  // game thread

bool scenesSwitching() {
  cocos2d::CCDirector* director = cocos2d::CCDirector::existingDirector();
  return director && cocos2d::ccTransitionOf(director->getRunningScene()) != nullptr;
}

// Gives -1 for an unbound key; callers must test for it before using the action as an index into
// pendingNavKeys.
int actionOf(int virtualKey) {
  auto found = keyBindings.find(virtualKey);
  return found == keyBindings.end() ? -1 : found->second;
}

}  // namespace

int controllerKind = 0;

void GameController::initialize(bool keyboardFound, KeyStateQuery keyState) {
  // Only ever turns the flag on, so a later call without a keyboard does not take it back.
  if (keyboardFound) keyboardPresent = true;
  keyStateQuery = std::move(keyState);
  for (auto& flag : pendingNavKeys) flag = 0;
}

void GameController::onKeyDown(int virtualKey) { runOnGameThread([virtualKey] { applyKeyDown(virtualKey); }); }

void GameController::onKeyUp(int virtualKey) { runOnGameThread([virtualKey] { applyKeyUp(virtualKey); }); }

void GameController::releaseAllKeys() { runOnGameThread([] { applyReleaseAllKeys(); }); }

void GameController::setKeyState(int virtualKey, bool pressed) {
  if (keyInputBlocked) return;
  const int action = actionOf(virtualKey);
  if (action < 0) return;
  if (currentGameLayer) {
    if (action == kInputGas) currentGameLayer->gasPressed = pressed;
    if (action == kInputBrake) currentGameLayer->brakePressed = pressed;
  }
  pendingNavKeys[action] = pressed ? 1 : 0;
}

void GameController::applyKeyDown(int virtualKey) {
  const int action = actionOf(virtualKey);
  if (action < 0) return;
  if (action != kInputSelect) {
    setKeyState(virtualKey, true);
  } else if (!keyInputBlocked) {
    // Confirm fires on release; a flag left from an earlier release goes.
    pendingNavKeys[kInputSelect] = 0;
  }
}

// Select works the other way round from the rest: its press clears the flag and its release sets
// it, so one full press leaves exactly one confirm waiting. Other actions drop their flag and
// pedal here.
void GameController::applyKeyUp(int virtualKey) {
  const int action = actionOf(virtualKey);
  if (action < 0) return;
  if (action == kInputSelect) {
    setKeyState(virtualKey, true);
    return;
  }
  if (keyInputBlocked) return;
  if (currentGameLayer) {
    if (action == kInputGas) currentGameLayer->gasPressed = false;
    if (action == kInputBrake) currentGameLayer->brakePressed = false;
  }
  pendingNavKeys[action] = 0;
}

// Does not look at keyInputBlocked, so a held pedal is let go even while key events are being
// ignored.
void GameController::applyReleaseAllKeys() {
  if (currentGameLayer) {
    currentGameLayer->gasPressed = false;
    currentGameLayer->brakePressed = false;
  }
  for (auto& flag : pendingNavKeys) flag = 0;
  // A key still held counts again as a flag; its pedal waits for a new press.
  if (!keyStateQuery) return;
  // Flags are only raised here, so with two keys bound to one action either one being held is
  // enough.
  for (const auto& [key, action] : keyBindings)
    if (keyStateQuery(key)) pendingNavKeys[action] = 1;
}

void GameController::queueKeyEvent(int virtualKey, bool down) {
  KeyEventQueue::Event event;
  // The kind keeps its default, which applyQueuedKeys handles as a key press or release.
  event.virtualKey = virtualKey;
  event.down = down;
  hostKeys.push(event);
}

void GameController::queueFocusChange(bool deactivated) {
  KeyEventQueue::Event event;
  event.kind = KeyEventQueue::Event::Kind::FocusChange;
  event.deactivated = deactivated;
  hostKeys.push(event);
}

void GameController::applyFocusChange(bool deactivated) {
  if (!deactivated) {
    applyReleaseAllKeys();
    return;
  }
  // Nothing is marked again: the window that has the keys now is another.
  if (currentGameLayer) {
    currentGameLayer->gasPressed = false;
    currentGameLayer->brakePressed = false;
    // A run already paused is left alone, since setPaused(true) would reset the selected entry and
    // play the panel's opening again.
    if (!currentGameLayer->isPaused()) currentGameLayer->setPaused(true);
  }
  for (auto& flag : pendingNavKeys) flag = 0;
}

void GameController::applyQueuedKeys() {
  // Returning before takeFrame leaves the queue untouched, so the waiting events are applied once
  // the transition is over.
  if (scenesSwitching()) return;
  hostKeys.takeFrame(actionOf, [](const KeyEventQueue::Event& event) {
    if (event.kind == KeyEventQueue::Event::Kind::FocusChange) {
      applyFocusChange(event.deactivated);
    } else if (event.down) {
      applyKeyDown(event.virtualKey);
    } else {
      applyKeyUp(event.virtualKey);
    }
  });
}

std::size_t GameController::queuedKeyEvents() { return hostKeys.size(); }

void GameController::clearQueuedKeys() { hostKeys.clear(); }
