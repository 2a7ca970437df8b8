/*
 * Builds the shop's records from remote settings, hands them to the layout and keeps prices,
 * keyboard highlight and purchase guard current. The constructor fills products, packs and chests
 * before initWithSection requests the store listing and calls buildLayout. From then on
 * preFrameUpdate pushes prices into the buttons and lowers the guard, while updateShop carries out
 * requested rebuilds, opens the language menu and repaints the highlight. A purchase raises
 * storeUnavailable through onPurchaseHandedToStore, and canPurchase refuses while it is up.
 * Leaving runs through keyBackClicked, which picks the next scene from returnTarget.
 */
#include "menus/InAppPurchaseMenu.h"

#include <algorithm>

#include "foundation/RemoteTunables.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/SaveData.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "menus/ChestIapConfirmDialog.h"
#include "menus/IapCatalog.h"
#include "menus/LanguageMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuScreenFactories.h"
#include "menus/NewSettingsMenu.h"
#include "menus/ShopButtons.h"
#include "menus/ShopProductNames.h"
#include "vehicles/core/CarCatalog.h"

using namespace cocos2d;

namespace {

constexpr float kLanguageFadeSeconds = 0.2f;
// cocos2d-x offers a touch to lower priority numbers first, so this large negative value puts the
// title menu ahead.
constexpr int kTitleMenuTouchPriority = -9999998;
constexpr int kChineseLanguageId = 10;

// Titles are translation keys: buildProductRecords translates them when it makes the records, so
// the table itself can stay constexpr and free of any language.
struct ChestOffer {
  int tier;
  const char* title;
  const char* sprite;
  int gemPrice;
};

constexpr ChestOffer kChestOffers[] = {
    {kChestRed, "LUNCHBOX", "garage/toolbox_red", 60},
    {kChestSilver, "TOOLBOX", "garage/toolbox_silver", 200},
    {kChestGold, "CONTAINER", "garage/toolbox_gold", 500},
};

// The coin schemes; the second product of each is the one a special offer replaces.
constexpr const char* kCoinSchemes[4][6] = {
    {"adfree_150000coins", "adfree_750000coins", "adfree_2000000coins", "adfree_4000000coins",
     "adfree_8000000coins", "adfree_20000000coins"},
    {"iap2.adfree_300000coins", "iap2.adfree_1500000coins", "iap2.adfree_4000000coins", "iap2.adfree_8000000coins",
     "iap2.adfree_16000000coins", "iap2.adfree_40000000coins"},
    {"iap3.adfree_600000coins", "iap3.adfree_3000000coins", "iap3.adfree_8000000coins", "iap3.adfree_16000000coins",
     "iap3.adfree_32000000coins", "iap3.adfree_80000000coins"},
    {"iap4.adfree_1200000coins", "iap4.adfree_6000000coins", "iap4.adfree_16000000coins",
     "iap4.adfree_32000000coins", "iap4.adfree_64000000coins", "iap4.adfree_160000000coins"},
};
// Zero-based, so 1 is the second product of a row. With iap_scheme 2 and special_offer 3,
// "specialoffer3" takes the place of "iap3.adfree_3000000coins".
constexpr int kSpecialCoinPlace = 1;
constexpr const char* kSpecialCoinOffers[] = {"specialoffer1", "specialoffer2", "specialoffer3"};

// Ids here lack kProductPrefix, which fullId adds before they reach findProduct. The products
// stand with the three largest packs first, not by rising size as in the coin rows.
struct GemSet {
  const char* bestOffer;
  const char* mostPopular;
  const char* products[6];
};
// Set B's marks mirror set A's: the largest pack, and the one in the marked place.
constexpr GemSet kGemSetA = {"iap1.adfree_50000gems",
                             "iap1.adfree_3000gems",
                             {"iap1.adfree_15000gems", "iap1.adfree_26000gems", "iap1.adfree_50000gems",
                              "iap1.adfree_1000gems", "iap1.adfree_3000gems", "iap1.adfree_6000gems"}};
constexpr GemSet kGemSetB = {"iap2.adfree_40000gems",
                             "iap2.adfree_2000gems",
                             {"iap2.adfree_11000gems", "iap2.adfree_23000gems", "iap2.adfree_40000gems",
                              "iap2.adfree_500gems", "iap2.adfree_2000gems", "iap2.adfree_5000gems"}};
constexpr int kSpecialGemPlace = 4;
constexpr const char* kSpecialGemOffers[] = {"specialoffer1gems"};

std::string fullId(const char* rest) { return std::string(kProductPrefix) + rest; }

// A special offer by its 1-based number; a number past the table names
// nothing and the regular product keeps its place.
template <std::size_t N>
const char* specialOffer(const char* const (&table)[N], int number) {
  // N comes from the table's own length, so adding an offer needs no change here. Number 0, the
  // default of both settings, gives null; with three entries, 3 gives table[2] and 4 gives null.
  if (number < 1 || number > static_cast<int>(N)) return nullptr;
  return table[number - 1];
}

// The first catalogue entry decides for the whole garage. An empty catalogue counts as locked, and
// testing that first keeps index 0 from being read out of range.
bool garageUnlocked() { return !carCatalog.empty() && carCatalog[0].unlocked; }

template <typename Item>
void releaseAll(std::vector<Item*>& items) {
  // Drops the reference the shop holds from creating each record; clearing the vector afterwards
  // leaves no dangling pointers behind.
  for (Item* item : items)
    if (item) item->release();
  items.clear();
}

}  // namespace

