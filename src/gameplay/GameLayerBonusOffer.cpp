// The result screen's rewarded-video offer: double the run's coins, or a
// bonus of coins or gems by the stage's level. The run pays only for the
// video its own offer started.
#include <algorithm>
#include <string>

#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "foundation/SplashText.h"
#include "foundation/TranslatedFormat.h"
#include "foundation/UIRewardDialog.h"
#include "gameplay/GameLayer.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

// Runs the offer as a small state machine stepped by updateBonusOffer. openBonusOffer either
// settles at once or shows a dialog and holds back input; the dialog's answer then declines or
// starts a video, and a reward flag for that video leads to applyBonusReward and a one-second
// count-up. continueAllowed marks the offer as settled, bonusDialogShown keeps it from opening
// twice, and bonusVideoPending ties the shared reward flag to this run.
constexpr int kVideoPurposeRunReward = 1;
constexpr float kVideoGraceSeconds = 2.0f;
constexpr float kCountUpSeconds = 1.0f;
constexpr float kTickSeconds = 0.1f;
constexpr int kDialogDepth = 10;

// These modes pay a bonus set by the stage's level; modes 2, 3 and 4 double the run's coins
// instead.
bool isBonusMode(int mode) { return mode == 1 || mode == 99; }

struct OfferTexts {
  const char* title;
  const char* accept;
  const char* decline;
};

OfferTexts offerTexts(int mode) {
  switch (mode) {
    case 2:
      return {Localization::translate("DAILY DOUBLE BONUS!"), Localization::translate("DOUBLE NOW"),
              Localization::translate("LATER")};
    case 3:
      return {Localization::translate("SUPER DRIVER BONUS!"), Localization::translate("DOUBLE COINS"),
              Localization::translate("CANCEL")};
    case 4:
      return {Localization::translate("NEW LEVEL ACHIEVED!"), Localization::translate("DOUBLE"),
              Localization::translate("CANCEL")};
    default:
      return {Localization::translate("NEW LEVEL ACHIEVED!"), Localization::translate("GET REWARD!"),
              Localization::translate("CANCEL")};
  }
}

}  // namespace

bool GameLayer::canOfferBonusVideo() {
  // The checks short-circuit, so the video service is asked only when both allowances have room
  // and ads are allowed.
  return adsPerDay - adsWatchedToday > 0 && adsPerSession - videosWatchedSinceStart > 0 && adsAllowed &&
         isRewardedVideoAvailable();
}

void GameLayer::updateBonusOffer(float dt, float revealAfter) {
  const bool coinsRevealed = revealDone[3];
  // Every path through openBonusOffer sets bonusDialogShown, so it is entered once per run.
  if (!bonusDialogShown && resultTime > revealAfter && coinsRevealed) openBonusOffer();
  if (bonusDialog) bonusDialog->updateKeyNavigation();

  // Does not depend on continueAllowed, so a reward that arrives after the 2 s grace period is
  // still paid.
  if (bonusVideoPending && videoRewardReady && bonusDialogShown && coinsRevealed) {
    applyBonusReward();
  } else if (bonusDialogShown && continueAllowed && !bonusCountUp && offerHoldsTouch) {
    // Reached after a decline, or when the grace period ends without a reward. The hold flag
    // limits the release to one step.
    releaseOfferHold();
  }
  if (bonusCountUp) stepBonusCountUp(dt);
}

void GameLayer::openBonusOffer() {
  if (!doubleCoinsOffered || !canOfferBonusVideo() || coinsEarned == 0) {
    // With nothing to offer, both flags are set so that the result screen can go on and this is
    // not tried again.
    continueAllowed = bonusDialogShown = true;
    return;
  }
  const OfferTexts texts = offerTexts(doubleCoinsMode);
  if (doubleCoinsMode == 2 || doubleCoinsMode == 3 || doubleCoinsMode == 4) {
    const std::string text =
        formatTranslated("Great job! \nDouble your coins by watching a short video!\nCoins collected: %d", {coinsEarned});
    bonusDialog = UIRewardDialog::create(texts.title, text.c_str(), "shop/coin3", texts.accept, this,
                                         callfuncO_selector(GameLayer::onBonusAccepted), texts.decline, this,
                                         callfuncO_selector(GameLayer::onBonusDeclined));
    if (bonusDialog) addChild(bonusDialog, kDialogDepth);
  } else if (isBonusMode(doubleCoinsMode)) {
    const int r = gameRand() % 100;
    StageInfo* info = selectedStageInfo();
    const int level = info ? info->getLevel() : 0;
    // Gems need a run that earned some and a draw of 51 to 99; all other cases give coins.
    if (remoteSettingInt("double_coins_reward_gems_enabled", 1) != 0 && r > 50 && gemsEarned > 0) {
      bonusGems = std::min(10 * level, 50);
    } else {
      // Level 3 offers 30000 coins, or 30 gems in the branch above. Coins reach their cap at level
      // 10, gems at level 5.
      bonusCoins = std::min(10000 * level, 100000);
    }
    openBonusRewardDialog();
  }
  if (!bonusDialog) {
    // A mode without an offer, or a dialog that could not be built.
    continueAllowed = bonusDialogShown = true;
    return;
  }
  setTouchEnabled(false);
  setShareEnabled(false);
  // The step in updateBonusOffer releases touch and the share button only while this flag is set.
  offerHoldsTouch = true;
  bonusDialogShown = true;
  playSound("audio/splash.ogg");
}

