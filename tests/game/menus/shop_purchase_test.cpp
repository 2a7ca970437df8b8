// The shop in the menus' flow, played through the director: opened at the
// asked section from the tabs and counters, left by BACK and the Back key to
// the screen that opened it, purchases through a fake store, the like
// button, and prices arriving while the shop is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/MessageBox.h"
#include "gameplay/GameController.h"
#include "garage/GarageWorkshop.h"
#include "garage/MenuGarageMain.h"
#include "menus/InAppBundleMenuButton.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSceneCache.h"
#include "menus/ShopButtons.h"
#include "platform/Launcher.h"
#include "shop_support.h"

namespace {

using namespace cocos2d;
using shop_test::id;
using shop_test::ShopTest;
using shop_test::textOf;

// Fixture for playing the shop through the director with real frames. Its waiting helpers step
// frames up to a limit and return null when the screen has not settled by then, so a test must
// check the result before using it.
class ShopFlowTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    if (IsSkipped()) return;
    // Each engine box is kept as "title: text", title first, which lets a test check the title by
    // looking at the start of the string.
    CCSetMessageBoxHandler([this](const std::string& text, const std::string& title) {
      engineBoxes.push_back(title + ": " + text);
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to be gone before the fixture is destroyed.
    if (!IsSkipped()) CCSetMessageBoxHandler(nullptr);
    ShopTest::TearDown();
  }
  CCScene* running() { return harness->director()->getRunningScene(); }
  void show(CCScene* scene) {
    // The director swaps scenes on a following frame, so the frames stepped here are what bring
    // the new screen up.
    harness->director()->replaceScene(scene);
    for (int i = 0; i < 20; ++i) frame();
  }
  // The shop once it is the settled running screen.
  InAppPurchaseMenu* shownShop() {
    // The check comes before the frame, so a shop that has already settled is returned without
    // advancing the game. During the fade the running scene is the transition and the cast finds
    // no shop in it, which keeps the loop waiting.
    for (int i = 0; i < 120; ++i) {
      // The child array is tested for null as well as for its count, because cocos2d creates it
      // only when a first child is added.
      if (CCScene* scene = running(); scene && scene->getChildren() && scene->getChildrenCount() > 0) {
        auto* shop = dynamic_cast<InAppPurchaseMenu*>(scene->getChildren()->objectAtIndex(0));
        if (shop && shop->mTransitionDone) return shop;
      }
      frame();
    }
    return nullptr;
  }
  // The tab whose scene runs once the fade has ended, or null.
  MainMenuLayer* shownTab(int screenId) {
    for (int i = 0; i < 120; ++i) {
      MainMenuLayer* tab = cachedTabLayer(screenId);
      // A cached layer exists even while another screen runs, so finding it proves nothing. Its
      // parent must be the running scene, which also rules out the time when the fade scene is
      // still running.
      if (tab && tab->getParent() == running() && tab->mTransitionDone) return tab;
      frame();
    }
    return nullptr;
  }
  CCScene* tabScene(int screenId) {
    // An id other than the stage or upgrade tab gets the vehicle tab's scene.
    switch (screenId) {
      case kScreenStageTab: return MainMenuSelectStageLayer::scene(0);
      case kScreenUpgradeTab: return MainMenuUpgradeCarLayer::scene();
      default: return MainMenuSelectCarLayer::scene();
    }
  }
  std::vector<std::string> engineBoxes;
};

// One way into the shop. The expected section is 0 after the coin counter, 1 after the gem counter
// and -1 after the SHOP tab; the expected return target is 0, 1 or 2 for the vehicle, stage and
// upgrade tab.
struct OpenCase {
  const char* name;
  int from;
  int tap;  // 0 coin counter, 1 gem counter, 2 SHOP tab
  int section;
  int returnTarget;
};
class ShopOpening : public ShopFlowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ShopOpening, OpensAtTheAskedSectionAndBackLeadsToWhereItWasOpened) {
  const OpenCase& c = GetParam();
  show(tabScene(c.from));
  MainMenuLayer* tab = cachedTabLayer(c.from);
  ASSERT_NE(tab, nullptr);
  if (c.tap == 0) tab->onCoinCounterTapped(nullptr);
  if (c.tap == 1) tab->onGemCounterTapped(nullptr);
  // A row with tap 2 must start on the stage tab, because the result of this cast is used
  // directly.
  if (c.tap == 2) dynamic_cast<MainMenuSelectStageLayer*>(tab)->onShopButton(nullptr);
  InAppPurchaseMenu* shop = shownShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->section, c.section);
  EXPECT_EQ(shop->returnTarget, c.returnTarget);
  // Back is pressed only on the settled shop that shownShop returned, since a press during the
  // entrance is ignored.
  shop->keyBackClicked();
  EXPECT_NE(shownTab(c.from), nullptr) << "back where it was opened";
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopOpening,
                         ::testing::Values(OpenCase{"VehicleTabCoins", kScreenVehicleTab, 0, 0, 0},
                                           OpenCase{"VehicleTabGems", kScreenVehicleTab, 1, 1, 0},
                                           OpenCase{"StageTabShopTab", kScreenStageTab, 2, -1, 1},
                                           OpenCase{"UpgradeTabGems", kScreenUpgradeTab, 1, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The VEHICLE tab's GET GEMS for the garage it cannot pay for.
TEST_F(ShopFlowTest, GetGemsOnTheVehicleTabOpensTheGemSection) {
  // The garage lock is the one on the first car of the catalogue, so selecting index 0 picks the
  // locked vehicle, and zero gems leave it out of reach.
  garage(false);
  totalGems = 0;
  selectedCarIndex = 0;
  show(MainMenuSelectCarLayer::scene());
  auto* tab = dynamic_cast<MainMenuSelectCarLayer*>(cachedTabLayer(kScreenVehicleTab));
  ASSERT_NE(tab, nullptr);
  tab->chooseCurrentVehicle();
  // Two prompts come one after the other. The modal is read again on each round because confirming
  // the first must leave another prompt there, and only confirming the second leads to the shop.
  for (int press = 0; press < 2; ++press) {
    auto* prompt = dynamic_cast<UIMessageBox*>(tab->mModal);
    ASSERT_NE(prompt, nullptr) << press;
    prompt->onOk(prompt->okButton);
  }
  InAppPurchaseMenu* shop = shownShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->section, kShopSectionGems);
  EXPECT_EQ(shop->returnTarget, kShopReturnVehicleTab);
}

// The garage's back leads to the garage screen; the workshop, while it has
// no screen, falls back to the VEHICLE tab.
TEST_F(ShopFlowTest, TheGarageScreensReturnTargetsLeadBackToTheirScreens) {
  EXPECT_EQ(shopReturnTargetFor(kScreenGarage), kShopReturnGarage);
  EXPECT_EQ(shopReturnTargetFor(kScreenWorkbench), kShopReturnWorkshop);
  {
    show(MainMenuSelectStageLayer::scene(0));
    cachedTabLayer(kScreenStageTab)->mRequestedMenu = kMenuRequestShop;
    InAppPurchaseMenu* shop = shownShop();
    ASSERT_NE(shop, nullptr);
    // The shop was opened from the stage tab, so its own target would lead there. Overwriting it
    // tests the way back alone, without playing the way in from the garage.
    shop->returnTarget = kShopReturnGarage;
    shop->keyBackClicked();
    EXPECT_TRUE(framesUntil([this] {
      CCScene* scene = harness->director()->getRunningScene();
      return scene && scene->getChildrenCount() > 0 &&
             dynamic_cast<MenuGarageMain*>(scene->getChildren()->objectAtIndex(0)) != nullptr;
    }));
  }
  {
    show(MainMenuSelectStageLayer::scene(0));
    cachedTabLayer(kScreenStageTab)->mRequestedMenu = kMenuRequestShop;
    InAppPurchaseMenu* shop = shownShop();
    ASSERT_NE(shop, nullptr);
    shop->returnTarget = kShopReturnWorkshop;
    shop->keyBackClicked();
    // The workshop is looked up by its tag on the running scene, not as the first child as the
    // garage is, so it is found wherever it stands among the children.
    EXPECT_TRUE(framesUntil([this] {
      CCScene* scene = harness->director()->getRunningScene();
      return scene && dynamic_cast<MenuGarageWorkshop*>(scene->getChildByTag(MenuGarageWorkshop::kNodeTag)) != nullptr;
    }));
  }
}

TEST_F(ShopFlowTest, TheBackKeyLeavesButNotBeforeTheEntranceHasEnded) {
  keyboardPresent = true;
  show(MainMenuSelectStageLayer::scene(0));
  // The request is only noted on the tab. The tab acts on it in the next frame, which is why a
  // single frame is enough to catch the fade at its start.
  cachedTabLayer(kScreenStageTab)->mRequestedMenu = kMenuRequestShop;
  frame();
  CCScene* scene = running();
  auto* transition = dynamic_cast<CCTransitionScene*>(scene);
  ASSERT_NE(transition, nullptr) << "the shop fades in";
  InAppPurchaseMenu* early = nullptr;
  // This loop runs at most once, because of the break. The incoming shop has to be fetched from
  // the transition, which is itself the running scene until the fade ends.
  for (CCScene* candidate = transition->getInScene(); candidate && candidate->getChildrenCount() > 0;) {
    early = dynamic_cast<InAppPurchaseMenu*>(candidate->getChildren()->objectAtIndex(0));
    break;
  }
  ASSERT_NE(early, nullptr);
  ASSERT_FALSE(early->mTransitionDone);
  early->keyBackClicked();
  // Leaving the shop switches its keypad off, so a keypad that is still on shows that the press
  // was ignored.
  EXPECT_TRUE(early->isKeypadEnabled()) << "Back during the entrance does nothing";
  InAppPurchaseMenu* shop = shownShop();
  // The same object must settle, which shows that the early press neither closed the shop nor
  // opened another.
  ASSERT_EQ(shop, early);
  shop->mFocus = kFocusShopTab;
  // The second Back takes the other route: it is queued as a navigation key and handled by the
  // next frame, instead of calling keyBackClicked directly.
  pendingNavKeys[kInputBack] = 1;
  frame();
  EXPECT_FALSE(shop->isKeypadEnabled());
  EXPECT_NE(shownTab(kScreenStageTab), nullptr);
}

// Follows one purchase through its stages: the shop closes at once, the store call waits in the UI
// queue, and the completed gems reach the total only while frames run on the vehicle tab.
TEST_F(ShopFlowTest, APurchaseLeavesTheShopAndTheGrantArrivesOnceOnTheScreenReturnedTo) {
  show(MainMenuSelectCarLayer::scene());
  cachedTabLayer(kScreenVehicleTab)->onGemCounterTapped(nullptr);
  InAppPurchaseMenu* shop = shownShop();
  ASSERT_NE(shop, nullptr);
  const int gems = totalGems;
  InAppItem* pack = nullptr;
  for (InAppItem* item : shop->products)
    if (item->productId == id("iap1.adfree_3000gems")) pack = item;
  ASSERT_NE(pack, nullptr);
  pack->purchase(nullptr);
  EXPECT_FALSE(shop->isKeypadEnabled()) << "left at once";
  EXPECT_TRUE(storeCalls.empty()) << "the store answers later, on its own thread";
  // Draining runs the queued store call here on the test's thread, so the fake store has answered
  // by the time this returns.
  platform::uiDispatcher().drain();
  EXPECT_EQ(storeCalls, (std::vector<std::string>{id("iap1.adfree_3000gems")}));
  EXPECT_EQ(totalGems, gems) << "the shop grants nothing itself";
  ASSERT_NE(shownTab(kScreenVehicleTab), nullptr);
  // The first 240 frames give the pending gems time to arrive. The 120 after them would show a
  // second grant: the total must stay at the old value plus 3000, not plus 6000.
  for (int i = 0; i < 240; ++i) frame();
  EXPECT_EQ(totalGems, gems + 3000);
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(totalGems, gems + 3000) << "granted once";
}

TEST_F(ShopFlowTest, AFailedOrCancelledPurchaseGrantsNothing) {
  for (auto answer : {WindowsTools::PurchaseOutcome::Failed, WindowsTools::PurchaseOutcome::Cancelled}) {
    // The fake store reads this member when it is called, so it must be set before the UI queue is
    // drained.
    storeAnswer = answer;
    engineBoxes.clear();
    InAppPurchaseMenu* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const int coins = totalCoins;
    shop->products.front()->purchase(nullptr);
    // The order matters: the store call runs from the UI queue, and the game queue is drained
    // after it so that anything the answer posts there is run too.
    platform::uiDispatcher().drain();
    platform::gameThreadQueue().drain();
    EXPECT_EQ(storeCalls.size(), 1u);
    storeCalls.clear();
    // An unchanged total is not enough proof, because a grant could still be waiting to be
    // collected. The pending amounts must be zero as well.
    EXPECT_EQ(WindowsTools::getInstance()->takePendingCoins(), 0);
    EXPECT_EQ(WindowsTools::getInstance()->takePendingPurchases(), 0);
    EXPECT_EQ(totalCoins, coins);
    ASSERT_EQ(engineBoxes.size(), 1u);
    EXPECT_EQ(engineBoxes[0].rfind("Purchase failed", 0), 0u) << engineBoxes[0];
    shop->removeFromParentAndCleanup(true);
  }
}

// A second activation in the same frame (two taps, a tap and the confirm
// key) starts no second purchase; the next frame lowers the guard again.
TEST_F(ShopFlowTest, ThePurchaseGuardHoldsForTheRestOfTheFrame) {
  // The first purchase raises storeUnavailable, so the second item is refused with a connection
  // box and never reaches the store. Exactly one box is expected, since the fake store completes
  // the first purchase.
  InAppPurchaseMenu* shop = openShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->canPurchase());
  shop->products[0]->purchase(nullptr);
  EXPECT_TRUE(shop->storeUnavailable);
  shop->products[1]->purchase(nullptr);
  platform::uiDispatcher().drain();
  EXPECT_EQ(storeCalls.size(), 1u);
  ASSERT_EQ(engineBoxes.size(), 1u);
  EXPECT_EQ(engineBoxes[0],
            "Connection failed: Unable to connect to the Windows Store. Please try again later.");
  // One frame is all it takes to lower the guard, so a player can try again almost at once.
  frame();
  EXPECT_FALSE(shop->storeUnavailable);
  EXPECT_TRUE(shop->canPurchase());
  // The first purchase was completed, so whatever it left pending is taken away here.
  drainGrants();
}

