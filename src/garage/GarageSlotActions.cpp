// What the garage main screen's buttons and slot icons do: NEXT, GET PARTS,
// buying a slot, choosing a new car's chassis, emptying and renaming a slot.
#include <json/json.h>

#include <memory>
#include <sstream>

#include "SimpleAudioEngine.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "garage/GarageCar.h"
#include "garage/GarageChassisDetails.h"
#include "garage/GarageFiles.h"
#include "garage/GarageScreenActions.h"
#include "garage/MenuGarageMain.h"
#include "menus/FormatString.h"
#include "menus/InAppPurchaseMenu.h"

using namespace cocos2d;

namespace {
constexpr int kSlotBoxZOrder = 10;
constexpr int kGarageDialogZOrder = 3;
constexpr float kAcceptIconScale = 0.5f;

void shrinkAcceptIcon(UIMessageBox* box) {
  if (box && box->okButton && box->okButton->iconSprite) box->okButton->iconSprite->setScale(kAcceptIconScale);
}
}  // namespace

// The selected view decides the step: a buy view offers the unlock, an empty slot asks for a
// chassis, a car whose file parses goes to the workbench, and the rest are offered a reset.
void MenuGarageMain::onNext(CCObject*) {
  playMenuClick();
  if (selectedSlot < 0) selectedSlot = 0;
  // Also covers a screen with no views, where slot 0 is already out of range.
  if (selectedSlot >= static_cast<int>(views.size())) return;
  const GarageSlotView& view = views[static_cast<std::size_t>(selectedSlot)];
  if (view.isBuyView()) {
    promptUnlockSlot();
  } else if (view.isEmpty()) {
    openChassisDialog();
  } else if (carFileParses(view.key)) {
    // Only a car that loads becomes the selection, so a run always finds it.
    setGarageCarSelection(view.key);
    leaving = true;
    mRequestedMenu = kMenuRequestWorkbench;
  } else {
    promptFatalReset();
  }
}

void MenuGarageMain::onGetParts(CCObject*) { requestPartsShop(this); }

// Touches stay off while the box is up, so every button handler of a box has to clear mModal and
// switch them on again.
void MenuGarageMain::openMessageBox(CCNode* box, int zOrder) {
  mModal = box;
  addChild(box, zOrder);
  setTouchEnabled(false);
}

void MenuGarageMain::promptUnlockSlot() {
  const int stored = static_cast<int>(garageCarStore()->loadCarList().size());
  // The first slot is free: with no stored car there is no box and no charge.
  if (stored == 0) {
    addUnlockedSlot();
    return;
  }
  // Each stored car raises the price by one step, so with three cars the next slot costs three
  // times kSlotPricePerSlot.
  const int price = stored * kSlotPricePerSlot;
  const char* slotName = Localization::translate("GARAGE SLOT");
  char title[256];
  char text[512];
  formatString(title, sizeof(title), Localization::translate("UNLOCK %s? "), slotName);
  UIMessageBox* box = nullptr;
  // Owning exactly the price counts as enough. With a price of 3000 and 2500 coins, the box names
  // the missing 500.
  if (price > totalCoins) {
    formatString(text, sizeof(text), Localization::translate("%s\n\nUnlock cost: %s coins\nYou need %s more coins"),
                 slotName, formatThousands(price, 3), formatThousands(price - totalCoins, 3));
    box = showNotEnoughCoins(title, text, this, callfuncO_selector(MenuGarageMain::onUnlockAccept),
                             callfuncO_selector(MenuGarageMain::onUnlockCancel));
  } else {
    formatString(text, sizeof(text), Localization::translate("%s\n\nUnlock cost: %s coins "), slotName,
                 formatThousands(price, 3));
    box = UIMessageBox::create(title, text, nullptr, "icon-accept", Localization::translate("UNLOCK"), this,
                               callfuncO_selector(MenuGarageMain::onUnlockAccept), "icon-discard",
                               Localization::translate("CANCEL"), this,
                               callfuncO_selector(MenuGarageMain::onUnlockCancel), 1.0f, false);
  }
  if (!box) return;
  shrinkAcceptIcon(box);
  openMessageBox(box, kSlotBoxZOrder);
}

void MenuGarageMain::onUnlockAccept(CCObject*) {
  // One handler serves both boxes, so price and coins are compared afresh here: enough coins buy
  // the slot, too few lead to the shop's coin section.
  const int price = nextSlotPrice();
  // The box closes itself once its button's callback returns.
  mModal = nullptr;
  if (totalCoins >= price) {
    if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/purchase.ogg", false, 0.5f, 1.0f);
    totalCoins -= price;
    SaveData::save(true);
    // Must come before addUnlockedSlot, whose chassis dialog turns touches off again; the other
    // way round, the screen behind the dialog would react.
    setTouchEnabled(true);
    addUnlockedSlot();
  } else {
    playMenuClick();
    mShopTarget = kShopSectionCoins;
    mRequestedMenu = kMenuRequestShop;
    setTouchEnabled(true);
  }
}

