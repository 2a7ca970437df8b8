// The shop under the mouse, as the window delivers it (presses and releases
// queued on the view and handed to the touch dispatcher): a click on a
// card's price buys that card, a drag across the cards never buys and only
// scrolls, the list never moves sideways, closing a chest dialog keeps the
// shop, and the like button without a page to open does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/ScrollViewEx.h"
#include "gameplay/GameController.h"
#include "input/InputEvents.h"
#include "menus/ChestIapConfirmDialog.h"
#include "menus/InAppBundleMenuButton.h"
#include "menus/ShopButtons.h"
#include "platform/Launcher.h"
#include "shop_support.h"

namespace {

using namespace cocos2d;
using shop_test::ShopTest;

constexpr int kMouse = 0;

class ShopMouseTest : public ShopTest {
 protected:
  // A shop as the running screen, its entrance finished: only a running
  // screen receives the window's touches.
  InAppPurchaseMenu* runningShop(int section = kShopSectionNone) {
    InAppPurchaseMenu* made = InAppPurchaseMenu::create(section);
    if (!made) return nullptr;
    CCScene* scene = CCScene::create();
    scene->addChild(made);
    harness->director()->replaceScene(scene);
    for (int i = 0; i < 3; ++i) frame();
    made->mTransitionDone = true;
    return made->getParent() == harness->director()->getRunningScene() ? made : nullptr;
  }
  // The centre of a node as the window has it (pixels from the top left).
  CCPoint inWindow(CCNode* node) {
    const CCSize size = node->getContentSize();
    return harness->director()->convertToUI(node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2)));
  }
  void mouse(PointerEventType type, const CCPoint& at) {
    harness->view()->QueuePointerEvent(type, PointerEventArgs{kMouse, at.x, at.y});
    frame();
  }
  void click(const CCPoint& at) {
    mouse(PointerEventType::Pressed, at);
    mouse(PointerEventType::Released, at);
  }
  // Pressed at `from`, moved in steps by `by` window pixels, released there.
  void drag(const CCPoint& from, const CCPoint& by) {
    constexpr int kSteps = 8;
    mouse(PointerEventType::Pressed, from);
    for (int step = 1; step <= kSteps; ++step) mouse(PointerEventType::Moved, from + by * (step / float(kSteps)));
    mouse(PointerEventType::Released, from + by);
  }
  // Scrolls the list, without a touch, until the node's centre is in the
  // middle of the view (as far as the list's ends allow).
  void bringIntoView(InAppPurchaseMenu* shop, CCNode* node) {
    extension::CCScrollView* view = shop->scrollView;
    CCNode* list = view->getContainer();
    const float unit = list->convertToWorldSpace(CCPoint(0, 1)).y - list->convertToWorldSpace(CCPoint(0, 0)).y;
    const CCSize size = node->getContentSize();
    const float y = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2)).y;
    const float wanted = view->getViewRect().getMidY();
    const float offset = view->getContentOffset().y + (wanted - y) / unit;
    const float lowest = view->minContainerOffset().y;
    view->setContentOffset(CCPoint(0, std::clamp(offset, lowest, 0.0f)), false);
    frame();
  }
  bool inView(InAppPurchaseMenu* shop, CCNode* node) {
    const CCSize size = node->getContentSize();
    const CCPoint centre = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    return shop->scrollView->getViewRect().containsPoint(centre);
  }
  // Every product tile and pack row, with the part that shows its price.
  struct PriceCard {
    std::string productId;
    CCNode* price;
    CCNode* card;
  };
  static std::vector<PriceCard> priceCards(InAppPurchaseMenu* shop) {
    std::vector<PriceCard> cards;
    for (InAppItem* item : shop->products)
      if (auto* tile = dynamic_cast<InAppMenuButton*>(item->priceSetter); tile && tile->isEnabled())
        cards.push_back({item->productId, tile->pricePlate, tile});
    for (InAppBundleItem* item : {shop->garagePackItem, shop->offerItem})
      if (auto* row = item ? dynamic_cast<InAppBundleMenuButton*>(item->priceSetter) : nullptr)
        cards.push_back({item->productId, row->buyButton, row});
    return cards;
  }
};

// Each card, on a shop of its own (a purchase leaves the shop): its price
// is brought into view and clicked.
TEST_F(ShopMouseTest, AClickOnACardsPriceBuysThatCard) {
  offerBundle(12);
  garage(false);
  std::vector<std::string> ids;
  {
    InAppPurchaseMenu* shop = runningShop();
    ASSERT_NE(shop, nullptr);
    for (const PriceCard& card : priceCards(shop)) ids.push_back(card.productId);
  }
  ASSERT_EQ(ids.size(), 14u);
  for (const std::string& productId : ids) {
    SCOPED_TRACE(productId);
    InAppPurchaseMenu* shop = runningShop();
    ASSERT_NE(shop, nullptr);
    CCNode* price = nullptr;
    for (const PriceCard& card : priceCards(shop))
      if (card.productId == productId) price = card.price;
    ASSERT_NE(price, nullptr);
    bringIntoView(shop, price);
    ASSERT_TRUE(inView(shop, price));
    storeCalls.clear();
    click(inWindow(price));
    platform::uiDispatcher().drain();
    EXPECT_EQ(storeCalls, std::vector<std::string>{productId});
    EXPECT_FALSE(shop->isKeypadEnabled()) << "the purchase leaves the shop";
    drainGrants();
  }
}

