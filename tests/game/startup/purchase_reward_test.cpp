// Collecting purchases and video rewards: the message chosen, totals added
// without wrapping, every queued bundle granted (also with coins or gems),
// advertisements removed for one purchase or several, nothing pending is a
// no-op.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/SaveData.h"
#include "menus/IapPackInfo.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/StoreTransactions.h"
#include "winrt/WindowsTools.h"
#include "world/StageInfo.h"

namespace {

using namespace cocos2d;

// Follows a reward from the moment it is queued to the moment the player has it. Each test queues
// purchases, coins or gems on the shared WindowsTools object, calls showPurchaseRewardMessage to
// collect them, then reads the global totals and flags and the captured message boxes. Those
// globals outlive a test, so SetUp gives them fixed values (1000 coins, 10 gems) on which the
// expected totals are built.
class PurchaseRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<AppDelegate>();
    tools = WindowsTools::getInstance();
    // Has to come before the handler and the starting values below: leftovers collected later
    // would add a message to shown or shift the totals.
    app->showPurchaseRewardMessage();  // anything left by earlier tests
    CCSetMessageBoxHandler([this](const std::string& text, const std::string& title) {
      shown.push_back(text);
      titles.push_back(title);
    });
    totalCoins = 1000;
    totalGems = 10;
    adFreeFlag = false;
    adFreePurchased = false;
    pendingRewardBundle = 0;
    pendingGoldChests = 0;
    iapPackRegistry.clear();
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to go before the fixture and its vectors are
    // destroyed.
    CCSetMessageBoxHandler(nullptr);
    iapPackRegistry.clear();
    clearStageInfoList();
    app.reset();
  }

  std::unique_ptr<AppDelegate> app;
  WindowsTools* tools = nullptr;
  std::vector<std::string> shown, titles;
};

TEST_F(PurchaseRewardTest, NothingPendingDoesNothing) {
  app->showPurchaseRewardMessage();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(totalCoins, 1000);
  EXPECT_FALSE(adFreeFlag);
}

TEST_F(PurchaseRewardTest, CoinProductRemovesAdvertisements) {
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.adfree_150000coins", "tx-150k"));
  app->showPurchaseRewardMessage();
  // Saved with the coins; its fulfilment report waits on the UI thread.
  EXPECT_EQ(grantedTransactions(), std::vector<std::string>{"tx-150k"});
  confirmGrantedTransaction("tx-150k");
  ASSERT_EQ(shown.size(), 1u);
  // Thousands are grouped with a space, and the text ends in one; the comparison is exact, so both
  // matter.
  EXPECT_EQ(shown[0], "You have been rewarded 150 000 coins and advertisements have been removed. ");
  EXPECT_EQ(titles[0], "Purchase complete");
  EXPECT_EQ(totalCoins, 151000);
  EXPECT_TRUE(adFreeFlag);
  EXPECT_TRUE(adFreePurchased);
  app->showPurchaseRewardMessage();  // taken over once
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(PurchaseRewardTest, VideoRewardLeavesAdvertisementsOn) {
  tools->addPendingCoins(500);
  app->showPurchaseRewardMessage();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "You have been rewarded 500 coins. ");
  EXPECT_FALSE(adFreeFlag);
  // A second round in the same test: the gems start at 10, so 3000 more make 3010, and back()
  // picks the newer of the two messages.
  tools->addPendingGems(3000);
  app->showPurchaseRewardMessage();
  EXPECT_EQ(shown.back(), "You have been rewarded 3 000 gems. ");
  EXPECT_EQ(totalGems, 3010);
}

TEST_F(PurchaseRewardTest, CoinsAndGemsTogetherAreBothAddedAndTheMessageNamesTheCoins) {
  tools->addPendingCoins(200);
  tools->addPendingGems(7);
  app->showPurchaseRewardMessage();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "You have been rewarded 200 coins. ");
  EXPECT_EQ(totalCoins, 1200);
  EXPECT_EQ(totalGems, 17);
}