int shopReturnTargetFor(int screenId) {
  switch (screenId) {
    case kScreenStageTab: return kShopReturnStageTab;
    case kScreenUpgradeTab: return kShopReturnUpgradeTab;
    case kScreenGarage: return kShopReturnGarage;
    case kScreenWorkbench: return kShopReturnWorkshop;
    default: return kShopReturnVehicleTab;
  }
}

InAppPurchaseMenu* InAppPurchaseMenu::create(int section) {
  auto* shop = new InAppPurchaseMenu();
  // Until autorelease the object belongs to this function, so a failed init has to delete it. On
  // success the caller must retain it or add it to a parent before the pool drains.
  if (!shop->initWithSection(section)) {
    delete shop;
    return nullptr;
  }
  shop->autorelease();
  return shop;
}

// The in-class null defaults let buildProductRecords start with clearRecords even on this first
// run.
InAppPurchaseMenu::InAppPurchaseMenu() { buildProductRecords(); }

InAppPurchaseMenu::~InAppPurchaseMenu() {
  clearRecords();
  // The grid only borrows its buttons, so its entries are dropped without a release.
  grid.clear();
}

bool InAppPurchaseMenu::initWithSection(int shopSection) {
  section = shopSection;
  scrollView = nullptr;
  contentMenu = nullptr;
  backMenu = nullptr;
  storeUnavailable = false;
  rebuildRequested = false;
  mScreenId = kScreenShop;
  mFocus = kFocusContent;
  focusRow = 0;
  focusColumn = 0;
  rowCount = 0;
  waitIndicator = nullptr;

  if (!initMenu(nullptr, true)) return false;
  setKeypadEnabled(true);
  createSettingsButtons();
  if (videoAllowanceLeft()) createVideoButton(false);
  // The layout does not wait for an answer: refreshPrices asks for every price again each frame
  // and so picks up late ones.
  requestStoreListing();
  buildLayout();

  // Moves the title menu and both counters to z-order 5 within their parents, once buildLayout has
  // added the list. A node that is missing or has no parent is skipped.
  for (CCNode* node : {static_cast<CCNode*>(mTitleMenu), static_cast<CCNode*>(mCoinCounter),
                       static_cast<CCNode*>(mGemCounter)})
    if (node && node->getParent()) node->getParent()->reorderChild(node, 5);
  // The base tick shows it again once a video is ready.
  if (mVideoButton) {
    mVideoButton->setVisible(false);
    mVideoButtonWaitsForVideo = true;
  }

  // Comes after buildLayout so that setListTouchEnabled reaches the new scroll view and menus
  // instead of null pointers.
  setTouchEnabled(true);
  schedule(schedule_selector(InAppPurchaseMenu::updateShop));
  return true;
}

