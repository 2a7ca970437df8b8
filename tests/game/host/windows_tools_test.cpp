// The platform services: device family, first use from two threads, posts
// to the UI thread, the social page and its reward, text conversions.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/DeviceFamily.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Launcher.h"
#include "winrt/PlatformHostServices.h"
#include "winrt/WindowsTools.h"

namespace {

// Drives the host services with values set for a scope and with queues the test drains by hand. In
// the post and reward tests, asserts before a drain show that queued work has not run yet, and
// asserts after it show its effect. The WindowsTools instance, the recorded launches and
// socialLikeRewardCount outlive a single test, so tests clear them or compare against a value
// taken at the start.
struct FamilyCase {
  const char* text;
  int family;
};

class DeviceFamilyTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(DeviceFamilyTest, OrdinalAndCaseSensitive) {
  platform::ScopedHostValue family("device_family", std::string(GetParam().text));
  EXPECT_EQ(getDeviceFamily(), GetParam().family);
}

// Families 0 to 2 need the exact text. Other case, a trailing space, an unlisted family and the
// empty string all give 3.
INSTANTIATE_TEST_SUITE_P(Families, DeviceFamilyTest,
                         testing::Values(FamilyCase{"Windows.Desktop", 0}, FamilyCase{"Windows.Mobile", 1},
                                         FamilyCase{"Windows.Xbox", 2}, FamilyCase{"windows.xbox", 3},
                                         FamilyCase{"Windows.XBOX", 3}, FamilyCase{"Windows.Desktop ", 3},
                                         FamilyCase{"Windows.IoT", 3}, FamilyCase{"", 3}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(WindowsToolsInstance, RacingFirstCallsGetOneInstance) {
  // Sized before the threads start, so each thread writes its own element and needs no lock; the
  // joins make the results visible here.
  std::vector<WindowsTools*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = WindowsTools::getInstance(); });
  }
  for (auto& thread : threads) thread.join();
  for (WindowsTools* tools : seen) EXPECT_EQ(tools, seen.front());
  // Eight null pointers would pass the comparison above, so null is ruled out separately.
  EXPECT_NE(seen.front(), nullptr);
}

TEST(WindowsToolsPosts, RunOnTheUiThreadInOrderEvenBeforeAnyWindow) {
  std::vector<int> order;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) WindowsTools::getInstance()->runOnUIThread([&order, i] { order.push_back(i); });
  });
  poster.join();
  // The join proves all three posts were made, so an empty list means they were queued and not run
  // on the posting thread.
  EXPECT_TRUE(order.empty());
  platform::uiDispatcher().drain();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(WindowsToolsLaunch, OnlyWebAddressesReachTheLauncher) {
  platform::ScopedHostValue launcher("launcher", std::string("record"));
  platform::clearRecordedLaunches();
  // The game's links go through the host services.
  installHostServices(platformHostServices());
  WindowsTools* tools = WindowsTools::getInstance();
  tools->launchUri("https://example.com/shop");
  tools->launchUri("file:///etc/passwd");
  // Begins like a web address but carries spaces and a semicolon; it must be missing from the
  // record just like the file address.
  openUrl("http://example.com/more; rm -rf ~");
  platform::uiDispatcher().drain();
  EXPECT_EQ(platform::recordedLaunches(), (std::vector<std::string>{"https://example.com/shop"}));
}

struct SocialCase {
  bool launched;
  int coins;
  int counter;
};

class SocialPageTest : public testing::TestWithParam<SocialCase> {};

