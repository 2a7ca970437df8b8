// Every card of every coin scheme and gem set, and the pack rows: the store's
// buy box that a card opens names the card's own product (the amount the
// card shows, with its unit, or the pack's title) and the price the card
// shows, which is the packaged listing's; and within a scheme a larger pack
// never costs less than a smaller one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/StartupTables.h"
#include "menus/InAppBundleMenuButton.h"
#include "menus/ShopButtons.h"
#include "menus/ShopProductNames.h"
#include "platform/Store.h"
#include "shop_support.h"
#include "support/CCFileUtils.h"
#include "winrt/settle_queues.h"

namespace {

using namespace cocos2d;
using shop_test::ShopTest;
using shop_test::textOf;

struct PriceSchemeCase {
  const char* name;
  int coinScheme;
  int gemSet;  // "iap_scheme_gems": 1 set A, else set B
};

std::string amountDigits(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

double priceInDollars(const std::string& price) { return std::atof(price.c_str() + (price.rfind('$', 0) == 0 ? 1 : 0)); }

class ShopPurchaseBox : public ShopTest, public ::testing::WithParamInterface<PriceSchemeCase> {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    if (IsSkipped()) return;
    // The real local store, asking its buy box through a presenter that
    // records the question and answers CANCEL.
    WindowsTools::getInstance()->setStorePurchase({});
    platform::Store::resetForTesting();
    platform::Store::setScriptMode(false);
    platform::Store::setConfirmationPresenter(
        [this](const platform::PurchaseConfirmation& request, std::function<void(bool)> answer) {
          {
            std::lock_guard lock(askedMutex);
            asked.push_back(request);
          }
          answer(false);
        });
    // The packaged listing's prices, as the store's listing refresh sets them.
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename("store/listing.json");
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto entries = platform::parseStoreListing(text);
    ASSERT_TRUE(entries.has_value()) << path;
    for (const auto& entry : *entries) {
      listed[entry.productId] = entry.formattedPrice;
      setProductPrice(entry.productId.c_str(), entry.formattedPrice.c_str());
    }
    remote["iap_scheme"] = GetParam().coinScheme;
    remote["iap_scheme_gems"] = GetParam().gemSet;
    garage(false);   // the garage starter pack is listed
    offerBundle(12);  // and a bundle row
  }
  void TearDown() override {
    if (!IsSkipped()) {
      store_test::settleQueues();
      platform::Store::resetForTesting();
    }
    ShopTest::TearDown();
  }

  // What the store was asked for once the card's purchase has gone through.
  std::optional<platform::PurchaseConfirmation> askedAfterSettling() {
    store_test::settleQueues();
    std::lock_guard lock(askedMutex);
    if (asked.empty()) return std::nullopt;
    platform::PurchaseConfirmation request = asked.back();
    asked.clear();
    return request;
  }

  struct Card {
    std::string productId;
    std::string amount;  // shown on a tile
    std::string title;   // shown on a pack row
    std::string price;
    bool enabled = false;
  };
  // The cards of a fresh shop, as drawn.
  std::vector<Card> cardsOf(InAppPurchaseMenu* shop) {
    std::vector<Card> cards;
    for (InAppItem* item : shop->products) {
      auto* tile = dynamic_cast<InAppMenuButton*>(item->priceSetter);
      if (!tile) continue;
      cards.push_back({item->productId, textOf(tile->amountLabel), "", textOf(tile->priceLabel), tile->isEnabled()});
    }
    for (InAppBundleItem* item : {shop->garagePackItem, shop->offerItem}) {
      auto* row = item ? dynamic_cast<InAppBundleMenuButton*>(item->priceSetter) : nullptr;
      if (!row) continue;
      cards.push_back({item->productId, "", textOf(row->titleLabel), textOf(row->priceLabel), row->isEnabled()});
    }
    return cards;
  }
  CCMenuItem* buttonFor(InAppPurchaseMenu* shop, const std::string& productId) {
    for (InAppItem* item : shop->products)
      if (item->productId == productId) return dynamic_cast<CCMenuItem*>(item->priceSetter);
    for (InAppBundleItem* item : {shop->garagePackItem, shop->offerItem})
      if (item && item->productId == productId) return dynamic_cast<CCMenuItem*>(item->priceSetter);
    return nullptr;
  }

  std::map<std::string, std::string> listed;
  std::mutex askedMutex;
  std::vector<platform::PurchaseConfirmation> asked;
};

TEST_P(ShopPurchaseBox, EveryCardsBuyBoxNamesTheCardsProductAndPrice) {
  std::vector<Card> cards;
  {
    InAppPurchaseMenu* shop = openShop();
    ASSERT_NE(shop, nullptr);
    cards = cardsOf(shop);
    shop->removeFromParentAndCleanup(true);
  }
  ASSERT_EQ(cards.size(), 14u) << "twelve tiles, the garage pack and the bundle";
  int boxes = 0;
  for (const Card& card : cards) {
    SCOPED_TRACE(card.productId);
    const auto reward = storeProductRewards.find(card.productId);
    const bool sellable = reward != storeProductRewards.end();
    EXPECT_EQ(card.enabled, sellable);
    if (sellable) {
      EXPECT_EQ(card.price, listed.at(card.productId)) << "the listing's price on the card";
    }

    // The card's own action, on a shop of its own: buying leaves the shop.
    InAppPurchaseMenu* shop = openShop();
    ASSERT_NE(shop, nullptr);
    CCMenuItem* button = buttonFor(shop, card.productId);
    ASSERT_NE(button, nullptr);
    button->activate();
    const auto request = askedAfterSettling();
    shop->removeFromParentAndCleanup(true);
    if (!sellable) {
      EXPECT_FALSE(request.has_value()) << "a card that grants nothing opens no box";
      continue;
    }
    ASSERT_TRUE(request.has_value());
    ++boxes;
    EXPECT_EQ(request->productId, card.productId);
    EXPECT_EQ(request->formattedPrice, card.price);
    const std::string question = purchaseQuestion(request->productId, request->formattedPrice);
    if (reward->second.coins > 0) {
      EXPECT_EQ(question, "Buy " + card.amount + " coins for " + card.price + "?");
      EXPECT_EQ(amountDigits(card.amount), std::to_string(reward->second.coins)) << "the card shows what is granted";
    } else if (reward->second.gems > 0) {
      EXPECT_EQ(question, "Buy " + card.amount + " gems for " + card.price + "?");
      EXPECT_EQ(amountDigits(card.amount), std::to_string(reward->second.gems));
    } else {
      ASSERT_FALSE(card.title.empty());
      EXPECT_EQ(question, "Buy " + card.title + " for " + card.price + "?");
    }
  }
  // Packs always sell; coins in schemes 0 and 2 and gems in set A do too.
  const int sellableTiles = (GetParam().coinScheme % 2 == 0 ? 6 : 0) + (GetParam().gemSet == 1 ? 6 : 0);
  EXPECT_EQ(boxes, sellableTiles + 2);
}

TEST_P(ShopPurchaseBox, ALargerPackNeverCostsLessThanASmallerOne) {
  InAppPurchaseMenu* shop = openShop();
  ASSERT_NE(shop, nullptr);
  std::map<int, std::string> coins, gems;  // granted amount -> price shown
  for (const Card& card : cardsOf(shop)) {
    const auto reward = storeProductRewards.find(card.productId);
    if (reward == storeProductRewards.end()) continue;
    if (reward->second.coins > 0) coins[reward->second.coins] = card.price;
    if (reward->second.gems > 0) gems[reward->second.gems] = card.price;
  }
  for (const auto* ladder : {&coins, &gems}) {
    double previous = 0;
    for (const auto& [amount, price] : *ladder) {
      EXPECT_GT(priceInDollars(price), previous) << amount << " for " << price;
      previous = priceInDollars(price);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, ShopPurchaseBox,
                         ::testing::Values(PriceSchemeCase{"Coins0GemsA", 0, 1}, PriceSchemeCase{"Coins1GemsA", 1, 1},
                                           PriceSchemeCase{"Coins2GemsA", 2, 1}, PriceSchemeCase{"Coins3GemsA", 3, 1},
                                           PriceSchemeCase{"Coins2GemsB", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
