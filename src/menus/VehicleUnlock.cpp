// The VEHICLE tab's middle item put to use: the race promotion's link, an
// unlocked vehicle's next screen, or the unlock prompt of a locked one with
// its not-enough follow-up; and the bookkeeping of an unlock.
#include <string>

#include "SimpleAudioEngine.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFile.h"
#include "foundation/TranslatedFormat.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/AchievementChecks.h"
#include "menus/GarageChestButton.h"
#include "menus/GarageQueries.h"
#include "menus/GarageUnlockChest.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/ShopItems.h"
#include "vehicles/core/CarCatalog.h"

using namespace cocos2d;

namespace {

bool hasCatalogEntry(int index) { return index >= 0 && index < static_cast<int>(carCatalog.size()); }

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Decided by the id, not by the place in the catalogue; other methods here rely on the garage
// being entry 0 as well.
bool isGarage(const CarInfo& car) { return car.id.find("custom") != std::string::npos; }
bool pricedInGems(const CarInfo& car) { return car.currency == 1; }

}  // namespace

// Tier 0 loads the name as given and doubles its size; the other tiers load a .png at scale 1, so
// "a.jpg" becomes "a.png". In promo mode 2, names containing "vtx2-2" lose their "_jpg" part
// instead: "a_vtx2-2_jpg.png" becomes "a_vtx2-2.png". The result is null when the image cannot be
// loaded, which callers must check.
CCSprite* MainMenuSelectCarLayer::createVehicleImage(const std::string& name) const {
  const int tier = displayFacts().resolutionTier;
  if (tier == 0) {
    CCSprite* sprite = CCSprite::create(name.c_str());
    if (sprite) sprite->setScale(2.0f);
    return sprite;
  }
  const std::string file = (racePromo.promoMode == 2 && name.find("vtx2-2") != std::string::npos)
                               ? replaceAll(name, "_jpg.png", ".png")
                               : replaceAll(name, ".jpg", ".png");
  CCSprite* sprite = CCSprite::create(file.c_str());
  if (sprite) sprite->setScale(1.0f);
  return sprite;
}

// Any currency value but 1 counts as coins. The payment in onUnlockConfirmed picks its balance by
// the same test, and the two must agree.
int MainMenuSelectCarLayer::balanceFor(const CarInfo& car) { return pricedInGems(car) ? totalGems : totalCoins; }

// Expects a balance below the price; a price of 100 000 with 30 000 held asks for 70 000 more.
std::string MainMenuSelectCarLayer::shortfallText(const CarInfo& car, int balance) {
  const int price = car.getPrice();
  // Digit groups without the blank a full first group gets: mid-sentence it
  // would show as a double space.
  const std::vector<TextArg> args{std::string(), formatTrimLeadingBlank(formatThousands(price, 3)),
                                  formatTrimLeadingBlank(formatThousands(price - balance, 3))};
  std::string text = pricedInGems(car)
                         ? formatTranslated("%s\n\nUnlock cost: %s gems\nYou need %s more gems", args)
                         : formatTranslated("%s\n\nUnlock cost: %s coins\nYou need %s more coins", args);
  // The empty name leaves blank lines in front; only those go, so a
  // translation that starts otherwise keeps its first characters.
  const size_t start = text.find_first_not_of('\n');
  // Removes two breaks at most; a text consisting only of breaks ends up empty.
  text.erase(0, start == std::string::npos ? text.size() : std::min<size_t>(start, 2));
  return text;
}

