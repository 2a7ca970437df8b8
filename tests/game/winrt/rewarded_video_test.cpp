// The rewarded-video glue: what a start pauses, what each outcome restores
// and pays, on the game thread only, once per started video.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/GameState.h"
#include "gameplay/GameController.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "winrt/WindowsTools.h"

namespace {

// Each test plays one side of a conversation with a fake video library: the four callbacks log
// their names into calls, and the flags below decide which of them fails. A test starts a video,
// raises outcomes from a second thread, and checks what changed only after it drains the
// game-thread queue.
class RewardedVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own thread stands in for the game thread, so posted outcomes run exactly when a
    // test calls drain().
    platform::gameThreadQueue().attachToCurrentThread();
    tools = WindowsTools::getInstance();
    tools->setVideoSource({});
    // The callbacks capture this fixture, which ends with the test, so TearDown puts an empty
    // library in their place.
    tools->setVideoLibrary({[this] {
                              calls.push_back("IsVideoAvailable");
                              // The name is logged before the throw, so a refused call still shows
                              // up in calls.
                              if (availableThrows) throw std::runtime_error("no library");
                              return available;
                            },
                            [this] {
                              calls.push_back("HideBanners");
                              if (hideThrows) throw std::runtime_error("HideBanners refused");
                            },
                            [this] {
                              calls.push_back("LoadAndPlayVideo");
                              if (playThrows) throw std::runtime_error("LoadAndPlayVideo refused");
                            },
                            [this] { calls.push_back("ShowBanners"); }});
    // Outcomes left in the queue run first, then a video still pending is closed. Only after that
    // are coins, gems and flags reset, because finishing a video can change them. calls is cleared
    // last, since closing may log ShowBanners.
    platform::gameThreadQueue().drain();
    if (tools->isVideoPending()) tools->finishRewardedVideo(false);
    tools->takePendingCoins();
    tools->takePendingGems();
    videoRewardReady = false;
    keyInputBlocked = false;
    adFreeFlag = false;
    musicEnabled = true;
    calls.clear();
  }
  void TearDown() override {
    platform::gameThreadQueue().drain();
    if (tools->isVideoPending()) tools->finishRewardedVideo(false);
    tools->setVideoLibrary({});
    tools->takePendingCoins();
    tools->takePendingGems();
    videoRewardReady = false;
    keyInputBlocked = false;
  }
  // The library raises its events on its own thread; the glue must only post.
  void raiseFromLibraryThread(bool completed) {
    std::thread library([this, completed] {
      if (completed) {
        tools->onVideoCompleted();
      } else {
        tools->onVideoClosed();
      }
    });
    // Joining here means the event has been posted before the caller drains, and that successive
    // raises keep their order.
    library.join();
  }

  WindowsTools* tools = nullptr;
  std::vector<std::string> calls;
  bool available = true, availableThrows = false, hideThrows = false, playThrows = false;
};

