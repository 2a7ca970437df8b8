// The EXIT? box the Back key opens on the main tabs.
#include "foundation/HostBridge.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "menus/MainMenuLayer.h"

using namespace cocos2d;

// Touch goes off while the box is up, so whatever clears mModal must also turn it on again.
void MainMenuLayer::openExitBox() {
  UIMessageBox* box = UIMessageBox::create(
      Localization::translate("EXIT?"), Localization::translate("Do you really want to exit?"), nullptr, "icon-accept",
      Localization::translate("YES"), this, callfuncO_selector(MainMenuLayer::onExitConfirmed), "icon-discard",
      Localization::translate("NO"), this, callfuncO_selector(MainMenuLayer::onPopupCancelled), 1.0f, false);
  if (!box) return;
  if (box->okButton && box->okButton->iconSprite) box->okButton->iconSprite->setScale(0.5f);
  mModal = box;
  addChild(box, 10);
  setTouchEnabled(false);
}

void MainMenuLayer::onExitConfirmed(CCObject*) {
  // The kept scenes go first, while the director still works; end() only marks the teardown for
  // its next loop.
  releaseMenuScenes();
  playMenuClick();
  // The host shuts down in order (background path, pending saves); the
  // menus never end the process themselves.
  CCDirector::sharedDirector()->end();
  requestHostQuit();
}

// Forgets the box without taking it out of the tree, unlike closeMessageBox.
void MainMenuLayer::onPopupCancelled(CCObject*) {
  playMenuClick();
  mModal = nullptr;
  setTouchEnabled(true);
}

// One press deals with one layer, topmost first, so a second Back closes the EXIT? box instead of
// stacking another.
void MainMenuLayer::backOnMainTab() {
  if (backClosesBoosterDialog()) return;
  playMenuClick();
  if (mSettingsPopup) return;
  if (closeMessageBox()) return;
  openExitBox();
}

bool MainMenuLayer::closeMessageBox() {
  if (!mModal) return false;
  mModal->removeFromParentAndCleanup(true);
  mModal = nullptr;
  setTouchEnabled(true);
  return true;
}