bool InAppPurchaseMenu::canPurchase() {
  if (!storeUnavailable) return true;
  CCMessageBox(Localization::translate("Unable to connect to the Windows Store. Please try again later."),
               Localization::translate("Connection failed"));
  return false;
}

void InAppPurchaseMenu::onBack(CCObject*) { keyBackClicked(); }

void InAppPurchaseMenu::keyBackClicked() {
  // Presses during the screen's own transition are dropped. After that, one press undoes one
  // layer: the open dialog, then the popups, then the shop itself.
  if (!mTransitionDone) return;
  // Back closes an open box first; the shop stays.
  if (openDialog) {
    openDialog->onCloseButton(nullptr);
    return;
  }
  if (mModal) {
    closePopups();
    return;
  }
  playMenuClick();
  CCScene* next = nullptr;
  switch (returnTarget) {
    case kShopReturnVehicleTab: next = MainMenuSelectCarLayer::scene(); break;
    case kShopReturnStageTab: next = MainMenuSelectStageLayer::scene(0); break;
    case kShopReturnUpgradeTab: next = MainMenuUpgradeCarLayer::scene(); break;
    case kShopReturnGarage:
      // Until the garage screens can be built, the VEHICLE tab stands in.
      next = makeGarageScene();
      if (!next) next = MainMenuSelectCarLayer::scene();
      break;
    case kShopReturnWorkshop:
      next = makeWorkshopScene();
      if (!next) next = MainMenuSelectCarLayer::scene();
      break;
    default: break;
  }
  if (next) switchScene(CCTransitionFade::create(0.0f, next));
  // With the keypad off, a second press cannot start another scene change while this one is under
  // way.
  setKeypadEnabled(false);
}

void InAppPurchaseMenu::refreshPrices() {
  for (InAppItem* item : products)
    if (item && item->priceSetter) item->priceSetter->setPrice(getProductPrice(item->productId.c_str()).c_str());
  // The two packs are held outside products and need their own loop; either may be null when no
  // such pack is on offer.
  for (InAppBundleItem* item : {garagePackItem, offerItem})
    if (item && item->priceSetter) item->priceSetter->setPrice(getProductPrice(item->productId.c_str()).c_str());
}

void InAppPurchaseMenu::onEnter() {
  MainMenuLayer::onEnter();
  // The title bar takes its touches before the list under it.
  if (mTitleMenu) mTitleMenu->setTouchPriority(kTitleMenuTouchPriority);
}

void InAppPurchaseMenu::preFrameUpdate(double dt) {
  MainMenuLayer::preFrameUpdate(dt);
  refreshPrices();
  // The flag lives until this point of the next frame: it covers repeated taps, not the time the
  // store takes.
  if (storeUnavailable) {
    storeUnavailable = false;
    if (waitIndicator) waitIndicator->setVisible(false);
    setTouchEnabled(true);
  }
}

void InAppPurchaseMenu::onScreenResize(const CCSize& size) {
  MainMenuLayer::onScreenResize(size);
  if (mTabBar) mTabBar->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f + 10));
}

void InAppPurchaseMenu::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  setListTouchEnabled(enabled);
}

void InAppPurchaseMenu::setListTouchEnabled(bool enabled) {
  if (scrollView) scrollView->setTouchEnabled(enabled);
  // Inside the scroll view the list menu is the view's tap target and takes
  // no touch of its own.
  if (contentMenu) contentMenu->setTouchEnabled(enabled && !scrollView);
  if (backMenu) backMenu->setTouchEnabled(enabled);
}

bool InAppPurchaseMenu::isContentScrolling() {
  return contentMenu && contentMenu->getState() == kCCMenuStateTrackingTouch;
}

