/*
 * Keeps one challenge per day and works out its stage seed, entry fee and video offer. The
 * constructor loads the configuration, restores or draws the day's values, then starts a timer
 * that runs updateDay and, once the day no longer matches the saved challengeDay,
 * generateChallenge. updateDay has to come first, because the draw and the stage seed read
 * dayOfYear instead of taking it as an argument. Goal, reward and run count live in saved globals,
 * so a fresh draw is followed by SaveData::save.
 */
#include "gameplay/ChallengeEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

#include "foundation/AppServices.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/QZClock.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "platform/Clock.h"
#include "world/StageInfo.h"
#include "world/stages/StageChallenge.h"

using namespace cocos2d;

ChallengeEngine* ChallengeEngine::instance = nullptr;

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;


// Rounds down where plain division rounds toward zero, so times before 1970 still fall in the
// right day: floorDiv(-1, 86400) is -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

std::int64_t deviceSeconds() { return floorDiv(platform::clock().now(), 1000); }

// Keeps an out-of-range slotIndex from reading outside slotSeeds.
int slotFor(int index) { return std::clamp(index, 0, kChallengeSlots - 1); }

int currentChallengeSlot() { return ChallengeEngine::instance ? ChallengeEngine::instance->slotIndex : -1; }

}  // namespace

ChallengeEngine::ChallengeEngine() {
  // Set before anything else, so a getInstance call made during construction finds this object and
  // does not build a second one.
  if (!instance) instance = this;
  setChallengeSlotSource(&currentChallengeSlot);
  loadRemoteConfig();
  slotIndex = challengeSlot;
  dayOfYear = currentDayOfYear();  // the device clock: the server time is not looked at yet
  const int deviceDay = dayOfYear;
  const int slot = updateDay();
  generateChallenge(slot, deviceDay);
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(ChallengeEngine::checkDayChange),
                                                                 this, 1.0f, false);
}

ChallengeEngine::~ChallengeEngine() {
  if (CCDirector* director = CCDirector::existingDirector())
    if (CCScheduler* scheduler = director->getScheduler()) scheduler->unscheduleAllSelectorsForTarget(this);
  if (instance == this) instance = nullptr;
}

ChallengeEngine* ChallengeEngine::getInstance() {
  // The constructor stores itself in instance, so the result of new is not kept here.
  if (!instance) new ChallengeEngine();
  return instance;
}

void ChallengeEngine::loadRemoteConfig() {
  // Starts from the defaults, so a reload carries nothing over from an earlier text.
  static_cast<ChallengeConfig&>(*this) = ChallengeConfig();
  if (appRemoteInt("ch_enable", 0) != 0) applyChallengeConfigText(appRemoteString("ch_conf", ""), *this);
  // Taken before generateChallenge moves randomSeed on; drawToday needs the unmoved value.
  configuredSeed = randomSeed;
}

int ChallengeEngine::localDayOfYear(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_yday;
}

int ChallengeEngine::secondsToMidnightUtc(std::int64_t seconds) {
  // An exact midnight counts as the start of its day: 86400 gives 2 * 86400 - 86400 = 86400, not
  // 0.
  return static_cast<int>((floorDiv(seconds, kSecondsPerDay) + 1) * kSecondsPerDay - seconds);
}

int ChallengeEngine::currentDayOfYear() const {
  const QZClock* clock = QZClock::sharedClock();
  const std::int64_t now = serverTimeKnown ? floorDiv(clock->serverTimeMs, 1000) : deviceSeconds();
  return localDayOfYear(now);
}

int ChallengeEngine::updateDay() {
  std::int64_t now = deviceSeconds();
  const QZClock* clock = QZClock::sharedClock();
  serverTimeKnown = clock->valid;
  if (serverTimeKnown) now = floorDiv(clock->serverTimeMs, 1000);
  secondsLeft = secondsToMidnightUtc(now);
  dayOfYear = localDayOfYear(now);
  return dayOfYear % kChallengeSlots;
}

