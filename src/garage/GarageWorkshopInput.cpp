// The workshop's keys: what is on top takes them first.
#include <algorithm>

#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/MessageBox.h"
#include "foundation/StartupTables.h"
#include "garage/GarageCardInfo.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageScreenActions.h"
#include "garage/GarageWorkshop.h"
#include "garage/PartsAnimation.h"
#include "menus/ChestScreen.h"

using namespace cocos2d;

// Returns true when a layer above the workshop took this frame's keys.
static bool overlayTakesKeys(MenuGarageWorkshop& screen) {
  // The order of these tests is the order of precedence: the first layer found open takes the
  // keys, and the others see none this frame.
  if (screen.partsAnimation && screen.partsAnimation->isShowing()) {
    // The single | evaluates both calls, so both presses are taken even when the first one already
    // answers true.
    if (takeNavKey(kInputSelect) | takeNavKey(kInputBack)) screen.partsAnimation->keyBackClicked();
  } else if (screen.cardPopup) {
    if (takeNavKey(kInputBack) | takeNavKey(kInputSelect)) {
      screen.removeCard();
      screen.setTouchEnabled(true);
    }
  } else if (screen.mChestPopup) {
    screen.mChestPopup->onConfirmKey();
  } else if (auto* box = dynamic_cast<UIMessageBox*>(screen.mModal)) {
    box->updateKeyNavigation();
  } else if (screen.tuneDialog) {
    screen.tuneDialog->updateKeyNavigation();
  } else {
    return false;
  }
  // Presses the layer did not use are dropped, so they do not act on the workshop once the layer
  // has closed.
  dropUnreadNavKeys();
  return true;
}

namespace {
// A catalogue copy is drawn this far above the finger, so it stays in sight.
constexpr float kDragCopyLift = 80;
// A move shorter than this (squared, in view points) is a trembling finger.
constexpr float kDragStartSquared = 4;
// A key press moves a dragged part this far.
constexpr float kKeyDragStep = 6;
// A tap this close around the panel still counts as on it.
constexpr float kPanelSlackWidth = 5;
constexpr float kPanelSlackHeight = 20;
constexpr int kDragZOrder = 1000;
}  // namespace

void MenuGarageWorkshop::startDrag(CCTouch* touch, GaragePart* part) {
  if (!part || !benchCar || !touch || part->isDimmed() || partIsChassis(part)) return;
  // Parts are placed in the car's space, so the touch is converted to it rather than to the
  // screen's.
  const CCPoint p = benchCar->convertTouchToNodeSpace(touch);
  if (part->isFromBar) {
    GaragePart* copy = clonePart(part);
    if (!copy) return;
    copy->buildDef();
    // The offset has to be set before the position, or the copy would first appear right under the
    // finger.
    copy->setOffset(CCPoint(0, kDragCopyLift));
    copy->setPositionWithOffset(p);
    benchCar->addChild(copy, kDragZOrder);
    draggedPart = copy;
  } else {
    part->setPositionWithOffset(p);
    // Raised above its siblings so that the other car parts do not cover it while it moves.
    if (part->getParent()) part->getParent()->reorderChild(part, kDragZOrder);
    draggedPart = part;
  }
}

void MenuGarageWorkshop::ccTouchesBegan(CCSet* touches, CCEvent*) {
  touchedPart = nullptr;
  if (!touches) return;
  for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
    auto* touch = static_cast<CCTouch*>(*it);
    // A visible catalogue is asked first. The car is tried only when that yields no part, so a
    // card wins over a car part lying beneath it.
    if (partMenu && partMenu->isVisible() && partMenu->boundingBox().containsPoint(convertTouchToNodeSpace(touch)))
      touchedPart = partMenu->beginTouch(touch);
    if (!touchedPart && benchCar) {
      if (GaragePart* part = benchCar->partAtTouch(touch)) {
        // Keeps the distance between the part and the finger, so the part does not jump to the
        // touch. A part at x 100 touched at 90 gets offset 10, and with the finger at 120 it is
        // placed at 130.
        if (!part->isDimmed()) part->setOffset(part->getPosition() - benchCar->convertTouchToNodeSpace(touch));
        touchedPart = part;
      }
    }
    // Only catalogue items can be picked up by a long press; car parts start moving with the drag
    // itself.
    if (touchedPart && touchedPart->isFromBar && longPress) longPress->arm(touch);
  }
}

