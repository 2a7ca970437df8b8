// The rewarded-video rotation over the kit stand-ins: load order and
// retries, repeated loads, priority keys, the three networks' endings and
// the house-ad video on screen.
#include <gtest/gtest.h>

#include "kit_test_support.h"

using namespace ads_test;
using korvane::adsdk::QZAdType;
using Kind = platform::OverlayContent::Kind;

namespace {

// Plays the rewarded-video rotation through manager() while scenario() scripts how each kit fills
// and how its videos end. A test sets the priority keys, registers providers and calls Initialize,
// and pump() then lets the kits' timed work happen. Results are read from the recorded events,
// which take() hands over and clears, and from the scenario's list of kit calls. What start-up
// causes therefore has to be cleared before a load is judged.
class VideoRotationTest : public KitFixture {
 protected:
  // The kit calls that ask a provider for a video, in order.
  std::vector<std::string> loadCalls() {
    std::vector<std::string> found;
    for (const auto& call : scenario().calls())
      if (call == "microsoft.RequestAd(video)" || call == "addeals.CacheAdAsync") found.push_back(call);
    return found;
  }

  // Closes the house-ad video on screen, as the viewer's close button does.
  void closeVideo() {
    // There must be just one full-screen item, or the action might go to the wrong one. The queued
    // UI work is run afterwards so that callers see the ending at once.
    const auto videos = overlayItems(Kind::FullScreen);
    ASSERT_EQ(videos.size(), 1u);
    ASSERT_TRUE(platform::deliverOverlayAction(videos.front().id, "close"));
    drainUi();
  }
};

TEST_F(VideoRotationTest, FailingProvidersAreAskedInOrderOnceMoreThanThereAreAndTheNextCycleStartsAtTheFirst) {
  // Twenty refusals are more than the test uses up. A script that runs out fills again, which
  // would end the failing cycle early.
  scenario().setFills("microsoft", std::vector<FillStep>(20, noFill()));
  scenario().setFills("addeals", std::vector<FillStep>(20, noFill()));
  setPriority(QZAdType::Video, {u"pubcenterVid", u"addealsVid"});
  manager().AddMicrosoftVideoProvider(u"app", u"unit");
  manager().AddAdDealsVideoProvider(nullptr, u"app", u"key");
  manager().Initialize(1);
  pump(2s);  // the providers' own first requests fail; nobody asked yet
  // The requests that the providers made by themselves leave events and calls behind, which must
  // not be counted as the load's.
  events.take();
  scenario().clearCalls();

  manager().LoadVideo();
  pump(5s);
  // Two providers give three requests: each once, then the first again. Only after that is the
  // failure announced, and only once.
  EXPECT_EQ(loadCalls(), (std::vector<std::string>{"microsoft.RequestAd(video)", "addeals.CacheAdAsync",
                                                   "microsoft.RequestAd(video)"}));
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoLoadFailed"});

  scenario().clearCalls();
  manager().LoadVideo();
  pump(500ms);
  // front() needs a list that is not empty.
  ASSERT_FALSE(loadCalls().empty());
  // The last cycle ended with microsoft, so merely going on would ask addeals now.
  EXPECT_EQ(loadCalls().front(), "microsoft.RequestAd(video)");
}

TEST_F(VideoRotationTest, ALoadWhileLoadedAnnouncesAtOnceAndAgainWhenTheProviderAnswers) {
  setPriority(QZAdType::Video, {u"pubcenterVid"});
  manager().AddMicrosoftVideoProvider(u"app", u"unit");
  manager().Initialize(1);
  manager().LoadVideo();
  pump(2s);
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoLoaded"});

  manager().LoadVideo();
  // Raised in the caller's thread, before any provider work ran.
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoLoaded"});
  pump(200ms);
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoLoaded"});
  EXPECT_TRUE(manager().IsVideoAvailable());
}

TEST_F(VideoRotationTest, KeysOfUnregisteredProvidersLeaveOnlyTheRegisteredOnesInTheRotation) {
  scenario().setFills("microsoft", std::vector<FillStep>(20, noFill()));
  // One key has no provider, and the AdDeals provider registered below has no key. Neither may
  // take part.
  setPriority(QZAdType::Video, {u"vungleVid", u"pubcenterVid"});
  manager().AddMicrosoftVideoProvider(u"app", u"unit");
  manager().AddAdDealsVideoProvider(nullptr, u"app", u"key");
  manager().Initialize(1);
  pump(2s);
  events.take();
  scenario().clearCalls();

  manager().LoadVideo();
  pump(5s);
  // One provider: asked twice, then the cycle fails; AdDeals is never asked.
  EXPECT_EQ(loadCalls(), (std::vector<std::string>{"microsoft.RequestAd(video)", "microsoft.RequestAd(video)"}));
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoLoadFailed"});
}

TEST_F(VideoRotationTest, AvailabilityWaitsForThePriorityKeys) {
  setPriority(QZAdType::Video, {u"pubcenterVid"});
  manager().AddMicrosoftVideoProvider(u"app", u"unit");
  pump(2s);  // the provider's own request has filled
  // The video is there, but the keys are taken up only by Initialize, so the rotation has nobody
  // to ask yet.
  EXPECT_FALSE(manager().IsVideoAvailable());
  manager().Initialize(1);
  EXPECT_TRUE(manager().IsVideoAvailable());
}

TEST_F(VideoRotationTest, AdDealsRewardThenCloseCompletesExactlyOnce) {
  // The kit reports the reward and the closing one after the other, and the two must make a single
  // VideoCompleted.
  scenario().setVideoOutcomes("addeals", {VideoOutcome::RewardThenClose});
  setPriority(QZAdType::Video, {u"addealsVid"});
  manager().AddAdDealsVideoProvider(nullptr, u"app", u"key");
  manager().Initialize(1);
  pump(2s);
  manager().LoadAndPlayVideo();
  pump(1s);
  EXPECT_TRUE(manager().IsVideoShowing());
  // Six seconds in all since the start, enough for the video to end by itself.
  pump(5s);
  EXPECT_FALSE(manager().IsVideoShowing());
  EXPECT_EQ(events.take(), (std::vector<std::string>{"VideoLoaded", "VideoCompleted"}));
  EXPECT_TRUE(overlayItems(Kind::FullScreen).empty());
}

TEST_F(VideoRotationTest, ViewerClosingBeforeTheCountdownEndsCancelsAndAfterItCompletes) {
  struct Case {
    std::chrono::milliseconds watched;
    const char* outcome;
  };
  // The video lasts 5000 ms. With the 300 ms pumped first, closing comes at 2.3 seconds, before
  // the end, or at 6.3 seconds, after it.
  const Case cases[] = {{2s, "VideoCancelled"}, {6s, "VideoCompleted"}};
  setPriority(QZAdType::Video, {u"pubcenterVid"});
  manager().AddMicrosoftVideoProvider(u"app", u"unit");
  manager().Initialize(1);
  pump(2s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    // Drops what the previous round and the reload after it raised, so the counts below belong to
    // this video.
    events.take();
    EXPECT_FALSE(manager().IsVideoShowing());
    manager().LoadAndPlayVideo();
    pump(300ms);
    const auto videos = overlayItems(Kind::FullScreen);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_TRUE(videos.front().content.video);
    EXPECT_EQ(videos.front().content.videoLengthMs, 5000);
    EXPECT_TRUE(manager().IsVideoShowing());
    pump(c.watched);
    closeVideo();
    EXPECT_FALSE(manager().IsVideoShowing());
    const auto raised = events.take();
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), c.outcome);
    // Both endings are added up, so a video that is both cancelled and completed fails as well.
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "VideoCompleted") +
                  std::count(raised.begin(), raised.end(), "VideoCancelled"),
              1);
    pump(2s);  // the provider asks for its next video
  }
}

