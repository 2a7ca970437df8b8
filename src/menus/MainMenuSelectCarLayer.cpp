/*
 * Builds a horizontal vehicle carousel and turns touches, keys and menu requests into a selection.
 * Touch handlers only record scroll targets, speed and the selected index; updateTab, scheduled
 * for every frame, moves scrollPosition, lays the items out and then runs pending requests. Item
 * indexes and catalogue indexes differ by promoSlots, so selectedIndex and selectedCarIndex are
 * kept in step through clampSelection. init must load the promotion before it counts items, and
 * onMenuShown resets state when the kept layer is shown again.
 */
#include "menus/MainMenuSelectCarLayer.h"

#include <algorithm>
#include <cmath>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostBridge.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/TextFit.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "menus/CarouselFit.h"
#include "menus/MenuControls.h"
#include "menus/MenuFade.h"
#include "menus/MenuScreenFactories.h"
#include "menus/MenuSceneCache.h"
#include "menus/ShopItems.h"
#include "vehicles/core/CarCatalog.h"

using namespace cocos2d;

namespace {

constexpr float kItemSpacing = kCarouselCardSpacing;
constexpr float kCarouselY = 250.0f;
// Half the width of the tap zone around the screen's middle, before carouselFit scales it; taps
// outside it step to a neighbour.
constexpr float kMiddleBand = 200.0f;
// An item's picture is 512 wide (its lock covers it); a name keeps clear of
// its edges by this much.
constexpr float kItemHalfWidth = 256.0f;
constexpr float kCaptionInset = 16.0f;

// selectedCarIndex can be 0 even with an empty catalogue, so test it here before indexing
// carCatalog.
bool hasCatalogEntry(int index) { return index >= 0 && index < static_cast<int>(carCatalog.size()); }

}  // namespace

CCScene* MainMenuSelectCarLayer::scene() {
  return cachedTabScene(kScreenVehicleTab, []() -> MainMenuLayer* { return create(); });
}

void MainMenuSelectCarLayer::releaseCachedScene() { releaseTabScene(kScreenVehicleTab); }

// The chest record is made on first use and may still be null, which the macro tolerates.
MainMenuSelectCarLayer::~MainMenuSelectCarLayer() { CC_SAFE_RELEASE(giftChestItem); }