TEST_P(SocialPageTest, RewardOnlyForASuccessfulLaunch) {
  platform::ScopedHostValue launcher("launcher", std::string("record"));
  platform::ScopedHostValue answer("launcher_answer", GetParam().launched);
  platform::ScopedHostValue page("social_page_url", std::string("https://social.example.com/veltrax"));
  WindowsTools* tools = WindowsTools::getInstance();
  // Discards coins left pending by an earlier test, which would otherwise end the loop below early
  // and spoil the count.
  tools->takePendingCoins();
  const int before = socialLikeRewardCount;

  platform::clearRecordedLaunches();
  tools->openSocialPage();
  // The launch completes off the UI thread; its answer and then the reward
  // come back as UI-thread posts.
  int coins = 0;
  // At most 100 waits of up to 20 ms, about two seconds. A refused launch leaves coins at 0, so
  // that case stops once the launch is recorded and i reaches 6, giving a wrong reward some rounds
  // to turn up.
  for (int i = 0; i < 100 && coins == 0; ++i) {
    platform::uiDispatcher().waitForWork(std::chrono::milliseconds(20));
    platform::uiDispatcher().drain();
    coins = tools->takePendingCoins();
    if (!GetParam().launched && !platform::recordedLaunches().empty() && i > 5) break;
  }
  EXPECT_EQ(platform::recordedLaunches().size(), 1u);
  EXPECT_EQ(coins, GetParam().coins);
  // Nothing but the pending coins happens on the UI thread.
  EXPECT_EQ(socialLikeRewardCount, before);
  // The test thread stands in for the game thread here, so the counter may move only in this
  // drain.
  platform::gameThreadQueue().attachToCurrentThread();
  platform::gameThreadQueue().drain();
  EXPECT_EQ(socialLikeRewardCount, before + GetParam().counter);
}

INSTANTIATE_TEST_SUITE_P(Results, SocialPageTest,
                         testing::Values(SocialCase{true, 5000, 1}, SocialCase{false, 0, 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Calls the reward directly, without a launch: the coins are pending at once, while the counter
// waits for the game-thread drain.
TEST(WindowsToolsSocial, RewardAddsTheDefaultCoinsAndCountsOnTheGameThread) {
  WindowsTools* tools = WindowsTools::getInstance();
  tools->takePendingCoins();
  const int before = socialLikeRewardCount;
  tools->grantSocialReward();
  EXPECT_EQ(tools->takePendingCoins(), 5000);
  EXPECT_EQ(socialLikeRewardCount, before) << "the UI thread must not touch saved state";
  platform::gameThreadQueue().attachToCurrentThread();
  platform::gameThreadQueue().drain();
  EXPECT_EQ(socialLikeRewardCount, before + 1);
}

struct Utf8Case {
  const char* utf8;
  std::u16string utf16;
};

class TextConversionTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(TextConversionTest, Utf8ToUtf16) {
  EXPECT_EQ(utf8ToWide(GetParam().utf8), GetParam().utf16);
  EXPECT_EQ(std::u16string(utf8ToPlatformString(GetParam().utf8).view()), GetParam().utf16);
}

// U+1F697 takes four bytes in UTF-8 and a surrogate pair in UTF-16. Bad input gives one U+FFFD per
// rejected byte here: C0 AF gives two and ED A0 80, an encoded surrogate, three. The literals are
// split before "e" and "b" because a hex escape would take those letters as further digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextConversionTest,
    testing::Values(Utf8Case{"", u""}, Utf8Case{"Veltrax", u"Veltrax"}, Utf8Case{"Gr\xC3\xBC\xC3\x9F" "e", u"Grüße"},
                    Utf8Case{"\xF0\x9F\x9A\x97", u"\U0001F697"},
                    // Invalid sequences each become U+FFFD.
                    Utf8Case{"a\xFF" "b", u"a\uFFFDb"}, Utf8Case{"\xC3", u"\uFFFD"},
                    Utf8Case{"\xC0\xAF", u"\uFFFD\uFFFD"}, Utf8Case{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TextConversion, NullStrings) {
  EXPECT_EQ(platformStringToUtf8(platform::PlatformString()), "");
  EXPECT_EQ(platformStringToUtf8(platform::PlatformString(u"Gr\u00FC\u00DFe")), "Gr\xC3\xBC\xC3\x9F" "e");
  // A null C string becomes an empty platform string, not a null one.
  EXPECT_FALSE(utf8ToPlatformString(nullptr).isNull());
  EXPECT_TRUE(utf8ToWide(nullptr).empty());
}

}  // namespace
