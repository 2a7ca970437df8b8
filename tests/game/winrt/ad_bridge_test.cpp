// The bridge to the ad library: with the library present, missing and
// raising, and the ad-free flag keeping the banner calls away from it.
#include <gtest/gtest.h>

#include "foundation/GameState.h"
#include "platform/Activation.h"
#include "platform/DebugOutput.h"
#include "platform/HostConfig.h"
#include "platform/LocalSettings.h"
#include "foundation/HostBridge.h"
#include "winrt/AdBridge.h"

namespace {

class AdBridgeTest : public testing::Test {
 protected:
  void SetUp() override { adFreeFlag = false; }
  void TearDown() override { adFreeFlag = false; }

  // Points the library's namespace at a file that does not exist.
  static void withoutLibrary() {
    platform::registerComponentLibrary("Korvane.AdSdk", "/nonexistent/veltrax-test/libadwick.so");
  }

  platform::ScopedHostValue offline_{"network", std::string("offline")};
  platform::ScopedDebugOutputCapture capture_;
};

}  // namespace

TEST_F(AdBridgeTest, WithTheLibrarySettingsComeFromItOrFromTheCallersDefaults) {
  // Settings an earlier run received, read back by the library when it starts.
  auto container = platform::localSettings().createContainer("Korvane.AdSdk", platform::CreateDisposition::Always);
  ASSERT_TRUE(container);
  ASSERT_TRUE(container.value().insert(
      "Settings", platform::CompositeValue{{"nitro_price", std::string("45")}, {"xmas_mode", std::string("on")}}));
  // The library is shipped beside the program.
  getAdManager()->Initialize(1);
  EXPECT_EQ(adSettingInt("nitro_price", 30), 45);
  EXPECT_EQ(adSettingString("xmas_mode", "off"), "on");
  EXPECT_EQ(adSettingInt("iap_scheme", 2), 2);
  EXPECT_EQ(adSettingString("ads_config", "{\"x\":1}"), "{\"x\":1}");
  EXPECT_FALSE(isVideoAvailable());
  showAdBanners();
  hideAdBanners();
  EXPECT_EQ(capture_.count("WinRT Exception: "), 0u);
}

TEST_F(AdBridgeTest, WithTheLibraryRaisingEveryCallGivesItsDefault) {
  // Not initialised: the library refuses every setting and banner call.
  EXPECT_EQ(adSettingInt("reward.videoplay", 15000), 15000);
  if (capture_.count("WinRT Exception: You must call Initialize() before GetIntSetting().") == 0)
    GTEST_SKIP() << "an earlier test in this process started the ad library";
  EXPECT_EQ(adSettingString("ch_conf", "{\"days\":7}"), "{\"days\":7}");
  EXPECT_EQ(capture_.count("WinRT Exception: You must call Initialize() before GetIntSetting()."), 1u);
  EXPECT_EQ(capture_.count("WinRT Exception: You must call Initialize() before GetStringSetting()."), 1u);
  // Banners log and return instead of crashing the menus.
  EXPECT_NO_THROW(showAdBanners());
  EXPECT_NO_THROW(hideAdBanners());
  EXPECT_EQ(capture_.count("WinRT Exception: You must call Initialize() before ShowBanners()."), 1u);
  EXPECT_EQ(capture_.count("WinRT Exception: You must call Initialize() before HideBanners()."), 1u);
}

TEST_F(AdBridgeTest, WithoutTheLibraryEveryCallGivesItsDefault) {
  withoutLibrary();
  EXPECT_EQ(adSettingInt("nitro_price", 30), 30);
  EXPECT_EQ(adSettingString("rb_conf", "{\"r\":2}"), "{\"r\":2}");
  EXPECT_EQ(adSettingString("xmas_mode", ""), "");
  EXPECT_FALSE(isVideoAvailable());
  EXPECT_FALSE(isVideoShowing());
  EXPECT_NO_THROW(showAdBanners());
  EXPECT_NO_THROW(hideAdBanners());
  EXPECT_EQ(capture_.count("WinRT Exception: class not registered: Korvane.AdSdk.AdManager"), 7u);
  // The accessor itself raises; its callers guard it.
  EXPECT_THROW(getAdManager(), platform::PlatformError);
}

TEST_F(AdBridgeTest, AdFreeKeepsTheBannerCallsAwayFromTheLibrary) {
  withoutLibrary();
  adFreeFlag = true;
  const int opensBefore = platform::detail::componentLibraryOpenCount();
  showAdBanners();
  hideAdBanners();
  EXPECT_EQ(capture_.count("WinRT Exception"), 0u);  // a missing library is not even noticed
  EXPECT_EQ(platform::detail::componentLibraryOpenCount(), opensBefore);
}

// The game asks through the bridge whether a video holds the sound back; a
// failing library counts as no video, and the test answer still wins.
TEST_F(AdBridgeTest, TheGamesVideoQuestionGoesThroughTheBridge) {
  withoutLibrary();
  setRewardedVideoShowingQuery(isVideoShowing);
  EXPECT_FALSE(isRewardedVideoShowing());
  EXPECT_EQ(capture_.count("WinRT Exception: class not registered: Korvane.AdSdk.AdManager"), 1u);
  setRewardedVideoShowingForTests(true);
  EXPECT_TRUE(isRewardedVideoShowing());
  setRewardedVideoShowingQuery(nullptr);
}
