// The banner rotation over the kit stand-ins: turns of two ads, pauses that
// keep the display time, failover, the hide after too many failures, and the
// state machine of show, hide, block, ad-free and the network.
#include <gtest/gtest.h>

#include "AdProviders.h"
#include "kit_test_support.h"
#include "platform/WindowEvents.h"

using namespace ads_test;
using korvane::adsdk::MicrosoftBannerSize;
using korvane::adsdk::QZAdType;
using korvane::adsdk::SmaatoBannerSize;
using Kind = platform::OverlayContent::Kind;

namespace {

constexpr const char* kSmaatoLoad = "smaato.AdViewer.StartAds";
constexpr const char* kMicrosoftLoad = "microsoft.AdControl.Refresh";
constexpr const char* kAdDuplexLoad = "adduplex.AdControl.Load";

// Tests call start() first, then drive the banners through the manager and judge them by two
// things: the ordered list of loads and whether a banner overlay exists.
class BannerRotationTest : public KitFixture {
 protected:
  // The window size is raised before the base set-up, and the placement expected in the first test
  // is worked out from these 1280 x 720 pixels.
  void SetUp() override {
    platform::windowSizeChanged().raise(platform::WindowSize{1280, 720});
    KitFixture::SetUp();
  }

  // Adds the providers named in order of `keys`, sets that order, initialises.
  void start(const std::vector<std::string>& keys) {
    // One pass builds both the order and the providers. The key "pubcenter" stands for the
    // Microsoft provider, whose loads are recorded under "microsoft" while its counters are stored
    // under "pubcenter".
    std::vector<PlatformString> priority;
    for (const auto& key : keys) {
      priority.push_back(PlatformString::fromUtf8(key));
      if (key == "smaato") manager().AddSmaatoBannerProvider(1, 2, SmaatoBannerSize::_728_90);
      if (key == "pubcenter") manager().AddMicrosoftBannerProvider(u"app", u"unit", MicrosoftBannerSize::_728_90);
      if (key == "adduplex") manager().AddAdDuplexBannerProvider(u"key", u"unit", 50);
    }
    // The order is set before Initialize, so the rotation starts from it and not from an order in
    // a server answer.
    setPriority(QZAdType::Banner, priority);
    manager().Initialize(1);
    pump(200ms);
  }

  // Drops the other recorded calls but keeps their sequence, so comparing the result checks the
  // order of turns as well as the number of loads.
  std::vector<std::string> bannerLoads() {
    std::vector<std::string> found;
    for (const auto& call : scenario().calls())
      if (call == kSmaatoLoad || call == kMicrosoftLoad || call == kAdDuplexLoad) found.push_back(call);
    return found;
  }

