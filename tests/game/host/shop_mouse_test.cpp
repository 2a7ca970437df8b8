// The shop in a whole headless game under the window's mouse: the SHOP tab
// opens it, a click on a card's price leaves it and the local store's buy
// box over the VEHICLE tab names that card and its price; cancelling grants
// nothing; a drag across the cards buys nothing and leaves the list where it
// was across. Pictures of each step are kept.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <string>
#include <utility>

#include "GameSession.h"
#include "cocos2d.h"
#include "foundation/GameState.h"
#include "foundation/MessageBox.h"
#include "foundation/ScrollViewEx.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MainMenuLayer.h"
#include "menus/ShopButtons.h"
#include "platform/Store.h"
#include "support/label_text.h"
#include "winrt/Cocos2dRenderer.h"

namespace {

using namespace cocos2d;
using veltrax_test::GameSession;
using veltrax_test::labelText;

InAppPurchaseMenu* runningShop() {
  CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  if (!scene || !scene->getChildren() || scene->getChildrenCount() == 0) return nullptr;
  auto* shop = dynamic_cast<InAppPurchaseMenu*>(scene->getChildren()->objectAtIndex(0));
  return shop && shop->mTransitionDone ? shop : nullptr;
}

UIMessageBox* boxOn(MainMenuLayer* layer) { return layer ? dynamic_cast<UIMessageBox*>(layer->mModal) : nullptr; }

class ShopMouse : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    platform::Store::resetForTesting();
    platform::Store::setScriptMode(false);  // the buy box asks
  }
  void TearDown() override { platform::Store::resetForTesting(); }

  // From the VEHICLE tab by a click on its SHOP tab.
  InAppPurchaseMenu* openShop(GameSession& game) {
    if (!game.waitForTab(kScreenVehicleTab)) return nullptr;
    if (!game.clickNode([&] { return game.shownTab(kScreenVehicleTab)->mShopTab; })) return nullptr;
    InAppPurchaseMenu* shop = nullptr;
    game.framesUntil([&] { return (shop = runningShop()) != nullptr; }, 300);
    game.frames(30);  // prices and the entrance settle
    return shop;
  }
  // The top-left tile of the coin grid, whose price is in view.
  static InAppMenuButton* firstCoinTile(InAppPurchaseMenu* shop) {
    return dynamic_cast<InAppMenuButton*>(shop->gridButton(shop->rowCount - 1, 0));
  }
};

TEST_P(ShopMouse, AClickOnAPriceAsksToBuyThatCardAndADragBuysNothing) {
  const auto [width, height] = GetParam();
  GameSession game(width, height);
  InAppPurchaseMenu* shop = openShop(game);
  ASSERT_NE(shop, nullptr);
  game.keepPicture(game.picture(), "shop-open");

  std::string amount, price;
  game.onGame([&] {
    InAppMenuButton* tile = firstCoinTile(shop);
    amount = tile ? labelText(tile->amountLabel) : "";
    price = tile ? labelText(tile->priceLabel) : "";
  });
  ASSERT_FALSE(amount.empty());
  ASSERT_NE(price, "-.--") << "the listing's price is shown";

  // A drag over the cards: up the list and back, starting on the price.
  CCPoint startOffset;
  game.onGame([&] { startOffset = shop->scrollView->getContentOffset(); });
  const auto plate = game.drawnArea([&] { return firstCoinTile(shop)->pricePlate; });
  ASSERT_TRUE(plate.has_value());
  CCSize window;
  game.onGame([&] { window = game.host().page().renderer()->view()->getFrameSize(); });
  const int x = plate->left + plate->width / 2;
  const int y = static_cast<int>(window.height) - (plate->bottom + plate->height / 2);
  game.host().mouse(SDL_MOUSEBUTTONDOWN, x, y);
  for (int step = 1; step <= 10; ++step) {
    game.host().mouse(SDL_MOUSEMOTION, x + step * 3, y - step * 8);
    ASSERT_TRUE(game.frames(1));
  }
  game.host().mouse(SDL_MOUSEBUTTONUP, x + 30, y - 80);
  ASSERT_TRUE(game.frames(60));
  game.keepPicture(game.picture(), "shop-after-drag");
  bool stillShop = false;
  CCPoint offset;
  game.onGame([&] {
    stillShop = runningShop() == shop && !boxOn(shop);
    offset = shop->scrollView->getContentOffset();
  });
  EXPECT_TRUE(stillShop) << "a drag opens no buy box and leaves no shop";
  EXPECT_EQ(offset.x, startOffset.x) << "the list never moves sideways";
  EXPECT_NE(offset.y, startOffset.y) << "the drag scrolled";

  // Back to the top, then a click on the same price.
  game.onGame([&] { shop->scrollView->setContentOffset(startOffset, false); });
  ASSERT_TRUE(game.frames(2));
  int coins = 0;
  game.onGame([&] { coins = totalCoins; });
  ASSERT_TRUE(game.clickNode([&] { return firstCoinTile(shop)->pricePlate; }));
  ASSERT_TRUE(game.frames(60));
  game.keepPicture(game.picture(), "shop-after-price-click");
  MainMenuLayer* tab = nullptr;
  ASSERT_TRUE(game.framesUntil([&] { return boxOn(tab = game.shownTab(kScreenVehicleTab)) != nullptr; }, 600))
      << "the purchase leaves the shop for the VEHICLE tab, where the buy box asks";
  ASSERT_TRUE(game.frames(30));
  game.keepPicture(game.picture(), "shop-price-click-box");
  std::string question;
  game.onGame([&] { question = labelText(boxOn(tab)->titleLabel); });
  EXPECT_EQ(question, "Buy " + amount + " coins for " + price + "?");

  // CANCEL: nothing granted, the tab takes clicks again.
  ASSERT_TRUE(game.clickNode([&] { return boxOn(tab) ? boxOn(tab)->cancelButton : nullptr; }));
  ASSERT_TRUE(game.framesUntil([&] { return boxOn(tab) == nullptr; }, 300));
  ASSERT_TRUE(game.frames(120));
  game.onGame([&] { EXPECT_EQ(totalCoins, coins); });
  game.keepPicture(game.picture(), "shop-cancelled");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopMouse, ::testing::Values(std::make_pair(1280, 720), std::make_pair(800, 480)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