// Called for the chosen item and again by onUnlockConfirmed when the balance falls short, with the
// UNLOCK box still open in mModal. Two indices are in play: selectedCarIndex counts catalogue
// entries, selectedIndex counts items on screen, where promotion slots come before the vehicles.
// Both must be in range before anything happens.
void MainMenuSelectCarLayer::chooseCurrentVehicle() {
  if (!hasCatalogEntry(selectedCarIndex) || selectedIndex < 0 || selectedIndex >= itemCount) return;
  playMenuClick();
  const VehicleItem& item = items[selectedIndex];
  // Returns before touches are switched off, so the tab stays usable after the link is opened.
  if (item.isPromo) {
    if (!item.link.empty()) openUrl(item.link);
    return;
  }
  CarInfo& car = carCatalog[selectedCarIndex];
  setTouchEnabled(false);
  // Points into the catalogue, which therefore must not be rebuilt or resized while a box is
  // waiting for its answer.
  pendingUnlockCar = &car;
  pendingUnlockIndex = selectedIndex;
  if (car.unlocked) {
    // Touches stay off on this path, as the layer only waits for the requested menu. Entry 0 leads
    // to the garage, the others to the upgrade tab.
    selectionLocked = true;
    mRequestedMenu = selectedCarIndex == 0 ? kMenuRequestGarage : kMenuRequestUpgradeTab;
    return;
  }

  velocity = 0;
  const std::string title = formatTranslated("UNLOCK %s? ", {car.displayName});
  const int price = car.getPrice();
  // True only on the way back from a confirm. A balance equal to the price is enough to buy, so it
  // does not count as short.
  if (mModal && price > balanceFor(car)) {
    const std::string text = shortfallText(car, balanceFor(car));
    // Title and text are already built, and mModal is cleared before the new box is made, so a
    // failed creation leaves no pointer to the removed one.
    mModal->removeFromParentAndCleanup(true);
    mModal = nullptr;
    UIMessageBox* box = pricedInGems(car)
                            ? showNotEnoughGems(title.c_str(), text.c_str(), this,
                                                callfuncO_selector(MainMenuSelectCarLayer::onUnlockConfirmed),
                                                callfuncO_selector(MainMenuSelectCarLayer::onDialogClosed))
                            : showNotEnoughCoins(title.c_str(), text.c_str(), this,
                                                 callfuncO_selector(MainMenuSelectCarLayer::onUnlockConfirmed),
                                                 callfuncO_selector(MainMenuSelectCarLayer::onDialogClosed));
    if (!box) {
      setTouchEnabled(true);
      return;
    }
    presentUnlockBox(box, kNotEnoughPromptTag, car);
    // One press pulse draws the eye to the way out.
    if (MenuItemButton* get = box->okButton) {
      get->selected();
      get->setScale(get->getScale() * 1.05f);
      get->unselected();
    }
    return;
  }

  // A vehicle the player cannot pay for still gets this prompt first.
  const std::string priceLabel = formatThousands(price, 3);
  UIMessageBox* box = UIMessageBox::create(
      title.c_str(), car.description.c_str(), nullptr, pricedInGems(car) ? "diamond" : "coin-icon", priceLabel.c_str(),
      this, callfuncO_selector(MainMenuSelectCarLayer::onUnlockConfirmed), "icon-discard",
      Localization::translate("CANCEL"), this, callfuncO_selector(MainMenuSelectCarLayer::onDialogClosed), 1.0f, false);
  if (!box) {
    setTouchEnabled(true);
    return;
  }
  presentUnlockBox(box, kUnlockPromptTag, car);
}

void MainMenuSelectCarLayer::presentUnlockBox(UIMessageBox* box, int tag, const CarInfo& car) {
  // The tag decides what the next confirm does: kUnlockPromptTag leads to the shortfall box, the
  // other one to the shop.
  box->setTag(tag);
  mModal = box;
  addChild(box, 10);
  QZSprite* panel = box->background;
  if (!panel) return;
  const float f = panel->resolutionFactor > 0 ? panel->resolutionFactor : 1.0f;
  const CCSize panelSize = panel->getContentSize();
  if (CCSprite* picture = createVehicleImage(car.getIconName())) {
    // Built on the scale createVehicleImage has set: at tier 0 that is 2, so a panel factor of 2
    // gives 0.7. The picture is a child of the panel, hence the division.
    const float scale = picture->getScale() * 0.7f / f;
    picture->setScale(scale);
    picture->setPosition(CCPoint(0.5f * panelSize.width, 0.375f * panelSize.height));
    const CCSize size = picture->getContentSize();
    // Undoes the picture's scale and the panel's factor, so the rim comes out at 2.5 per side
    // whatever the tier.
    const float border = 2 * 2.5f / scale / f;
    UIRect* frame = UIRect::create(CCRect(0, 0, size.width + border, size.height + border), ccc4f(0, 0, 0, 1));
    frame->setPosition(CCPoint(size.width / 2, size.height / 2));
    picture->addChild(frame, -1);
    panel->addChild(picture);
  }
  if (MenuItemButton* confirm = box->okButton) {
    confirm->setScale(0.75f);
    // Outside the panel's space: a panel 400 wide with factor 2 puts the button's middle at 400,
    // not 200.
    confirm->setPosition(CCPoint(0.5f * panelSize.width * f, 0.115f * panelSize.height * f));
    // At this size "GET COINS" would spill over the button's ends.
    confirm->fitCaption(confirm->getContentSize().width * 0.7f);
  }
}