// The layer comes back autoreleased: the caller must add it to a parent or retain it to keep it. A
// failed init gives null.
MainMenuSelectCarLayer* MainMenuSelectCarLayer::create() {
  auto* layer = new MainMenuSelectCarLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

std::string MainMenuSelectCarLayer::priceText(int price) {
  std::string text = formatThousands(price, 3);
  if (text.size() == 6) text.insert(text.begin(), ' ');
  return text;
}

// promoSlots is 0 or 1 and is the shift between the two index spaces: with a promotion, catalogue
// entry 3 is item 4. A promotion without a link is dropped entirely, whatever its mode.
void MainMenuSelectCarLayer::loadRacePromo() {
  racePromo.promoMode = menuRemoteInt("enable_racepromo", 0);
  racePromo.promoSlots = racePromo.promoMode > 0 ? 1 : 0;
  racePromo.promoLink = menuRemoteString("racepromo_link", "");
  racePromo.promoText = menuRemoteString("racepromo_text", Localization::translate("MULTIPLAYER"));
  if (racePromo.promoLink.empty()) {
    racePromo.promoSlots = 0;
    racePromo.promoMode = 0;
  }
}

MainMenuSelectCarLayer::VehicleItem MainMenuSelectCarLayer::createItem(const std::string& imageName,
                                                                       const std::string& caption) {
  VehicleItem item;
  item.node = CCNode::create();
  item.node->setPosition(CCPoint(400, 200));
  // A picture that fails to load leaves the item with its caption.
  item.image = createVehicleImage(imageName);
  if (item.image) {
    item.image->setPosition(CCPoint(0, 50));
    const CCSize size = item.image->getContentSize();
    // Guards the division below against a zero scale.
    const float scale = item.image->getScale() > 0 ? item.image->getScale() : 1.0f;
    // The frame is a child of the picture and shrinks with it, so the border is divided by the
    // scale: at 0.5 it is 20 local units, which show as 10, or 5 on each side.
    const float border = 2 * 5 / scale;  // 5 units at the shown scale
    UIRect* frame = UIRect::create(CCRect(0, 0, size.width + border, size.height + border), ccc4f(0, 0, 0, 1));
    frame->setPosition(CCPoint(size.width / 2, size.height / 2));
    // A negative z order draws the frame behind its parent picture.
    item.image->addChild(frame, -1);
    item.node->addChild(item.image);
  }
  item.focusSprite = CCSprite::create("car-icon-focus.png");
  if (item.focusSprite) {
    item.focusSprite->setPosition(CCPoint(0, 50));
    item.focusSprite->setScale(1.08f);
    item.focusSprite->setVisible(false);
    item.node->addChild(item.focusSprite, 3);
  }
  item.captionLabel = DynamicFont::create(caption.c_str(), 46, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                          CCSize(0, 0), false);
  if (item.captionLabel) {
    item.captionLabel->setPosition(CCPoint(0, 215));
    // A long name (a translation) shrinks to the width of its picture.
    shrinkBetween(item.captionLabel, -kItemHalfWidth + kCaptionInset, kItemHalfWidth - kCaptionInset);
    item.node->addChild(item.captionLabel);
  }
  return item;
}

MainMenuSelectCarLayer::VehicleItem MainMenuSelectCarLayer::createPromoItem() {
  VehicleItem item = createItem(racePromo.promoMode == 2 ? "car-icon-vtx2-2.png" : "car-icon-vtx2-1.png",
                                racePromo.promoText);
  item.isPromo = true;
  // The promotion is item 0, so its distance from the middle is 0 - selectedIndex; the selection
  // must be settled before this runs.
  item.offset = static_cast<float>(-selectedIndex);
  item.link = racePromo.promoLink;
  return item;
}

// The shade, band and icons hang on lockNode, but the price label hangs on the item's node to draw
// above them. Taking a lock away therefore means removing both.
void MainMenuSelectCarLayer::addLock(VehicleItem& item, const CarInfo& car) {
  item.lockNode = CCNode::create();
  item.lockNode->setPosition(CCPoint(0, 50));
  item.lockNode->addChild(UIRect::create(CCRect(0, 0, 512, 256), ccc4f(0, 0, 0, 0.55f)));
  UIRect* band = UIRect::create(CCRect(0, 0, 512, 45), ccc4f(0, 0, 0, 0.5f));
  band->setPosition(CCPoint(0, -75));
  item.lockNode->addChild(band);
  if (QZSprite* lock = QZSprite::create("icon-lock")) {
    lock->setPosition(CCPoint(190, -90));
    item.lockNode->addChild(lock);
  }
  item.node->addChild(item.lockNode, 1);

  item.priceLabel = DynamicFont::create(priceText(car.getPrice()).c_str(), 40, kCCTextAlignmentCenter,
                                        kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  float priceX = 0;
  float priceWidth = 0;
  if (item.priceLabel) {
    item.priceLabel->setScale(0.6f);
    priceWidth = item.priceLabel->getContentSize().width;
    priceX = 0.15f * priceWidth * 0.6f;
    // Same height as the dark band: lockNode sits at 50 and the band at -75 inside it, which is
    // -25 in the item's node.
    item.priceLabel->setPosition(CCPoint(priceX, -25));
    item.node->addChild(item.priceLabel, 3);
  }
  if (QZSprite* currency = QZSprite::create(car.currency == 1 ? "diamond" : "coin-icon")) {
    currency->setScale(0.6f);
    currency->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Price and icon are placed as a pair around the middle. A label 100 wide before scaling puts
    // the price at x = 9 and the icon at 9 - 42 = -33. Without a label the icon sits at 0.
    currency->setPosition(CCPoint(priceX - 0.7f * 0.6f * priceWidth, -75));
    item.lockNode->addChild(currency, 2);
  }
}

bool MainMenuSelectCarLayer::init() {
  closePopups();
  pendingUnlockCar = nullptr;
  pendingUnlockIndex = -1;

  loadRacePromo();
  // Needs promoSlots, so loadRacePromo has to come first.
  itemCount = static_cast<int>(carCatalog.size()) + racePromo.promoSlots;
  items.assign(itemCount, VehicleItem{});

  selectedIndex = 0;
  snapping = false;
  velocity = 0;
  selectionLocked = false;
  mFocus = kFocusContent;
  mLastTabFocus = kFocusVehicleTab;
  // The base class gets a pointer to selectedIndex, so a write through it bypasses
  // setSelectedIndex and its clamping; layoutItems brings the saved vehicle back in step.
  mStepperValue = &selectedIndex;
  mStepperMax = itemCount - 1;
  mScreenId = kScreenVehicleTab;
  mRequestedMenu = kMenuRequestNone;

  if (!initMenu(nullptr, true)) return false;
  trackedTouchId = dragTouchId = -1;
  setKeypadEnabled(true);
  setTitleText(Localization::translate("SELECT VEHICLE"));
  createVideoButton(false);

  // A saved selection from another catalogue must not leave the carousel empty.
  selectedIndex = selectedCarIndex + racePromo.promoSlots;
  clampSelection();
  if (racePromo.promoSlots > 0) {
    items[0] = createPromoItem();
    addChild(items[0].node, 1);
  }
  // Starting the scroll on the selection opens the carousel at rest instead of sliding in from
  // item 0.
  scrollPosition = static_cast<float>(selectedIndex);

  for (int i = 0; i < static_cast<int>(carCatalog.size()); ++i) {
    const int k = i + racePromo.promoSlots;
    const CarInfo& car = carCatalog[i];
    VehicleItem item = createItem(car.getIconName(), car.displayName);
    if (!car.unlocked) addLock(item, car);
    item.offset = static_cast<float>(k - selectedIndex);
    addChild(item.node, 1);
    // The slot is filled before addChestButton, which is given an index and not the item.
    items[k] = item;
    if (car.unlocked && !car.chestConsumed) addChestButton(k, false, car.id.find("custom") != std::string::npos);
  }

  vehicleMenu = CCMenu::create();
  vehicleMenu->setPosition(CCPoint(0, 20));
  createTabBar(vehicleMenu, kScreenVehicleTab, this, menu_selector(MainMenuSelectCarLayer::onShopButton));
  mTabBar->addChild(vehicleMenu, 1);
  createMoreButton();

  schedule(schedule_selector(MainMenuSelectCarLayer::updateTab));
  setTouchEnabled(true);
  if (!adFreeFlag) showBanners();
  // Places the items before the first frame; with a dt of 0 the easing moves nothing.
  updateTab(0);
  return true;
}

bool MainMenuSelectCarLayer::selectionFree() const {
  return !selectionLocked && mRequestedMenu != kMenuRequestRace;
}

// The inner max keeps the clamp's bounds in order when there are no items. On the promotion
// selectedIndex - 1 would be -1, so selectedCarIndex stays at 0; only restsOnPromotion tells that
// case from the first vehicle.
void MainMenuSelectCarLayer::clampSelection() {
  selectedIndex = std::clamp(selectedIndex, 0, std::max(itemCount - 1, 0));
  selectedCarIndex = std::max(selectedIndex - racePromo.promoSlots, 0);
}

void MainMenuSelectCarLayer::setSelectedIndex(int index) {
  if (!selectionFree()) return;
  selectedIndex = index;
  clampSelection();
}

void MainMenuSelectCarLayer::selectFirstVehicleForRace() {
  selectedIndex = std::min(2, std::max(itemCount - 1, 0));
  selectedCarIndex = selectedIndex - racePromo.promoSlots;
  // From here setSelectedIndex does nothing; onMenuShown lifts the lock.
  selectionLocked = true;
}

bool MainMenuSelectCarLayer::restsOnPromotion() const {
  return racePromo.promoSlots > 0 && selectedIndex == 0;
}

void MainMenuSelectCarLayer::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  // vehicleMenu is null until late in init, hence the check.
  if (vehicleMenu) vehicleMenu->setTouchEnabled(enabled);
}

bool MainMenuSelectCarLayer::isContentScrolling() {
  // Reports a touch held by the menu, not a drag of the carousel.
  return vehicleMenu && vehicleMenu->getState() == kCCMenuStateTrackingTouch;
}

void MainMenuSelectCarLayer::onShopButton(CCObject*) {
  playMenuClick();
  // Only records the wish; handleRequest acts on it in a later updateTab.
  mRequestedMenu = kMenuRequestShop;
  mShopTarget = -1;
}

// Moves off a locked vehicle to the nearest unlocked one before it: with entries 5 and 4 locked
// and 3 open, entry 5 leads to 3. Entry 0 has none before it and goes to entry 1. If nothing
// unlocked is found, the selection stays.
void MainMenuSelectCarLayer::onVehicleTab(CCObject*) {
  playMenuClick();
  if (!hasCatalogEntry(selectedCarIndex) || carCatalog[selectedCarIndex].unlocked) return;
  if (selectedCarIndex == 0) {
    setSelectedIndex(racePromo.promoSlots + 1);
    return;
  }
  for (int entry = selectedCarIndex; entry >= 0; --entry) {
    if (carCatalog[entry].unlocked) {
      setSelectedIndex(entry + racePromo.promoSlots);
      return;
    }
  }
}

void MainMenuSelectCarLayer::activateSelection() {
  if (selectedIndex >= 0 && selectedIndex < itemCount && items[selectedIndex].giftChest) openGiftChest(nullptr);
  else chooseCurrentVehicle();
}

// One of three motions drives the scroll: a fling after release, a finger being followed, or
// easing towards the selected item. Layout comes before requests, which may leave the screen. An
// open settings popup pauses all of it, requests included.
void MainMenuSelectCarLayer::updateTab(float dt) {
  if (mSettingsPopup) return;
  float& p = scrollPosition;
  float& v = velocity;
  const int n = itemCount;
  bool flinging = false;

  // dragTime is 0 again once the finger lifts, which lets the leftover velocity run. A tap on a
  // neighbour sets snapping to keep that velocity from pulling the carousel away.
  if (std::fabs(v) > 0.3f && dragTime == 0 && !snapping) {
    v += (0 - v) * 0.07f;
    // Beyond either end the overshoot brakes the fling, then sets a return speed of four times
    // itself. At p = -0.2 and v = -1, damping gives -0.93, adding 2 gives 1.07, and v becomes 0.8.
    // Once it falls to 0.3 the easing takes over.
    if (p < 0) {
      v -= p * 10;
      if (v > 0) v = -4 * p;
    } else if (const float e = p + 1 - n; e > 0) {
      v -= e * 10;
      if (v < 0) v = -4 * e;
    }
    p += v * 0.01f;
    // Rounds to the nearest item with halves going down: 2.6 gives 3, 2.5 gives 2. At -0.5
    // truncation gives 0, not -1.
    setSelectedIndex(static_cast<int>(std::trunc(p + 0.499f)));
    flinging = true;
  }

  // Both ids are set only after the finger has moved more than 3 units; a resting finger does not
  // count as dragging.
  const bool dragging = trackedTouchId != -1 && dragTouchId != -1;
  if (dragging) {
    if (!flinging) p += (dragTarget - p) * 0.75f;
    dragTime += dt;
  } else if (!flinging) {
    // Covers 10 * dt of the remaining distance, about a sixth per frame at 60 frames a second.
    p += (selectedIndex - p) * (10 * dt);
    if (snapping && std::fabs(p - selectedIndex) < 0.1f) snapping = false;
  }
  if (p < -0.5f) {
    p = -0.5f;
    v = 0;
  }

  layoutItems();
  handleRequest();
  // The guide replaces the scene, so stop here; a waiting unlock prompt keeps its flag for a later
  // update.
  if (openControllerGuideOnce()) return;
  if (unlockPromptRequested) {
    unlockPromptRequested = false;
    chooseCurrentVehicle();
  }
}

void MainMenuSelectCarLayer::layoutItems() {
  const float width = CCDirector::sharedDirector()->getWinSize().width;
  const float fit = carouselFit(width);
  for (int i = 0; i < itemCount; ++i) {
    VehicleItem& item = items[i];
    if (!item.node) continue;
    item.offset = i - scrollPosition;
    const float distance = std::fabs(item.offset);
    item.node->setPosition(CCPoint(width * 0.5f + item.offset * kItemSpacing * fit, kCarouselY));
    if (item.image)
      item.image->setOpacity(static_cast<GLubyte>(255 * std::min(1.0f, std::max(0.5f, 1 - distance))));
    // Before the fit factor, the middle item has scale 0.7, one half a step away 0.55, and those a
    // full step or more away 0.4. Opacity falls likewise from full to half.
    item.node->setScale(std::min(0.7f, std::max(0.4f, 0.7f - 0.3f * distance)) * fit);
    if (keyboardPresent && item.focusSprite) {
      const bool focused = mFocus == kFocusContent && !mModal && i == selectedIndex;
      item.focusSprite->setVisible(focused);
      // Keyboard steps can change selectedIndex directly, so the saved vehicle is updated here.
      if (focused && selectionFree()) clampSelection();
    }
  }
}

void MainMenuSelectCarLayer::handleRequest() {
  // Copied before runRequestedMenu so that the test below sees the request as it was made.
  const int request = mRequestedMenu;
  if (runRequestedMenu() || !pendingUnlockCar) return;
  // A vehicle whose screen does not exist yet (the garage) leaves the tab
  // usable instead of locked without touch until it is shown again.
  if (request == kMenuRequestGarage || request == kMenuRequestUpgradeTab) {
    pendingUnlockCar = nullptr;
    pendingUnlockIndex = -1;
    selectionLocked = false;
    setTouchEnabled(true);
  }
}

void MainMenuSelectCarLayer::onMenuShown() {
  closePopups();
  MainMenuLayer::onMenuShown();
  updateTabBar(kScreenVehicleTab);
  schedule(schedule_selector(MainMenuSelectCarLayer::updateTab));
  setTouchEnabled(true);
  setKeypadEnabled(true);
  if (!adFreeFlag) showBanners();
  selectionLocked = false;
  mFocus = kFocusContent;
  mLastTabFocus = kFocusVehicleTab;
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
  if (keyboardPresent) updateNavigation();
  refreshVehicleItems();
  // The day's or the session's videos are used up: no offer to press.
  if (!videoAllowanceLeft() && mVideoButton) {
    mVideoButton->removeFromParentAndCleanup(true);
    mVideoButton = nullptr;
  }
  // Comes after the video button may have gone, since that can change the next free title slot.
  layoutMoreButton();
}

void MainMenuSelectCarLayer::createMoreButton() {
  if (mExtraTitleItem) {
    mExtraTitleItem->removeFromParentAndCleanup(true);
    mExtraTitleItem = nullptr;
  }
  MenuItemButton* more =
      makeTitleButton("icon-moreapps", "icon-highscores-focus", menu_selector(MainMenuSelectCarLayer::onMoreButton));
  mTitleMenu->addChild(more, 0);
  mExtraTitleItem = more;
  layoutMoreButton();
}

void MainMenuSelectCarLayer::layoutMoreButton() {
  if (!mExtraTitleItem) return;
  mExtraTitleItem->setPosition(CCPoint(nextTitleSlotX(), 0));
  layoutTitleLabel();
}

void MainMenuSelectCarLayer::onMoreButton(CCObject*) {
  if (mModal) return;
  playMenuClick();
  mRequestedMenu = kMenuRequestMore;
}

bool MainMenuSelectCarLayer::openControllerGuideOnce() {
  // Points at the remembered flag of the connected model, so one path tests and sets either; other
  // controllers have no guide.
  bool* shown = controllerKind == 2 ? &mogaProGuideShown : controllerKind == 3 ? &mogaPocketGuideShown : nullptr;
  if (!shown || *shown) return false;
  // Only a tab the player has in front of him, with nothing open or asked for.
  if (!mTransitionDone || mModal || mRequestedMenu != kMenuRequestNone || pendingUnlockCar) return false;
  if (dynamic_cast<CCTransitionScene*>(CCDirector::sharedDirector()->getRunningScene())) return false;
  // Made before the flag is set, so a failed creation does not use up the one showing.
  MenuControls* guide = MenuControls::create();
  if (!guide) return false;
  *shown = true;
  SaveData::save(false);
  guide->returnTarget = MenuControls::kReturnToVehicleTab;
  CCScene* scene = CCScene::create();
  scene->addChild(guide);
  switchScene(CCTransitionFade::create(kMenuFadeSeconds, scene));
  return true;
}

void MainMenuSelectCarLayer::ccTouchesBegan(CCSet* touches, CCEvent*) {
  for (CCObject* object : *touches) {
    auto* touch = static_cast<CCTouch*>(object);
    // Any new touch stops a fling, even one outside the carousel's height.
    velocity = 0;
    const CCPoint at = touch->getLocation();
    if (trackedTouchId == -1 && at.y > 170 && at.y < 400) {
      trackedTouchId = touch->getID();
      touchStart = at;
      dragTime = 0;
      // Starting the target at the current scroll keeps the first dragged frame from jumping.
      touchStartPosition = dragTarget = scrollPosition;
    }
  }
}

void MainMenuSelectCarLayer::ccTouchesMoved(CCSet* touches, CCEvent*) {
  for (CCObject* object : *touches) {
    auto* touch = static_cast<CCTouch*>(object);
    if (touch->getID() != trackedTouchId) continue;
    const float d = touch->getPreviousLocationInView().x - touch->getLocationInView().x;
    // Smooths the finger's speed for the fling: a first move of 10 to the left gives 3. Leftward
    // is positive because it leads to higher items.
    velocity += (d - velocity) * 0.3f;
    const CCPoint at = touch->getLocation();
    if (std::hypot(at.x - touchStart.x, at.y - touchStart.y) > 3) {
      const float pointsPerItem = 200 * carouselFit(CCDirector::sharedDirector()->getWinSize().width);
      // With a fit of 1, a drag of 100 points to the left from item 2 gives 2.5. The target may
      // pass either end by half an item.
      dragTarget = std::clamp(touchStartPosition + (touchStart.x - at.x) / pointsPerItem, -0.5f, itemCount - 0.5f);
      dragTouchId = trackedTouchId;
    }
  }
}

void MainMenuSelectCarLayer::ccTouchesEnded(CCSet* touches, CCEvent*) {
  for (CCObject* object : *touches) {
    auto* touch = static_cast<CCTouch*>(object);
    if (touch->getID() != trackedTouchId) continue;
    trackedTouchId = dragTouchId = -1;
    const CCPoint at = touch->getLocation();
    // dragTime grows only while dragging, so a long press without movement still counts as a tap.
    const bool tap = dragTime < 0.3f && std::hypot(at.x - touchStart.x, at.y - touchStart.y) < 20;
    const float width = CCDirector::sharedDirector()->getWinSize().width;
    const float middle = width * 0.5f;
    const float band = kMiddleBand * carouselFit(width);
    if (tap && std::fabs(at.x - middle) < band) {
      // Reset here as well, because the chest path returns before the reset at the end.
      dragTime = 0;
      if (tapHitsGiftChest(at)) {
        openGiftChest(nullptr);
        return;
      }
      chooseCurrentVehicle();
    } else if (tap && at.x < middle - band) {
      playMenuClick();
      setSelectedIndex(selectedIndex - 1);
      snapping = true;
    } else if (tap && at.x > middle + band) {
      playMenuClick();
      setSelectedIndex(selectedIndex + 1);
      snapping = true;
    } else {
      // Picks the item nearest the current scroll; any velocity left then carries on as a fling
      // and selects again as it moves.
      setSelectedIndex(static_cast<int>(std::trunc(scrollPosition + 0.499f)));
    }
    dragTime = 0;
  }
}

void MainMenuSelectCarLayer::keyBackClicked() {
  // Ignores the key until the transition onto this screen has finished.
  if (!mTransitionDone) return;
  backOnMainTab();
}

void MainMenuSelectCarLayer::onDialogClosed(CCObject*) {
  playMenuClick();
  // Only forgets the box, without removing it; openControllerGuideOnce and the MORE button wait
  // for this to be null.
  mModal = nullptr;
  setTouchEnabled(true);
}