void InAppPurchaseMenu::updateNavigation() {
  // An open dialog takes over keyboard navigation completely, so the focus behind it stays where
  // it was.
  if (openDialog) {
    openDialog->updateNavigation();
    return;
  }
  MainMenuLayer::updateNavigation();
}

void InAppPurchaseMenu::updateShop(float) {
  if (rebuildRequested) {
    // Cleared before buildLayout runs, so a request made during the rebuild survives to the next
    // tick. However often the flag was raised since the last tick, the list is rebuilt once.
    rebuildRequested = false;
    buildLayout();
  }
  if (mRequestedMenu == kMenuRequestLanguage) {
    // Reset before the switch, or the next tick would ask for the language menu again.
    mRequestedMenu = kMenuRequestNone;
    if (CCScene* next = LanguageMenu::scene(returnTarget))
      switchScene(CCTransitionFade::create(kLanguageFadeSeconds, next));
  }
  if (keyboardPresent) {
    // Clearing every highlight first avoids having to remember the last focused cell. The
    // dynamic_cast turns null pointers and buttons of other classes into null, so empty cells are
    // skipped.
    for (const auto& [cell, button] : grid)
      if (auto* item = dynamic_cast<MenuItemButton*>(button)) item->setFocusVisible(false);
    if (mFocus == kFocusContent)
      if (auto* item = dynamic_cast<MenuItemButton*>(gridButton(focusRow, focusColumn))) item->setFocusVisible(true);
  }
}

CCMenuItem* InAppPurchaseMenu::gridButton(int row, int column) const {
  // Uses find because operator[] would insert a null entry for each empty cell asked about, and is
  // not available in a const method.
  const auto found = grid.find({row, column});
  return found == grid.end() ? nullptr : found->second;
}

void InAppPurchaseMenu::clearRecords() {
  releaseAll(products);
  releaseAll(chestItems);
  CC_SAFE_RELEASE_NULL(garagePackItem);
  CC_SAFE_RELEASE_NULL(offerItem);
  // Points at one of the chest records released above, so it must not outlive them.
  pendingChest = nullptr;
}

void InAppPurchaseMenu::buildProductRecords() {
  // Without a remote value the third coin row is used and no special offer replaces a product.
  const int scheme = menuRemoteInt("iap_scheme", 2);
  const int special = menuRemoteInt("special_offer", 0);
  clearRecords();
  for (const ChestOffer& offer : kChestOffers)
    chestItems.push_back(
        new ChestItem(this, offer.tier, Localization::translate(offer.title), offer.sprite, offer.gemPrice));
  rebuildPackRecords();

  // A negative setting turns into a huge unsigned value, so one comparison rejects both ends. For
  // a scheme outside 0 to 3 no coin records are added, while chests, packs and gems still are.
  const unsigned row = static_cast<unsigned>(scheme);
  if (row < 4) {
    for (int place = 0; place < 6; ++place) {
      const char* rest = kCoinSchemes[row][place];
      if (place == kSpecialCoinPlace)
        if (const char* offer = specialOffer(kSpecialCoinOffers, special)) rest = offer;
      addProductRecord(fullId(rest));
    }
  }
  // Gems must follow the coins, because the swap below touches only the first six entries. With
  // all six coins present, places 1 2 3 4 5 6 become 4 5 6 1 2 3, which puts the larger packs
  // first, as the gem sets are already written.
  addGemProducts();

  // Entries 1-4, 2-5 and 3-6 change places: the shop lists bottom-up.
  for (std::size_t first = 0; first < 3; ++first)
    if (products.size() >= first + 4) std::swap(products[first], products[first + 3]);
}

