// The shop's chest purchase: the gem check on a tapped chest, the dialog's
// outcomes, and the garage unlock that chests need first.
#include <string>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/TranslatedFormat.h"
#include "menus/ChestIapConfirmDialog.h"
#include "menus/InAppPurchaseMenu.h"
#include "vehicles/core/CarCatalog.h"

using namespace cocos2d;

namespace {

constexpr int kDialogDepth = 10;
constexpr float kDialogRise = 43.0f;
constexpr double kTopMargin = 4.0;

// The first catalogue entry stands for the garage. An empty catalogue counts as locked, with a
// price of 0.
bool garageLocked() { return carCatalog.empty() || !carCatalog[0].unlocked; }
int garagePrice() { return carCatalog.empty() ? 0 : carCatalog[0].getPrice(); }

void playPurchaseSound() {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/purchase.ogg", false, 0.5f, 1.0f);
}

}  // namespace

// A price equal to the gems owned is affordable: 100 gems open the confirm dialog for a chest of
// 100. The garage lock is checked later, in openChestDialog, for both outcomes.
void InAppPurchaseMenu::onChestSelected(ChestItem* chest) {
  if (!chest) return;
  if (chest->gemPrice > totalGems) {
    showChestNeedGems(chest);
  } else {
    showChestConfirm(chest);
  }
}

void InAppPurchaseMenu::showChestConfirm(ChestItem* chest) { openChestDialog(chest, true); }

void InAppPurchaseMenu::showChestNeedGems(ChestItem* chest) { openChestDialog(chest, false); }

// Opening sets openDialog and pendingChest and turns touches off, and the outcome handlers have to
// undo this. No gems are taken here.
void InAppPurchaseMenu::openChestDialog(ChestItem* chest, bool enoughGems) {
  if (garageLocked()) {
    showGarageLocked();
    return;
  }
  if (openDialog || mModal) return;  // one box at a time
  // The accept button either buys the chest or leads to the gems section, depending on the check
  // already made.
  const SEL_CallFuncO action = enoughGems ? callfuncO_selector(InAppPurchaseMenu::onChestPurchaseConfirmed)
                                          : callfuncO_selector(InAppPurchaseMenu::onChestDialogGetGems);
  ChestIapConfirmDialog* dialog = ChestIapConfirmDialog::create(chest, this, action, this, enoughGems);
  if (!dialog) return;
  // Recorded only once the dialog exists, so a failed creation leaves the screen as it was, with
  // touches on.
  pendingChest = chest;
  openDialog = dialog;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  double y = win.height * 0.5 + kDialogRise;
  // On a short window the box would reach past the top edge: its title and
  // close button stay on screen.
  if (QZSprite* box = dialog->background) {
    // The box's top edge is its centre plus half its drawn height. In a window 640 high y starts
    // at 363; a centred box drawn 600 high would reach 663, past the limit of 636, so y drops by
    // 27 to 336.
    const double top = y + box->getPositionY() + box->normalContentSize().height * box->getScaleY() /
                                                     box->resolutionFactor * 0.5;
    if (top > win.height - kTopMargin) y -= top - (win.height - kTopMargin);
  }
  dialog->setPosition(CCPoint(static_cast<float>(win.width * 0.5), static_cast<float>(y)));
  addChild(dialog, kDialogDepth);
  setTouchEnabled(false);
}

// pendingChest is kept on success, because onChestCommitted recognises the chest to charge by it.
// If the chest screen does not open, the chest is dropped and no gems are taken.
void InAppPurchaseMenu::onChestPurchaseConfirmed(CCObject*) {
  openDialog = nullptr;
  playPurchaseSound();
  // The price is taken when the chest screen commits the chest (onChestCommitted).
  if (!openChestPopup(pendingChest, false, false)) {
    pendingChest = nullptr;
    setTouchEnabled(true);
    return;
  }
  SaveData::save(true);
}

// Charges only the chest confirmed in this shop, and only once: with pendingChest cleared, a
// further commit goes to the base class like that of any other chest.
void InAppPurchaseMenu::onChestCommitted(ChestItem* chest) {
  if (chest && chest == pendingChest) {
    totalGems -= chest->gemPrice;
    pendingChest = nullptr;
    return;
  }
  MainMenuLayer::onChestCommitted(chest);
}

// Also the accept action of the garage shortage box, which is held in mModal and not in
// openDialog, so both are cleared.
void InAppPurchaseMenu::onChestDialogGetGems(CCObject*) {
  mModal = nullptr;
  openDialog = nullptr;
  pendingChest = nullptr;
  setTouchEnabled(true);
  scrollToSection(kShopSectionGems, true);
}

void InAppPurchaseMenu::onChestDialogCancelled(CCObject*) {
  mModal = nullptr;
  openDialog = nullptr;
  pendingChest = nullptr;
  setTouchEnabled(true);
}

// This box is held in mModal, the chest dialog in openDialog; testing both keeps the two kinds
// from stacking.
void InAppPurchaseMenu::showGarageLocked() {
  if (mModal || openDialog) return;
  const std::string text = formatTranslated(
      "%s\nOpening cost: %s gems ",
      {std::string(Localization::translate("You need to unlock garage feature first. Unlock now?")),
       formatGrouped(garagePrice())});
  UIMessageBox* box = UIMessageBox::create(
      Localization::translate("GARAGE LOCKED"), text.c_str(), "car-icon-garage", "icon-accept",
      Localization::translate("BUY"), this, callfuncO_selector(InAppPurchaseMenu::onUnlockGarage), "icon-discard",
      Localization::translate("CANCEL"), this, callfuncO_selector(InAppPurchaseMenu::onGarageLockedCancelled), 0.9f,
      false);
  // Touches are still on at this point, so leaving early does not lock the screen.
  if (!box) return;
  mModal = box;
  addChild(box, kDialogDepth);
  setTouchEnabled(false);
}

void InAppPurchaseMenu::onGarageLockedCancelled(CCObject*) {
  mModal = nullptr;
  setTouchEnabled(true);
}

// The price is read once, so the check, the deduction and the shortage text agree on the same
// number.
void InAppPurchaseMenu::onUnlockGarage(CCObject*) {
  const int price = garagePrice();
  if (totalGems >= price) {
    playPurchaseSound();
    totalGems -= price;
    onGarageUnlocked();
    // The section is set and the records are rebuilt before buildLayout, which creates the rows
    // from the records and ends by scrolling to the section.
    section = kShopSectionParts;
    rebuildPackRecords();
    buildLayout();
    mModal = nullptr;
    setTouchEnabled(true);
    return;
  }
  // The GARAGE LOCKED box closes itself; the shortage box takes its place.
  mModal = nullptr;
  const std::string name = carCatalog.empty() ? std::string() : carCatalog[0].displayName;
  // This point is reached only with too few gems, so the difference is positive: a price of 500
  // with 320 gems shows 180.
  const std::string text = formatTranslated("%s\n\nCost: %s gems\nYou need %s more gems",
                                            {name, formatGrouped(price), formatGrouped(price - totalGems)});
  UIMessageBox* box = showNotEnoughGems(Localization::translate("UNLOCK GARAGE?"), text.c_str(), this,
                                        callfuncO_selector(InAppPurchaseMenu::onChestDialogGetGems),
                                        callfuncO_selector(InAppPurchaseMenu::onChestDialogCancelled));
  // The locked box had turned touches off and no new box will turn them on again, so it is done
  // here.
  if (!box) {
    setTouchEnabled(true);
    return;
  }
  mModal = box;
  addChild(box, kDialogDepth);
  setTouchEnabled(false);
}