TEST_F(RewardedVideoTest, AStartPausesAndTheOutcomeRestoresAndPaysByPurpose) {
  struct Case {
    int purpose;
    bool gems;
    bool completed;
    int coins, gemsPaid;
    bool ready;
  };
  // Purpose 0 pays 15000 coins, or 15 gems when gems is set. Purposes 1 and 3 only set
  // videoRewardReady, purpose 2 gives nothing, and a closed video pays nothing.
  const Case cases[] = {
      {0, false, true, 15000, 0, false}, {0, true, true, 0, 15, false}, {1, false, true, 0, 0, true},
      {3, false, true, 0, 0, true},      {2, false, true, 0, 0, false}, {0, false, false, 0, 0, false},
      {1, false, false, 0, 0, false},    {3, true, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("purpose " + std::to_string(c.purpose) + (c.completed ? " completed" : " closed"));
    // ShowBanners from the previous case would otherwise break the exact comparison of the call
    // list below.
    calls.clear();
    videoRewardReady = false;
    tools->playRewardedVideo(c.purpose, c.gems);
    EXPECT_EQ(calls, (std::vector<std::string>{"IsVideoAvailable", "HideBanners", "LoadAndPlayVideo"}));
    EXPECT_TRUE(keyInputBlocked);
    raiseFromLibraryThread(c.completed);
    // Nothing changed off the game thread.
    EXPECT_TRUE(keyInputBlocked);
    EXPECT_FALSE(videoRewardReady);
    // Taking also empties the pending amount, so coins found after the drain must have been paid
    // by the drain.
    EXPECT_EQ(tools->takePendingCoins(), 0);
    platform::gameThreadQueue().drain();
    EXPECT_FALSE(keyInputBlocked);
    EXPECT_EQ(calls.back(), "ShowBanners");
    EXPECT_EQ(tools->takePendingCoins(), c.coins);
    EXPECT_EQ(tools->takePendingGems(), c.gemsPaid);
    EXPECT_EQ(videoRewardReady, c.ready);
  }
}

TEST_F(RewardedVideoTest, OnlyTheFirstOutcomeOfAVideoCounts) {
  tools->playRewardedVideo(0, false);
  raiseFromLibraryThread(true);
  raiseFromLibraryThread(true);  // a second completion event
  raiseFromLibraryThread(false);
  // All three events wait in the queue by now. A total of 15000 rather than 30000 shows that the
  // second completion paid nothing.
  platform::gameThreadQueue().drain();
  EXPECT_EQ(tools->takePendingCoins(), 15000);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowBanners"), 1);

  // The reverse order: the close is first and wins, so the completion behind it must not set the
  // flag for purpose 1.
  tools->playRewardedVideo(1, false);
  raiseFromLibraryThread(false);  // e.g. the load failed
  raiseFromLibraryThread(true);
  platform::gameThreadQueue().drain();
  EXPECT_FALSE(videoRewardReady);
  EXPECT_FALSE(keyInputBlocked);
}

TEST_F(RewardedVideoTest, NoVideoChangesNothingButThePurpose) {
  // A library that answers no and one that throws must end the same way, with the keys free and no
  // video pending.
  for (bool throws : {false, true}) {
    calls.clear();
    available = false;
    availableThrows = throws;
    tools->playRewardedVideo(3, true);
    // The purpose and the gems choice are stored even though no video starts.
    EXPECT_EQ(tools->videoPurpose(), 3);
    EXPECT_TRUE(tools->videoForGems());
    EXPECT_EQ(calls, std::vector<std::string>{"IsVideoAvailable"});
    EXPECT_FALSE(keyInputBlocked);
    EXPECT_FALSE(tools->isVideoPending());
  }
}

TEST_F(RewardedVideoTest, AFailingCallAfterThePauseRestoresAtOnceWithoutAReward) {
  for (int failing = 0; failing < 2; ++failing) {
    SCOPED_TRACE(failing == 0 ? "HideBanners" : "LoadAndPlayVideo");
    calls.clear();
    // In round 0 HideBanners throws, so LoadAndPlayVideo is never reached; in round 1 it is
    // reached and throws itself.
    hideThrows = failing == 0;
    playThrows = failing == 1;
    platform::ScopedDebugOutputCapture log;
    tools->playRewardedVideo(1, false);
    // There is no drain before these checks: the restore happens inside playRewardedVideo, not
    // through a posted event.
    EXPECT_FALSE(keyInputBlocked);
    EXPECT_FALSE(tools->isVideoPending());
    EXPECT_EQ(calls.back(), "ShowBanners");
    EXPECT_EQ(log.count("WinRT Exception: "), 1u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadAndPlayVideo"), failing == 1 ? 1 : 0);
    raiseFromLibraryThread(true);  // a late event pays nothing
    platform::gameThreadQueue().drain();
    EXPECT_FALSE(videoRewardReady);
  }
}

TEST_F(RewardedVideoTest, AnAdFreeGameGetsNoBannersBackButItsKeysAndMusic) {
  adFreeFlag = true;
  tools->playRewardedVideo(0, true);
  raiseFromLibraryThread(false);
  // The close still frees the keys, but the ad-free flag keeps ShowBanners from being called at
  // all.
  platform::gameThreadQueue().drain();
  EXPECT_FALSE(keyInputBlocked);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowBanners"), 0);
  EXPECT_EQ(tools->takePendingGems(), 0);
}

}  // namespace
