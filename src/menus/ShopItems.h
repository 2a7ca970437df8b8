#pragma once
// What one shop entry sells, and the target of that entry's button: a product
// tile, a bundle or garage-pack row, or a chest. The shop makes and owns them;
// the other menus make chests to hand to the chest screen.
#include <string>

#include "cocos2d.h"

struct IapPackInfo;
struct IapProductInfo;
class PriceSetter;
class ChestItem;

// What an item needs of the shop screen that made it.
class ShopItemOwner {
 public:
  virtual ~ShopItemOwner() = default;
  // False when the store cannot be used now; the shop then says why itself.
  virtual bool canUseStore() = 0;
  // Closes the shop towards the screen it was opened from.
  virtual void keyBackClicked() = 0;
  // Checks the chest's gem price and opens the chest purchase.
  virtual void purchaseChest(ChestItem* chest) = 0;
  // The product id has just been handed to the store.
  virtual void onPurchaseHandedToStore() {}
};

// True when a completed store purchase of the product grants something;
// anything else must not be sold.
bool storeGrantsProduct(const std::string& productId);

class InAppItem : public cocos2d::CCObject {
 public:
  InAppItem(ShopItemOwner* owner, const std::string& productId, const std::string& amountText, const std::string& icon,
            bool bestOffer, bool mostPopular, bool specialOffer);
  ~InAppItem() override;

  // The tile's action: closes the shop, then starts the store purchase.
  void purchase(cocos2d::CCObject* sender);

  std::string productId;
  std::string amountText;
  std::string icon;  // the tile shows "shop/" + icon
  bool bestOffer = false;
  bool mostPopular = false;
  bool specialOffer = false;
  PriceSetter* priceSetter = nullptr;
  ShopItemOwner* owner = nullptr;
};

class InAppBundleItem : public cocos2d::CCObject {
 public:
  // A new item the caller releases; null when the pack's product is not
  // registered, so the pack gets no row.
  static InAppBundleItem* forPack(ShopItemOwner* owner, int packKey);
  InAppBundleItem(ShopItemOwner* owner, IapPackInfo* pack, const IapProductInfo& product, const std::string& title,
                  const std::string& icon, const std::string& imageKey);
  ~InAppBundleItem() override;

  void purchase(cocos2d::CCObject* sender);

  std::string productId;
  std::string title;
  std::string icon;
  std::string imageKey;
  IapPackInfo* pack = nullptr;
  PriceSetter* priceSetter = nullptr;
  ShopItemOwner* owner = nullptr;
};

enum ChestTier {
  kChestDaily = 0,
  kChestRed = 1,     // LUNCHBOX
  kChestSilver = 2,  // TOOLBOX
  kChestGold = 3,    // CONTAINER
  kChestUnlock = 4,
};

class ChestItem : public cocos2d::CCObject {
 public:
  ChestItem(int tier, const std::string& title, const std::string& spriteName);
  ChestItem(int tier, const std::string& title, const std::string& spriteName, const cocos2d::ccColor3B& color);
  ChestItem(ShopItemOwner* owner, int tier, const std::string& title, const std::string& spriteName, int gemPrice);
  ~ChestItem() override;

  // The shop tile's action: the shop checks the price and opens the purchase.
  void purchase(cocos2d::CCObject* sender);
  // The opened chest's picture.
  std::string openSpriteName() const { return spriteName + "_open"; }

  ShopItemOwner* owner = nullptr;  // the shop's chests only
  int tier = kChestDaily;
  int gemPrice = 0;
  std::string spriteName;
  std::string title;
  cocos2d::ccColor3B color{255, 255, 255};
};