// Confirm handler of both the UNLOCK box and the shortfall box. The balance is read at the press,
// so a player who can pay by then buys from either box.
void MainMenuSelectCarLayer::onUnlockConfirmed(CCObject*) {
  CarInfo* car = pendingUnlockCar;
  if (!car) return;
  const int price = car->getPrice();
  if (balanceFor(*car) >= price) {
    if (soundEnabled)
      CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/purchase.ogg", false, 0.5f, 1.0f);
    (pricedInGems(*car) ? totalGems : totalCoins) -= price;
    completeUnlock(pendingUnlockIndex, car);
    if (mModal) mModal->removeFromParentAndCleanup(true);
  } else if (mModal && mModal->getTag() == kUnlockPromptTag) {
    // Replaces the box and plays the click itself.
    chooseCurrentVehicle();
    if (mModal) {
      mModal->stopAllActions();
      mModal->setScale(1.0f);
    }
    // Skips the cleanup below, since the follow-up box still needs the pending vehicle and the
    // touches switched off.
    return;
  } else {
    playMenuClick();
    if (mModal) mModal->removeFromParentAndCleanup(true);
    mRequestedMenu = kMenuRequestShop;
    mShopTarget = pricedInGems(*car) ? 1 : 0;
  }
  mModal = nullptr;
  pendingUnlockCar = nullptr;
  pendingUnlockIndex = -1;
  setTouchEnabled(true);
}

// Shared by a purchase in this tab and by onVehicleUnlocked; it takes no payment. An item index
// out of range skips only the changes on screen: the vehicle is still unlocked and saved.
void MainMenuSelectCarLayer::completeUnlock(int itemIndex, CarInfo* car) {
  if (!car) return;
  car->unlocked = true;
  if (itemIndex >= 0 && itemIndex < itemCount) {
    VehicleItem& item = items[itemIndex];
    if (item.lockNode) item.lockNode->removeFromParentAndCleanup(true);
    if (item.priceLabel) item.priceLabel->removeFromParentAndCleanup(true);
    item.lockNode = nullptr;
    item.priceLabel = nullptr;
    // Depends on the unlocked flag set above: addChestButton does nothing while entry 0 is locked,
    // which matters when the garage itself has just been opened.
    addChestButton(itemIndex, true, isGarage(*car));
    // Vehicles unlocked before the garage got no chest at the time, so opening it hands them out
    // now.
    if (isGarage(*car)) addGiftChests(itemIndex);
  }
  SaveData::save(true);
  checkVehicleUnlockAchievements(false);
  SaveFile::save();
}

void MainMenuSelectCarLayer::showPurchaseReward() {
  // Locks and chests are brought up to date before the base class shows the reward, as a purchase
  // may have unlocked vehicles.
  refreshVehicleItems();
  MainMenuLayer::showPurchaseReward();
}

void MainMenuSelectCarLayer::onVehicleUnlocked(CarInfo* car) {
  if (!car) return;
  const int entry = CarCatalog::indexOfId(car->id);
  if (entry < 0) return;
  // Catalogue entries follow the promotion slots on screen: with one slot, entry 3 is item 4.
  completeUnlock(entry + racePromo.promoSlots, car);
}

