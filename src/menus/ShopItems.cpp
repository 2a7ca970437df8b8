/*
 * Holds what each shop entry sells and acts as the target of its button. Products and bundles
 * share one path: check that the product grants something, ask the owner whether the store can be
 * used, close the shop, then hand the id to the store. Chests go back to the owner, which runs
 * their purchase itself. The owner is a plain pointer that the items do not retain.
 */
#include "menus/ShopItems.h"

#include "base/CCCommon.h"
#include "foundation/StartupTables.h"
#include "menus/IapCatalog.h"

namespace {

// The back action may change the scene and free the shop with this item, so
// the id is copied before anything else runs.
void purchaseThroughShop(ShopItemOwner* owner, const std::string& productId) {
  const std::string id = productId;
  // A purchase the store would take payment for and grant nothing.
  if (!storeGrantsProduct(id)) {
    cocos2d::CCLog("Shop: %s grants nothing; not sold", id.c_str());
    return;
  }
  if (!owner || !owner->canUseStore()) return;
  // ShopItemOwner has no reference count of its own, so the cast looks for the CCObject behind it.
  // The extra reference keeps the owner alive through keyBackClicked, so that
  // onPurchaseHandedToStore can still be called on it.
  auto* alive = dynamic_cast<cocos2d::CCObject*>(owner);
  if (alive) alive->retain();
  owner->keyBackClicked();
  purchaseProduct(id.c_str());
  owner->onPurchaseHandedToStore();
  if (alive) alive->release();
}

}  // namespace

bool storeGrantsProduct(const std::string& productId) { return storeProductRewards.count(productId) != 0; }

InAppItem::InAppItem(ShopItemOwner* owner, const std::string& productId, const std::string& amountText,
                     const std::string& icon, bool bestOffer, bool mostPopular, bool specialOffer)
    : productId(productId),
      amountText(amountText),
      icon(icon),
      bestOffer(bestOffer),
      mostPopular(mostPopular),
      specialOffer(specialOffer),
      owner(owner) {}

InAppItem::~InAppItem() = default;

void InAppItem::purchase(cocos2d::CCObject*) { purchaseThroughShop(owner, productId); }

InAppBundleItem* InAppBundleItem::forPack(ShopItemOwner* owner, int packKey) {
  IapPackInfo& pack = getPack(packKey);
  const IapProductInfo* product = findProduct(pack.productId.c_str());
  if (!product) return nullptr;
  // The item keeps the address of the pack record but copies the texts, so the record has to
  // outlive the item.
  return new InAppBundleItem(owner, &pack, *product, pack.title, product->icon, pack.imageKey);
}

InAppBundleItem::InAppBundleItem(ShopItemOwner* owner, IapPackInfo* pack, const IapProductInfo& product,
                                 const std::string& title, const std::string& icon, const std::string& imageKey)
    : productId(product.productId), title(title), icon(icon), imageKey(imageKey), pack(pack), owner(owner) {}

InAppBundleItem::~InAppBundleItem() = default;

void InAppBundleItem::purchase(cocos2d::CCObject*) { purchaseThroughShop(owner, productId); }

// Chests made without an owner keep a gem price of 0, and purchase does nothing for them.
ChestItem::ChestItem(int tier, const std::string& title, const std::string& spriteName)
    : tier(tier), spriteName(spriteName), title(title) {}

ChestItem::ChestItem(int tier, const std::string& title, const std::string& spriteName,
                     const cocos2d::ccColor3B& color)
    : tier(tier), spriteName(spriteName), title(title), color(color) {}

// Only this constructor sets an owner and a price, which the shop's gem check and charge rely on.
ChestItem::ChestItem(ShopItemOwner* owner, int tier, const std::string& title, const std::string& spriteName,
                     int gemPrice)
    : owner(owner), tier(tier), gemPrice(gemPrice), spriteName(spriteName), title(title) {}

ChestItem::~ChestItem() = default;

void ChestItem::purchase(cocos2d::CCObject*) {
  if (owner) owner->purchaseChest(this);
}