TEST_F(VideoRotationTest, VungleStartsPlaysAndEndsAndItsLevelFourDiagnosticMakesTheVideoUnavailable) {
  scenario().setVideoOutcomes("vungle", {VideoOutcome::Complete, VideoOutcome::Diagnostic4});
  setPriority(QZAdType::Video, {u"vungleVid"});
  manager().AddVungleVideoProvider(u"app");
  manager().Initialize(1);
  // Longer than the second it takes to become playable, so the check below does not sit on the
  // edge.
  pump(1500ms);  // playable after a second
  EXPECT_TRUE(manager().IsVideoAvailable());
  manager().LoadAndPlayVideo();
  pump(1s);
  EXPECT_TRUE(manager().IsVideoShowing());
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoLoaded"});
  // Now 5.5 seconds after the start, when the first scripted outcome has come through.
  pump(4500ms);
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoCompleted"});
  EXPECT_FALSE(manager().IsVideoShowing());
  pump(2s);  // playable again: the current provider has its next video
  // Announced without a new load. Taking it here leaves only the events of the second show for the
  // checks below.
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoLoaded"});
  manager().LoadAndPlayVideo();
  pump(1s);
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoUnavailable"});
  EXPECT_FALSE(manager().IsVideoShowing());
}

TEST_F(VideoRotationTest, ASecondVungleProviderIsRefusedQuietlyAndTheFirstAloneAnswers) {
  platform::ScopedDebugOutputCapture capture;
  scenario().setVideoOutcomes("vungle", {VideoOutcome::Complete});
  setPriority(QZAdType::Video, {u"vungleVid"});
  manager().AddVungleVideoProvider(u"secret-app");
  // The refusal goes to the log and not to the caller, who sees no error.
  EXPECT_EQ(errorOf([&] { manager().AddVungleVideoProvider(u"secret-app"); }), "(no error)");
  EXPECT_EQ(capture.count("Same video provider added twice."), 1u);
  // The app id was chosen so that this search would find it if the log ever printed it.
  EXPECT_EQ(capture.count("secret"), 0u);
  manager().Initialize(1);
  pump(1500ms);
  manager().LoadAndPlayVideo();
  // One provider listens to the kit: one of each.
  pump(1s);
  // A second listener would show here as a second VideoLoaded, and below as a second
  // VideoCompleted.
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoLoaded"});
  pump(4500ms);
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoCompleted"});
}