void MainMenuSelectCarLayer::onGarageUnlocked() {
  MainMenuLayer::onGarageUnlocked();
  // The garage is entry 0, so its item comes right behind the promotion slots. Unlike
  // completeUnlock, this method neither sets the unlocked flag nor saves; the chests below appear
  // only if the flag is already set.
  const int garageItem = racePromo.promoSlots;
  if (garageItem >= itemCount) return;
  VehicleItem& item = items[garageItem];
  if (item.lockNode) item.lockNode->removeFromParentAndCleanup(true);
  if (item.priceLabel) item.priceLabel->removeFromParentAndCleanup(true);
  item.lockNode = nullptr;
  item.priceLabel = nullptr;
  addChestButton(garageItem, true, true);
  addGiftChests(garageItem);
}

// Brings the items in line with the catalogue's unlocked flags and can be run repeatedly: removed
// locks are nulled, and existing chests are restarted rather than added again.
void MainMenuSelectCarLayer::refreshVehicleItems() {
  for (int i = 0; i < static_cast<int>(carCatalog.size()); ++i) {
    const int k = i + racePromo.promoSlots;
    if (k >= itemCount || !carCatalog[i].unlocked) continue;
    VehicleItem& item = items[k];
    if (item.lockNode) item.lockNode->removeFromParentAndCleanup(true);
    if (item.priceLabel) item.priceLabel->removeFromParentAndCleanup(true);
    item.lockNode = nullptr;
    item.priceLabel = nullptr;
    // The lock is gone by now; a vehicle whose gift was taken needs nothing more.
    if (carCatalog[i].chestConsumed) continue;
    if (isGarage(carCatalog[i])) {
      if (!dailyChestButton) {
        addChestButton(k, false, true);
      } else {
        // Updates the display at once instead of waiting a second for the first scheduled tick.
        dailyChestButton->updateCountdown(0);
        dailyChestButton->schedule(schedule_selector(GarageChestButton::updateCountdown), 1.0f);
        if (dailyChestButton->readyGlow)
          dailyChestButton->readyGlow->runAction(
              CCRepeatForever::create(CCRotateBy::create(GarageChestButton::kGlowTurnSeconds, 360.0f)));
      }
      continue;
    }
    if (!item.giftChest) addChestButton(k, false, false);
    else item.giftChest->spinGlow();
  }
}

// Adds a chest if every condition allows it and otherwise returns quietly, so callers need not
// check first. The garage gets the daily chest display, any other vehicle its one-time gift.
void MainMenuSelectCarLayer::addChestButton(int itemIndex, bool animate, bool garage) {
  // Chests sit on vehicles only once the garage is open.
  if (carCatalog.empty() || !carCatalog[0].unlocked) return;
  if (itemIndex < 0 || itemIndex >= itemCount) return;
  if (garage) {
    addDailyChestDisplay(itemIndex, animate);
    return;
  }
  if (menuRemoteInt("hide_gift_chest", 0) != 0) return;
  VehicleItem& item = items[itemIndex];
  // Back from screen item to catalogue entry. For a promotion slot this is negative, which
  // hasCatalogEntry rejects.
  const int entry = itemIndex - racePromo.promoSlots;
  // A taken gift never comes back, whichever path asks for it.
  if (item.giftChest || !item.node || !hasCatalogEntry(entry) || carCatalog[entry].chestConsumed) return;
  GarageUnlockChest* chest = GarageUnlockChest::create();
  if (!chest) return;
  chest->setScale(0.4f);
  chest->setPosition(CCPoint(210, 165));
  item.node->addChild(chest, 4);
  item.giftChest = chest;
  if (animate) {
    // Starts at double size and shrinks to the resting 0.4 in 0.3 seconds; the back-in easing
    // first swells it a little.
    chest->setScale(0.8f);
    chest->runAction(CCEaseBackIn::create(CCScaleTo::create(0.3f, 0.4f)));
  }
}

