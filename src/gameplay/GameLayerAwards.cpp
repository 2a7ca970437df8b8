// What the run pays and reports: coins and gems, trick awards, air time,
// records, the level-complete sequence and toxic exposure.
#include <algorithm>
#include <cmath>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/NumberFormat.h"
#include "foundation/SplashText.h"
#include "foundation/StageIds.h"
#include "foundation/TranslatedFormat.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/AchievementToaster.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GamePauseScreen.h"
#include "vehicles/core/PlayerCar.h"
#include "world/AchievementIds.h"
#include "world/Stage.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

// Turns events of the run into coins, pop-ups and achievement reports. The award methods show
// their text through popAward and pay through payCoins, which leads back to addCoins to raise the
// run's sum and refresh the counter. Two parts are stepped over time and keep their progress in
// members: updateAirTime pays as a jump reaches a new level, and updateLevelSequence pays out the
// bonus of a level that showLevelComplete has started, then sets the next goal. Toxic exposure,
// the canister distance and the Seasons years have their own state.
constexpr int kMiniBikeIndex = 27;
constexpr int kGarageVehicleIndex = 0;
// Seconds in the air before a jump counts as air time; it is also the zero point of the level
// formula in updateAirTime.
constexpr float kAirTimeStart = 0.75f;

// A null counter, or a node that is not a bitmap-font label, fails the cast and is skipped, so
// callers need no check of their own.
void setCounter(CCNode* counter, int total) {
  if (auto* label = dynamic_cast<CCLabelBMFont*>(counter))
    label->setString(formatTrimLeadingBlank(formatThousands(total, 3)).c_str());
}

}  // namespace

// ---- coins and gems ----

void GameLayer::addCoins(int amount) {
  // Raises only the run's own sum; the counter below shows the player's overall total, which this
  // method reads but does not change.
  addSaturating(coinsEarned, amount);
  setCounter(coinCounter, totalCoins);
  coinPulse = 1.0f;
  reportRunCoins(coinsEarned);
}

void GameLayer::addGems(int amount) {
  addSaturating(gemsEarned, amount);
  setCounter(gemCounter, totalGems);
  gemPulse = 1.0f;
}

void GameLayer::payCoins(int amount) {
  // The world calls back the layer it is linked to, so it may pay only when that layer is this
  // one; otherwise the run's sum here would miss the coins.
  if (contentLayer && contentLayer->gameLayer == this) {
    contentLayer->addCoins(amount);
    return;
  }
  // The total goes first because addCoins writes totalCoins into the counter.
  addSaturating(totalCoins, amount);
  addCoins(amount);
}

float GameLayer::currentAirTime() { return contentLayer ? contentLayer->getAirTime() : 0.0f; }

bool GameLayer::isHalted() const { return resultTime > 0.01f || isPaused(); }

// ---- tricks ----

GameLayer::TrickClass GameLayer::trickValueClass() const {
  // Without a vehicle in the run, the garage selection decides the class.
  const int vehicle = car ? car->vehicleIndex : selectedCarIndex;
  if (vehicle == kMiniBikeIndex) return TrickClass::mini;
  if (vehicle == kGarageVehicleIndex) return TrickClass::garage;
  // The vehicle tests come before this one, so vehicle 27 on the moon still counts as mini. Mode 1
  // gives moon1 and every other nonzero mode moon2.
  if (gameSettingMode != 0 && stage && stage->getStageId() == stage_id::kMoon)
    return gameSettingMode == 1 ? TrickClass::moon1 : TrickClass::moon2;
  return TrickClass::standard;
}

int GameLayer::flipValue() const {
  switch (trickValueClass()) {
    case TrickClass::mini:
    case TrickClass::moon1:
      return 500;
    case TrickClass::garage:
      return 200;
    case TrickClass::moon2:
      return 700;
    case TrickClass::standard:
      break;
  }
  return 1000;
}

int GameLayer::airTimeValue(int level) const {
  // Columns: levels 1-4, 5-8, 9 and up.
  static constexpr int kValues[5][3] = {{25, 100, 500}, {15, 50, 250}, {5, 20, 100}, {15, 50, 250}, {20, 70, 350}};
  const int band = level >= 9 ? 2 : level >= 5 ? 1 : 0;
  // The rows follow the order of TrickClass, so reordering the enum would change the payments. For
  // example, garage at level 6 reads row 2, band 1, and pays 20.
  return kValues[static_cast<int>(trickValueClass())][band];
}

