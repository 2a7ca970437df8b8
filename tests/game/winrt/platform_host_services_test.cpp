// The platform's host services: the game's calls reach the ad bridge, the
// platform services object, the host configuration and the live tile.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "platform/Activation.h"
#include "platform/DebugOutput.h"
#include "platform/HostConfig.h"
#include "winrt/LiveTileNotifier.h"
#include "winrt/PlatformHostServices.h"
#include "winrt/WindowsTools.h"

namespace {

// Installs the platform's services as the game's host services for each test, so the free
// functions called below run through them. The tools object is shared by the process, so whatever
// a test hooks into it has to be taken out again.
class PlatformHostServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    adFreeFlag = false;
    installHostServices(platformHostServices());
  }
  void TearDown() override {
    WindowsTools* tools = WindowsTools::getInstance();
    // A test may leave its video playing. It is ended before its source goes away, so the next
    // test does not start with one pending.
    if (tools->isVideoPending()) tools->finishRewardedVideo(false);
    // The callbacks capture local variables of the test body by reference, and those are gone by
    // now.
    tools->setVideoSource({});
    tools->setFullScreenControl({});
    installHostServices({});
    adFreeFlag = false;
  }
};

TEST_F(PlatformHostServicesTest, SettingsAndBannersReachTheAdBridge) {
  // Without the library each call that reaches the bridge logs its failure.
  platform::registerComponentLibrary("Korvane.AdSdk", "/nonexistent/veltrax-test/libadwick.so");
  platform::ScopedDebugOutputCapture capture;
  EXPECT_EQ(remoteSettingInt("nitro_price", 30), 30);
  EXPECT_EQ(remoteSettingString("xmas_mode", "off"), "off");
  showBanners();
  hideBanners();
  // Two settings and two banner calls make four log lines, one for each call that got through to
  // the bridge.
  EXPECT_EQ(capture.count("WinRT Exception: class not registered: Korvane.AdSdk.AdManager"), 4u);
  adFreeFlag = true;  // the bridge keeps an ad-free game's banners away from the library
  showBanners();
  hideBanners();
  // The count stays at the earlier four, so neither banner call reached the library.
  EXPECT_EQ(capture.count("WinRT Exception"), 4u);
}

TEST_F(PlatformHostServicesTest, FullScreenIsTheWindowsAnswer) {
  bool fullScreen = false;
  // The first callback answers the state and the second flips it, so the local flag plays the
  // window.
  WindowsTools::getInstance()->setFullScreenControl({[&] { return fullScreen; }, [&] { fullScreen = !fullScreen; }});
  EXPECT_FALSE(isFullScreen());
  toggleFullScreen();
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(isFullScreen());
}

TEST_F(PlatformHostServicesTest, VideosComeFromTheVideoSource) {
  std::vector<std::pair<int, bool>> played;
  bool available = false;
  // The first callback answers whether a video is ready. The second records its arguments in place
  // of playing anything.
  WindowsTools::getInstance()->setVideoSource(
      {[&] { return available; }, [&](int purpose, bool gems) { played.emplace_back(purpose, gems); }});
  EXPECT_FALSE(isRewardedVideoAvailable());
  available = true;
  EXPECT_TRUE(isRewardedVideoAvailable());
  playRewardedVideo(0, true);
  EXPECT_EQ(played, (std::vector<std::pair<int, bool>>{{0, true}}));
  // The purpose and the gems flag are also kept in the tools object while the video is pending.
  EXPECT_EQ(WindowsTools::getInstance()->videoPurpose(), 0);
  EXPECT_TRUE(WindowsTools::getInstance()->videoForGems());
}

TEST_F(PlatformHostServicesTest, VersionAndAddressesComeFromThePackageAndTheConfiguration) {
  EXPECT_EQ(appVersion(), WindowsTools::getInstance()->appVersion());
  platform::ScopedHostValue store("store_page_url", std::string("https://store.example/veltrax"));
  EXPECT_EQ(getStoreLink(), "https://store.example/veltrax");
  {
    // The block ends this override before the next one for the same key begins.
    platform::ScopedHostValue merchandise("merchandise_url", std::string("https://shop.example/"));
    EXPECT_EQ(merchandiseAddress(), "https://shop.example/");
  }
  platform::ScopedHostValue noMerchandise("merchandise_url", std::string(""));
  EXPECT_EQ(merchandiseAddress(), "");
}

TEST_F(PlatformHostServicesTest, TheLiveTileIsRecomposedOnRequest) {
  LiveTileNotifier* tile = LiveTileNotifier::getInstance();
  // The notifier is shared by the whole process, so the test compares the count with its starting
  // value and not with zero.
  const int before = tile->updateCount();
  refreshLiveTile();
  refreshLiveTile();
  EXPECT_EQ(tile->updateCount(), before + 2);
}

}  // namespace