TEST_F(ShopMouseTest, AClickOnAChestsPriceOpensItsDialog) {
  garage(true);
  totalGems = 10000;
  InAppPurchaseMenu* shop = runningShop(kShopSectionParts);
  ASSERT_NE(shop, nullptr);
  for (std::size_t i = 0; i < shop->chestItems.size(); ++i) {
    auto* tile = dynamic_cast<InAppMenuButton*>(shop->gridButton(0, static_cast<int>(i)));
    ASSERT_NE(tile, nullptr);
    bringIntoView(shop, tile->pricePlate);
    click(inWindow(tile->pricePlate));
    ASSERT_NE(shop->openDialog, nullptr) << i;
    EXPECT_EQ(shop->pendingChest, shop->chestItems[i]);
    shop->openDialog->onCloseButton(nullptr);
    frame();
  }
  EXPECT_TRUE(storeCalls.empty());
}

// Up, down and sideways, starting on a price or on a card: nothing is
// bought, the shop stays, and the list keeps its place across.
TEST_F(ShopMouseTest, ADragAcrossTheCardsNeverBuys) {
  InAppPurchaseMenu* shop = runningShop(kShopSectionCoins);
  ASSERT_NE(shop, nullptr);
  const float startX = shop->scrollView->getContentOffset().x;
  int drags = 0;
  for (const PriceCard& card : priceCards(shop)) {
    if (!inView(shop, card.price)) continue;
    for (const CCPoint& by : {CCPoint(0, -60), CCPoint(0, 60), CCPoint(80, 0), CCPoint(0, -12)}) {
      const float before = shop->scrollView->getContentOffset().y;
      drag(inWindow(drags % 2 ? card.card : card.price), by);
      for (int i = 0; i < 30; ++i) frame();
      platform::uiDispatcher().drain();
      EXPECT_TRUE(storeCalls.empty()) << card.productId << " by " << by.x << "," << by.y;
      EXPECT_TRUE(shop->isKeypadEnabled()) << "still in the shop";
      EXPECT_EQ(shop->scrollView->getContentOffset().x, startX);
      if (by.y != 0 && std::fabs(by.y) > 20) {
        EXPECT_NE(shop->scrollView->getContentOffset().y, before) << "a vertical drag scrolls";
      }
      ++drags;
      bringIntoView(shop, card.price);
    }
  }
  EXPECT_GE(drags, 12);
}

// A click on the list's header bar or between the cards leaves the list
// exactly where it was.
TEST_F(ShopMouseTest, AClickThatBuysNothingLeavesTheListWhereItWas) {
  InAppPurchaseMenu* shop = runningShop(kShopSectionCoins);
  ASSERT_NE(shop, nullptr);
  InAppMenuButton* left = dynamic_cast<InAppMenuButton*>(shop->gridButton(shop->rowCount - 2, 0));
  InAppMenuButton* middle = dynamic_cast<InAppMenuButton*>(shop->gridButton(shop->rowCount - 2, 1));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(middle, nullptr);
  bringIntoView(shop, left);
  ASSERT_TRUE(inView(shop, left));
  const CCPoint before = shop->scrollView->getContentOffset();
  const CCPoint between = (inWindow(left) + inWindow(middle)) * 0.5f;
  for (const CCPoint& at : {between, inWindow(left->pricePlate) + CCPoint(0, 45)}) {
    click(at);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(shop->scrollView->getContentOffset(), before);
    EXPECT_TRUE(storeCalls.empty());
  }
}

TEST_F(ShopMouseTest, ClosingAChestDialogByItsCrossOrByBackKeepsTheShop) {
  garage(true);
  totalGems = 10000;
  InAppPurchaseMenu* shop = runningShop(kShopSectionParts);
  ASSERT_NE(shop, nullptr);
  auto* tile = dynamic_cast<InAppMenuButton*>(shop->gridButton(0, 0));
  ASSERT_NE(tile, nullptr);
  for (int way = 0; way < 2; ++way) {
    click(inWindow(tile->pricePlate));
    ASSERT_NE(shop->openDialog, nullptr) << way;
    for (int i = 0; i < 40; ++i) frame();  // the dialog's pop-in
    if (way == 0) {
      click(inWindow(shop->openDialog->exitButton));
    } else {
      keyboardPresent = true;
      pendingNavKeys[kInputBack] = 1;  // Backspace, as the window's key handler sets it
      frame();
    }
    EXPECT_EQ(shop->openDialog, nullptr) << way;
    EXPECT_TRUE(shop->isKeypadEnabled()) << way;
    EXPECT_TRUE(shop->isTouchEnabled()) << way;
    EXPECT_EQ(harness->director()->getRunningScene(), shop->getParent()) << way << ": the shop is still shown";
  }
  EXPECT_EQ(totalGems, 10000) << "nothing spent";
}

TEST_F(ShopMouseTest, TheLikeButtonWithoutASocialPageDoesNothing) {
  platform::removeHostValue("social_page_url");
  platform::clearRecordedLaunches();
  InAppPurchaseMenu* shop = runningShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->mExtraTitleItem, nullptr);
  click(inWindow(shop->mExtraTitleItem));
  platform::uiDispatcher().drain();
  EXPECT_TRUE(shop->isKeypadEnabled()) << "the shop stays";
  EXPECT_TRUE(platform::recordedLaunches().empty());
}

}  // namespace
