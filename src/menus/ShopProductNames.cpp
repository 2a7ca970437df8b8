/*
 * Looks up what a store product grants and words it for the shop. Both public functions test coins
 * first and gems second, so a reward holding both is named by its coins. Whatever grants neither
 * is named by a chain of fallbacks: pack title, catalogue amount text, and finally the product id.
 */
#include "menus/ShopProductNames.h"

#include "foundation/NumberFormat.h"
#include "foundation/StartupTables.h"
#include "foundation/TranslatedFormat.h"
#include "menus/IapCatalog.h"
#include "menus/InAppBundleMenuButton.h"

namespace {

const StoreProductReward* rewardOf(const std::string& productId) {
  const auto found = storeProductRewards.find(productId);
  return found == storeProductRewards.end() ? nullptr : &found->second;
}

std::string grouped(int amount) { return formatTrimLeadingBlank(formatThousands(amount, 3)); }

}  // namespace

std::string shopAmountText(const std::string& productId) {
  const StoreProductReward* reward = rewardOf(productId);
  if (reward && reward->coins > 0) return grouped(reward->coins);
  if (reward && reward->gems > 0) return grouped(reward->gems);
  const IapProductInfo* product = findProduct(productId.c_str());
  return product ? product->amountText : std::string();
}

std::string purchaseQuestion(const std::string& productId, const std::string& price) {
  const StoreProductReward* reward = rewardOf(productId);
  if (reward && reward->coins > 0) return formatTranslated("Buy %s coins for %s?", {shopAmountText(productId), price});
  if (reward && reward->gems > 0) return formatTranslated("Buy %s gems for %s?", {shopAmountText(productId), price});
  // Stays empty for an unknown product or one without a pack; the next two lines then try the
  // amount text and the id.
  std::string name = reward && reward->bundle > 0 ? InAppBundleMenuButton::rowTitle(getPack(reward->bundle)) : "";
  if (name.empty()) name = shopAmountText(productId);
  if (name.empty()) name = productId;
  return formatTranslated("Buy %s for %s?", {name, price});
}
