#pragma once
// The in-game shop: coin and gem packs, the bundle on offer and the garage
// pack for real money through the store, and three part chests for gems.
// Every SHOP tab, counter and GET COINS / GET GEMS button leads here; the
// shop returns to the screen that opened it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "menus/MainMenuLayer.h"
#include "menus/ShopItems.h"

class ScrollViewEx;
class ChestIapConfirmDialog;
class InAppItem;
class InAppBundleItem;
class ChestItem;
class DynamicFont;

// The part of the list the shop shows and focuses first.
enum ShopSection {
  kShopSectionNone = -1,
  kShopSectionCoins = 0,
  kShopSectionGems = 1,
  kShopSectionParts = 2,
};

// Where the shop leads back to.
enum ShopReturnTarget {
  kShopReturnVehicleTab = 0,
  kShopReturnStageTab = 1,
  kShopReturnUpgradeTab = 2,
  kShopReturnGarage = 3,
  kShopReturnWorkshop = 4,
};

// The return target of the screen that opens the shop (its ScreenId);
// screens without one of their own go back to the VEHICLE tab.
int shopReturnTargetFor(int screenId);

class InAppPurchaseMenu : public MainMenuLayer, public ShopItemOwner {
 public:
  static InAppPurchaseMenu* create(int section);
  InAppPurchaseMenu();
  ~InAppPurchaseMenu() override;

  virtual bool initWithSection(int section);

  // What the records ask of the shop.
  bool canUseStore() override { return canPurchase(); }
  void keyBackClicked() override;
  void purchaseChest(ChestItem* chest) override { onChestSelected(chest); }
  // Raises the purchase guard until the next frame, so a second activation
  // in the same frame starts no second purchase.
  void onPurchaseHandedToStore() override { storeUnavailable = true; }

  // False, with the connection box, while the purchase guard is up.
  bool canPurchase();
  void onBack(cocos2d::CCObject* sender);
  // Pushes the catalogue's current price into every button that shows one.
  void refreshPrices();

  void onEnter() override;
  void preFrameUpdate(double dt) override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  void setTouchEnabled(bool enabled) override;
  void setListTouchEnabled(bool enabled);
  void onMenuShown() override {}
  bool isContentScrolling() override;
  void updateNavigation() override;
  void updateContentNavigation() override;
  void updateShop(float dt);

  // The records: products by the remote settings, packs and chests.
  void buildProductRecords();
  void clearRecords();
  void addProductRecord(const std::string& productId);
  void addGemProducts();
  void rebuildPackRecords();
  // The pack numbers listed now, -1 for none.
  int garagePackNumber() const;
  int offerPackNumber() const;

  void createLikeButton();
  void onLikeButton(cocos2d::CCObject* sender);

  // The list (ShopListLayout.cpp).
  void buildLayout();
  void buildProductList();
  void scrollToSection(int section, bool animated);
  // Moves the list up on narrow screens, where the content node is scaled down.
  float layoutYOffset() const;
  cocos2d::CCMenuItem* gridButton(int row, int column) const;

  // The chests (ShopChestPurchase.cpp).
  void onChestSelected(ChestItem* chest);
  void showChestConfirm(ChestItem* chest);
  void showChestNeedGems(ChestItem* chest);
  void openChestDialog(ChestItem* chest, bool enoughGems);
  void onChestPurchaseConfirmed(cocos2d::CCObject* dialog);
  void onChestDialogGetGems(cocos2d::CCObject* dialog);
  void onChestDialogCancelled(cocos2d::CCObject* dialog);
  void showGarageLocked();
  void onGarageLockedCancelled(cocos2d::CCObject* sender);
  void onUnlockGarage(cocos2d::CCObject* sender);
  // The bought chest's price is taken here, in the save that holds its cards.
  void onChestCommitted(ChestItem* chest) override;

  std::vector<InAppItem*> products;  // owned
  InAppBundleItem* garagePackItem = nullptr;  // owned
  InAppBundleItem* offerItem = nullptr;       // owned
  std::vector<ChestItem*> chestItems;         // owned
  ChestItem* pendingChest = nullptr;
  ScrollViewEx* scrollView = nullptr;
  int section = kShopSectionNone;
  cocos2d::CCMenu* contentMenu = nullptr;
  cocos2d::CCMenu* backMenu = nullptr;
  bool storeUnavailable = false;
  bool rebuildRequested = false;
  int focusRow = 0;
  int focusColumn = 0;
  int rowCount = 0;
  std::map<std::pair<int, int>, cocos2d::CCMenuItem*> grid;
  cocos2d::CCNode* waitIndicator = nullptr;
  ChestIapConfirmDialog* openDialog = nullptr;
  int returnTarget = kShopReturnVehicleTab;
  // The no-ads notice under the list, rebuilt with it.
  cocos2d::CCSprite* noAdsBadge = nullptr;
  cocos2d::CCSprite* noAdsIcon = nullptr;
  DynamicFont* noAdsLabel = nullptr;
};