// Each award gets its own pop-up, so several can be on screen together. If none can be created the
// method just returns, and the caller still pays the coins.
void GameLayer::popAward(const std::string& text, float tilt, float holdSeconds) {
  SplashText* popup = SplashText::create(true, 1.0f, tilt, CCPoint(200, 230));
  if (!popup) return;
  popup->holdLength = holdSeconds;
  popup->show(text.c_str(), true, true, 0.75f);
  addChild(popup, 2);
}

void GameLayer::awardFlip() {
  ++flipCount;
  // Read once, so the amount shown and the amount paid agree. The count is raised beforehand, so
  // the report includes this flip.
  const int value = flipValue();
  popAward(formatTranslated("  FLIP\n +%d ", {value}), -5.5f, 6.0f);
  payCoins(value);
  reportFlip(flipCount);
}

void GameLayer::awardBackFlip() {
  ++backFlipCount;
  const int value = flipValue();
  popAward(formatTranslated("BACK FLIP\n +%d ", {value}), 4.5f, 6.0f);
  payCoins(value);
  reportBackFlip(backFlipCount);
}

void GameLayer::awardLoop() {
  popAward(Localization::translate("  LOOP\n +1000 "), -5.5f, 6.0f);
  payCoins(1000);
}

void GameLayer::awardNeckFlip() {
  ++neckFlipCount;
  popAward(Localization::translate("NECK FLIP\n    +2500 "), 1.5f, 6.0f);
  payCoins(2500);
  if (runTime < 5.0f) unlockAchievement(AchievementIds::NECKFLIP_WITHIN_5S);
  reportNeckFlip();
}

void GameLayer::showSecretFound() {
  popAward(Localization::translate("SECRET FOUND\n  +10000"), -5.5f, 12.0f);
  payCoins(10000);
}

void GameLayer::awardPresentDelivered() {
  popAward(Localization::translate("  PRESENT\n  DELIVERED!\n +1000 "), -5.5f, 6.0f);
  payCoins(1000);
}

void GameLayer::showJumpDistance(float metres) {
  // The text node is made on the first jump and reused by later ones, which only replace its text.
  if (!jumpText) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    jumpText = SplashText::create(false, 1.5f, 11.0f, CCPoint(win.width / 2, 350));
    if (!jumpText) return;
    jumpText->setColor(ccColor3B{200, 200, 255});
    jumpText->holdLength = 9.0f;
    addChild(jumpText);
  }
  // The text shows whole metres, 12.6 as 13, while longestJump keeps the unrounded value.
  jumpText->show(formatTranslated("JUMP %dm", {static_cast<int>(std::lround(metres))}).c_str(), true, false, 0.75f);
  longestJump = std::max(longestJump, metres);
}

// Follows one jump from step to step. Falling below the start threshold clears the level, the peak
// and the coin sum, so the next jump begins at level 1 again.
void GameLayer::updateAirTime() {
  const float air = currentAirTime();
  if (air < kAirTimeStart) {
    airCoins = 0;
    maxAirTime = 0.0f;
    airLevel = 0;
    return;
  }
  // Level 0 means this jump has not been counted yet. The level is at least 1 further down, so
  // this branch runs once per jump.
  if (airLevel == 0) {
    ++airTimeCount;
    if (airTimeText) airTimeText->show(Localization::translate("AIR TIME\n"), true, true, 0.75f);
  }
  maxAirTime = std::max(maxAirTime, air);
  // Level 1 starts at 0.75 s and each further 0.2 s adds one: 1.0 s gives 0.25 * 5 + 1 = 2.25, so
  // level 2, and 1.6 s gives 5.25, so level 5. Using the peak keeps the level from falling within
  // a jump.
  const int level = static_cast<int>(std::floor((maxAirTime - kAirTimeStart) * 5.0f + 1.0f));
  if (level != airLevel) {
    if (airTimeText && level == 5) airTimeText->show(Localization::translate("BIG AIR TIME\n"), true, true, 0.75f);
    if (airTimeText && level == 9)
      airTimeText->show(Localization::translate("INSANE AIR TIME\n"), true, true, 0.75f);
    const int value = airTimeValue(level);
    payCoins(value);
    // The text shows the sum for the jump, not the last payment: in the standard class levels 1 to
    // 4 pay 25 each and show +100, then level 5 pays 100 and shows +200.
    airCoins += value;
    const char* key = level >= 9 ? "INSANE AIR TIME\n    +%d " : level >= 5 ? "BIG AIR TIME\n   +%d " : "AIR TIME\n +%d ";
    if (airTimeText) airTimeText->show(formatTranslated(key, {airCoins}).c_str(), false, false, 1.0f);
    airLevel = level;
  }
  // Restarting the hold on each step keeps the text up while the vehicle stays in the air.
  if (airTimeText && airTimeText->state == SplashText::kHolding) airTimeText->t = 0.0f;
}