void MenuGarageMain::onUnlockCancel(CCObject*) {
  playMenuClick();
  mModal = nullptr;
  setTouchEnabled(true);
}

// Turns the last view, which sold the slot, into an empty slot and builds a new view after it.
// With three views m is 3: index 2 becomes the slot, the new view is built for index 3, and the
// stepper's maximum becomes 3. There must be at least one view.
void MenuGarageMain::addUnlockedSlot() {
  openChassisDialog();
  const int m = static_cast<int>(views.size());
  GarageSlotView& former = views.back();
  // A placeholder until the store has made the record, whose own key replaces it below.
  former.key = "TEMP";
  former.flag = kEmptySlotFlag;
  if (former.priceNode) {
    former.priceNode->removeFromParentAndCleanup(true);
    former.priceNode = nullptr;
  }
  buildSlotView(GarageCarEntry(kNewCarKey, "", ""), m);
  const GarageCarEntry record = garageCarStore()->addEmptySlot();
  // Looked up again by index, since buildSlotView may enlarge views and leave the earlier
  // reference dangling.
  GarageSlotView& added = views[static_cast<std::size_t>(m - 1)];
  added.key = record.key;
  added.name = record.name;
  layoutNameLabel(added);
  mStepperMax = m;
  SaveFile::save();
  update(0);
}

void MenuGarageMain::openChassisDialog() {
  // A second call while the dialog is open does nothing, so there is never more than one to close.
  if (chassisDialog) return;
  GarageChassisDialog* dialog = GarageChassisDialog::create();
  if (!dialog) return;
  // The dialog answers in two ways: closing is reported to the delegate, a chosen chassis to the
  // select handler.
  dialog->delegate = this;
  dialog->selectTarget = this;
  dialog->selectHandler = menu_selector(MenuGarageMain::onChassisChosen);
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  dialog->setPosition(CCPoint(win.width / 2, win.height / 2 + 43));
  addChild(dialog, kGarageDialogZOrder);
  chassisDialog = dialog;
  setTouchEnabled(false);
  menuTouchEnabled = true;
}

void MenuGarageMain::onChassisChosen(CCObject* sender) {
  auto* details = dynamic_cast<GarageChassisDetails*>(sender);
  if (!details) return;
  // The chassis id is handed on through the save store and flushed before the workbench is
  // requested.
  SaveStore::setInt(kChassisChoiceKey, details->chassisId);
  SaveStore::flush();
  // After an unlock this key is the stored record's, because addUnlockedSlot replaces its
  // placeholder before any choice can arrive.
  if (selectedSlot >= 0 && selectedSlot < static_cast<int>(views.size()))
    setGarageCarSelection(views[static_cast<std::size_t>(selectedSlot)].key);
  leaving = true;
  mRequestedMenu = kMenuRequestWorkbench;
}

void MenuGarageMain::onChassisDialogClosed() {
  if (chassisDialog) {
    // The dialog reports from its own code: keep it alive until that returns.
    chassisDialog->retain();
    chassisDialog->removeFromParentAndCleanup(true);
    // Balances the retain above but leaves the release to the autorelease pool, after the current
    // call has returned.
    chassisDialog->autorelease();
    chassisDialog = nullptr;
  }
  setTouchEnabled(true);
}

// Only asks; the slot is emptied in onResetConfirmed, which the fatal error box uses as well.
void MenuGarageMain::onDeleteSlot(CCObject*) {
  UIMessageBox* box = UIMessageBox::create(
      Localization::translate("RESET"),
      Localization::translate("The car slot will be emptied. You can still build a new car on the slot. Proceed?"),
      nullptr, "icon-accept", Localization::translate("RESET"), this,
      callfuncO_selector(MenuGarageMain::onResetConfirmed), "icon-discard", Localization::translate("CANCEL"), this,
      callfuncO_selector(MenuGarageMain::onMessageBoxCancelled), 1.0f, false);
  if (!box) return;
  shrinkAcceptIcon(box);
  openMessageBox(box, kGarageDialogZOrder);
}

