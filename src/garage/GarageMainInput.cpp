// The garage main screen's touch, key and gamepad control.
#include <algorithm>
#include <cmath>

#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/MessageBox.h"
#include "foundation/StartupTables.h"
#include "garage/GarageScreenActions.h"
#include "garage/MenuGarageMain.h"
#include "garage/PartsAnimation.h"
#include "menus/GarageChestButton.h"
#include "menus/InAppNitroMenuButton.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MenuFade.h"

using namespace cocos2d;

namespace {
// The band of the window, in GL points, in which a touch may drag the cars.
constexpr float kDragBandBottom = 170;
// Window points count upwards from the bottom edge, so the top of the band is the larger number.
// Both limits are exclusive.
constexpr float kDragBandTop = 400;
constexpr float kDragStartDistance = 3;
// Dragging 100 points to the left moves the carousel half a slot forward.
constexpr float kPointsPerSlot = 200;
// A tap has to be both shorter than this and closer to its start than kTapDistance. As dragging
// begins after 3 points already, a short touch may drag a little and still count as a tap.
constexpr float kTapSeconds = 0.3f;
constexpr float kTapDistance = 20;
// Half the width of the centre view that a tap runs NEXT on.
constexpr float kCentreTapHalfWidth = 200;
constexpr float kFocusedIconScale = 1.105f;
constexpr float kIconScale = 0.85f;

}  // namespace

void MenuGarageMain::ccTouchesBegan(CCSet* touches, CCEvent*) {
  if (!isTouchEnabled() || !touches) return;
  for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
    auto* touch = static_cast<CCTouch*>(*it);
    // Any new touch stops the fling, even one outside the band or beside a finger that is already
    // tracked.
    flingVelocity = 0;
    const CCPoint at = touch->getLocation();
    // One finger is followed at a time; others are ignored until it is lifted.
    if (trackedTouch < 0 && at.y > kDragBandBottom && at.y < kDragBandTop) {
      trackedTouch = touch->getID();
      touchStart = at;
      // The target starts at the present position, so the cars do not jump when the finger lands.
      scrollAtTouchStart = dragTarget = scrollPosition;
      dragTime = 0;
    }
  }
}

void MenuGarageMain::ccTouchesMoved(CCSet* touches, CCEvent*) {
  if (!touches) return;
  // Allows half a slot beyond either end: three slots scroll from -0.5 to 2.5. With no slots both
  // limits are -0.5, which is still a valid range for the clamp.
  const float last = static_cast<float>(views.size()) - 0.5f;
  for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
    auto* touch = static_cast<CCTouch*>(*it);
    if (touch->getID() != trackedTouch) continue;
    const float moved = touch->getPreviousLocationInView().x - touch->getLocationInView().x;
    // Smooths the speed by taking 30 percent of the difference at each move: two moves of 10
    // points from rest give 3, then 5.1.
    flingVelocity += (moved - flingVelocity) * 0.3f;
    const CCPoint at = touch->getLocation();
    if (ccpDistance(at, touchStart) > kDragStartDistance) {
      // Computed from where the touch began, not added up move by move, so the position stays tied
      // to the finger even after it ran past an end.
      dragTarget = std::clamp((touchStart.x - at.x) / kPointsPerSlot + scrollAtTouchStart, -0.5f, last);
      draggingTouch = trackedTouch;
    }
  }
}

void MenuGarageMain::ccTouchesEnded(CCSet* touches, CCEvent*) {
  if (!touches) return;
  for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
    auto* touch = static_cast<CCTouch*>(*it);
    if (touch->getID() != trackedTouch) continue;
    // Released before any action runs, so the next finger can be tracked whatever the tap leads
    // to.
    trackedTouch = -1;
    draggingTouch = -1;
    const CCPoint at = touch->getLocation();
    const float middle = CCDirector::sharedDirector()->getWinSize().width / 2;
    const bool tap = dragTime < kTapSeconds && ccpDistance(at, touchStart) < kTapDistance;
    // The comparisons are strict: a tap exactly on the border of the centre area falls through to
    // the last branch and selects by scroll position.
    if (tap && at.x > middle - kCentreTapHalfWidth && at.x < middle + kCentreTapHalfWidth) {
      onNext(this);
    } else if (tap && at.x < middle - kCentreTapHalfWidth) {
      playMenuClick();
      if (!leaving) selectSlot(std::max(0, selectedSlot - 1));
      snapping = true;
    } else if (tap && at.x > middle + kCentreTapHalfWidth) {
      playMenuClick();
      if (!leaving) selectSlot(selectedSlot + 1);
      snapping = true;
    } else if (!leaving) {
      // Picks the nearest slot, with halves going down: 1.5 gives 1 and 1.6 gives 2. At the left
      // stop, -0.5 gives 0.
      selectSlot(std::max(0, static_cast<int>(scrollPosition + 0.499f)));
    }
    clampSelection();
    dragTime = 0;
  }
}

