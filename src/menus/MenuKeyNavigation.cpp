// Keyboard and gamepad navigation of the menu base: one focus code moves over
// the title bar, the tab bar and the screen's content.
#include <algorithm>
#include <utility>

#include "foundation/DeviceFamily.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "gameplay/GameController.h"
#include "menus/InAppNitroMenuButton.h"
#include "menus/MainMenuLayer.h"

using namespace cocos2d;

namespace {
// Reads a one-shot flag and clears it, so a held key acts once.
bool consume(int action) {
  const bool set = pendingNavKeys[action] != 0;
  pendingNavKeys[action] = 0;
  return set;
}
// Leaves the flag set, unlike consume, so a held direction can go on stepping.
bool held(int action) { return pendingNavKeys[action] != 0; }

constexpr float kFirstRepeatDelay = 0.35f;
constexpr float kRepeatSpeedUp = 0.09f;
constexpr float kFastestRepeat = 0.08f;
}  // namespace

// Gives the place of the last tab present, not a true count: it relies on a screen that has one
// tab also having those before it. A TUNE tab without a start button gives 4.
int MainMenuLayer::countTabBarItems() const {
  if (mStartButton) return 5;
  if (mTuneTab) return 4;
  if (mVehicleTab) return 3;
  if (mStageTab) return 2;
  if (mShopTab) return 1;
  return 0;
}

// Finds the nearest control on the left that this screen has, since title bar buttons are
// optional. The same code returned means there is nowhere to go. The later tabs just subtract one,
// so their codes must stay consecutive in bar order.
int MainMenuLayer::focusLeftOf(int focus) const {
  const bool videoShown = mVideoButton && mVideoButton->isVisible();
  switch (focus) {
    case kFocusSettings:
      if (mScoresButton) return kFocusScores;
      if (mFullScreenButton) return kFocusFullScreen;
      if (mExtraTitleItem) return kFocusExtra;
      if (videoShown) return kFocusVideo;
      if (mBoosterButton) return kFocusBooster;
      return focus;
    case kFocusScores:
      if (mFullScreenButton) return kFocusFullScreen;
      if (mVideoButton) return kFocusVideo;
      if (mExtraTitleItem) return kFocusExtra;
      if (mBoosterButton) return kFocusBooster;
      return focus;
    case kFocusFullScreen:
      if (mBoosterButton) return kFocusBooster;
      return videoShown ? kFocusVideo : focus;
    case kFocusStageTab:
      return mShopTab ? kFocusShopTab : focus;
    case kFocusVehicleTab:
    case kFocusTuneTab:
    case kFocusStartButton:
      return focus - 1;
    default:
      return focus;
  }
}

int MainMenuLayer::focusRightOf(int focus) const {
  switch (focus) {
    case kFocusBooster:
    case kFocusVideo:
      if (mFullScreenButton) return kFocusFullScreen;
      return mScoresButton ? kFocusScores : kFocusSettings;
    case kFocusFullScreen:
      return mScoresButton ? kFocusScores : kFocusSettings;
    case kFocusScores:
      return kFocusSettings;
    case kFocusExtra:
      if (mScoresButton) return kFocusScores;
      if (mSettingsButton) return kFocusSettings;
      return focus;
    default:
      // Stops at the last tab present. With a count of 4, a focus 3 above kFocusContent moves on
      // to 4, and there 4 < 4 fails, so it stays.
      if (focus >= kFocusShopTab && focus <= kFocusStartButton && focus - kFocusContent < countTabBarItems())
        return focus + 1;
      return focus;
  }
}

// Does what a tap on the focused control would do. The focus code may name a control this screen
// lacks, hence the null checks on optional buttons.
void MainMenuLayer::confirmFocus() {
  // Screens put their own target and action here; the ABOUT and controller guide screens use it
  // for BACK.
  auto shop = [this] {
    if (mShopTab && mShopTabTarget && mShopTabAction) (mShopTabTarget->*mShopTabAction)(this);
  };
  switch (mFocus) {
    case kFocusFullScreen: onFullScreenButton(this); break;
    case kFocusMerchandise: onMerchandiseButton(this); break;
    case kFocusBooster:
      if (mBoosterButton) openBoosterDialog(this);
      break;
    case kFocusVideo:
      if (mVideoButton) onVideoButton(mVideoButton);
      break;
    case kFocusScores: onScoresButton(this); break;
    case kFocusSettings: onSettingsButton(this); break;
    case kFocusShopTabAlias: shop(); break;
    case kFocusShopTab: shop(); break;
    case kFocusExtra:
      if (mExtraTitleItem) mExtraTitleItem->activate();
      break;
    case kFocusStageTab:
      if (mStageTab) onStageTab(this);
      break;
    case kFocusVehicleTab:
      if (mVehicleTab) onVehicleTab(this);
      break;
    case kFocusTuneTab:
      if (mTuneTab) onUpgradeTab(this);
      break;
    case kFocusStartButton:
      if (mStartButton) onStartRace(this);
      break;
    default: break;
  }
}