// ---- records and levels ----

void GameLayer::showLevelComplete(int metres) {
  StageInfo* info = selectedStageInfo();
  if (info) {
    const int vehicleBest = info->getVehicleBest(selectedCarIndex);
    if (metres > vehicleBest) {
      // The first improvement of a run sets newBest, so the pop-up comes at most once per run. A
      // vehicle with no earlier distance here gets no pop-up, but still counts as a new best.
      if (!newBest) {
        if (vehicleBest != 0) {
          const CCSize win = CCDirector::sharedDirector()->getWinSize();
          if (SplashText* popup = SplashText::create(true, 1.0f, -7.5f, CCPoint(win.width / 2, 230))) {
            popup->holdLength = 9.0f;
            popup->show(Localization::translate("NEW RECORD! "), true, true, 0.75f);
            addChild(popup, 2);
          }
        }
        newBest = true;
      }
      info->setVehicleBest(selectedCarIndex, metres);
    }
    if (metres > info->getBestDistance()) info->setBestDistance(metres);
  }
  if (doubleCoinsMode == 99) doubleCoinsOffered = true;
  distance = metres;
  // While a level sequence is running no further level can complete, since nextGoalDistance still
  // holds the old goal until the bonus has been counted.
  if (info && !challengeRun && metres >= nextGoalDistance && !levelBannerActive) {
    if (goalText)
      goalText->show(formatTranslated("LEVEL %d COMPLETE ", {info->getLevel() + 1}).c_str(), true, true, 0.75f);
    levelBannerActive = true;
    // The stored level counts completed levels: with 2 stored, the text says LEVEL 3 COMPLETE and
    // 3 is stored.
    info->setLevel(info->getLevel() + 1);
    if (doubleCoinsMode == 1 || doubleCoinsMode == 4) doubleCoinsOffered = true;
  }
  updateDistanceMarkers();
}

// Runs the sequence in three phases: the banner for 1 s, the bonus count, then the next goal for
// about 2 s. levelBannerTime stands still during the count, so a large bonus does not shorten the
// last phase.
void GameLayer::updateLevelSequence(double dt) {
  if (!levelBannerActive) return;
  StageInfo* info = selectedStageInfo();
  if (!countingBonus) levelBannerTime = static_cast<float>(levelBannerTime + dt);
  if (countingBonus) {
    bonusTickTime = static_cast<float>(bonusTickTime + dt);
    if (bonusCounted < levelBonus) {
      if (bonusTickTime >= 0.083333336f) {
        bonusTickTime = 0.0f;
        if (goalText)
          goalText->show(formatTranslated("Level bonus +%d ", {bonusCounted}).c_str(), false, false, 0.75f);
        int i = 0;
        do {
          bonusCounted += 500;
          payCoins(500);
          // Pays more per tick while much is left: with a bonus of 10000 and nothing counted, the
          // first tick pays two steps, 1000 coins, and once less than 5500 is left it pays one.
          // Since a step is 500, a bonus that is not a multiple of 500 is rounded up.
          ++i;
        } while (i < (levelBonus - bonusCounted) / 5000 + 1);
      }
    } else if (bonusTickTime > 1.0f) {
      bonusTickTime = 0.0f;
      // The level was already raised when the sequence began, so this loads the bonus for the next
      // completion, after the current one has been paid.
      levelBonus = info ? info->getLevelBonus() : 0;
      bonusCounted = 0;
      countingBonus = false;
      // Keeps the count from starting a second time while levelBannerTime is still past 1 s.
      nextGoalShown = true;
      if (info) {
        if (goalText)
          goalText->show(
              formatTranslated("Level %d: Reach %dm", {info->getLevel() + 1, info->getNextLevelDistance()}).c_str(),
              true, true, 0.75f);
        nextGoalDistance = info->getNextLevelDistance();
      }
      updateDistanceMarkers();
    }
  }
  if (!countingBonus) {
    if (levelBannerTime >= 1.0f && !nextGoalShown) {
      countingBonus = true;
      if (goalText) goalText->show(Localization::translate("Level bonus +0     "), true, true, 0.75f);
      // Starting below zero holds the +0 text for about 0.58 s before the first tick.
      bonusTickTime = -0.5f;
    }
    if (levelBannerTime >= 3.0f) {
      levelBannerActive = false;
      nextGoalShown = false;
      levelBannerTime = 0.0f;
    }
  }
  if (goalText && goalText->state == SplashText::kHolding) goalText->t = 0.0f;
}