void MenuGarageMain::updateNavigation() { updateContentNavigation(); }

void MenuGarageMain::activateSelection() { onNext(this); }

// focusRow indexes this list, and a disabled chest or video button closes the gap it leaves.
// Callers therefore build the list anew instead of keeping it.
std::vector<CCMenuItem*> MenuGarageMain::rightHandList() const {
  std::vector<CCMenuItem*> list;
  if (mDailyChestButton && mDailyChestButton->isEnabled()) list.push_back(mDailyChestButton);
  if (mVideoButton && mVideoButton->isEnabled()) list.push_back(mVideoButton);
  if (mBoosterButton) list.push_back(mBoosterButton);
  return list;
}

void MenuGarageMain::updateContentNavigation() {
  if (partsReveal && partsReveal->isShowing()) {
    // The single | makes both calls run, so Select and Back are both taken; || would skip the
    // second when the first is pressed.
    if (takeNavKey(kInputSelect) | takeNavKey(kInputBack)) partsReveal->keyBackClicked();
    dropUnreadNavKeys();
    return;
  }
  if (mModal || chassisDialog || nameDialog || mChestPopup || mBoosterDialog) {
    // At most one dialog gets the keys, in this order. A modal that is no message box lets the
    // chain go on to the next one.
    if (auto* box = dynamic_cast<UIMessageBox*>(mModal)) box->updateKeyNavigation();
    else if (chassisDialog) chassisDialog->updateNavigation();
    else if (nameDialog) nameDialog->updateNavigation();
    else if (mChestPopup) mChestPopup->onConfirmKey();
    else if (mBoosterDialog) mBoosterDialog->updateNavigation();
    // Keys the dialog did not use are dropped, so they cannot act on the screen behind it.
    dropUnreadNavKeys();
    return;
  }
  if (!menuTouchEnabled) return;

  const bool hasIcons = selectedSlot >= 0 && selectedSlot < static_cast<int>(views.size()) &&
                        (views[static_cast<std::size_t>(selectedSlot)].editItem ||
                         views[static_cast<std::size_t>(selectedSlot)].deleteItem);
  if (takeNavKey(kInputGas)) {
    ++focusColumn;
    // A slot without icons has its column skipped: Gas goes from the carousel straight to the
    // right-hand list, and Brake goes straight back.
    if (focusColumn == kColumnSlotIcons && !hasIcons) focusColumn = kColumnRightList;
  } else if (takeNavKey(kInputBrake)) {
    --focusColumn;
    if (focusColumn == kColumnSlotIcons && !hasIcons) focusColumn = kColumnCarousel;
  }
  focusColumn = std::clamp(focusColumn, kColumnButtons, kColumnRightList);

  if (focusColumn == kColumnCarousel) {
    // Held up and down step through the slots, repeating like the tabs'.
    const bool up = pendingNavKeys[kInputUp] != 0;
    const bool down = pendingNavKeys[kInputDown] != 0;
    // Up lowers the slot number, so it stops at 0, while down stops at mStepperMax. With both keys
    // held, the limit for up is the one tested.
    const bool canStep = up ? selectedSlot > 0 : selectedSlot < mStepperMax;
    if (const int step = heldStep(up, down, canStep)) {
      selectSlot(selectedSlot + step);
      snapping = true;
    }
  } else {
    if (takeNavKey(kInputUp)) --focusRow;
    if (takeNavKey(kInputDown)) ++focusRow;
  }
  // Clamped on every pass, because the list may have shrunk or the column changed since the last
  // one. For an empty list max keeps the upper bound at 0, as std::clamp needs bounds in order.
  const int listSize = static_cast<int>(rightHandList().size());
  if (focusColumn == kColumnRightList) focusRow = std::clamp(focusRow, 0, std::max(0, listSize - 1));
  else if (focusColumn == kColumnSlotIcons) focusRow = std::clamp(focusRow, 0, 1);
  else focusRow = std::clamp(focusRow, 0, 2);

  showFocusFrames();
  // Runs after the moves and the clamping, so Select acts on the entry that has just been given
  // the focus frame.
  if (takeNavKey(kInputSelect)) confirmGridFocus();
  if (takeNavKey(kInputBack)) keyBackClicked();
}