void InAppPurchaseMenu::addGemProducts() {
  const int special = menuRemoteInt("special_offer_gem", 0);
  // Only the value 1, also the default, selects set A; every other number selects set B.
  const GemSet& set = menuRemoteInt("iap_scheme_gems", 1) == 1 ? kGemSetA : kGemSetB;
  // Both marks are set before any gem record is made, because addProductRecord passes the
  // product's flags to the new InAppItem. A remote value is used as it comes, so it has to be a
  // full id with the prefix, like the defaults.
  markBestOfferProduct(menuRemoteString("iap_bestoffer_gem", fullId(set.bestOffer)).c_str());
  markMostPopularProduct(menuRemoteString("iap_mostpopular_gem", fullId(set.mostPopular)).c_str());
  for (int place = 0; place < 6; ++place) {
    const char* rest = set.products[place];
    if (place == kSpecialGemPlace)
      if (const char* offer = specialOffer(kSpecialGemOffers, special)) rest = offer;
    addProductRecord(fullId(rest));
  }
}

void InAppPurchaseMenu::addProductRecord(const std::string& productId) {
  const IapProductInfo* product = findProduct(productId.c_str());
  // An id the catalogue does not know gets no tile, so products can hold fewer than twelve
  // entries.
  if (!product) return;
  // The tile promises what the purchase grants, as the buy box does.
  products.push_back(new InAppItem(this, productId, shopAmountText(productId), product->icon,
                                   product->bestOffer, product->mostPopular, product->specialOffer));
}

int InAppPurchaseMenu::garagePackNumber() const {
  // Pack 1 is on offer while the garage is locked, and pack 2 once it is unlocked, until pack 2
  // has been bought. After that, or with disable_bundles at anything but 0, there is none.
  if (menuRemoteInt("disable_bundles", 0) != 0) return -1;
  if (!garageUnlocked()) return 1;
  if (getBundlePurchaseCount(2) == 0) return 2;
  return -1;
}

int InAppPurchaseMenu::offerPackNumber() const {
  if (menuRemoteInt("disable_bundles", 0) != 0) return -1;
  return selectOfferBundle();
}

void InAppPurchaseMenu::rebuildPackRecords() {
  // Releasing and nulling the old record first means that a pack no longer on offer leaves null
  // rather than a stale record.
  CC_SAFE_RELEASE_NULL(garagePackItem);
  if (const int pack = garagePackNumber(); pack > 0) garagePackItem = InAppBundleItem::forPack(this, pack);
  CC_SAFE_RELEASE_NULL(offerItem);
  if (const int pack = offerPackNumber(); pack > 0) offerItem = InAppBundleItem::forPack(this, pack);
}

void InAppPurchaseMenu::createLikeButton() {
  // The button is left out for language id 10 and once a like reward has been counted.
  if (currentLanguage.id == kChineseLanguageId || socialLikeRewardCount >= 1) return;
  const std::string caption = "+" + std::to_string(readRemoteAmount(kLikeCoinsReward, menuRemoteInt));
  InAppSpecialMenuButton* like =
      InAppSpecialMenuButton::create("shop/fabolike", caption.c_str(), this, menu_selector(InAppPurchaseMenu::onLikeButton));
  like->setIcon("shop/fabolike-focus", false);
  if (like->focusIcon) like->focusIcon->setScale(0.5f);
  like->setScale(1.0f);
  like->setAnchorPoint(CCPoint(0.5f, 0.5f));
  like->setPosition(CCPoint(-5, -70));
  if (like->textLabel) like->textLabel->setVisible(false);
  mTitleMenu->addChild(like);
  mExtraTitleItem = like;
}

void InAppPurchaseMenu::onLikeButton(CCObject* sender) {
  constexpr GLubyte kFaded = 10;
  // A button faded below opacity 10 of 255 ignores the press; a sender without an opacity is let
  // through.
  if (auto* faded = dynamic_cast<CCRGBAProtocol*>(sender); faded && faded->getOpacity() < kFaded) return;
  // Without a page to open the shop would be left for nothing.
  if (!pageConfigured(kSocialPageHostKey)) return;
  keyBackClicked();
  // The platform pays the like reward once the page has opened; the shop never does.
  runOnUIThread([] { openSocialPage(); });
}