void GameLayer::openBonusRewardDialog() {
  // openBonusOffer fills just one of the two amounts, and that choice decides both the line and
  // the icon.
  const bool gems = bonusGems > 0;
  const std::string line = gems ? formatTranslated("BONUS GEMS: %d", {bonusGems})
                                : formatTranslated("BONUS COINS: %d", {bonusCoins});
  const std::string text =
      formatTranslated("Great job! \nGet bonus reward by watching a short video!\n%s", {line});
  const OfferTexts texts = offerTexts(doubleCoinsMode);
  bonusDialog = UIRewardDialog::create(texts.title, text.c_str(), gems ? "shop/diamond3" : "shop/coin3", texts.accept,
                                       this, callfuncO_selector(GameLayer::onBonusAccepted), texts.decline, this,
                                       callfuncO_selector(GameLayer::onBonusDeclined));
  if (bonusDialog) addChild(bonusDialog, kDialogDepth);
}

void GameLayer::onBonusAccepted(CCObject*) {
  playSound("audio/click.ogg");
  // Stops updateBonusOffer from passing key navigation to a dialog that has been answered.
  bonusDialog = nullptr;
  // Asked again because availability can change while the dialog is open.
  if (!adsAllowed || !isRewardedVideoAvailable()) {
    // Nothing to watch: the same as declining.
    continueAllowed = bonusDialogShown = true;
    return;
  }
  if (doubleCoinsMode == 2) {
    // Used up at accept, even if the video is not watched to the end.
    dailyDoubleUsed = true;
    // Saved before the video starts, so leaving the game during playback keeps the daily offer
    // used.
    SaveData::save(true);
  }
  // Both allowances are charged when the video starts, not when its reward arrives.
  ++adsWatchedToday;
  ++videosWatchedSinceStart;
  // Only the video started here pays this run.
  videoRewardReady = false;
  bonusVideoPending = true;
  // The flags are set before this call, so a reward reported early is not wiped out.
  playRewardedVideo(kVideoPurposeRunReward, false);
  runAction(CCSequence::create(CCDelayTime::create(kVideoGraceSeconds),
                               CCCallFunc::create(this, callfunc_selector(GameLayer::onBonusVideoDone)), nullptr));
}

void GameLayer::onBonusDeclined(CCObject*) {
  playSound("audio/click.ogg");
  continueAllowed = true;
  bonusDialog = nullptr;
  // Touch returns at once; the share button follows on the next step of updateBonusOffer.
  setTouchEnabled(true);
}

void GameLayer::onBonusVideoDone() { continueAllowed = true; }

void GameLayer::applyBonusReward() {
  if (isBonusMode(doubleCoinsMode)) {
    if (bonusCoins > 0) {
      addCoins(bonusCoins);
      addSaturating(totalCoins, bonusCoins);
    }
    if (bonusGems > 0) {
      addGems(bonusGems);
      addSaturating(totalGems, bonusGems);
    }
  } else {
    // The total must come first, because addCoins changes coinsEarned: with 300 earned, the total
    // gains 300 and the run then shows 600. In the other order the total would gain 600.
    addSaturating(totalCoins, coinsEarned);
    addCoins(coinsEarned);  // doubles the run's coins
  }
  if (coinsText) coinsText->setScale(1.2f);
  bonusCountTime = 0.0f;
  coinPulse = 1.0f;
  bonusCountUp = true;
  offerHoldsTouch = true;
  // The grace period may have released the button already, so it is disabled again for the
  // count-up.
  setShareEnabled(false);
  videoRewardReady = false;
  // With both flags cleared, the next step cannot pay the same reward again.
  bonusVideoPending = false;
}

void GameLayer::stepBonusCountUp(float dt) {
  const std::string coinsLine = formatTranslated("+%d COINS ", {coinsEarned});
  const std::string gemsLine = formatTranslated("+%d GEMS ", {gemsEarned});
  if (bonusCountTime < kCountUpSeconds) {
    const bool gems = bonusGems > 0;
    SplashText* target = gems ? gemsText : coinsText;
    const int count = gems ? gemsEarned : coinsEarned;
    bonusCountTime += dt;
    offerWobble = offerWobble < 0 ? 0.05f : -0.05f;
    // From half the count to the count within the second.
    const int shown = static_cast<int>(static_cast<float>(count) * 0.5f * bonusCountTime +
                                       static_cast<float>(count / 2));
    if (target) {
      target->setScale(1.2f + offerWobble);
      // The last frame can run past one second, so the number is capped at the real count.
      const std::string text = formatTranslated(gems ? "+%d GEMS " : "+%d COINS ", {std::min(shown, count)});
      target->show(text.c_str(), false, true, 0.75f);
    }
    offerTickTime -= dt;
    if (offerTickTime <= 0) {
      playSound("audio/coin.ogg", 0.35f);
      offerTickTime = kTickSeconds;
    }
    return;
  }
  // Writes the exact amounts and the normal size, whatever number the last animated frame showed.
  if (coinsText) {
    coinsText->show(coinsLine.c_str(), false, true, 0.75f);
    coinsText->setScale(1.0f);
  }
  if (gemsText) {
    gemsText->show(gemsLine.c_str(), false, true, 0.75f);
    gemsText->setScale(1.0f);
  }
  bonusCountUp = false;
  continueAllowed = true;
  releaseOfferHold();
  doubleCoinsOffered = false;
}

void GameLayer::releaseOfferHold() {
  offerHoldsTouch = false;
  setTouchEnabled(true);
  setShareEnabled(true);
}

void GameLayer::setShareEnabled(bool enabled) {
  // Does nothing when there is no share button or the node is not a menu item.
  if (auto* item = dynamic_cast<CCMenuItem*>(shareButton)) item->setEnabled(enabled);
}
