// The interstitial rotation over the kit stand-ins: failures counted across
// loads, show requests while ready and while loading, stale failures and
// the priority order.
#include <gtest/gtest.h>

#include "kit_test_support.h"

using namespace ads_test;
using korvane::adsdk::QZAdType;
using Kind = platform::OverlayContent::Kind;

namespace {

// Runs the rotation on the fixture's manual clock, so seconds of waiting pass at once and the kit
// answers fall due only while the test pumps.
class InterstitialRotationTest : public KitFixture {
 protected:
  // Keeps only the three networks' load requests, in call order, and drops other recorded calls
  // such as Show. Comparing the whole list therefore checks who was asked, how often and in what
  // order.
  std::vector<std::string> loadCalls() {
    std::vector<std::string> found;
    for (const auto& call : scenario().calls())
      if (call == "microsoft.RequestAd(display)" || call == "smaato.Interstitial.LoadNewAd" ||
          call == "adduplex.InterstitialAd.LoadAdAsync")
        found.push_back(call);
    return found;
  }
};

TEST_F(InterstitialRotationTest, FailuresAddUpAcrossASuccessUntilMoreThanThereAreProviders) {
  // The answers are set before the providers are added, because Microsoft makes a request of its
  // own without being asked. Its first answer fills and its second does not.
  scenario().setFills("smaato", {noFill(), noFill()});
  scenario().setFills("adduplex", std::vector<FillStep>(5, noFill()));
  scenario().setFills("microsoft", {fill(), noFill()});
  setPriority(QZAdType::Interstitial, {u"smaatoInt", u"adduplexInt", u"pubcenterInt"});
  manager().AddMicrosoftInterstitialProvider(u"app", u"unit");
  manager().AddSmaatoInterstitialProvider(1, 2);
  manager().AddAdDuplexInterstitialProvider(u"key", u"unit");
  manager().Initialize(1);
  pump(2s);  // Microsoft's own first request fills

  manager().LoadInterstitial();
  pump(3s);  // Smaato fails (1), AdDuplex fails (2), Microsoft has one
  // Two failures have been counted by now, and this success must not reset them. After a reset,
  // Smaato's later failure would be only the second, and the rotation would go on to AdDuplex.
  EXPECT_EQ(events.take(), std::vector<std::string>{"InterstitialLoaded"});

  manager().ShowInterstitial();
  pump(500ms);
  const auto shown = overlayItems(Kind::FullScreen);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown.front().content.video);
  // Closing the ad is what starts the next round, with no new LoadInterstitial from the game.
  platform::deliverOverlayAction(shown.front().id, "close");
  // Closed; Microsoft's next request fails (3, not more than 3) and the
  // rotation goes on to Smaato, which fails too (4): the load has failed.
  pump(3s);
  EXPECT_EQ(events.take(), (std::vector<std::string>{"InterstitialClosed", "InterstitialLoadFailed"}));
}

TEST_F(InterstitialRotationTest, ShowWhileReadyLoadsAndAgainWhileLoadingDoesNothingThenShowsTheLoadedAd) {
  setPriority(QZAdType::Interstitial, {u"smaatoInt"});
  manager().AddSmaatoInterstitialProvider(1, 2);
  manager().Initialize(1);
  manager().ShowInterstitial();
  // The first call found no ad and began a load, so this one arrives while it is still running.
  // The single load request below shows that it started no second one.
  manager().ShowInterstitial();
  pump(2s);
  EXPECT_EQ(loadCalls(), std::vector<std::string>{"smaato.Interstitial.LoadNewAd"});
  EXPECT_EQ(events.take(), std::vector<std::string>{"InterstitialLoaded"});
  // The earlier show requests are not remembered: the ad is loaded but stays hidden until
  // ShowInterstitial is called again.
  EXPECT_TRUE(overlayItems(Kind::FullScreen).empty());

  manager().ShowInterstitial();
  pump(200ms);
  EXPECT_EQ(overlayItems(Kind::FullScreen).size(), 1u);
  EXPECT_EQ(scenario().count("smaato.Interstitial.Show"), 1u);
}

TEST_F(InterstitialRotationTest, AFailureOfAProviderThatIsNotCurrentStillMovesTheRotationOn) {
  scenario().setFills("microsoft", {noFill()});
  setPriority(QZAdType::Interstitial, {u"pubcenterInt", u"smaatoInt"});
  manager().AddMicrosoftInterstitialProvider(u"app", u"unit");
  manager().AddSmaatoInterstitialProvider(1, 2);
  manager().Initialize(1);
  // Microsoft's own request is already recorded at this point and would otherwise stand before
  // Smaato's in the list.
  scenario().clearCalls();
  // Microsoft's own first request fails before anybody asked for an ad.
  pump(3s);
  EXPECT_EQ(loadCalls(), std::vector<std::string>{"smaato.Interstitial.LoadNewAd"});
  // The event is raised although LoadInterstitial was never called, because Microsoft's failure
  // alone moved the rotation to Smaato.
  EXPECT_EQ(events.take(), std::vector<std::string>{"InterstitialLoaded"});
}

TEST_F(InterstitialRotationTest, PriorityKeysOrderTheRotationNotTheOrderOfAdding) {
  scenario().setFills("microsoft", {fill()});
  setPriority(QZAdType::Interstitial, {u"smaatoInt", u"pubcenterInt"});
  // Added first but second in the priority, so asking Smaato alone below proves that the keys
  // decide.
  manager().AddMicrosoftInterstitialProvider(u"app", u"unit");
  manager().AddSmaatoInterstitialProvider(1, 2);
  manager().Initialize(1);
  // Lets Microsoft's own first request finish, so that clearing the calls leaves only what
  // LoadInterstitial causes.
  pump(2s);
  scenario().clearCalls();
  manager().LoadInterstitial();
  pump(200ms);
  EXPECT_EQ(loadCalls(), std::vector<std::string>{"smaato.Interstitial.LoadNewAd"});
}

TEST_F(InterstitialRotationTest, AdDuplexShowsOnlyAFreshAdAndAnnouncesItsClose) {
  setPriority(QZAdType::Interstitial, {u"adduplexInt"});
  manager().AddAdDuplexInterstitialProvider(u"key", u"unit");
  manager().Initialize(1);
  manager().LoadInterstitial();
  pump(2s);
  EXPECT_EQ(events.take(), std::vector<std::string>{"InterstitialLoaded"});
  pump(121s);  // stale now: the show finds nothing to show
  manager().ShowInterstitial();
  pump(200ms);
  EXPECT_TRUE(overlayItems(Kind::FullScreen).empty());

  // With a single provider the rotation comes round to AdDuplex again, and the load that follows
  // fetches a fresh ad in place of the stale one.
  manager().UseNextProvider(QZAdType::Interstitial);
  manager().LoadInterstitial();
  pump(2s);
  manager().ShowInterstitial();
  pump(200ms);
  const auto shown = overlayItems(Kind::FullScreen);
  ASSERT_EQ(shown.size(), 1u);
  // The back action must count as a close, not as a cancellation.
  platform::deliverOverlayAction(shown.front().id, "back");
  drainUi();
  // The log was last emptied before the ad went stale, so this list also shows that the fruitless
  // show raised no event.
  EXPECT_EQ(events.take(), (std::vector<std::string>{"InterstitialLoaded", "InterstitialClosed"}));
}

}  // namespace