void MenuGarageWorkshop::ccTouchesMoved(CCSet* touches, CCEvent*) {
  if (!touches) return;
  for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
    auto* touch = static_cast<CCTouch*>(*it);
    if (touchedPart && !draggedPart) {
      const CCPoint move = touch->getPreviousLocationInView() - touch->getLocationInView();
      // The distance is taken from the touch's previous position, not from where it began. A step
      // of (1, 1) gives 2 and is ignored, while (2, 0) gives 4 and counts.
      if (move.x * move.x + move.y * move.y >= kDragStartSquared) {
        if (!touchedPart->isFromBar || (partMenu && partMenu->moveTouch(touch, touchedPart)))
          startDrag(touch, touchedPart);
        // Cleared whether or not a drag began, so the choice is made once and lifting the finger
        // is no longer taken as a tap on the part.
        touchedPart = nullptr;
        if (longPress) longPress->cancel();
      }
    }
    if (draggedPart && benchCar) {
      const CCPoint p = benchCar->convertTouchToNodeSpace(touch);
      // A catalogue copy follows the finger freely, while a part already on the car is held to
      // what its slot allows.
      if (draggedPart->isFromBar) {
        draggedPart->setPositionWithOffset(p);
        return;
      }
      draggedPart->setPosition(benchCar->clampToSlot(draggedPart, p + draggedPart->offset));
    }
  }
}

// The dragged part is mounted where it lies, or goes back: home for a car
// part, away for a catalogue copy.
bool MenuGarageWorkshop::dropDraggedPart() {
  GaragePart* part = draggedPart;
  // Cleared before anything else, so that each way out leaves no drag running.
  draggedPart = nullptr;
  if (!part || !benchCar) return false;
  int result = DROP_NOT_PLACED;
  const bool mounted = benchCar->dropPart(part, result);
  if (partMenu) partMenu->endTouch();
  if (!mounted) {
    if (part->isFromBar) {
      part->removeFromParentAndCleanup(true);
    } else {
      part->setPosition(part->homePosition);
    }
    return false;
  }
  // The part now belongs to the car: a later failed drop must send it home instead of removing it,
  // and home is the position remembered here.
  part->isFromBar = false;
  part->rememberPosition();
  saveCarDraft();
  part->refresh(true);
  selectPart(part);
  if (partMenu) {
    partMenu->selectPart(part);
    followInCatalogue(part);
  }
  return true;
}

void MenuGarageWorkshop::ccTouchesEnded(CCSet* touches, CCEvent*) {
  if (!touches) return;
  for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
    auto* touch = static_cast<CCTouch*>(*it);
    if (draggedPart) {
      dropDraggedPart();
    } else if (GaragePart* part = touchedPart) {
      touchedPart = nullptr;
      // A dimmed part is only selected. An unowned one leads to the offer of more parts, and only
      // the rest open or close the panel.
      if (part->isDimmed()) {
        selectPart(part);
      } else if (part->isNotOwned()) {
        showNeedMoreParts();
      } else {
        if (partMenu) partMenu->endTouch();
        if (part->isFromBar) {
          if (partMenu) partMenu->selectPart(part);
          onPartSelected(part);
        } else if (partPanel && partPanel->isVisible()) {
          // With the panel already open, tapping a car part closes it instead of showing that
          // part.
          closePartPanel();
        } else {
          onPartSelected(part);
          if (menuTouchEnabled) followInCatalogue(part);
        }
      }
    } else if (benchCar && !partIsChassis(benchCar->getSelected()) && partPanel) {
      CCRect box = partPanel->boundingBox();
      // Only the size grows, not the origin, so the slack lies at the right and top edges: a panel
      // from x 300 to 500 accepts taps up to 505.
      box.size.width += kPanelSlackWidth;
      box.size.height += kPanelSlackHeight;
      if (!box.containsPoint(convertTouchToNodeSpace(touch))) closePartPanel();
    }
    touchedPart = nullptr;
  }
  if (longPress) longPress->cancel();
}

void MenuGarageWorkshop::onLongPress(void* target) {
  GaragePart* part = touchedPart;
  // Taken out before acting, so that lifting the finger afterwards is not handled as a tap as
  // well.
  touchedPart = nullptr;
  if (part) {
    if (part->isNotOwned()) showNeedMoreParts();
    else startDrag(static_cast<CCTouch*>(target), part);
  }
  if (partMenu) partMenu->stopScrolling();
}