TEST_F(ShopFlowTest, TheLikeButtonShowsUntilTheRewardWasEarnedAndNeverInChinese) {
  struct Case {
    int language;
    int likes;
    bool shown;
  };
  const LanguageInfo saved = currentLanguage;
  // Reading the rows: in language 1 the button shows at 0 likes and goes at 1, while language 10
  // hides it even at 0. Language 5 shows that the exception is not for every language but the
  // first.
  for (const Case& c : {Case{1, 0, true}, Case{1, 1, false}, Case{10, 0, false}, Case{5, 0, true}}) {
    currentLanguage.id = c.language;
    socialLikeRewardCount = c.likes;
    InAppPurchaseMenu* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->mExtraTitleItem != nullptr, c.shown) << c.language << "/" << c.likes;
    if (shop->mExtraTitleItem) {
      EXPECT_EQ(shop->mExtraTitleItem->getParent(), shop->mTitleMenu);
    }
    shop->removeFromParentAndCleanup(true);
  }
  // The base fixture restores the like count but not the language, so the test puts that back
  // itself.
  currentLanguage = saved;
}

TEST_F(ShopFlowTest, TheLikeButtonLeavesTheShopAndOpensTheSocialPageWithoutPaying) {
  platform::setHostValue("social_page_url", std::string("https://example.com/veltrax"));
  platform::clearRecordedLaunches();
  InAppPurchaseMenu* shop = openShop();
  ASSERT_NE(shop, nullptr);
  auto* like = dynamic_cast<InAppSpecialMenuButton*>(shop->mExtraTitleItem);
  ASSERT_NE(like, nullptr);
  // Opacity 5 stands for a button that has nearly faded out. The queue is drained before checking,
  // so that a wrongly queued page launch would be seen.
  like->setOpacity(5);
  shop->onLikeButton(like);
  platform::uiDispatcher().drain();
  EXPECT_TRUE(shop->isKeypadEnabled()) << "a faded button does nothing";
  EXPECT_TRUE(platform::recordedLaunches().empty());
  like->setOpacity(255);
  const int coins = totalCoins;
  const int likes = socialLikeRewardCount;
  shop->onLikeButton(like);
  EXPECT_FALSE(shop->isKeypadEnabled()) << "the shop is left";
  // The second drain runs work that the first one may have queued.
  platform::uiDispatcher().drain();
  platform::uiDispatcher().drain();
  EXPECT_EQ(platform::recordedLaunches(), (std::vector<std::string>{"https://example.com/veltrax"}));
  EXPECT_EQ(totalCoins, coins) << "the reward is the platform's to pay";
  EXPECT_EQ(socialLikeRewardCount, likes);
  platform::clearRecordedLaunches();
}

