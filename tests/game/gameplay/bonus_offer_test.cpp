// The result screen's video offer with a fake video service: when it opens,
// each mode's dialog, accept, decline, accept without a video, the reward
// and its count-up, the share button, and a left-over reward flag.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "../gamelayer/gamelayer_support.h"
#include "../vehicles/remote_settings.h"
#include "../vehicles/test_stage.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveStore.h"
#include "foundation/SplashText.h"
#include "foundation/UIRewardDialog.h"
#include "gameplay/GameController.h"
#include "menus/MainMenuLayer.h"
#include "winrt/WindowsTools.h"
#include "world/StageInfo.h"

namespace {

using namespace cocos2d;
using gamelayer_test::GameLayerTest;

// One frame at 60 fps, used both as the step and as the unit of the time tolerances.
constexpr float kDt = 1.0f / 60.0f;

// One request to the fake video service, with the arguments the game passed.
struct Video {
  int purpose;
  bool gems;
};

class BonusOfferTest : public GameLayerTest {
 protected:
  void SetUp() override {
    GameLayerTest::SetUp();
    if (IsSkipped()) return;
    // The order must match the std::tie in TearDown. Seven of the nine values are ints, so two
    // swapped names would compile and restore the wrong globals.
    saved = {adsAllowed, adsWatchedToday, videosWatchedSinceStart, adsPerDay, adsPerSession,
             totalCoins, totalGems,       dailyDoubleUsed,         videoRewardReady};
    adsAllowed = 1;
    adsWatchedToday = 0;
    videosWatchedSinceStart = 0;
    // The limits that the "day used up" and "session used up" cases reach with 20 and 8 watched
    // videos.
    adsPerDay = 20;
    adsPerSession = 8;
    totalCoins = 1000;
    totalGems = 10;
    dailyDoubleUsed = false;
    videoRewardReady = false;
    // The first callback answers whether a video can play, the second only records the request. A
    // video therefore ends when a test calls finishRewardedVideo, and not before.
    WindowsTools::getInstance()->setVideoSource(
        {[this] { return videoReady; }, [this](int purpose, bool gems) { videos.push_back({purpose, gems}); }});
    // Mode 3 pays the run's coins a second time, so the tests expect 57 to become 114. The offer
    // is set directly, which takes the random draw at the start of a run out of play.
    layer->coinsEarned = 57;
    layer->gemsEarned = 2;
    layer->doubleCoinsMode = 3;
    layer->doubleCoinsOffered = true;
    // On the running scene, so that the offer's timed action runs.
    scene()->addChild(layer);
    layer->showResult();
    ASSERT_NE(layer->shareButton, nullptr);
  }
  void TearDown() override {
    // The callbacks hold a pointer to this fixture, so they are removed before it is destroyed.
    WindowsTools::getInstance()->setVideoSource({});
    std::tie(adsAllowed, adsWatchedToday, videosWatchedSinceStart, adsPerDay, adsPerSession, totalCoins, totalGems,
             dailyDoubleUsed, videoRewardReady) = saved;
    GameLayerTest::TearDown();
  }
  // Result-screen frames until the offer has been decided.
  void untilDecided() {
    // bonusDialogShown also turns true when the decision is to offer nothing, so callers that need
    // the dialog still have to check bonusDialog.
    layer->runUntil([&] { return layer->bonusDialogShown; });
  }
  bool shareEnabled() const { return static_cast<CCMenuItem*>(layer->shareButton)->isEnabled(); }
  // The text may be held by a bitmap label or by a system label. With neither, or without a text
  // node, the result is an empty string.
  static std::string shownText(SplashText* text) {
    if (!text || !text->textNode) return {};
    if (text->textNode->bitmapLabel) return text->textNode->bitmapLabel->getString();
    return text->textNode->systemLabel ? text->textNode->systemLabel->getString() : "";
  }
  int effectCount(const char* file) {
    int n = 0;
    for (const std::string& played : playedEffects()) n += played == file;
    return n;
  }
  void accept() { layer->bonusDialog->onAccept(nullptr); }

