// The pending grants of the platform services and the device family.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "base/CCCommon.h"
#include "foundation/DeviceFamily.h"
#include "platform/HostConfig.h"
#include "winrt/LiveTileNotifier.h"
#include "winrt/WindowsTools.h"

namespace {

// Every shop id used in these tests is this prefix plus a product name, and grantPurchase is
// handed the full id.
const std::string kPrefix = "com.korvane.veltrax.";

class WindowsToolsTest : public testing::Test {
 protected:
  void SetUp() override { drain(); }
  void TearDown() override { drain(); }
  // WindowsTools is one shared instance, so anything a test leaves pending would show up in the
  // next one's counts. Each take call returns its amount and resets it, so calling all four and
  // dropping the results empties the instance.
  static void drain() {
    WindowsTools* tools = WindowsTools::getInstance();
    tools->takePendingCoins();
    tools->takePendingGems();
    tools->takePendingPurchases();
    tools->takePendingPackKinds();
  }
};

TEST_F(WindowsToolsTest, GrantsAKnownPurchaseOnce) {
  WindowsTools* tools = WindowsTools::getInstance();
  EXPECT_EQ(tools, WindowsTools::getInstance());
  EXPECT_TRUE(tools->grantPurchase(kPrefix + "iap3.adfree_80000000coins"));
  EXPECT_TRUE(tools->grantPurchase(kPrefix + "iap1.adfree_3000gems"));
  // The credited amount is not always the number in the id: the 80000000coins product yields
  // 64000000, while 3000gems yields exactly 3000.
  EXPECT_EQ(tools->takePendingCoins(), 64000000);
  EXPECT_EQ(tools->takePendingGems(), 3000);
  EXPECT_EQ(tools->takePendingPurchases(), 2);
  EXPECT_TRUE(tools->takePendingPackKinds().empty());  // plain packs carry no bundle
  EXPECT_EQ(tools->takePendingCoins(), 0);             // taken means reset
  EXPECT_EQ(tools->takePendingPurchases(), 0);
}

TEST_F(WindowsToolsTest, UnknownProductGrantsNothingAndSaysSo) {
  std::vector<std::string> log;
  // The sink captures the local log by reference, so it has to be removed before this test
  // returns. That happens ahead of the ASSERT below, which can leave the function early.
  cocos2d::CCLogSetSink([&](const std::string& line) { log.push_back(line); });
  WindowsTools* tools = WindowsTools::getInstance();
  EXPECT_FALSE(tools->grantPurchase(kPrefix + "BUNDLE10"));
  EXPECT_FALSE(tools->grantPurchase(""));
  cocos2d::CCLogSetSink(nullptr);
  EXPECT_EQ(tools->takePendingPurchases(), 0);
  EXPECT_TRUE(tools->takePendingPackKinds().empty());
  // One line for each refused id, the empty one included. The assertion also guards the log[0]
  // access that follows.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("BUNDLE10"), std::string::npos);
}

TEST_F(WindowsToolsTest, BundlesBoughtBeforeCollectionAreAllKeptInOrder) {
  WindowsTools* tools = WindowsTools::getInstance();
  ASSERT_TRUE(tools->grantPurchase(kPrefix + "bundle12"));
  ASSERT_TRUE(tools->grantPurchase(kPrefix + "adfree_150000coins"));
  ASSERT_TRUE(tools->grantPurchase(kPrefix + "special_garage1"));
  ASSERT_TRUE(tools->grantPurchase(kPrefix + "bundle12"));
  // Kinds are queued, not merged: bundle12 appears twice, special_garage1 adds kind 1 and the coin
  // pack adds none. That is why four purchases leave only three entries.
  EXPECT_EQ(tools->takePendingPackKinds(), (std::deque<int>{12, 1, 12}));
  EXPECT_EQ(tools->takePendingPurchases(), 4);
  EXPECT_EQ(tools->takePendingCoins(), 150000);
}

TEST_F(WindowsToolsTest, PendingAmountsStopAtTheIntRange) {
  WindowsTools* tools = WindowsTools::getInstance();
  tools->addPendingCoins(INT_MAX - 5);
  // A plain sum of INT_MAX - 5 and 5000 would overflow a signed int, which is undefined behaviour,
  // so the expected result is a stop at INT_MAX.
  tools->addPendingCoins(5000);
  tools->addPendingGems(250);
  // Negative amounts are accepted and subtract from what is pending: 250 - 50 = 200.
  tools->addPendingGems(-50);
  EXPECT_EQ(tools->takePendingCoins(), INT_MAX);
  EXPECT_EQ(tools->takePendingGems(), 200);
  EXPECT_EQ(tools->takePendingPurchases(), 0);  // rewards are not purchases
}

TEST_F(WindowsToolsTest, ConcurrentGrantsAreEachCountedOnce) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  WindowsTools* tools = WindowsTools::getInstance();
  std::atomic<int> collectedCoins{0};
  std::atomic<int> collectedBundles{0};
  std::atomic<bool> done{false};
  // The game thread collects while the grants arrive.
  std::thread collector([&] {
    while (!done.load()) {
      // Each coin grant adds 150000 in one step, so whatever is taken is a whole multiple of it
      // and the division gives the number of grants. A partly added amount would be lost in the
      // truncation. All 1600 grants come to 240000000, well inside int, so the upper limit never
      // distorts the count.
      collectedCoins += tools->takePendingCoins() / 150000;
      collectedBundles += static_cast<int>(tools->takePendingPackKinds().size());
    }
  });
  std::vector<std::thread> stores;
  for (int t = 0; t < kThreads; ++t) {
    stores.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        tools->grantPurchase(kPrefix + "adfree_150000coins");
        tools->grantPurchase(kPrefix + "bundle15");
        tools->addPendingGems(1);
      }
    });
  }
  // The order matters: the stores finish first, then the collector is told to stop, and only after
  // it has joined does this thread take what arrived since its last pass.
  for (std::thread& store : stores) store.join();
  done = true;
  collector.join();
  collectedCoins += tools->takePendingCoins() / 150000;
  collectedBundles += static_cast<int>(tools->takePendingPackKinds().size());
  EXPECT_EQ(collectedCoins.load(), kThreads * kPerThread);
  EXPECT_EQ(collectedBundles.load(), kThreads * kPerThread);
  // The collector never takes purchases or gems, so their full totals are still pending here: 2 x
  // 8 x 200 = 3200 purchases and 1600 gems.
  EXPECT_EQ(tools->takePendingPurchases(), 2 * kThreads * kPerThread);
  EXPECT_EQ(tools->takePendingGems(), kThreads * kPerThread);
}

