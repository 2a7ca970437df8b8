// The workshop's keys: what is on top takes them first.
#include "foundation/MenuNavigation.h"
#include "foundation/MessageBox.h"
#include "foundation/StartupTables.h"
#include "garage/GarageCardInfo.h"
#include "garage/GarageScreenActions.h"
#include "garage/GarageWorkshop.h"
#include "garage/PartsAnimation.h"
#include "menus/ChestScreen.h"

using namespace cocos2d;

// Returns true when a layer above the workshop took this frame's keys.
static bool overlayTakesKeys(MenuGarageWorkshop& screen) {
  if (screen.partsAnimation && screen.partsAnimation->isShowing()) {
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
  dropUnreadNavKeys();
  return true;
}

void MenuGarageWorkshop::updateContentNavigation() {
  if (overlayTakesKeys(*this)) return;
  if (takeNavKey(kInputBack)) keyBackClicked();
}

void MenuGarageWorkshop::onLongPress(void*) {
  GaragePart* part = touchedPart;
  touchedPart = nullptr;
  if (part && part->isNotOwned()) showNeedMoreParts();
}
