// The daily challenge's panel on the STAGE tab: texts for open and completed
// challenges, free tries against the fee, the prize card and video button
// hidden without a server time, the video bonus paying only for the panel's
// own video with a one-second count-up, the button restored after a tap
// while the menu scrolls, and the panel rebuilt in place on a new day.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/SaveStore.h"
#include "stage_tab_support.h"

namespace {

using namespace cocos2d;
using menu_test::StageTabTest;

// Drives the daily challenge at entry 0 of a real stage tab and compares what it shows with the
// challenge globals and the engine. Tests set that state before tabOn, because the panel is built
// from it, and then advance time with tick or frame. A video bonus passes through a tap, a delayed
// start, finishRewardedVideo and a following tick, which raises and saves the prize before the
// label counts up to it. The helpers go through the current layer, so a test that removes the tab
// has to build another before using them again.
class ChallengePanelTest : public StageTabTest {
 protected:
  // A missing label and a label without a bitmap text both give an empty string, so a comparison
  // with the expected text fails instead of dereferencing null.
  static std::string textOf(DynamicFont* label) {
    if (!label) return {};
    return label->bitmapLabel ? label->bitmapLabel->getString() : "";
  }
  // Handed out by reference, so tests see the labels and buttons of the moment, also after a
  // rebuild. It needs a live layer.
  MainMenuSelectStageLayer::StageEntry& challenge() { return layer->entries[0]; }
  // The player taps the video button and the delayed start runs.
  void tapVideoButton() {
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(challenge().videoButton, nullptr);
    CCNode* button = challenge().videoButton;
    // A node's position is in its parent's coordinates, so the parent does the conversion to the
    // world point that is tapped.
    tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    for (int i = 0; i < 10; ++i) frame();
  }
  // Reads the prize back from the drawn text, so the tests see the count-up and not the stored
  // reward. Without a label it gives -1, which none of the expected prizes equals.
  int shownPrize() { return layer->prizeLabel ? std::stoi(layer->prizeLabel->getString()) : -1; }
};

TEST_F(ChallengePanelTest, AnOpenChallengeShowsGoalTriesPrizeAndVideoBonus) {
  ASSERT_NE(tabOn(0), nullptr);
  // The cast gives null if the first stage record is of another type, which the next line catches
  // before the title is read.
  auto* record = dynamic_cast<ChallengeStageInfo*>(stageInfoList[0].get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(textOf(challenge().recordLabel), record->currentTitle());
  EXPECT_EQ(textOf(challenge().goalLabel), "4500m");
  EXPECT_FLOAT_EQ(challenge().goalLabel->getPositionX(), -120);
  EXPECT_EQ(textOf(challenge().feeLabel), "Free tries: 5");
  EXPECT_FLOAT_EQ(challenge().feeLabel->getPositionX(), 446);
  ASSERT_NE(layer->prizePanel, nullptr);
  EXPECT_TRUE(layer->prizePanel->isVisible());
  EXPECT_FLOAT_EQ(layer->prizePanel->getRotation(), 8);
  EXPECT_EQ(shownPrize(), 150);
  ASSERT_NE(layer->videoBonusButton, nullptr);
  EXPECT_EQ(challenge().videoButton, layer->videoBonusButton);
  EXPECT_TRUE(layer->videoBonusButton->isVisible());
  // Taken from the engine, so the test does not depend on the size of the bonus.
  EXPECT_EQ(textOf(layer->videoBonusLabel), "+" + std::to_string(engine->videoRewardGems));
  EXPECT_EQ(std::string(layer->challengeTimeLabel->getString()), std::to_string(engine->secondsLeft));
}

TEST_F(ChallengePanelTest, TextsFollowCompletionAndTries) {
  // Completion and tries are set before the tab is built, since both choose the texts and decide
  // whether the prize card exists at all.
  engine->completed = true;
  challengeFreeAttempts = 0;
  ASSERT_NE(tabOn(0), nullptr);
  EXPECT_EQ(textOf(challenge().goalLabel), "Challenge completed");
  EXPECT_FLOAT_EQ(challenge().goalLabel->getPositionX(), -20);
  EXPECT_EQ(textOf(challenge().feeLabel), "Entry fee: " + std::to_string(engine->getEntryFee()));
  // 36 units left of the 446 used for free tries.
  EXPECT_FLOAT_EQ(challenge().feeLabel->getPositionX(), 410);
  EXPECT_EQ(challenge().feeLabel->getChildrenCount(), 2u) << "the label and its gem";
  EXPECT_EQ(layer->prizePanel, nullptr) << "completed earlier today: no prize card";
  EXPECT_EQ(layer->videoBonusButton, nullptr);
}

// The tries or the fee end where they always did, beside the card's lower
// right corner, and never run onto the card's frame, in a short language
// and in long ones (a long text is drawn smaller).
TEST_F(ChallengePanelTest, TheFeeLabelStaysOffTheCardsFrameInEveryLength) {
  // A copy is needed, because loading a language changes currentLanguage itself.
  const LanguageInfo saved = currentLanguage;
  // An earlier test in the same process may have filled the table already, so it is registered
  // only when empty.
  if (languageTable.empty()) Localization::registerLanguages();
  for (const char* poFile : {"translations/english.po", "translations/finnish.po", "translations/russian.po",
                             "translations/hindi.po"}) {
    // Four tries bring up the free-tries text and none brings up the fee, so both forms are
    // measured in each language.
    for (int tries : {4, 0}) {
      SCOPED_TRACE(std::string(poFile) + " tries " + std::to_string(tries));
      for (const LanguageInfo& language : languageTable)
        if (language.poFile == poFile) Localization::loadLanguage(language);
      // If no table entry has this file, the loop above loads nothing and the previous language
      // stays; this stops the test from measuring the wrong one.
      ASSERT_EQ(currentLanguage.poFile, poFile);
      challengeFreeAttempts = tries;
      ASSERT_NE(tabOn(0), nullptr);
      DynamicFont* fee = challenge().feeLabel;
      CCSprite* card = challenge().card;
      ASSERT_NE(fee, nullptr);
      ASSERT_NE(card, nullptr);
      // Both boxes are in their parents' coordinates and are compared without conversion, which
      // relies on the label and the card sharing one coordinate space.
      const CCRect text = fee->boundingBox();
      const CCRect frame = card->boundingBox();
      EXPECT_GE(text.getMinX(), frame.getMaxX()) << "off the frame";
      EXPECT_FLOAT_EQ(text.getMaxX(), tries > 0 ? 446 : 410) << "its right end where it always was";
      // An empty text could satisfy both edge checks, so the box must also have some height.
      EXPECT_GT(text.size.height, 0.0f);
      layer->removeFromParentAndCleanup(true);
      // The removed tab may be gone by now; the pointer is cleared until the next pass builds a
      // new one.
      layer = nullptr;
    }
  }
  Localization::loadLanguage(saved);
}

TEST_F(ChallengePanelTest, JustCompletedThePrizeCardLeavesOnce) {
  engine->completed = true;
  engine->completedThisRun = true;
  ASSERT_NE(tabOn(0), nullptr);
  EXPECT_EQ(layer->prizePanel, nullptr);
  // Building the tab uses up the flag, so a tab built later does not treat the challenge as just
  // completed again.
  EXPECT_FALSE(engine->completedThisRun);
}

TEST_F(ChallengePanelTest, WithoutAServerTimeThePrizeAndTheButtonStayHidden) {
  engine->serverTimeKnown = false;
  ASSERT_NE(tabOn(0), nullptr);
  // Both nodes exist and are merely invisible. That is why a single tick after the server time
  // arrives can show them without rebuilding the panel.
  ASSERT_NE(layer->prizePanel, nullptr);
  ASSERT_NE(layer->videoBonusButton, nullptr);
  EXPECT_FALSE(layer->prizePanel->isVisible());
  EXPECT_FALSE(layer->videoBonusButton->isVisible());
  // A tap where the button is does nothing then.
  tap(layer->videoBonusButton->getParent()->convertToWorldSpace(layer->videoBonusButton->getPosition()));
  EXPECT_TRUE(videosPlayed.empty());
  engine->serverTimeKnown = true;
  tick(1.0f / 60);
  EXPECT_TRUE(layer->prizePanel->isVisible());
  EXPECT_TRUE(layer->videoBonusButton->isVisible());
}

TEST_F(ChallengePanelTest, NoButtonWithoutAllowanceOrOfferAndAnExistingOneGoesOnShow) {
  // Each row blocks the button by one condition while the other three allow it: 20 videos today, 8
  // since the start, no offer, and no video available.
  const struct {
    int watchedToday;
    int watchedSinceStart;
    bool offered;
    bool available;
  } cases[] = {{20, 0, true, true}, {0, 8, true, true}, {0, 0, false, true}, {0, 0, true, false}};
  for (const auto& c : cases) {
    adsWatchedToday = c.watchedToday;
    videosWatchedSinceStart = c.watchedSinceStart;
    challengeVideoOffer = c.offered;
    videoAvailable = c.available;
    ASSERT_NE(tabOn(0), nullptr);
    EXPECT_EQ(layer->videoBonusButton, nullptr) << c.watchedToday << c.watchedSinceStart << c.offered << c.available;
    layer->removeFromParentAndCleanup(true);
  }
  adsWatchedToday = videosWatchedSinceStart = 0;
  challengeVideoOffer = videoAvailable = true;
  ASSERT_NE(shownTab(0), nullptr);
  ASSERT_NE(layer->videoBonusButton, nullptr);
  // The limit is reached while the button already exists, so this time showing the tab has to
  // remove it.
  videosWatchedSinceStart = 8;
  ASSERT_NE(shownTab(0), nullptr);
  EXPECT_EQ(layer->videoBonusButton, nullptr);
  // The entry holds a second pointer to the same button; both must be cleared or one would be left
  // pointing at a removed node.
  EXPECT_EQ(challenge().videoButton, nullptr);
}

TEST_F(ChallengePanelTest, TheOwnVideoRaisesThePrizeWithAOneSecondCountUp) {
  ASSERT_NE(tabOn(0), nullptr);
  tapVideoButton();
  ASSERT_EQ(videosPlayed.size(), 1u);
  EXPECT_EQ(videosPlayed[0].purpose, 1);
  EXPECT_FALSE(videosPlayed[0].gems);
  EXPECT_EQ(adsWatchedToday, 1);
  EXPECT_EQ(videosWatchedSinceStart, 1);
  // The start used up the arming. When a start is refused because the menu scrolls, the button is
  // armed again instead.
  EXPECT_FALSE(layer->videoBonusArmed);
  WindowsTools::getInstance()->finishRewardedVideo(true);
  ASSERT_TRUE(videoRewardReady);
  const int bonus = engine->videoRewardGems;
  // A tick of zero length collects the reward without moving the count-up: the raised prize is
  // already stored while the label still reads 150.
  tick(0.0f);
  EXPECT_FALSE(videoRewardReady);
  EXPECT_EQ(challengeReward, 150 + bonus);
  EXPECT_FALSE(challengeVideoOffer);
  EXPECT_EQ(SaveStore::getInt("chalrew", -1), 150 + bonus);
  EXPECT_FALSE(layer->videoBonusButton->isVisible());
  EXPECT_EQ(shownPrize(), 150);
  tick(0.5f);
  // The label shows whole gems, rounded down. With a bonus of 25, half a second gives 150 + 12 =
  // 162 and three quarters give 150 + 18 = 168.
  EXPECT_EQ(shownPrize(), 150 + bonus / 2);
  tick(0.25f);
  EXPECT_EQ(shownPrize(), 150 + static_cast<int>(0.75f * bonus));
  tick(0.25f);
  EXPECT_EQ(shownPrize(), 150 + bonus);
  // One second has passed in total (0.5 + 0.25 + 0.25), so further time must not carry the label
  // beyond the new prize.
  tick(0.25f);
  EXPECT_EQ(shownPrize(), 150 + bonus);
  // The button took its one tap: a second does nothing, not even activation.
  layer->videoBonusButton->setVisible(true);
  // The offer is put back as well, so that only the spent arming can stop the second tap.
  challengeVideoOffer = true;
  tapVideoButton();
  EXPECT_EQ(videosPlayed.size(), 1u);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
}

// A prize near the largest int once wrapped round to a negative one.
TEST_F(ChallengePanelTest, TheVideosRaiseStopsAtTheLargestPrize) {
  ASSERT_NE(tabOn(0), nullptr);
  tapVideoButton();
  WindowsTools::getInstance()->finishRewardedVideo(true);
  // Set after the video ends and before the tick that pays. Only 10 gems fit below INT_MAX, so a
  // larger bonus has to be cut to 10.
  challengeReward = INT_MAX - 10;
  tick(0.0f);
  EXPECT_EQ(challengeReward, INT_MAX);
  EXPECT_EQ(SaveStore::getInt("chalrew", -1), INT_MAX);
  tick(0.5f);
  // A sum that wrapped round would be negative and fail here; the label must stay between the old
  // prize and the new one.
  EXPECT_GE(shownPrize(), INT_MAX - 10);
  // Brings the count-up to 1.25 seconds, past its end, where the label must show the exact prize.
  tick(0.75f);
  EXPECT_EQ(shownPrize(), INT_MAX);
}

TEST_F(ChallengePanelTest, AFlagRaisedByAnotherScreensVideoPaysNothing) {
  ASSERT_NE(tabOn(0), nullptr);
  videoRewardReady = true;  // the upgrade row's video finished
  // Several ticks pass, because the panel looks at the flag again as time goes on and must leave
  // it alone each time.
  for (int i = 0; i < 5; ++i) tick(1.0f / 60);
  EXPECT_EQ(challengeReward, 150);
  EXPECT_TRUE(challengeVideoOffer);
  EXPECT_TRUE(videoRewardReady) << "left for the screen that waits for it";
  // Starting the panel's own video clears the stale flag first.
  tapVideoButton();
  EXPECT_FALSE(videoRewardReady);
  tick(0);
  EXPECT_EQ(challengeReward, 150) << "the video has not finished yet";
  WindowsTools::getInstance()->finishRewardedVideo(false);
  tick(0);
  EXPECT_EQ(challengeReward, 150) << "a video not watched to its end pays nothing";
}

TEST_F(ChallengePanelTest, ATapWhileTheMenuScrollsRestoresAndRearmsTheButton) {
  ASSERT_NE(tabOn(0), nullptr);
  ASSERT_NE(layer->videoBonusButton, nullptr);
  // The tab bar's menu follows a touch: the delayed start must not play.
  CCTouch* held = touchAt(3, CCPoint(centreX(), 130));
  // The touch is given straight to the menu and stays held, which keeps isContentScrolling() true
  // while the video button is tapped.
  ASSERT_TRUE(layer->screenMenu->ccTouchBegan(held, nullptr));
  ASSERT_TRUE(layer->isContentScrolling());
  tapVideoButton();
  EXPECT_TRUE(videosPlayed.empty());
  EXPECT_TRUE(layer->videoBonusArmed);
  // Full opacity and an unchanged colour show that the button no longer looks used after the
  // refused start.
  EXPECT_EQ(layer->videoBonusButton->getOpacity(), 255);
  EXPECT_EQ(layer->videoBonusButton->getColor().r, 255);
  // Ends the scrolling. The same button then plays its video at the next tap, which shows that it
  // was really armed again.
  layer->screenMenu->ccTouchCancelled(held, nullptr);
  tapVideoButton();
  EXPECT_EQ(videosPlayed.size(), 1u);
}

TEST_F(ChallengePanelTest, ANewDayRebuildsThePanelInPlace) {
  engine->completed = true;
  ASSERT_NE(tabOn(0), nullptr);
  EXPECT_EQ(layer->prizePanel, nullptr);
  EXPECT_EQ(textOf(challenge().goalLabel), "Challenge completed");
  // Remembered so that the rebuild can be shown to fill the same container and not replace the
  // entry's node.
  CCNode* container = challenge().container;
  // The engine set up the next day: open again, no free tries left.
  engine->completed = false;
  challengeFreeAttempts = 0;
  challengeGoal = 5000;
  challengeReward = 180;
  setChallengeSlotSource([] { return 0; });  // the factory's day
  // The panel is rebuilt inside this call, so the new goal, reward, tries and day must all be set
  // before it.
  engine->delegate->onChallengeChanged();
  EXPECT_EQ(challenge().container, container);
  EXPECT_EQ(textOf(challenge().goalLabel), "5000m");
  EXPECT_EQ(textOf(challenge().feeLabel), "Entry fee: " + std::to_string(engine->getEntryFee()));
  ASSERT_NE(layer->prizePanel, nullptr) << "the new day's prize card shows";
  EXPECT_EQ(shownPrize(), 180);
  auto* record = dynamic_cast<ChallengeStageInfo*>(stageInfoList[0].get());
  EXPECT_EQ(textOf(challenge().recordLabel), record->currentTitle());
  // The icon is today's.
  CCTexture2D* factory = CCTextureCache::sharedTextureCache()->addImage("stage-icon-factory.png");
  // The texture cache returns the same object for the same file name, so comparing pointers is
  // enough.
  EXPECT_EQ(challenge().iconSprite->getTexture(), factory);
  int goals = 0;
  // Exactly one hit means that the entry's goal label really hangs in the container; zero would
  // mean that it points at a label that is not shown.
  for (unsigned i = 0; i < container->getChildrenCount(); ++i)
    if (container->getChildren()->objectAtIndex(i) == challenge().goalLabel) ++goals;
  EXPECT_EQ(goals, 1);
  EXPECT_EQ(engine->delegate, layer);
}

TEST_F(ChallengePanelTest, TheTabLetsGoOfTheEngineWhenItGoes) {
  // Created with new and without autorelease, so the test owns the layer and its destructor runs
  // exactly at the delete below.
  auto* gone = new MainMenuSelectStageLayer();
  ASSERT_TRUE(gone->init());
  EXPECT_EQ(engine->delegate, gone);
  // The scheduler holds on to its targets, so the layer is taken off it before being deleted.
  gone->unscheduleAllSelectors();
  delete gone;
  EXPECT_EQ(engine->delegate, nullptr);
}

}  // namespace
