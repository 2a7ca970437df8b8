// The daily challenge's entry on the STAGE tab: today's title, goal, tries
// or fee, the countdown to the next challenge day, the prize card and the
// video bonus that raises the prize.
#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/BitmapLabel.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "foundation/TranslatedFormat.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

constexpr ccColor3B kPressedTint{80, 80, 80};
constexpr float kFeeLabelY = -80.0f;
constexpr float kFeeLabelScale = 0.8f;
// Between the card's frame and the fee label's first letter.
constexpr float kFeeLabelGap = 8.0f;

// Asked again at each stage of the offer (build, refresh, after the tap), since a video can become
// unavailable in between.
bool videoOfferable() { return adsAllowed && isRewardedVideoAvailable(); }

ChallengeStageInfo* challengeRecord() {
  return stageInfoList.empty() ? nullptr : dynamic_cast<ChallengeStageInfo*>(stageInfoList[0].get());
}

// The fee label ends at `rightEnd` beside the card's lower right corner; a
// text too long for the room between the card's frame and that end is drawn
// smaller instead of running onto the frame.
void fitBesideCard(DynamicFont* label, CCSprite* card, float rightEnd) {
  if (!card) return;
  const float cardRight = card->getPositionX() + card->getContentSize().width * card->getScaleX() * 0.5f;
  const float room = rightEnd - cardRight - kFeeLabelGap;
  const float drawn = label->getContentSize().width * label->getScaleX();
  // Correct only for a label already at kFeeLabelScale, since the new scale starts from that
  // constant. With 152 of room and a text drawn 190 wide, 0.8 becomes 0.64 and the text fills the
  // room. Without room the scale stays, as a zero or negative factor would hide or mirror the
  // text.
  if (room > 0 && drawn > room) label->setScale(kFeeLabelScale * room / drawn);
}

// Takes the pointer by reference so that the caller's own field is nulled; removal drops the
// parent's reference, after which the old pointer must not be used.
template <typename T>
void forgetNode(T*& node) {
  if (node) node->removeFromParentAndCleanup(true);
  node = nullptr;
}

}  // namespace