void ChallengeEngine::generateChallenge(int slot, int day) {
  if (challengeDay == day) {
    // The saved values are the day's state already; only a damaged slot is mended.
    if (challengeSlot < 0 || challengeSlot >= kChallengeSlots) {
      CCLog("Daily challenge: saved slot %d is unusable; today's is %d", challengeSlot, slot);
      challengeSlot = slot;
    }
    slotIndex = challengeSlot;
    completed = challengeCompleted > 0;
    // A saved goal or reward no configuration could draw is drawn again.
    if (challengeGoal < kShortestChallengeGoal || challengeReward < kSmallestChallengeReward) {
      const ChallengeDraw draw = drawToday(challengeSlot);
      CCLog("Daily challenge: the saved goal %d m and reward %d gems are unusable; today's are %d m and %d gems",
            challengeGoal, challengeReward, draw.goal, draw.reward);
      challengeGoal = draw.goal;
      challengeReward = draw.reward;
      SaveData::save(true);
    }
    return;
  }

  challengeDay = day;
  challengeSlot = slot;
  challengeRunCount = 0;
  challengeCompleted = 0;
  challengeFreeAttempts = freeAttempts;
  slotIndex = slot;

  // Reseeds the shared generator, so the gameRand call for seedMode 1 below continues the day's
  // own sequence.
  const ChallengeDraw draw = drawToday(slot);
  challengeGoal = draw.goal;
  challengeReward = draw.reward;

  challengeVideoOffer = videoRaisesReward;

  // The sum is made in unsigned arithmetic, so a large seed wraps around where a signed sum would
  // be undefined.
  if (seedMode == 0)
    randomSeed = static_cast<int>(static_cast<std::uint32_t>(randomSeed) + static_cast<std::uint32_t>(dayOfYear));
  else if (seedMode == 1)
    randomSeed = gameRand();

  SaveData::save(true);
  completed = challengeCompleted > 0;
  if (!stageInfoList.empty() && stageInfoList.front()) stageInfoList.front()->save(true);
}

ChallengeDraw ChallengeEngine::drawToday(int slot) const {
  // Every day starts from the configured seed, so a program left running
  // over midnight draws what a fresh start on that day draws.
  gameSrand(static_cast<std::uint32_t>(configuredSeed) + static_cast<std::uint32_t>(dayOfYear));
  return drawChallenge(*this, slot);
}

Stage* ChallengeEngine::makeChallengeStage() {
  const ChallengeEngine* engine = getInstance();
  ChallengeStageDay day;
  day.slot = engine->slotIndex;
  day.seed = engine->getSeed();
  day.coinDensity = static_cast<float>(engine->coinDensity) / 100.0f;
  return StageChallenge::create(day);
}

unsigned ChallengeEngine::getSeed() const {
  const auto day = static_cast<unsigned>(dayOfYear);
  // The first matching entry wins, even over the two fixed days below. Those return their seed as
  // it is, while the other paths add the day: slot seed 0 on day 16 gives 16.
  for (const auto& [customDay, seed] : customSeeds)
    if (customDay == dayOfYear) return static_cast<unsigned>(seed) + day;
  if (dayOfYear == 15) return 845;
  if (dayOfYear == 267) return 678;
  return static_cast<unsigned>(slotSeeds[slotFor(slotIndex)]) + day;
}

// With 5 free attempts and a base of 2, mode 1 asks 2 after 5 runs, 6 after 7 and stays at 20 from
// 15 on; mode 2 asks 2 after 5 and stops at 10. The default mode counts from the allowance saved
// with the day, not the configured one. The sums are 64-bit, so large settings do not overflow
// before the final cap.
int ChallengeEngine::getEntryFee() const {
  const std::int64_t base = entryFeeGems;
  const std::int64_t today = challengeRunCount;
  std::int64_t fee;
  switch (entryFeeMode) {
    case 0:
      fee = base;
      break;
    case 1: {
      const std::int64_t n = today - freeAttempts;
      fee = n >= 10 ? 10 * base : (n + 1) * base;
      break;
    }
    case 2:
      fee = std::min<std::int64_t>((today - freeAttempts + 1) * base, 10);
      break;
    default:
      fee = (today - challengeFreeAttempts) * base;
      break;
  }
  // While free attempts remain the formulas can reach zero or less, as in mode 2 after 2 runs: (2
  // - 5 + 1) * 2 = -4. The base fee is quoted then.
  if (fee <= 0) return static_cast<int>(base);
  return static_cast<int>(std::min<std::int64_t>(fee, INT_MAX));
}

bool ChallengeEngine::canOfferVideo() const {
  return adsPerDay - adsWatchedToday >= 1 && adsPerSession - videosWatchedSinceStart >= 1 && challengeVideoOffer;
}

void ChallengeEngine::checkDayChange(float dt) {
  (void)dt;
  // Returning before updateDay also freezes dayOfYear and secondsLeft, so a run keeps the day it
  // began with.
  if (!dayCheckEnabled) return;
  const int slot = updateDay();
  if (dayOfYear == challengeDay) return;
  generateChallenge(slot, dayOfYear);
  // Told last, when the new values are already in place and saved.
  if (delegate) delegate->onChallengeChanged();
}