  std::tuple<int, int, int, int, int, int, int, bool, bool> saved;
  // Read by the callback at every query, so a test can take the video away between the offer and
  // the accept.
  bool videoReady = true;
  std::vector<Video> videos;
};

TEST_F(BonusOfferTest, OpensAfterTheCoinsAreShownAndPastItsTime) {
  // Stops just short of 3 s, so the splashes of the reveal are already counted and the difference
  // below holds the offer's own splash alone.
  double took = layer->runUntil([&] { return layer->resultTime > 2.95f; });
  const int splashesBefore = effectCount("audio/splash.ogg");  // the reveal's pop-ups splash too
  took += layer->runUntil([&] { return layer->bonusDialog != nullptr; });
  EXPECT_NEAR(took, 3.0, 2.0 * kDt);
  EXPECT_TRUE(layer->bonusDialogShown);
  EXPECT_FALSE(layer->continueAllowed);
  EXPECT_FALSE(shareEnabled());
  EXPECT_FALSE(layer->isTouchEnabled());
  EXPECT_EQ(effectCount("audio/splash.ogg"), splashesBefore + 1);
  EXPECT_EQ(layer->bonusDialog->getZOrder(), 10);
  EXPECT_EQ(layer->bonusDialog->getParent(), layer);
  // A condition that never holds makes runUntil go on to its limit, here one second.
  layer->runUntil([] { return false; }, kDt, 1.0);
  EXPECT_FALSE(layer->continuePromptShown) << "the prompt waits for the offer";
}

TEST_F(BonusOfferTest, NoOfferWhenNothingIsDueOrNoVideoCanPlay) {
  struct Case {
    const char* name;
    int mode;
    bool offered;
    int coins;
    bool videoReady;
    int adsAllowed;
    int watchedToday;
    int watchedSinceStart;
  };
  // Each row spoils a single condition of an offer that would otherwise open, so a failure points
  // to the check that is broken.
  const Case cases[] = {
      {"not offered", 3, false, 57, true, 1, 0, 0},   {"no coins", 3, true, 0, true, 1, 0, 0},
      {"no video", 3, true, 57, false, 1, 0, 0},      {"videos off", 3, true, 57, true, 0, 0, 0},
      {"day used up", 3, true, 57, true, 1, 20, 0},   {"session used up", 3, true, 57, true, 1, 0, 8},
      {"mode without offer", 5, true, 57, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // A new layer for each row, since a layer that has decided once would not show the effect of
    // the next row.
    gamelayer_test::CountingGameLayer* run = gamelayer_test::CountingGameLayer::create(&car);
    run->doubleCoinsMode = c.mode;
    run->doubleCoinsOffered = c.offered;
    run->coinsEarned = c.coins;
    videoReady = c.videoReady;
    adsAllowed = c.adsAllowed;
    adsWatchedToday = c.watchedToday;
    videosWatchedSinceStart = c.watchedSinceStart;
    run->showResult();
    run->runUntil([&] { return run->continuePromptShown; });
    // True without a dialog: the flag says that the offer has been decided, not that one was
    // opened.
    EXPECT_TRUE(run->bonusDialogShown) << c.name;
    EXPECT_TRUE(run->continueAllowed) << c.name;
    EXPECT_EQ(run->bonusDialog, nullptr) << c.name;
    EXPECT_NEAR(run->resultTime, 3.0f, 2 * kDt) << c.name;
  }
  EXPECT_TRUE(videos.empty());
}

TEST_F(BonusOfferTest, ChallengeRunsNeverOfferAndPromptAtTwoSeconds) {
  vehicle_test::TestStage challenge;
  challenge.stageId = 0;
  gamelayer_test::CountingGameLayer* run = gamelayer_test::CountingGameLayer::create(&car, &challenge);
  run->doubleCoinsMode = 3;
  run->doubleCoinsOffered = true;
  // Coins, mode, offer and video all allow a dialog here, so the challenge stage alone must
  // prevent it.
  run->coinsEarned = 500;
  run->showResult();
  run->runUntil([&] { return run->continuePromptShown; });
  EXPECT_NEAR(run->resultTime, 2.0f, 2 * kDt);
  EXPECT_EQ(run->bonusDialog, nullptr);
}

TEST_F(BonusOfferTest, WatchedVideoDoublesTheCoinsAndCountsUpWithinASecond) {
  untilDecided();
  ASSERT_NE(layer->bonusDialog, nullptr);
  accept();
  EXPECT_EQ(layer->bonusDialog, nullptr);
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(videos[0].purpose, 1);
  EXPECT_FALSE(videos[0].gems);
  // Both counters rise when the video starts, not when it has been watched.
  EXPECT_EQ(adsWatchedToday, 1);
  EXPECT_EQ(videosWatchedSinceStart, 1);
  EXPECT_FALSE(layer->continueAllowed);

  // The prompt may come 2 s after the start even while the video plays.
  CCDirector::sharedDirector()->getActionManager()->update(1.9f);
  EXPECT_FALSE(layer->continueAllowed);
  // Only the action manager is moved by hand, so the layer's own update has no part in this: 1.9 s
  // falls short of the 2 s, 2.1 s is past them.
  CCDirector::sharedDirector()->getActionManager()->update(0.2f);
  EXPECT_TRUE(layer->continueAllowed);
  layer->updateBonusOffer(kDt, 3.0f);
  EXPECT_TRUE(shareEnabled()) << "settled: touch and sharing are back";
  EXPECT_TRUE(layer->isTouchEnabled());

  // The video ends afterwards: it still pays and counts up.
  WindowsTools::getInstance()->finishRewardedVideo(true);
  // The end of the video only raises the flag. The layer's next update pays, 1000 + 57 = 1057 in
  // total and 57 + 57 = 114 for the run, and clears it.
  ASSERT_TRUE(videoRewardReady);
  // Drops the sounds played so far, so the ticks counted below belong to the count-up.
  CocosDenshion::AudioTestSeam::clearRecordedCalls();
  layer->updateBonusOffer(kDt, 3.0f);
  EXPECT_EQ(totalCoins, 1057);
  EXPECT_EQ(layer->coinsEarned, 114);
  EXPECT_FALSE(videoRewardReady);
  EXPECT_TRUE(layer->bonusCountUp);
  EXPECT_FALSE(shareEnabled()) << "no sharing while counting";

  std::vector<int> shown;
  std::vector<float> scales;
  int steps = 0;
  // The text and scale are read before each update. The limit of 120 steps ends the loop if the
  // count never finishes.
  while (layer->bonusCountUp && steps < 120) {
    const std::string text = shownText(layer->coinsText);
    // Skips the leading plus sign; atoi then stops at the space, so "+114 COINS " reads as 114.
    shown.push_back(std::atoi(text.c_str() + 1));
    scales.push_back(layer->coinsText->getScale());
    layer->updateBonusOffer(kDt, 3.0f);
    ++steps;
  }
  EXPECT_NEAR(steps, 61, 2) << "one second of counting";
  EXPECT_EQ(shownText(layer->coinsText), "+114 COINS ");
  EXPECT_FLOAT_EQ(layer->coinsText->getScale(), 1.0f);
  ASSERT_GT(shown.size(), 3u);
  // Entry 0 was read before the loop's first update, so the checks start at entry 1, near 57,
  // which is half of 114.
  EXPECT_NEAR(shown[1], 57, 1) << "from half the count";
  for (std::size_t i = 2; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  for (std::size_t i = 2; i < scales.size(); ++i) {
    // The scale is either 1.15 or 1.25. As neighbours must also differ, it switches between the
    // two on every frame.
    EXPECT_NEAR(std::abs(scales[i] - 1.2f), 0.05f, 1e-4f) << i;
    EXPECT_NE(scales[i], scales[i - 1]) << "jitters every frame";
  }
  int ticks = 0;
  for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls()) {
    if (call.kind != CocosDenshion::AudioCallKind::PlayEffect || call.file != "audio/coin.ogg") continue;
    ++ticks;
    EXPECT_FLOAT_EQ(call.volume, 0.35f);
  }
  // A tick once 0.1 s have run out, checked once a frame: 7 frames apart at 60 fps.
  EXPECT_GE(ticks, 8);
  // About 61 steps at 7 frames a tick give 8.7, so the bounds leave room for a frame more or less.
  EXPECT_LE(ticks, 10);
  EXPECT_TRUE(layer->continueAllowed);
  EXPECT_TRUE(shareEnabled());
  EXPECT_FALSE(layer->doubleCoinsOffered);
  // No second video was started, so this report must not raise the flag again.
  WindowsTools::getInstance()->finishRewardedVideo(true);
  EXPECT_FALSE(videoRewardReady) << "one reward per started video";
}

TEST_F(BonusOfferTest, LeftOverRewardFlagPaysNothing) {
  // Another screen's video set the flag before this run's result.
  videoRewardReady = true;
  layer->doubleCoinsOffered = false;
  layer->runUntil([&] { return layer->continuePromptShown; }, kDt, 6.0);
  // Goes on for a second past the prompt, so a late payment would show up too.
  layer->runUntil([] { return false; }, kDt, 1.0);
  EXPECT_EQ(layer->coinsEarned, 57);
  EXPECT_EQ(totalCoins, 1000);
  EXPECT_FALSE(layer->bonusCountUp);
  EXPECT_TRUE(videoRewardReady) << "left for the screen that waits for it";
}

TEST_F(BonusOfferTest, DeclinedOfferIgnoresALaterRewardFlag) {
  untilDecided();
  ASSERT_NE(layer->bonusDialog, nullptr);
  layer->bonusDialog->onCancel(nullptr);
  EXPECT_TRUE(layer->continueAllowed);
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_GE(effectCount("audio/click.ogg"), 1);
  // Declining gives touch back at once, while the share button follows with the next update.
  layer->updateBonusOffer(kDt, 3.0f);
  EXPECT_TRUE(shareEnabled());
  // Raised by hand with no video of this offer pending, so a second of updates must leave the
  // coins alone.
  videoRewardReady = true;
  layer->runUntil([] { return false; }, kDt, 1.0);
  EXPECT_EQ(layer->coinsEarned, 57);
  EXPECT_TRUE(videos.empty());
}

TEST_F(BonusOfferTest, BackKeyDeclinesTheOpenOffer) {
  keyboardPresent = true;
  untilDecided();
  ASSERT_NE(layer->bonusDialog, nullptr);
  // Queues one press of Back, which preFrameUpdate handles while the dialog is open.
  pendingNavKeys[kInputBack] = 1;
  layer->preFrameUpdate(kDt);
  EXPECT_EQ(layer->bonusDialog, nullptr);
  EXPECT_TRUE(layer->continueAllowed);
  EXPECT_FALSE(layer->exitRequested) << "Back closes the offer, not the run";
  // Not among the values the fixture saves, so the test resets it itself.
  keyboardPresent = false;
}

TEST_F(BonusOfferTest, AcceptWithoutAVideoActsAsDecline) {
  untilDecided();
  ASSERT_NE(layer->bonusDialog, nullptr);
  // The video has to be ready until the dialog opens, or there would be no offer to accept.
  videoReady = false;
  accept();
  EXPECT_TRUE(videos.empty());
  EXPECT_TRUE(layer->continueAllowed);
  EXPECT_EQ(adsWatchedToday, 0);
  layer->updateBonusOffer(kDt, 3.0f);
  EXPECT_TRUE(shareEnabled());
  EXPECT_TRUE(layer->isTouchEnabled());
}

TEST_F(BonusOfferTest, UnfinishedVideoPaysNothing) {
  untilDecided();
  accept();
  WindowsTools::getInstance()->finishRewardedVideo(false);
  // 150 frames are 2.5 s, enough to pass the 2 s after which continuing is allowed.
  for (int i = 0; i < 150; ++i) frame();  // the engine's frames run the 2 s action
  EXPECT_EQ(layer->coinsEarned, 57);
  EXPECT_TRUE(layer->continueAllowed);
}

TEST_F(BonusOfferTest, DailyDoubleIsUsedUpAtAcceptAndSaved) {
  // The mode is still read after showResult, so it can be changed until the offer is decided.
  layer->doubleCoinsMode = 2;
  untilDecided();
  ASSERT_NE(layer->bonusDialog, nullptr);
  accept();
  EXPECT_TRUE(dailyDoubleUsed);
  // Drops the copy in memory, so the next read has to load the file. The default of false would
  // reveal a value that was never written.
  cocos2d::CCUserDefault::purgeSharedUserDefault();  // what reached the file
  EXPECT_TRUE(SaveStore::getBool("daily_double_used", false));
  // Not watched to the end: still used up.
  WindowsTools::getInstance()->finishRewardedVideo(false);
  layer->runUntil([] { return false; }, kDt, 2.5);
  EXPECT_TRUE(dailyDoubleUsed);
  EXPECT_EQ(layer->coinsEarned, 57);
}

TEST_F(BonusOfferTest, BonusRewardFollowsTheStageLevel) {
  std::vector<std::unique_ptr<StageInfo>> savedList;
  // Puts the current list aside, so the test can change levels in a list of its own and swap the
  // old one back at the end.
  savedList.swap(stageInfoList);
  const int savedStage = selectedStageIndex;
  buildStageInfoList();
  selectedStageIndex = 1;
  StageInfo* info = stageInfoList[1].get();
  // A seed whose first draw is at most 50 and one whose first is above.
  auto seedFor = [](bool high) {
    // Tries seeds from 1 upward until the first draw falls on the wanted side. A draw of exactly
    // 50 counts as low.
    for (std::uint32_t s = 1;; ++s) {
      gameSrand(s);
      if ((gameRand() % 100 > 50) == high) return s;
    }
  };
  struct Case {
    int level;
    bool high;
    int gemsEarned;
    int coins;
    int gems;
  };
  // The low draws fit 10000 coins a level up to 100000, so level 12 does not give 120000. The high
  // draws fit 10 gems a level up to 50, so level 7 does not give 70. The last row draws high but
  // earned no gems in the run, and gets coins instead.
  const Case cases[] = {{7, false, 2, 70000, 0}, {12, false, 2, 100000, 0}, {7, true, 2, 0, 50},
                        {3, true, 2, 0, 30},     {7, true, 0, 70000, 0}};
  for (const Case& c : cases) {
    gamelayer_test::CountingGameLayer* run = gamelayer_test::CountingGameLayer::create(&car);
    info->level = c.level;
    run->doubleCoinsMode = 1;
    run->doubleCoinsOffered = true;
    run->coinsEarned = 10;
    run->gemsEarned = c.gemsEarned;
    // With the reveal marked as done and the time past 3 s, a single update decides the offer
    // without playing the result screen.
    run->revealDone[3] = true;
    run->resultTime = 3.5f;
    // seedFor has already used up the first number of its sequence, so the generator is seeded
    // again right before the update that draws.
    gameSrand(seedFor(c.high));
    run->updateBonusOffer(kDt, 3.0f);
    EXPECT_EQ(run->bonusCoins, c.coins) << c.level << (c.high ? " high" : " low");
    EXPECT_EQ(run->bonusGems, c.gems) << c.level << (c.high ? " high" : " low");
    ASSERT_NE(run->bonusDialog, nullptr);
    // An accepted video counts toward the session limit of 8 from SetUp. Five rows stay below it;
    // with more than eight, the later ones would get no dialog.
    run->bonusDialog->onAccept(nullptr);
    WindowsTools::getInstance()->finishRewardedVideo(true);
    // The totals grow from row to row, so only the difference is compared.
    const int coinsBefore = totalCoins, gemsBefore = totalGems;
    run->updateBonusOffer(kDt, 3.0f);
    EXPECT_EQ(totalCoins - coinsBefore, c.coins);
    EXPECT_EQ(totalGems - gemsBefore, c.gems);
    EXPECT_EQ(run->coinsEarned, 10 + c.coins);
    EXPECT_EQ(run->gemsEarned, c.gemsEarned + c.gems);
  }
  stageInfoList.swap(savedList);
  selectedStageIndex = savedStage;
}

TEST_F(BonusOfferTest, BonusGemsSaturateTheTotal) {
  layer->doubleCoinsMode = 99;
  // Sets up by hand the state of a layer that waits for its video, with 50 gems to pay where only
  // 10 fit below INT_MAX.
  layer->bonusGems = 50;
  layer->bonusDialogShown = true;
  layer->bonusVideoPending = true;
  layer->revealDone[3] = true;
  totalGems = INT_MAX - 10;
  totalCoins = INT_MAX - 5;
  videoRewardReady = true;
  layer->updateBonusOffer(kDt, 3.0f);
  EXPECT_EQ(totalGems, INT_MAX);
  // The second half does the same for coins: doubling adds 57 where only 5 fit.
  layer->doubleCoinsMode = 3;
  layer->bonusVideoPending = true;
  // The first payment cleared the flag, so it is raised again for the second.
  videoRewardReady = true;
  layer->updateBonusOffer(kDt, 3.0f);
  EXPECT_EQ(totalCoins, INT_MAX);
}

TEST_F(BonusOfferTest, ReviewPicturesOfTheDialogAndTheCountUp) {
  layer->distance = 734;
  // At most 240 frames, or 4 s, which leaves a second to spare after the offer's time.
  for (int i = 0; i < 60 * 4 && !layer->bonusDialog; ++i) frame();
  ASSERT_NE(layer->bonusDialog, nullptr);
  frame();
  ASSERT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "bonus_offer_dialog.png").string()));
  accept();
  WindowsTools::getInstance()->finishRewardedVideo(true);
  // 20 frames are a third of the one-second count, so the picture catches it under way. The 60
  // frames after the picture take it past its end.
  for (int i = 0; i < 20; ++i) frame();
  ASSERT_TRUE(layer->bonusCountUp);
  ASSERT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "bonus_offer_countup.png").string()));
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_FALSE(layer->bonusCountUp);
  EXPECT_EQ(layer->coinsEarned, 114);
}

// The ad library keeps the settings it first read; ctest gives this test a
// process of its own, so it starts the library with the offer's mode 3.
TEST(BonusOfferDraw, ModeThreeIsDrawnFromTheGamesSequenceWhenTheRunStarts) {
  if (!vehicle_test::startAdLibraryWith({{"double_coins_reward", std::string("3")}}))
    GTEST_SKIP() << "the ad library runs with other settings in this process";
  int offered = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    // Takes the first draw of the seed as the forecast, then seeds again so that the constructor
    // meets the same number. A new draw placed before this one in the constructor would break the
    // match.
    gameSrand(seed);
    const bool expected = gameRand() % 10 == 1;
    gameSrand(seed);
    auto* run = new GameLayer(nullptr);
    EXPECT_EQ(run->doubleCoinsMode, 3);
    EXPECT_EQ(run->doubleCoinsOffered, expected) << seed;
    offered += run->doubleCoinsOffered;
    // Gives back the reference that new created, as the layer was never added to a parent.
    run->release();
  }
  // At one in ten, 60 seeds give about 6 offers. The wide bounds only rule out a draw that never
  // or far too often succeeds.
  EXPECT_GT(offered, 0);
  EXPECT_LT(offered, 20) << "about one run in ten";
}

}  // namespace