// Fills the container of entry 0 with new nodes and keeps raw pointers to them in the entry and
// the layer. It does not remove earlier nodes, so a rebuild goes through onChallengeChanged, which
// clears them first. A label or sprite that cannot be created is left out by itself, except the
// prize background: without it the prize and the video offer are skipped too.
void MainMenuSelectStageLayer::buildChallengePanel() {
  if (entries.empty() || !entries[0].container) return;
  StageEntry& entry = entries[0];
  CCNode* container = entry.container;
  ChallengeEngine* challenge = ChallengeEngine::getInstance();
  ChallengeStageInfo* record = challengeRecord();

  entry.recordLabel = DynamicFont::create(record ? record->currentTitle().c_str() : "", 40, kCCTextAlignmentCenter,
                                          kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (entry.recordLabel) {
    entry.recordLabel->setScale(0.8f);
    entry.recordLabel->setPosition(CCPoint(0, 175));
    container->addChild(entry.recordLabel, 1);
  }

  std::string goalText;
  CCPoint goalAt;
  if (challenge->completed) {
    goalText = Localization::translate("Challenge completed");
    goalAt = CCPoint(-20, 20);
  } else {
    goalText = formatTranslated("%dm", {challengeGoal});
    goalAt = CCPoint(-120, 20);
  }
  if (QZSprite* milestone = QZSprite::create("icon-milestone")) {
    milestone->setScale(0.4f);
    milestone->setPosition(CCPoint(-190, 20));
    milestone->setAnchorPoint(CCPoint(0.5f, 0.5f));
    container->addChild(milestone, 1);
    entry.goalIcon = milestone;
  }
  entry.goalLabel = DynamicFont::create(goalText.c_str(), 40, kCCTextAlignmentLeft, kCCVerticalTextAlignmentCenter,
                                        CCSize(0, 0), false);
  if (entry.goalLabel) {
    entry.goalLabel->setScale(0.8f);
    entry.goalLabel->setPosition(goalAt);
    container->addChild(entry.goalLabel, 1);
  }

  const bool freeTries = challengeFreeAttempts > 0;
  const std::string feeText = freeTries ? formatTranslated("Free tries: %d", {challengeFreeAttempts})
                                        : formatTranslated("Entry fee: %d", {challenge->getEntryFee()});
  entry.feeLabel = DynamicFont::create(feeText.c_str(), 40, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                       CCSize(0, 0), false);
  if (entry.feeLabel) {
    entry.feeLabel->setScale(kFeeLabelScale);
    entry.feeLabel->setAnchorPoint(CCPoint(1.0f, 0.5f));
    // Raised from the card's foot so the tab bar does not cover it.
    const float rightEnd = freeTries ? 446 : 410;
    // The fee form ends 36 further left to leave room for the gem that follows the text.
    entry.feeLabel->setPosition(CCPoint(rightEnd, kFeeLabelY));
    fitBesideCard(entry.feeLabel, entry.card, rightEnd);
    container->addChild(entry.feeLabel, 1);
    if (!freeTries) {
      if (CCSprite* gem = CCSprite::create("diamond.png")) {
        const CCSize size = entry.feeLabel->getContentSize();
        gem->setScale(0.9f);
        // Measured in the label's unscaled space, so at scale 0.8 the gem's centre lies 24 past
        // the text, and the gem shrinks along with a fitted label.
        gem->setPosition(CCPoint(size.width + 30, size.height * 0.5f));
        entry.feeLabel->addChild(gem);
      }
    }
  }

  // A challenge finished earlier has no prize left to show. One finished in this run still gets
  // its panel, so that the block at the end can shrink it away.
  if (challenge->completed && !challenge->completedThisRun) return;
  prizePanel = CCSprite::create("prize_bg.png");
  if (!prizePanel) return;
  prizePanel->setPosition(CCPoint(-200, -60));
  prizePanel->setScale(1.0f);
  prizePanel->setRotation(8);
  const float panelWidth = prizePanel->getContentSize().width;
  prizeLabel = createBitmapLabel(std::to_string(challengeReward).c_str(), 0);
  if (prizeLabel) {
    prizeLabel->setScale(0.9f);
    prizeLabel->setAnchorPoint(CCPoint(1.0f, 0.5f));
    prizeLabel->setPosition(CCPoint(panelWidth * 0.5f + 40, 55));
    prizePanel->addChild(prizeLabel);
  }
  if (CCSprite* gem = CCSprite::create("diamond.png")) {
    gem->setPosition(CCPoint(panelWidth * 0.5f + 65, 55));
    gem->setScale(0.75f);
    prizePanel->addChild(gem);
  }
  container->addChild(prizePanel, 4);
  prizePanel->setVisible(challenge->serverTimeKnown);

  if (videoAllowanceLeft() && challengeVideoOffer && videoOfferable()) {
    videoBonusButton = CCSprite::create("ad-icon_gems.png");
    if (videoBonusButton) {
      videoBonusButton->setPosition(CCPoint(235, 170));
      videoBonusButton->setScale(0.7f);
      videoBonusLabel = DynamicFont::create(formatTranslated("+%d", {challenge->videoRewardGems}).c_str(), 40,
                                            kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
      if (videoBonusLabel) {
        videoBonusLabel->setScale(0.8f);
        videoBonusLabel->setPosition(CCPoint(panelWidth * 0.5f - 18, 55));
        videoBonusButton->addChild(videoBonusLabel);
      }
      container->addChild(videoBonusButton, 4);
      entry.videoButton = videoBonusButton;
      videoBonusButton->setVisible(challenge->serverTimeKnown);
      // One video offer at a time: the title bar's waits.
      if (mVideoButton) {
        mVideoButton->setEnabled(false);
        mVideoButton->setVisible(false);
      }
    }
  }

  if (challenge->completedThisRun) {
    prizePanel->runAction(CCEaseBackIn::create(
        CCSequence::create(CCScaleTo::create(0.5f, 0.0f), CCRemoveSelf::create(true), nullptr)));
    // The panel removes itself when the animation ends and takes its label along, so both pointers
    // are given up now. The null panel also makes refreshChallengePanel return before it could
    // show the video button again.
    prizePanel = nullptr;
    prizeLabel = nullptr;
    if (videoBonusButton) videoBonusButton->setVisible(false);
    // Cleared so that the next build for a completed challenge takes the early return instead of
    // repeating the animation.
    challenge->completedThisRun = false;
  }
}

void MainMenuSelectStageLayer::refreshChallengePanel() {
  ChallengeEngine* challenge = ChallengeEngine::getInstance();
  if (challengeTimeLabel) challengeTimeLabel->setString(std::to_string(challenge->secondsLeft).c_str());
  if (!prizePanel) return;
  prizePanel->setVisible(challenge->serverTimeKnown);
  // Once the bonus is paid, challengeVideoOffer is false, which keeps the hidden button from
  // coming back here.
  if (videoBonusButton && videoOfferable() && videoAllowanceLeft() && challengeVideoOffer)
    videoBonusButton->setVisible(challenge->serverTimeKnown);
}

void MainMenuSelectStageLayer::updateVideoBonus(float dt) {
  ChallengeEngine* challenge = ChallengeEngine::getInstance();
  // Only the video this panel started pays here; a flag raised by another
  // screen's video is left for that screen.
  if (videoBonusAwaited && videoRewardReady && challengeVideoOffer) {
    // The flags go down before the prize is raised, so one video pays once; the save follows
    // directly after the payment.
    videoBonusAwaited = false;
    videoRewardReady = false;
    challengeVideoOffer = false;
    if (videoBonusButton) videoBonusButton->setVisible(false);
    prizeBefore = challengeReward;
    addSaturating(challengeReward, challenge->videoRewardGems);
    SaveData::save(true);
    if (prizePanel)
      prizePanel->runAction(CCEaseBackIn::create(
          CCSequence::create(CCScaleTo::create(0.2f, 1.6f), CCScaleTo::create(0.3f, 1.0f), nullptr)));
    prizeCountUp = 1.0f;
    if (mVideoButton && videoOfferable()) {
      mVideoButton->setEnabled(true);
      mVideoButton->setVisible(true);
    }
  }
  // Runs the label up over one second, then writes the exact prize when the time is used up. From
  // 100 with 50 bonus gems, half a second left shows 125. The 64-bit sum cannot overflow, and the
  // minimum holds the label at the prize where the saturating add stopped short of the full bonus.
  if (prizeCountUp > 0) {
    prizeCountUp -= dt;
    int shown = challengeReward;
    if (prizeCountUp > 0)
      shown = static_cast<int>(std::min<std::int64_t>(
          challengeReward, std::int64_t{prizeBefore} + static_cast<std::int64_t>((1.0f - prizeCountUp) *
                                                                                 static_cast<float>(challenge->videoRewardGems))));
    if (prizeLabel) prizeLabel->setString(std::to_string(shown).c_str());
  }
}

void MainMenuSelectStageLayer::startChallengeVideo() {
  if (!videoBonusButton) return;
  videoBonusButton->setColor(kPressedTint);
  videoBonusButton->runAction(CCFadeOut::create(0.1f));
  // The delay runs on the layer and not on the button, so removing the button in the meantime does
  // not cancel the call.
  runAction(CCSequence::create(CCDelayTime::create(0.1f),
                               CCCallFunc::create(this, callfunc_selector(MainMenuSelectStageLayer::onChallengeVideoDelay)),
                               nullptr));
}

void MainMenuSelectStageLayer::onChallengeVideoDelay() { playChallengeVideo(); }

void MainMenuSelectStageLayer::playChallengeVideo() {
  if (!videoOfferable()) {
    CCMessageBox(Localization::translate("Unfortunately there were no videos available right now. Try again later."),
                 Localization::translate("No videos to view currently"));
    return;
  }
  if (isContentScrolling()) {
    // Nothing plays while the menu tracks a touch: the button comes back
    // for another tap instead of staying grey until the tab is rebuilt.
    if (videoBonusButton) {
      videoBonusButton->stopAllActions();
      videoBonusButton->setColor(ccWHITE);
      videoBonusButton->setOpacity(255);
    }
    videoBonusArmed = true;
    return;
  }
  if (videoBonusLabel) videoBonusLabel->setVisible(false);
  addSaturating(adsWatchedToday, 1);
  ++videosWatchedSinceStart;
  // A reward flag left from an earlier video is dropped before the new one starts; clearing it
  // after the call could wipe out the new reward.
  videoRewardReady = false;
  videoBonusAwaited = true;
  playRewardedVideo(1, false);
}

void MainMenuSelectStageLayer::reloadChallengeIcon() {
  if (entries.empty() || !entries[0].iconSprite) return;
  StageInfo* record = stageInfoList.empty() ? nullptr : stageInfoList[0].get();
  const std::string file = stageIconFile(record);
  CCTexture2D* texture = file.empty() ? nullptr : CCTextureCache::sharedTextureCache()->addImage(file.c_str());
  // The record's own icon stands in when the first choice names no file or fails to load; if
  // neither loads, the sprite keeps its present texture.
  if (!texture && record) texture = CCTextureCache::sharedTextureCache()->addImage(record->getIconFile().c_str());
  if (!texture) return;
  entries[0].iconSprite->setTexture(texture);
  const CCSize size = texture->getContentSize();
  // setTexture leaves the old texture rectangle in place, so an icon of another size would be cut
  // wrongly without this.
  entries[0].iconSprite->setTextureRect(CCRect(0, 0, size.width, size.height));
}

// Tears down what buildChallengePanel made, then builds it for the new challenge. The removals
// have to come first: the build overwrites the pointers, and the old nodes would stay on screen
// with nothing left to remove them by.
void MainMenuSelectStageLayer::onChallengeChanged() {
  if (entries.empty()) return;
  StageEntry& entry = entries[0];
  forgetNode(entry.recordLabel);
  forgetNode(entry.goalLabel);
  forgetNode(entry.goalIcon);
  forgetNode(entry.feeLabel);
  forgetNode(prizePanel);
  // The label is a child of the panel and went with it; the same holds for videoBonusLabel and its
  // button.
  prizeLabel = nullptr;
  prizeCountUp = 0;
  forgetNode(videoBonusButton);
  videoBonusLabel = nullptr;
  entry.videoButton = nullptr;
  videoBonusArmed = true;
  // A reward still to come from a video begun under the old challenge is not added to the new
  // prize.
  videoBonusAwaited = false;
  buildChallengePanel();
  reloadChallengeIcon();
  StageInfo* record = stageInfoList.empty() ? nullptr : stageInfoList[0].get();
  if (record && !record->isUnlocked() && !entry.lockOverlay) addLockOverlay(0);
}