// Reached from onNext when the car's file cannot be read or parsed, so the player can still free
// the slot.
void MenuGarageMain::promptFatalReset() {
  UIMessageBox* box = UIMessageBox::create(
      Localization::translate("RESET"),
      Localization::translate(
          "The car slot will be emptied due to fatal error. You can still build a new car on the slot. Proceed?"),
      nullptr, "icon-accept", Localization::translate("RESET"), this,
      callfuncO_selector(MenuGarageMain::onResetConfirmed), "icon-discard", Localization::translate("CANCEL"), this,
      callfuncO_selector(MenuGarageMain::onMessageBoxCancelled), 1.0f, false);
  if (!box) return;
  openMessageBox(box, kGarageDialogZOrder);
}

void MenuGarageMain::showEmptySlotImage(GarageSlotView& view) {
  for (CCNode** node : {&view.image, reinterpret_cast<CCNode**>(&view.shadow)}) {
    if (*node) (*node)->removeFromParentAndCleanup(true);
    *node = nullptr;
  }
  if (view.slotMenu) view.slotMenu->removeFromParentAndCleanup(true);
  // The menu and both item pointers are cleared together, so later code finds no buttons on an
  // emptied slot.
  view.slotMenu = nullptr;
  view.editItem = nullptr;
  view.deleteItem = nullptr;
  QZSprite* empty = QZSprite::create("garage/garage-new-car-slot");
  if (empty && empty->getContentSize().width > 0) {
    empty->setPosition(CCPoint(0, 50));
    // Brings the picture to one width whatever asset was loaded: 256 wide with factor 1 gives
    // scale 2, 512 wide with factor 2 gives 0.5. The width test above prevents a division by zero.
    empty->setScale(512 / empty->getContentSize().width / empty->resolutionFactor);
    view.container->addChild(empty, 1);
  }
  view.image = empty;
}

void MenuGarageMain::onResetConfirmed(CCObject*) {
  if (selectedSlot >= 0 && selectedSlot < static_cast<int>(views.size())) {
    GarageSlotView& view = views[static_cast<std::size_t>(selectedSlot)];
    // The slot is found by its old key, and the view then takes the record's new one. When no
    // record comes back, the view and the save stay as they were.
    if (GarageCarEntry* record = garageCarStore()->resetSlot(view.key)) {
      view.name = record->name;
      view.flag = record->flag;
      view.key = record->key;
      showEmptySlotImage(view);
      // Replaces the record's name on screen only; the stored record keeps its own.
      view.name = Localization::translate("EMPTY SLOT");
      layoutNameLabel(view);
      SaveFile::save();
    }
  }
  mModal = nullptr;  // the box closes itself
  setTouchEnabled(true);
}

void MenuGarageMain::onMessageBoxCancelled(CCObject*) {
  mModal = nullptr;
  setTouchEnabled(true);
}

void MenuGarageMain::onEditName(CCObject*) {
  if (nameDialog || selectedSlot < 0 || selectedSlot >= static_cast<int>(views.size())) return;
  const GarageSlotView& view = views[static_cast<std::size_t>(selectedSlot)];
  GarageCarNameDialog* dialog = GarageCarNameDialog::create();
  if (!dialog) return;
  dialog->delegate = this;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  dialog->setPosition(CCPoint(win.width / 2, win.height / 2 + 43));
  // The dialog carries the key, so the new name goes to this car without consulting selectedSlot
  // again.
  dialog->carKey = view.key;
  dialog->textField->setString(view.name.c_str());
  addChild(dialog, kGarageDialogZOrder);
  nameDialog = dialog;
  setTouchEnabled(false);
}

void MenuGarageMain::onCarNameAccepted() {
  if (!nameDialog) return;
  const std::string name = nameDialog->getText();
  const std::string key = nameDialog->getCarKey();
  const int length = countUtf8Characters(name.c_str(), static_cast<int>(name.size()));
  // Length is counted in characters, not bytes: "Zoë" is 3, though UTF-8 needs 4 bytes. The store
  // is asked only when the length fits, and a refused name changes no label.
  if (length >= 1 && length <= kMaxCarNameCharacters && garageCarStore()->renameCar(key, name)) {
    for (GarageSlotView& view : views) {
      if (view.key != key) continue;
      view.name = name;
      layoutNameLabel(view);
      relayoutSlotButtons(view);
    }
  }
  // Accepting closes the dialog the same way as cancelling, even when the name was refused; name
  // and key were copied out beforehand.
  onCarNameCancelled();
  SaveFile::save();
}

void MenuGarageMain::onCarNameCancelled() {
  if (nameDialog) {
    // Keeps the dialog alive past its removal, as it may be the one calling; the pool releases it
    // later.
    nameDialog->retain();
    nameDialog->removeFromParentAndCleanup(true);
    nameDialog->autorelease();
    nameDialog = nullptr;
  }
  setTouchEnabled(true);
}