void MenuGarageMain::showFocusFrames() {
  auto at = [this](int column, int row) { return focusColumn == column && focusRow == row; };
  if (backButton) backButton->setFocusVisible(at(kColumnButtons, 0));
  if (getPartsButton) getPartsButton->setFocusVisible(at(kColumnButtons, 1));
  if (nextButton) nextButton->setFocusVisible(at(kColumnButtons, 2));
  const std::vector<CCMenuItem*> list = rightHandList();
  for (int r = 0; r < static_cast<int>(list.size()); ++r) {
    const bool focused = at(kColumnRightList, r);
    CCMenuItem* item = list[static_cast<std::size_t>(r)];
    if (item == mBoosterButton) mBoosterButton->setFocusVisible(focused);
    else if (auto* button = dynamic_cast<MenuItemButton*>(item)) button->setFocusVisible(focused);
  }
  // Goes through all slots, not just the selected one, so that an icon enlarged earlier shrinks
  // again once the selection moves on.
  for (int i = 0; i < static_cast<int>(views.size()); ++i) {
    GarageSlotView& view = views[static_cast<std::size_t>(i)];
    const bool selected = i == selectedSlot;
    if (view.deleteItem) view.deleteItem->setScale(selected && at(kColumnSlotIcons, 0) ? kFocusedIconScale : kIconScale);
    if (view.editItem) view.editItem->setScale(selected && at(kColumnSlotIcons, 1) ? kFocusedIconScale : kIconScale);
  }
}

void MenuGarageMain::confirmGridFocus() {
  switch (focusColumn) {
    case kColumnButtons:
      if (focusRow == 0) keyBackClicked();
      else if (focusRow == 1) onGetParts(this);
      else onNext(this);
      return;
    case kColumnCarousel:
      activateSelection();
      return;
    case kColumnSlotIcons:
      if (focusRow == 0) onDeleteSlot(this);
      else onEditName(this);
      return;
    default: {
      const std::vector<CCMenuItem*> list = rightHandList();
      if (focusRow < 0 || focusRow >= static_cast<int>(list.size())) return;
      CCMenuItem* item = list[static_cast<std::size_t>(focusRow)];
      if (item == mBoosterButton) {
        openBoosterDialog(this);
      } else if (item == mVideoButton) {
        // The frame is taken off before the action opens something over the button.
        mVideoButton->setFocusVisible(false);
        onVideoButton(mVideoButton);
      } else if (item == mDailyChestButton) {
        mDailyChestButton->setFocusVisible(false);
        openChest(this);
      }
    }
  }
}

void MenuGarageMain::onBack(CCObject*) { keyBackClicked(); }

void MenuGarageMain::keyBackClicked() {
  // Back is ignored until the screen's own transition has finished. After that one press undoes
  // one layer: booster dialog, message box, chassis dialog, name dialog, and last the screen
  // itself.
  if (!mTransitionDone) return;
  // The booster dialog's own step clicks too.
  if (backClosesBoosterDialog()) return;
  playMenuClick();
  if (closeMessageBox()) return;
  if (chassisDialog) {
    onChassisDialogClosed();
    return;
  }
  if (nameDialog) {
    onCarNameCancelled();
    return;
  }
  if (CCScene* tab = MainMenuSelectCarLayer::scene()) {
    // Keypad input is turned off before the fade starts, so another Back press cannot begin a
    // second switch. Without a scene to go to, the screen stays and keeps its keys.
    setKeypadEnabled(false);
    switchScene(CCTransitionFade::create(kMenuFadeSeconds, tab));
  }
}
