#pragma once
// Test support for the shop: the real catalogue with its packs, remote
// settings as fakes (integers and texts), store prices put back after each
// test, the garage's lock and the like count restored, and a fake store.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "menu_support.h"
#include "menus/IapCatalog.h"
#include "menus/InAppPurchaseMenu.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "support/label_text.h"
#include "winrt/WindowsTools.h"

namespace shop_test {

inline std::string textOf(cocos2d::CCNode* node) { return veltrax_test::labelText(node); }

inline std::string id(const char* rest) { return std::string(kProductPrefix) + rest; }

// The records of a shop built with the current settings, without a screen.
struct Records {
  Records() : shop(new InAppPurchaseMenu()) {}
  ~Records() { shop->release(); }
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (InAppItem* item : shop->products) out.push_back(item->productId);
    return out;
  }
  InAppPurchaseMenu* shop;
};

class ShopTest : public menu_test::CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    registerIapCatalog();
    WindowsTools::buildProductCatalog();
    app->remoteString = [this](const std::string& key, const std::string& fallback) {
      auto found = remoteText.find(key);
      return found == remoteText.end() ? fallback : found->second;
    };
    savedLikes = socialLikeRewardCount;
    socialLikeRewardCount = 0;
    WindowsTools::getInstance()->setStorePurchase([this](const std::string& product) {
      storeCalls.push_back(product);
      return storeAnswer;
    });
    drainGrants();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      WindowsTools::getInstance()->setStorePurchase({});
      platform::uiDispatcher().drain();
      platform::gameThreadQueue().drain();
      drainGrants();
      for (auto& [product, info] : productTable) info.priceText = kNoPriceText;
      socialLikeRewardCount = savedLikes;
      platform::removeHostValue("social_page_url");
    }
    CatalogueMenuTest::TearDown();
  }
  static void drainGrants() {
    WindowsTools* tools = WindowsTools::getInstance();
    tools->takePendingCoins();
    tools->takePendingGems();
    tools->takePendingPurchases();
    tools->takePendingPackKinds();
  }

  // A shop on the harness's scene, its entrance finished.
  InAppPurchaseMenu* openShop(int section = kShopSectionNone) {
    InAppPurchaseMenu* made = InAppPurchaseMenu::create(section);
    if (!made) return nullptr;
    harness->scene()->addChild(made);
    made->mTransitionDone = true;
    frame();
    return made;
  }
  void garage(bool unlocked) { carCatalog[0].unlocked = unlocked; }
  // The bundle on offer: a remote window around now.
  void offerBundle(int key) {
    remoteText["rb_conf"] = "{\"id\":" + std::to_string(key) + ",\"stime\":1,\"etime\":2000000000}";
  }

  std::map<std::string, std::string> remoteText;
  std::vector<std::string> storeCalls;
  WindowsTools::PurchaseOutcome storeAnswer = WindowsTools::PurchaseOutcome::Completed;
  int savedLikes = 0;
};

}  // namespace shop_test