TEST_F(ShopFlowTest, PricesShowAPlaceholderUntilTheListingThenTheStoresTextWithinAFrame) {
  InAppPurchaseMenu* shop = openShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->garagePackItem, nullptr);
  // The label nodes are collected once and read again after the price change, so the test also
  // requires that the new text lands in the same labels and that no rebuild replaces them.
  std::vector<std::pair<std::string, CCNode*>> labels;
  for (InAppItem* item : shop->products)
    labels.push_back({item->productId, dynamic_cast<InAppMenuButton*>(item->priceSetter)->priceLabel});
  for (InAppBundleItem* item : {shop->garagePackItem, shop->offerItem})
    if (item) labels.push_back({item->productId, dynamic_cast<InAppBundleMenuButton*>(item->priceSetter)->priceLabel});
  for (const auto& [product, label] : labels) EXPECT_EQ(textOf(label), "-.--") << product;
  // This changes the product table only. The labels follow when the next frame pushes the prices
  // to the buttons.
  for (const auto& [product, label] : labels) setProductPrice(product.c_str(), "2,99 €");
  frame();
  for (const auto& [product, label] : labels) EXPECT_EQ(textOf(label), "2,99 €") << product;
  // A long price shrinks on a tile, never on a pack row.
  setProductPrice(shop->products[0]->productId.c_str(), "1 234,99 zł");
  frame();
  auto* tile = dynamic_cast<InAppMenuButton*>(shop->products[0]->priceSetter);
  auto* tileOther = dynamic_cast<InAppMenuButton*>(shop->products[1]->priceSetter);
  // The length is counted in UTF-8 bytes: "2,99 €" has 8 and keeps its size, while "1 234,99 zł"
  // has 12 and shrinks. The second tile still shows the short price and serves as the measure.
  EXPECT_LT(tile->priceLabel->getScaleX(), tileOther->priceLabel->getScaleX());
}