TEST(DeviceFamily, MapsThePlatformFamilyExactly) {
  EXPECT_EQ(getDeviceFamily(), kDeviceFamilyDesktop);
  // Matching is by exact spelling and case: "windows.xbox" gives 3, just like an unlisted family
  // or an empty one, not the 2 of "Windows.Xbox".
  const std::pair<const char*, int> cases[] = {
      {"Windows.Desktop", 0}, {"Windows.Mobile", 1}, {"Windows.Xbox", 2},
      {"windows.xbox", 3},    {"Windows.Holographic", 3}, {"", 3},
  };
  for (const auto& [family, expected] : cases) {
    platform::ScopedHostValue value("device_family", std::string(family));
    EXPECT_EQ(getDeviceFamily(), expected) << family;
  }
}

TEST(LiveTileNotifier, CountsTheRefreshesItWasAskedFor) {
  LiveTileNotifier* notifier = LiveTileNotifier::getInstance();
  EXPECT_EQ(notifier, LiveTileNotifier::getInstance());
  // The notifier is shared and keeps its count for the whole process, so the test compares against
  // a starting value instead of zero.
  const int before = notifier->updateCount();
  notifier->update();
  notifier->update();
  EXPECT_EQ(notifier->updateCount(), before + 2);
}

}  // namespace