  bool bannerShown() { return !overlayItems(Kind::Banner).empty(); }
};

TEST_F(BannerRotationTest, EachProviderShowsTwoAdsOfAMinuteThenHandsOver) {
  start({"smaato", "pubcenter"});
  manager().ShowBanners();
  pump(2s);
  const auto banners = overlayItems(Kind::Banner);
  ASSERT_EQ(banners.size(), 1u);
  // Bottom centre of the 1280 x 720 window.
  EXPECT_DOUBLE_EQ(banners.front().width, 728);
  EXPECT_DOUBLE_EQ(banners.front().height, 90);
  EXPECT_DOUBLE_EQ(banners.front().x, (1280 - 728) / 2.0);
  EXPECT_DOUBLE_EQ(banners.front().y, 720 - 90);

  // 252 seconds have now passed since the show request. That holds four full minutes (240 s), so
  // five loads are due, two for each provider and one for Smaato's next turn; a sixth would need
  // at least 300 s.
  pump(250s);
  EXPECT_EQ(bannerLoads(), (std::vector<std::string>{kSmaatoLoad, kSmaatoLoad, kMicrosoftLoad, kMicrosoftLoad,
                                                     kSmaatoLoad}));
  // Impressions are kept in a child container under each provider's priority key, so they can be
  // compared with the loads: Smaato 2 + 1, Microsoft 2.
  const auto impressions = libraryContainer().createContainer("BannerImpressions", platform::CreateDisposition::Always).value();
  EXPECT_EQ(storedInt(impressions, "smaato"), 3);  // the third turn's first ad is up
  EXPECT_EQ(storedInt(impressions, "pubcenter"), 2);
}

TEST_F(BannerRotationTest, HidingAfterFortySecondsAndShowingAgainResumesWithTheRestOfTheMinute) {
  start({"smaato", "pubcenter"});
  manager().ShowBanners();
  pump(1100ms);  // the first ad is up
  ASSERT_TRUE(bannerShown());
  pump(40s);
  manager().HideBanners();
  pump(200ms);
  EXPECT_FALSE(bannerShown());
  // Longer than a whole display minute, so a timer that kept running while hidden would have asked
  // for a second ad by now.
  pump(100s);
  EXPECT_EQ(bannerLoads().size(), 1u);

  manager().ShowBanners();
  pump(200ms);
  EXPECT_TRUE(bannerShown());
  EXPECT_EQ(bannerLoads().size(), 1u);  // the same ad, no new one
  // The ad came up about 1 s in and was hidden at 41.1 s, which leaves about 19.9 s of its minute.
  // At this point 0.2 + 19.5 = 19.7 s of that are used; the next second crosses the limit and
  // brings the second load.
  pump(19500ms);
  EXPECT_EQ(bannerLoads().size(), 1u);
  pump(1s);
  EXPECT_EQ(bannerLoads(), (std::vector<std::string>{kSmaatoLoad, kSmaatoLoad}));
}

TEST_F(BannerRotationTest, FailingProvidersAreReplacedAfterThreeSecondsAndOneFailureTooManyHidesTheBanners) {
  // The test sees five loads in total, so no provider can run out of its five scripted failures
  // and fill by surprise.
  scenario().setFills("smaato", std::vector<FillStep>(5, noFill()));
  scenario().setFills("microsoft", std::vector<FillStep>(5, error(2)));
  scenario().setFills("adduplex", std::vector<FillStep>(5, noFill()));
  start({"smaato", "pubcenter", "adduplex"});
  manager().ShowBanners();
  // Each failure arrives about 1 s after its load and the replacement 3 s later, so loads fall
  // near 0, 4, 8 and 12 s. The checks at 1.5, 4.5, 8.5 and 12.5 s sit half a second after each.
  pump(1500ms);
  EXPECT_EQ(bannerLoads(), std::vector<std::string>{kSmaatoLoad});
  pump(3s);  // failed at 1 s, replaced at 4 s
  EXPECT_EQ(bannerLoads(), (std::vector<std::string>{kSmaatoLoad, kMicrosoftLoad}));
  pump(4s);
  EXPECT_EQ(bannerLoads(), (std::vector<std::string>{kSmaatoLoad, kMicrosoftLoad, kAdDuplexLoad}));
  pump(4s);
  EXPECT_EQ(bannerLoads().size(), 4u);  // Smaato again, fails a fourth time
  // The fourth failure, near 13 s, is the one too many: a replacement would have come near 16 s,
  // well within this minute.
  pump(60s);
  EXPECT_EQ(bannerLoads().size(), 4u);
  EXPECT_FALSE(bannerShown());

  // Hidden until the next show request.
  manager().ShowBanners();
  pump(200ms);
  EXPECT_EQ(bannerLoads().size(), 5u);
}

TEST_F(BannerRotationTest, MicrosoftErrorSevenIsNoFailure) {
  // Smaato stands second in the order as the witness. Had error 7 counted as a failure, its load
  // would have appeared after about 4 s, inside the 10 s pumped below.
  scenario().setFills("microsoft", {error(7)});
  start({"pubcenter", "smaato"});
  manager().ShowBanners();
  pump(10s);
  EXPECT_EQ(bannerLoads(), std::vector<std::string>{kMicrosoftLoad});
}

TEST_F(BannerRotationTest, ATapOnABannerIsItsClickAndIsCounted) {
  start({"smaato"});
  manager().ShowBanners();
  pump(2s);
  const auto banners = overlayItems(Kind::Banner);
  ASSERT_EQ(banners.size(), 1u);
  // The tap is addressed by overlay id and its handling is drained before the counter is read.
  ASSERT_TRUE(platform::deliverOverlayAction(banners.front().id, "click"));
  drainUi();
  const auto clicks = libraryContainer().createContainer("BannerClicks", platform::CreateDisposition::Always).value();
  EXPECT_EQ(storedInt(clicks, "smaato"), 1);
}

// One row of the table below: the steps start from a visible banner, and shown is the state
// expected once they have settled.
struct StateCase {
  const char* name;
  std::function<void(IAdManagerClass&)> steps;
  bool shown;
};

TEST_F(BannerRotationTest, ShowHideBlockAdFreeAndNetworkLeaveTheBannersWhereTheyShouldBe) {
  // Banners show only when they are wanted, not blocked and online, and the three conditions are
  // kept apart. A show request made while blocked or offline is remembered and takes effect when
  // the obstacle goes, whereas unblocking after a hide brings nothing back. A block is a flag and
  // not a count, so one unblock ends two blocks.
  const std::vector<StateCase> cases = {
      {"block while shown, unblock", [](IAdManagerClass& m) { m.SetBannerBlock(true); m.SetBannerBlock(false); }, true},
      {"block while shown", [](IAdManagerClass& m) { m.SetBannerBlock(true); }, false},
      {"hide, block, unblock", [](IAdManagerClass& m) { m.HideBanners(); m.SetBannerBlock(true); m.SetBannerBlock(false); }, false},
      // Two size changes in a row block twice: unblocking must bring the banners back.
      {"block twice, unblock", [](IAdManagerClass& m) { m.SetBannerBlock(true); m.SetBannerBlock(true); m.SetBannerBlock(false); }, true},
      {"offline, online", [](IAdManagerClass& m) { m.UpdateNetworkStatus(false); m.UpdateNetworkStatus(true); }, true},
      {"offline", [](IAdManagerClass& m) { m.UpdateNetworkStatus(false); }, false},
      {"blocked, offline, online", [](IAdManagerClass& m) { m.SetBannerBlock(true); m.UpdateNetworkStatus(false); m.UpdateNetworkStatus(true); }, false},
      {"hide, offline, show, online", [](IAdManagerClass& m) { m.HideBanners(); m.UpdateNetworkStatus(false); m.ShowBanners(); m.UpdateNetworkStatus(true); }, true},
      {"blocked, show request, unblock", [](IAdManagerClass& m) { m.SetBannerBlock(true); m.ShowBanners(); m.SetBannerBlock(false); }, true},
  };
  start({"smaato"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one library instance. The clean-up at the end of the loop doesn't restore
    // the network, so a case that ends offline relies on these lines in the next round.
    manager().SetBannerBlock(false);
    manager().UpdateNetworkStatus(true);
    manager().ShowBanners();
    pump(2s);
    // Fatal on purpose of the table: without a visible banner the steps would start from the wrong
    // state, so the remaining cases are not run.
    ASSERT_TRUE(bannerShown());
    c.steps(manager());
    pump(2s);
    EXPECT_EQ(bannerShown(), c.shown);
    // Back to a plain shown state for the next case.
    manager().SetBannerBlock(false);
    manager().HideBanners();
    pump(200ms);
  }
}

TEST_F(BannerRotationTest, AdFreeHidesTheBannersForGood) {
  start({"smaato"});
  manager().ShowBanners();
  pump(2s);
  ASSERT_TRUE(bannerShown());
  manager().SetAdFree();
  pump(200ms);
  EXPECT_FALSE(bannerShown());
  manager().ShowBanners();
  pump(5s);
  EXPECT_FALSE(bannerShown());
  // The later show request must not even load an ad, so the count stays at the one from before
  // SetAdFree.
  EXPECT_EQ(bannerLoads().size(), 1u);
}

TEST(BannerSizes, TheNetworksTablesGiveTheControlSizes) {
  using korvane::adsdk::microsoftBannerSize;
  using korvane::adsdk::smaatoBannerSize;
  const std::pair<MicrosoftBannerSize, std::pair<double, double>> microsoft[] = {
      {MicrosoftBannerSize::_250_250, {250, 250}}, {MicrosoftBannerSize::_300_250, {300, 250}},
      {MicrosoftBannerSize::_728_90, {728, 90}},   {MicrosoftBannerSize::_160_600, {160, 600}},
      {MicrosoftBannerSize::_300_600, {300, 600}}, {MicrosoftBannerSize::_300_50, {300, 50}},
      {MicrosoftBannerSize::_320_50, {320, 50}},   {MicrosoftBannerSize::_480_80, {480, 80}},
      {MicrosoftBannerSize::_640_100, {640, 100}}};
  for (const auto& [size, expected] : microsoft) {
    EXPECT_EQ(microsoftBannerSize(size).width, expected.first);
    EXPECT_EQ(microsoftBannerSize(size).height, expected.second);
  }
  // Raw numbers are cast here so that the table can include 9, which is expected to give 728 x 90,
  // the same size as 2.
  const std::pair<int, std::pair<double, double>> smaato[] = {{0, {120, 600}}, {1, {300, 250}}, {2, {728, 90}}, {9, {728, 90}}};
  for (const auto& [size, expected] : smaato) {
    EXPECT_EQ(smaatoBannerSize(static_cast<SmaatoBannerSize>(size)).width, expected.first);
    EXPECT_EQ(smaatoBannerSize(static_cast<SmaatoBannerSize>(size)).height, expected.second);
  }
}

}  // namespace