// A show that finds no ready video used to leave the rotation "viewing" for
// ever, with the game's keys blocked and its music paused.
TEST_F(VideoRotationTest, AShowThatFindsNoVideoMakesItUnavailableAndTheNextLoadWorks) {
  // One outcome is used for each show: the first fails and the second plays to its end.
  scenario().setVideoOutcomes("microsoft", {VideoOutcome::ShowFails, VideoOutcome::Complete});
  setPriority(QZAdType::Video, {u"pubcenterVid"});
  manager().AddMicrosoftVideoProvider(u"app", u"unit");
  manager().Initialize(1);
  pump(2s);
  manager().LoadAndPlayVideo();
  pump(500ms);
  EXPECT_EQ(events.take(), (std::vector<std::string>{"VideoLoaded", "VideoUnavailable"}));
  EXPECT_FALSE(manager().IsVideoShowing());

  // Gives the provider time to get its next video after the failed show.
  pump(2s);
  manager().LoadAndPlayVideo();
  pump(6500ms);
  const auto raised = events.take();
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "VideoCompleted"), 1);
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "VideoUnavailable"), 0);
}

TEST_F(VideoRotationTest, LoadAndPlayWithAnEmptyRotationIsUnavailableAtOnce) {
  manager().Initialize(1);
  manager().LoadAndPlayVideo();
  // No pump comes before this, so the event is raised within the call itself. With no provider
  // there is nothing to wait for.
  EXPECT_EQ(events.take(), std::vector<std::string>{"VideoUnavailable"});
}

}  // namespace