// Row 0 holds the bottom buttons, row 1 the car and the catalogue or panel, row 2 the tabs; Up
// raises the row.
void MenuGarageWorkshop::moveFocus() {
  if (takeNavKey(kInputUp)) {
    const int old = navColumn;
    ++navRow;
    // The three buttons are mapped onto two places: from START, column 2, Up goes to column 1, and
    // from the other two it goes to the car in column 0.
    if (navRow == 1) navColumn = std::clamp(old - 1, 0, 1);
  }
  if (takeNavKey(kInputDown)) {
    --navRow;
    if (navRow == 1) navColumn = 0;
  }
  if (takeNavKey(kInputBrake)) --navColumn;
  if (takeNavKey(kInputGas)) {
    ++navColumn;
    // Moving right past the last tab drops into the widget below it at the right.
    if (navRow == 2 && navColumn > 2) {
      navRow = 1;
      navColumn = 1;
    }
  }
  navColumn = std::clamp(navColumn, 0, 2);
  navRow = std::clamp(navRow, 0, 2);
}

void MenuGarageWorkshop::showFocus() {
  MenuItemButton* buttons[] = {backButton, getPartsButton, startButton};
  for (int i = 0; i < 3; ++i)
    if (buttons[i]) buttons[i]->setFocusVisible(navRow == 0 && navColumn == i);
  if (partsBar) partsBar->setFocus(navRow == 2 ? navColumn : -1);
  if (benchCar) benchCar->setFocusHighlight(navRow == 1 && navColumn == 0);
  const bool onWidget = navRow == 1 && navColumn == 1;
  // A hidden widget never holds the navigation, so keys are not sent to something out of sight.
  if (partMenu) partMenu->setNavigationActive(partMenu->isVisible() && onWidget);
  if (partPanel) partPanel->navigationActive = partPanel->isVisible() && onWidget;
}

void MenuGarageWorkshop::confirmFocus() {
  if (navRow == 2) {
    if (partsBar) partsBar->activatePosition(navColumn);
  } else if (navRow == 1) {
    GaragePart* part = benchCar ? benchCar->getSelected() : nullptr;
    if (part && !partIsChassis(part)) {
      // A key drag starts where the part is: an offset left by a touch
      // would make the first press jump.
      part->setOffset(CCPoint(0, 0));
      part->setPositionWithOffset(part->getPosition());
      if (part->getParent()) part->getParent()->reorderChild(part, kDragZOrder);
      // From the next update on, updateContentNavigation sends the keys to keyDrag until Select or
      // Back drops the part.
      draggedPart = part;
    }
  } else {
    if (navColumn == 0) onBack(this);
    else if (navColumn == 1) onGetParts(this);
    else onStart(this);
  }
}

void MenuGarageWorkshop::keyDrag() {
  // Opposite keys held together cancel out: 6 - 6 leaves no movement.
  const float dx = (takeNavKey(kInputGas) ? kKeyDragStep : 0) - (takeNavKey(kInputBrake) ? kKeyDragStep : 0);
  const float dy = (takeNavKey(kInputUp) ? kKeyDragStep : 0) - (takeNavKey(kInputDown) ? kKeyDragStep : 0);
  if ((dx != 0 || dy != 0) && benchCar)
    draggedPart->setPositionWithOffset(benchCar->clampToSlot(draggedPart, draggedPart->getPosition() + CCPoint(dx, dy)));
  if (benchCar) benchCar->showMoveArrows(true);
  // Both keys drop the part where it lies. If it cannot be mounted there, dropDraggedPart returns
  // it to its home position.
  if (takeNavKey(kInputSelect) | takeNavKey(kInputBack)) dropDraggedPart();
}

void MenuGarageWorkshop::updateContentNavigation() {
  if (overlayTakesKeys(*this)) return;
  if (draggedPart) {
    keyDrag();
    return;
  }
  if (benchCar) benchCar->showMoveArrows(false);
  if (partMenu && partMenu->isNavigationActive()) {
    const int exit = partMenu->updateNavigation();
    // -1 means the catalogue keeps the focus. On 0 it moves to START, row 0 column 2; any other
    // value moves it to the car, row 1 column 0. The panel below uses the same codes.
    if (exit == -1) {
      if (takeNavKey(kInputSelect)) {
        GaragePart* part = partMenu->getFocusedPart();
        // An unowned part is passed over, so Select does not open a panel for it.
        if (part && !part->isNotOwned()) onPartSelected(part);
      }
      return;
    }
    navRow = exit == 0 ? 0 : 1;
    navColumn = exit == 0 ? 2 : 0;
  } else if (partPanel && partPanel->navigationActive) {
    const int exit = partPanel->updateNavigation();
    if (exit == -1) return;
    navRow = exit == 0 ? 0 : 1;
    navColumn = exit == 0 ? 2 : 0;
  }
  moveFocus();
  showFocus();
  if (takeNavKey(kInputSelect)) confirmFocus();
  if (takeNavKey(kInputBack)) keyBackClicked();
}