// ---- toxic exposure ----

void GameLayer::increaseToxicLevel() {
  // Adds a fixed amount per call, whatever the frame time: from empty, the meter fills in about
  // 1000 calls on a toxic stage and 1250 elsewhere.
  toxicAmount += stage && stage->isToxic() ? 0.1f : 0.08f;
  const bool crashed = car && car->isCrashed();
  // Starts the warning only when it is idle, so repeated exposure does not restart a blink in
  // progress.
  if (!crashed && toxicWarningPhase < 0.01f) toxicWarningPhase = 0.011f;
  if (toxicAmount >= 100.0f) {
    toxicAmount = 100.0f;
    // A full meter ends the run the way a crash does.
    if (car) car->crashed = true;
  }
}

// ---- next fuel canister ----

float GameLayer::metresToNextFuel() {
  // Zero makes updateNextFuelDistance hide its label.
  if (!contentLayer || !car) return 0.0f;
  return contentLayer->nextFuelX - std::trunc(car->getPosition(true).x);
}

void GameLayer::updateNextFuelDistance() {
  if (hudStyleRagnarok() || distance <= 10 || !fuelDistanceLabel) return;
  const float d = metresToNextFuel();
  const int whole = static_cast<int>(d);
  // Only 1 to 99 whole metres are shown: 99.6 reads 99m, while 0.8 and 100 hide the label.
  if (whole >= 1 && whole <= 99) {
    fuelDistanceLabel->setString((std::to_string(static_cast<int>(std::floor(d))) + "m").c_str());
    fuelDistanceLabel->setVisible(true);
  } else {
    fuelDistanceLabel->setVisible(false);
  }
}

// ---- Seasons stage ----

void GameLayer::setSeasonYearLabel(int year) {
  if (!seasonLabel) return;
  seasonLabel->setString(formatTranslated("YEAR %d", {year}).c_str());
  seasonLabel->updateLayout();
}

void GameLayer::showSeasonYearCompleted(int blockIndex) {
  if (selectedStageIndex != stage_id::kSeasons || blockIndex % 4 != 0) return;
  // Years are counted by calls, not derived from blockIndex, so each year's end must be reported
  // once. Four blocks make a year.
  ++yearsCompleted;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  if (SplashText* popup = SplashText::create(true, 1.5f, 0.0f, CCPoint(win.width / 2, 230))) {
    popup->holdLength = 24.0f;
    popup->show(formatTranslated("YEAR %d COMPLETED", {yearsCompleted}).c_str(), true, true, 0.75f);
    addChild(popup, 2);
  }
  if (yearsCompleted >= 10) unlockAchievement(AchievementIds::SEASONS_YEARS_COMPLETED);
  setSeasonYearLabel(yearsCompleted + 1);
}

// ---- daily challenge ----

void GameLayer::showChallengeCompleted() {
  ChallengeEngine* engine = ChallengeEngine::getInstance();
  if (!engine || !engine->serverTimeKnown) return;
  const std::string text = formatTranslated("CHALLENGE COMPLETED! +%d GEMS", {challengeReward});
  if (achievementToaster) achievementToaster->show("achievements/vehiclemastery.png", text);
  playSound("audio/secretfound.ogg");
}
