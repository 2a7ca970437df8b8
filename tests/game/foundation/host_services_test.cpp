// The game's calls into the host: each free function reaches its own
// installed service with its arguments, and without a host every query
// answers its default.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/HostServices.h"

namespace {

// Drives the free functions that stand between the game and its host, with stubs in place of a
// real platform. installHostServices swaps one shared set of services, and the free functions use
// whatever set is installed when they are called. The fixture therefore installs an empty set
// before and after each test. The one afterwards matters because stubs may write to a vector local
// to the test body, which is gone once the body returns.
class HostServicesTest : public testing::Test {
 protected:
  void SetUp() override { installHostServices({}); }
  void TearDown() override { installHostServices({}); }
};

TEST_F(HostServicesTest, WithoutAHostQueriesAnswerTheirDefaultsAndCallsDoNothing) {
  EXPECT_EQ(remoteSettingInt("nitro_price", 30), 30);
  EXPECT_EQ(remoteSettingString("xmas_mode", "off"), "off");
  EXPECT_FALSE(isRewardedVideoAvailable());
  EXPECT_FALSE(isFullScreen());
  EXPECT_EQ(getStoreLink(), "");
  EXPECT_EQ(merchandiseAddress(), "");
  EXPECT_EQ(appVersion(), "");
  bool ran = false;
  runOnUIThread([&ran] { ran = true; });
  EXPECT_FALSE(ran);  // there is no UI thread to run it on
  // Calling an empty std::function throws std::bad_function_call, so a call forwarded to one with
  // no default behind it would fail here.
  EXPECT_NO_THROW({
    showBanners();
    hideBanners();
    playRewardedVideo(1, true);
    purchaseFromStore("pack");
    requestStoreListing();
    shareText(true);
    askForReview();
    openSocialPage();
    openUrl("https://example.com/");
    toggleFullScreen();
    refreshLiveTile();
  });
}

// Each stub writes its own line, arguments included, to one list. Void services have no result to
// check, so the list is what would show two of them crossed, such as showBanners reaching
// hideBanners.
TEST_F(HostServicesTest, EachCallReachesItsOwnService) {
  std::vector<std::string> calls;
  // The stubs copy note, but each copy refers to the same vector, so their lines land in one list
  // in call order.
  const auto note = [&calls](std::string call) { calls.push_back(std::move(call)); };
  HostServices host;
  // The answer differs from the fallback on purpose: 30 goes in and 31 comes out, which shows both
  // that the argument arrived and that the result was handed back.
  host.remoteSettingInt = [note](const std::string& key, int value) {
    note("int " + key + " " + std::to_string(value));
    return value + 1;
  };
  host.remoteSettingString = [note](const std::string& key, const std::string& value) {
    note("string " + key + " " + value);
    return value + "!";
  };
  host.showBanners = [note] { note("show banners"); };
  host.hideBanners = [note] { note("hide banners"); };
  host.isRewardedVideoAvailable = [note] {
    note("video available");
    return true;
  };
  host.playRewardedVideo = [note](int purpose, bool gems) {
    note("play video " + std::to_string(purpose) + (gems ? " gems" : " coins"));
  };
  host.purchaseFromStore = [note](const std::string& product) { note("purchase " + product); };
  host.requestStoreListing = [note] { note("listing"); };
  host.shareText = [note](bool now) { note(now ? "share now" : "share later"); };
  host.askForReview = [note] { note("review"); };
  host.getStoreLink = [note] {
    note("store link");
    return std::string("store");
  };
  host.openSocialPage = [note] { note("social page"); };
  host.openUrl = [note](const std::string& uri) { note("open " + uri); };
  host.merchandiseAddress = [note] {
    note("merchandise");
    return std::string("shop");
  };
  host.appVersion = [note] {
    note("version");
    return std::string("1.2.3");
  };
  host.isFullScreen = [note] {
    note("full screen?");
    return true;
  };
  host.toggleFullScreen = [note] { note("toggle"); };
  // Runs the function at once on the calling thread, so ran can be checked straight after the
  // call.
  host.runOnUIThread = [note](std::function<void()> fn) {
    note("ui thread");
    fn();
  };
  host.refreshLiveTile = [note] { note("tile"); };
  installHostServices(host);

  EXPECT_EQ(remoteSettingInt("nitro_price", 30), 31);
  EXPECT_EQ(remoteSettingString("xmas_mode", "off"), "off!");
  showBanners();
  hideBanners();
  EXPECT_TRUE(isRewardedVideoAvailable());
  playRewardedVideo(3, false);
  purchaseFromStore("pack7");
  requestStoreListing();
  shareText(true);
  askForReview();
  EXPECT_EQ(getStoreLink(), "store");
  openSocialPage();
  openUrl("https://example.com/");
  EXPECT_EQ(merchandiseAddress(), "shop");
  EXPECT_EQ(appVersion(), "1.2.3");
  EXPECT_TRUE(isFullScreen());
  toggleFullScreen();
  bool ran = false;
  runOnUIThread([&ran] { ran = true; });
  EXPECT_TRUE(ran);
  refreshLiveTile();

  // One comparison covers order, arguments and number of calls; a service reached twice would add
  // a line and fail it.
  EXPECT_EQ(calls, (std::vector<std::string>{"int nitro_price 30", "string xmas_mode off", "show banners",
                                             "hide banners", "video available", "play video 3 coins",
                                             "purchase pack7", "listing", "share now", "review", "store link",
                                             "social page", "open https://example.com/", "merchandise",
                                             "version", "full screen?", "toggle", "ui thread", "tile"}));
}

TEST_F(HostServicesTest, ServicesLeftOutKeepTheirDefaults) {
  HostServices host;
  // The stub ignores its fallback, so 5 can only come from it, while "d" and false below come from
  // the defaults.
  host.remoteSettingInt = [](const std::string&, int) { return 5; };
  installHostServices(host);
  EXPECT_EQ(remoteSettingInt("any", 1), 5);
  EXPECT_EQ(remoteSettingString("any", "d"), "d");
  EXPECT_FALSE(isFullScreen());
  installHostServices({});
  EXPECT_EQ(remoteSettingInt("any", 1), 1);  // a new installation replaces every service
}

}  // namespace