// A rebuild that leaves a record without a button must leave it without a
// setter too: its old button is gone, and the per-frame price push would
// reach into it (AddressSanitizer catches that).
TEST_F(ShopFlowTest, ARebuildLeavesNoRecordPointingAtAnOldButton) {
  offerBundle(12);
  InAppPurchaseMenu* shop = openShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->offerItem, nullptr);
  // The row must have a button first, otherwise the null setter expected after the rebuild would
  // prove nothing.
  ASSERT_NE(shop->offerItem->priceSetter, nullptr);
  // One product fewer: twelve are needed for the offer row.
  shop->products.back()->release();
  // The vector holds plain pointers, so the item's reference had to be given up before its entry
  // is dropped.
  shop->products.pop_back();
  shop->rebuildRequested = true;
  frame();
  EXPECT_FALSE(shop->rebuildRequested);
  EXPECT_EQ(shop->offerItem->priceSetter, nullptr);
  for (InAppItem* item : shop->products) {
    bool inGrid = false;
    // The button is cast to PriceSetter so that both sides point to the same base part of the
    // object. Each remaining product must be driven by a button of the new grid.
    for (const auto& [cell, button] : shop->grid) inGrid = inGrid || dynamic_cast<PriceSetter*>(button) == item->priceSetter;
    EXPECT_TRUE(inGrid) << item->productId;
  }
  // A new price for the record that lost its button gives the following frames something to push
  // to it.
  setProductPrice(shop->offerItem->productId.c_str(), "9,99 €");
  for (int i = 0; i < 5; ++i) frame();
}

}  // namespace