// Hands the keys to whatever lies on top: settings popup, message box, booster dialog, and only
// then this screen. The early returns leave the screen's own keys unread, so the order of these
// checks decides who gets a press.
void MainMenuLayer::updateNavigation() {
  if (mChestPopup) {
    // The chest screen takes the keys; this screen's keypad is off meanwhile.
    mChestPopup->onConfirmKey();
    // Dropped so that a Back meant for the chest does not also leave this screen.
    pendingNavKeys[kInputBack] = 0;
  }
  if (mSettingsPopup) return;
  if (mModal) {
    if (auto* box = dynamic_cast<UIMessageBox*>(mModal)) box->updateKeyNavigation();
    syncFocusHighlights();
    return;
  }
  if (mBoosterDialog) {
    mBoosterDialog->updateNavigation();
    syncFocusHighlights();
    return;
  }
  if (!isKeypadEnabled() || !menuTouchEnabled) {
    syncFocusHighlights();
    return;
  }
  // The focus at entry picks the branch, so a move out of the content is not followed by a second
  // move in the same pass. focusContentItem gets it to know where the focus came from.
  const int previous = mFocus;
  if (mFocus == kFocusContent) {
    if (mScreenId == kScreenVehicleTab || mScreenId == kScreenStageTab)
      handleGamepadSteppers();
    else
      updateContentNavigation();
    pendingNavKeys[kInputSelect] = 0;
  } else {
    // Codes below kFocusContent are the title bar, those above it the tab bar. consume stands
    // first in the condition so the press is cleared even when it moves nothing.
    if (consume(kInputUp) && mFocus > kFocusContent) mFocus = kFocusContent;
    if (consume(kInputDown) && mFocus < kFocusContent) mFocus = kFocusContent;
    // Brake and gas serve as left and right. Select is read after them, so it confirms the control
    // just reached.
    if (consume(kInputBrake)) mFocus = focusLeftOf(mFocus);
    if (consume(kInputGas)) mFocus = focusRightOf(mFocus);
    if (consume(kInputSelect)) confirmFocus();
    if (mFocus == kFocusContent) focusContentItem(previous);
  }
  if (consume(kInputBack)) {
    keyBackClicked();
  } else if (consume(kInputMenu) && getDeviceFamily() == kDeviceFamilyConsole) {
    keyBackClicked();
  }
  pendingNavKeys[kInputSelect] = 0;
  syncFocusHighlights();
}

// On the vehicle and stage tabs left and right change the stepper's value instead of the focus;
// only Up and Down leave the content.
void MainMenuLayer::handleGamepadSteppers() {
  if (consume(kInputUp)) {
    const bool videoShown = mVideoButton && mVideoButton->isVisible() && mVideoButton->getOpacity() > 0.05f;
    mFocus = videoShown ? kFocusVideo : kFocusSettings;
  }
  if (consume(kInputDown)) mFocus = mLastTabFocus;

  const bool left = held(kInputBrake);
  const bool right = held(kInputGas);
  // Keeps the value within 0 to mStepperMax, both included. With no stepper this is false,
  // heldStep gives 0, and the null pointer is never written through.
  const bool canStep = mStepperValue && (left ? *mStepperValue > 0 : *mStepperValue < mStepperMax);
  if (const int step = heldStep(left, right, canStep)) *mStepperValue += step;
  if (pendingNavKeys[kInputSelect]) {
    // Up or Down earlier in this pass may have moved the focus away; Select is then dropped rather
    // than applied to the content.
    if (mFocus == kFocusContent) activateSelection();
    pendingNavKeys[kInputSelect] = 0;
  }
}

// Turns a held direction into single steps that speed up: the waits are 0.35, 0.26, 0.17 and then
// 0.08 seconds. Letting go resets both fields, so the next press steps at once. The cooldown is
// only set here, not counted down. With both directions held, decrease wins.
int MainMenuLayer::heldStep(bool decrease, bool increase, bool canStep) {
  if (!decrease && !increase) {
    mStepCooldown = -1;
    mStepRepeats = 0;
    return 0;
  }
  if (!canStep || mStepCooldown > 0) return 0;
  mStepCooldown = std::max(kFirstRepeatDelay - kRepeatSpeedUp * mStepRepeats, kFastestRepeat);
  ++mStepRepeats;
  return decrease ? -1 : 1;
}

// Works both ways: a control being pressed by touch or mouse first takes the focus, then the
// highlights are set from the focus, so pointer and keys agree on one place.
void MainMenuLayer::syncFocusHighlights() {
  const std::pair<CCMenuItem*, int> pressable[] = {
      {mSettingsButton, kFocusSettings},   {mVideoButton, kFocusVideo},   {mShopTab, kFocusShopTab},
      {mStageTab, kFocusStageTab},         {mVehicleTab, kFocusVehicleTab}, {mTuneTab, kFocusTuneTab},
      {mStartButton, kFocusStartButton},   {mScoresButton, kFocusScores}, {mShopTab, kFocusShopTabAlias},
  };
  for (const auto& [item, code] : pressable)
    if (item && item->isSelected()) mFocus = code;

  // With a box open, -1 stands for no focus, so the buttons beneath it show no highlight while
  // mFocus is kept for later.
  const int shown = mModal ? -1 : mFocus;
  if (mMerchandiseButton) mMerchandiseButton->setFocusVisible(shown == kFocusMerchandise);
  if (mBoosterButton) mBoosterButton->setFocusVisible(shown == kFocusBooster);
  if (mVideoButton) mVideoButton->setFocusVisible(shown == kFocusVideo);
  // The extra item may be some other kind of menu item, which has no focus highlight to set.
  if (auto* extra = dynamic_cast<MenuItemButton*>(mExtraTitleItem)) extra->setFocusVisible(shown == kFocusExtra);
  if (mScoresButton) mScoresButton->setFocusVisible(shown == kFocusScores);
  if (mShopTab) mShopTab->setFocusVisible(shown == kFocusShopTabAlias);
  if (mSettingsButton) mSettingsButton->setFocusVisible(shown == kFocusSettings);
  const std::pair<MenuItemButton*, int> tabs[] = {
      {mShopTab, kFocusShopTab},   {mStageTab, kFocusStageTab},         {mVehicleTab, kFocusVehicleTab},
      {mTuneTab, kFocusTuneTab},   {mStartButton, kFocusStartButton},
  };
  for (const auto& [button, code] : tabs)
    if (button) button->setFocusVisible(shown == code);
}
