// Key navigation of the run layer.
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GamePauseScreen.h"

void GameLayer::updateKeyNavigation() {
  // The offer's dialog takes the keys while it is open (its own step reads them).
  if (bonusDialog) return;
  if (takeNavKey(kInputMenu)) {
    keyBackClicked();
  } else if (takeNavKey(kInputBack)) {
    // Back pauses a running game; on the pause overlay or once the result has begun it goes
    // through keyBackClicked, like the menu key.
    if (resultTime > 0.01f || isPaused()) {
      keyBackClicked();
    } else {
      setPaused(true);
    }
  }

  if (isPaused()) {
    if (exitDialog) {
      exitDialog->updateKeyNavigation();
      return;
    }
    // A button held by touch or pointer moves the key selection to itself, so the arrows carry on
    // from there.
    if (resumeButton && resumeButton->isSelected()) pauseSelection = 0;
    if (restartButton && restartButton->isSelected()) pauseSelection = 1;
    if (exitButton && exitButton->isSelected()) pauseSelection = 2;
    if (takeNavKey(kInputSelect)) {
      // The press is already taken, so a select made while touches are off is dropped and not kept
      // for later.
      if (isTouchEnabled()) {
        if (pauseSelection == 0) onResumeButton(nullptr);
        if (pauseSelection == 1) onRestartButton(nullptr);
        if (pauseSelection == 2) onExitButton(nullptr);
      }
      return;
    }
    if (takeNavKey(kInputUp) && pauseSelection > 0) {
      --pauseSelection;
      // Without a restart button row 1 is empty, so Up from 2 goes to 1 and straight on to 0.
      if (!restartButton && pauseSelection == 1) pauseSelection = 0;
    }
    if (takeNavKey(kInputDown) && pauseSelection < 2) {
      ++pauseSelection;
      if (!restartButton && pauseSelection == 1) pauseSelection = 2;
    }
    if (resumeButton) resumeButton->setFocusVisible(pauseSelection == 0);
    if (restartButton) restartButton->setFocusVisible(pauseSelection == 1);
    if (exitButton) exitButton->setFocusVisible(pauseSelection == 2);
  } else if (resultMenu && resultMenu->isVisible()) {
    if (takeNavKey(kInputSelect)) keyBackClicked();
  } else {
    if (takeNavKey(kInputUp) && !isNitroRunning()) activateNitro();
    // Select has no use during the run; a press left pending would act on the next pause menu or
    // result screen.
    pendingNavKeys[kInputSelect] = 0;
  }
}