TEST_F(PurchaseRewardTest, TwoPurchasesCollectedTogetherStillRemoveAdvertisements) {
  // Amounts add up while they wait: 1000 and 3000 gems give one message naming 4 000, not two
  // messages.
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.iap1.adfree_1000gems", ""));
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.iap1.adfree_3000gems", ""));
  app->showPurchaseRewardMessage();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "You have been rewarded 4 000 gems and advertisements have been removed. ");
  EXPECT_TRUE(adFreeFlag);
}

TEST_F(PurchaseRewardTest, BundleAloneShowsNoMessageAndLeavesItForThePopUp) {
  // Fills the registry entry through the returned reference; the number has to match the one
  // ending the product id granted below.
  IapPackInfo& pack = iapPackInfo(10);
  pack.coins = 5000;
  pack.gems = 50;
  pack.goldChests = 2;
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.bundle10"));
  // Read after the grant and compared as a difference, so earlier purchases of this bundle do not
  // matter and the rise is shown to come from collecting.
  const int bought = getBundlePurchaseCount(10);
  app->showPurchaseRewardMessage();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(pendingRewardBundle, 10);
  EXPECT_EQ(pendingGoldChests, 2);
  EXPECT_EQ(getBundlePurchaseCount(10), bought + 1);
  // The bundle's contents go straight to the totals although no message appears: 1000 + 5000 coins
  // and 10 + 50 gems.
  EXPECT_EQ(totalCoins, 6000);
  EXPECT_EQ(totalGems, 60);
  EXPECT_TRUE(adFreeFlag);
}

TEST_F(PurchaseRewardTest, BundleBoughtWithCoinsIsGrantedToo) {
  buildStageInfoList();
  ASSERT_GT(stageInfoList.size(), 20u);
  // Locked first, otherwise the check at the end would pass on a stage that was open all along.
  stageInfoList[20]->unlocked = false;
  IapPackInfo& pack = iapPackInfo(11);
  pack.gems = 25;
  pack.stageIndex = 20;
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.adfree_300000coins"));
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.bundle11"));
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.bundle12"));  // not registered: grants nothing
  app->showPurchaseRewardMessage();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "You have been rewarded 300 000 coins and advertisements have been removed. ");
  EXPECT_EQ(totalCoins, 301000);
  // 10 + 25 from bundle 11. The message names only the coin product, so these gems show up in the
  // total alone.
  EXPECT_EQ(totalGems, 35);
  EXPECT_TRUE(stageInfoList[20]->unlocked);
  EXPECT_EQ(pendingRewardBundle, 12);  // the last one granted
  // SetUp emptied the registry and this test fills in only pack 11, so the entry for 12 was made
  // while its bundle was being handled.
  EXPECT_EQ(iapPackRegistry.count(12), 1u);
}

TEST_F(PurchaseRewardTest, BundleUnlocksItsVehicle) {
  CarCatalog::build();
  ASSERT_GT(carCatalog.size(), 5u);
  carCatalog[5].unlocked = false;
  iapPackInfo(13).vehicleIndex = 5;
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.bundle13"));
  app->showPurchaseRewardMessage();
  EXPECT_TRUE(carCatalog[5].unlocked);
  // The unlock must also be stored under the car's id plus "_unlocked"; the false default makes a
  // missing key fail.
  EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey((carCatalog[5].id + "_unlocked").c_str(), false));
}

TEST_F(PurchaseRewardTest, TotalsSaturateInsteadOfWrapping) {
  // Leaves room for five more coins, so a plain int addition of 20 000 000 would overflow; the
  // total has to stop at INT_MAX.
  totalCoins = INT_MAX - 5;
  ASSERT_TRUE(tools->grantPurchase("com.korvane.veltrax.adfree_20000000coins"));
  app->showPurchaseRewardMessage();
  EXPECT_EQ(totalCoins, INT_MAX);
}

}  // namespace