// Does not check itemIndex itself; addChestButton has done so before calling. There is one display
// for the whole tab, so a second request changes nothing.
void MainMenuSelectCarLayer::addDailyChestDisplay(int itemIndex, bool animate) {
  if (dailyChestButton) return;
  // The remote setting hides the chest only once all garage parts are owned.
  if (menuRemoteInt("hide_daily_chest_full", 0) != 0 && allGaragePartsOwned()) return;
  VehicleItem& item = items[itemIndex];
  if (!item.node) return;
  // No target and outside any menu: it shows the chest's state, and a tap on
  // the item opens the garage as for any vehicle.
  dailyChestButton = GarageChestButton::create(nullptr, nullptr, ccColor3B{228, 77, 40});
  if (!dailyChestButton) return;
  dailyChestButton->setScale(0.4f);
  dailyChestButton->setPosition(CCPoint(210, 165));
  item.node->addChild(dailyChestButton, 4);
  if (animate) {
    dailyChestButton->setScale(0.8f);
    dailyChestButton->runAction(CCEaseBackIn::create(CCScaleTo::create(0.3f, 0.4f)));
  }
}

void MainMenuSelectCarLayer::addGiftChests(int garageItemIndex) {
  if (carCatalog.empty() || !carCatalog[0].unlocked) return;
  // Starts behind the garage at entry 0. Adding the entry to the garage's item index is right only
  // because the garage is the first vehicle: with one promotion slot it is item 1, so entry 2 is
  // item 3.
  for (int entry = 1; entry < static_cast<int>(carCatalog.size()); ++entry) {
    const CarInfo& car = carCatalog[entry];
    if (car.unlocked && !car.chestConsumed) addChestButton(garageItemIndex + entry, false, false);
  }
}

// Opens the gift on the selected vehicle; the garage is excluded because its chest is the daily
// one. The gift is not marked as taken here but in onChestCommitted, so until then
// refreshVehicleItems can put the chest back.
void MainMenuSelectCarLayer::openGiftChest(CCObject*) {
  if (!hasCatalogEntry(selectedCarIndex) || isGarage(carCatalog[selectedCarIndex])) return;
  if (selectedIndex < 0 || selectedIndex >= itemCount) return;
  VehicleItem& item = items[selectedIndex];
  if (!item.giftChest) return;
  // Created on first use and then reused, with the sprite and colour of the chest opened first.
  // onChestCommitted recognises the gift by this very pointer.
  if (!giftChestItem)
    giftChestItem = new ChestItem(kChestUnlock, Localization::translate("UNLOCK CHEST"), item.giftChest->spriteName,
                                  item.giftChest->chestColor);
  // A screen that does not open leaves the gift where it was.
  if (!openChestPopup(giftChestItem, true, false)) return;
  item.giftChest->removeFromParentAndCleanup(true);
  item.giftChest = nullptr;
  // Remembered for onChestCommitted, since the selection may differ by then.
  giftChestEntry = selectedCarIndex;
}

void MainMenuSelectCarLayer::onChestCommitted(ChestItem* chest) {
  if (!chest || chest != giftChestItem) {
    MainMenuLayer::onChestCommitted(chest);
    return;
  }
  // The chest screen saves right after this, so the taken gift is stored
  // together with the cards it gave.
  if (hasCatalogEntry(giftChestEntry)) {
    carCatalog[giftChestEntry].chestConsumed = true;
    carCatalog[giftChestEntry].save();
  }
  // With -1 the range check above fails, so a further commit of the same item marks no vehicle.
  giftChestEntry = -1;
}

bool MainMenuSelectCarLayer::tapHitsGiftChest(const CCPoint& location) const {
  if (selectedIndex < 0 || selectedIndex >= itemCount) return false;
  const VehicleItem& item = items[selectedIndex];
  if (!item.giftChest || !item.node) return false;
  // The chest is a child of the item's node, so the point is converted into that node's space
  // before the comparison.
  return item.giftChest->boundingBox().containsPoint(item.node->convertToNodeSpace(location));
}
