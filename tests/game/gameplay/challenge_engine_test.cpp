// The daily challenge engine: the day and its slot from the device or server
// clock in the local calendar, the goal and reward drawn from the day's seed,
// restoring the day after a restart, the day change, the entry fee, the
// video offer and the remote configuration.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "foundation/SaveStore.h"
#include "challenge_support.h"
#include "foundation/Base64.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/RemoteTunables.h"
#include "menus/MainMenuLayer.h"
#include "support/CCUserDefault.h"
#include "world/StageInfo.h"

namespace {

using namespace challenge_test;
using cocos2d::CCUserDefault;

constexpr std::int64_t kDay = 86400000;

TEST_F(ChallengeTest, FirstStartDrawsTheDaysGoalRewardAndAttemptsAndSavesThem) {
  // 10 April 2026 is day 99 of the year: slot 1, seed 1 + 99.
  ChallengeEngine* e = start();
  EXPECT_EQ(e->dayOfYear, 99);
  EXPECT_EQ(e->slotIndex, 1);
  EXPECT_FALSE(e->serverTimeKnown);
  EXPECT_EQ(e->secondsLeft, 43200);
  // Pinned: every build must draw these for this day with the defaults.
  EXPECT_EQ(challengeGoal, 3300);
  EXPECT_EQ(challengeReward, 120);
  EXPECT_EQ(challengeFreeAttempts, 5);
  EXPECT_EQ(challengeRunCount, 0);
  EXPECT_EQ(challengeCompleted, 0);
  EXPECT_TRUE(challengeVideoOffer);
  EXPECT_EQ(challengeDay, 99);
  EXPECT_EQ(challengeSlot, 1);
  EXPECT_FALSE(e->completed);
  EXPECT_EQ(e->randomSeed, 1 + 99);  // seed mode 0 moved it on

  CCUserDefault::purgeSharedUserDefault();  // what reached the disk
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  EXPECT_EQ(store->getIntegerForKey("chalgoal", 0), 3300);
  EXPECT_EQ(store->getIntegerForKey("chalrew", 0), 120);
  EXPECT_EQ(store->getIntegerForKey("chalprev", -1), 99);
  EXPECT_EQ(store->getIntegerForKey("chalc", -1), 1);
  EXPECT_EQ(store->getIntegerForKey("chalfa", -1), 5);
}

TEST_F(ChallengeTest, AFirstStartOnTheFirstOfJanuaryDrawsAChallenge) {
  // Day 0 of the year must not pass for a day already drawn on a fresh store.
  clock->setNow(utcMs(2027, 1, 1));
  ChallengeEngine* e = start();
  EXPECT_EQ(e->dayOfYear, 0);
  EXPECT_EQ(challengeDay, 0);
  EXPECT_GT(challengeGoal, 0);
  EXPECT_GT(challengeReward, 0);
  EXPECT_EQ(challengeFreeAttempts, 5);
}

TEST_F(ChallengeTest, GoalsAndRewardsStayInTheirRangesAndStepsEveryDay) {
  ChallengeEngine* e = start();
  for (int day = 0; day < 366; ++day) {
    e->dayOfYear = day;
    e->generateChallenge(day % 7, day);
    const float mul = e->distanceMultiplier[day % 7] / 100.0f;
    EXPECT_GE(challengeGoal, 3000) << day;
    EXPECT_LE(challengeGoal, static_cast<int>(3000 + 3000 * mul)) << day;
    EXPECT_EQ(challengeGoal % 100, 0) << day;
    EXPECT_GE(challengeReward, 100) << day;
    EXPECT_LE(challengeReward, 200) << day;
    EXPECT_EQ(challengeReward % 10, 0) << day;
  }
}

TEST_F(ChallengeTest, ProportionalRewardFollowsTheGoal) {
  configure(R"({"ChRMode": 1, "ChDMode": 1, "ChL1DisMul": 100, "ChL1Mul": 100})");
  ChallengeEngine* e = start();
  int lowestGoal = INT_MAX, rewardAtLowest = 0, highestGoal = 0, rewardAtHighest = 0;
  for (int day = 0; day < 365; day += 7) {  // slot 0 every time
    e->dayOfYear = day;
    e->generateChallenge(0, day);
    EXPECT_GE(challengeGoal, 3000);
    EXPECT_LE(challengeGoal, 6000);
    EXPECT_GE(challengeReward, 100);
    EXPECT_LE(challengeReward, 200);
    if (challengeGoal < lowestGoal) lowestGoal = challengeGoal, rewardAtLowest = challengeReward;
    if (challengeGoal > highestGoal) highestGoal = challengeGoal, rewardAtHighest = challengeReward;
  }
  EXPECT_LT(lowestGoal, highestGoal);
  EXPECT_LT(rewardAtLowest, rewardAtHighest);
}

TEST_F(ChallengeTest, SeedRulesAndCustomSeeds) {
  configure(R"({"ChLSeedVal": [10, 20, 30], "ChLCusSeedVal": [{"id": 100, "seed": 7}, {"id": 15, "seed": 3},
               {"id": 100, "seed": 9}, {"seed": 4}]})");
  ChallengeEngine* e = start();
  const struct {
    int day, slot;
    unsigned seed;
  } cases[] = {
      {100, 2, 107},  // the first custom entry for the day, plus the day
      {15, 1, 18},    // a custom entry wins over the fixed day 15
      {0, 0, 4},      // an entry without "id" counts as day 0
      {267, 1, 678},  // the fixed days
      {50, 2, 80},    // the slot's base seed plus the day
      {51, 3, 51},    // a base seed past the given ones is 0
      {52, 9, 52},    // a slot above 6 uses the seventh base seed
  };
  for (const auto& c : cases) {
    e->dayOfYear = c.day;
    e->slotIndex = c.slot;
    EXPECT_EQ(e->getSeed(), c.seed) << "day " << c.day;
  }
}

TEST_F(ChallengeTest, DefaultSeedsAreTheDayExceptTheTwoFixedDays) {
  ChallengeEngine* e = start();
  const struct {
    int day;
    unsigned seed;
  } cases[] = {{15, 845}, {267, 678}, {100, 100}, {0, 0}, {365, 365}};
  for (const auto& c : cases) {
    e->dayOfYear = c.day;
    e->slotIndex = c.day % 7;
    EXPECT_EQ(e->getSeed(), c.seed) << c.day;
  }
}

TEST_F(ChallengeTest, EntryFeeInEveryMode) {
  ChallengeEngine* e = start();
  const struct {
    int mode, runsToday, attemptsLeft, fee;
  } cases[] = {
      // Mode 2 (default): 2 gems a step past the free attempts, 10 at most.
      {2, 0, 5, 2},
      {2, 5, 0, 2},
      {2, 6, 0, 4},
      {2, 8, 0, 8},
      {2, 9, 0, 10},
      {2, 12, 0, 10},
      // Mode 0: always the base.
      {0, 40, 0, 2},
      // Mode 1: (n + 1) x base, ten times the base from n = 10 on.
      {1, 0, 5, 2},
      {1, 5, 0, 2},
      {1, 14, 0, 20},
      {1, 15, 0, 20},
      {1, 30, 0, 20},
      // Other modes: (runs - attempts left) x base, never below the base.
      {7, 7, 2, 10},
      {7, 1, 4, 2},
  };
  for (const auto& c : cases) {
    e->entryFeeMode = c.mode;
    challengeRunCount = c.runsToday;
    challengeFreeAttempts = c.attemptsLeft;
    EXPECT_EQ(e->getEntryFee(), c.fee) << "mode " << c.mode << ", runs " << c.runsToday;
  }
  e->entryFeeMode = 7;
  challengeRunCount = INT_MAX;
  challengeFreeAttempts = INT_MIN + 1;
  EXPECT_EQ(e->getEntryFee(), INT_MAX);  // no overflow into a negative price
}

TEST_F(ChallengeTest, SecondsLeftRunToMidnightUtcAndAreNeverZero) {
  const struct {
    std::int64_t seconds;
    int left;
  } cases[] = {
      {utcMs(2026, 4, 10, 0, 0, 0) / 1000, 86400},  // exactly midnight
      {utcMs(2026, 4, 10, 23, 59, 59) / 1000, 1},
      {utcMs(2026, 4, 10, 0, 0, 1) / 1000, 86399},
      {utcMs(2040, 6, 1, 0, 0, 5) / 1000, 86395},  // past 2038
      {-1, 1},                                     // one second before 1970
  };
  for (const auto& c : cases) EXPECT_EQ(ChallengeEngine::secondsToMidnightUtc(c.seconds), c.left) << c.seconds;

  clock->setNow(utcMs(2040, 6, 1, 23, 0, 0));
  ChallengeEngine* e = start();
  EXPECT_EQ(e->secondsLeft, 3600);
  EXPECT_EQ(e->dayOfYear, 152);  // 1 June of a leap year
}

TEST_F(ChallengeTest, TheDayFollowsTheLocalCalendarEastAndWestOfUtc) {
  const struct {
    const char* zone;
    std::int64_t ms;
    int day;
  } cases[] = {
      {"UTC0", utcMs(2026, 4, 10, 23, 30), 99},
      {"JST-9", utcMs(2026, 4, 10, 23, 30), 100},  // already 11 April in the east
      {"PST8", utcMs(2026, 4, 11, 3, 0), 99},      // still 10 April in the west
      {"PST8", utcMs(2026, 1, 1, 7, 59), 364},     // New Year's Eve of the year before
  };
  for (const auto& c : cases) {
    setTimeZone(c.zone);
    clock->setNow(c.ms);
    engine.reset();
    wipeStore();
    ChallengeEngine* e = start();
    EXPECT_EQ(e->dayOfYear, c.day) << c.zone;
    EXPECT_EQ(e->slotIndex, c.day % 7) << c.zone;
    EXPECT_EQ(challengeDay, c.day) << c.zone;
  }
}

TEST_F(ChallengeTest, RestartOnTheSameDayRestoresTheDayAndANewDayResetsIt) {
  start();
  const int goal = challengeGoal, reward = challengeReward, slot = challengeSlot;
  // Two challenge runs, a completion and a used video offer, all saved.
  challengeFreeAttempts = 3;
  challengeRunCount = 2;
  challengeCompleted = 1;
  challengeVideoOffer = false;
  challengeReward += 50;
  SaveData::save(true);

  clock->advance(std::chrono::hours(6));
  restart();
  EXPECT_EQ(challengeGoal, goal);
  EXPECT_EQ(challengeReward, reward + 50);
  EXPECT_EQ(challengeFreeAttempts, 3);
  EXPECT_EQ(challengeRunCount, 2);
  EXPECT_TRUE(engine->completed);
  EXPECT_FALSE(challengeVideoOffer);
  EXPECT_EQ(engine->slotIndex, slot);

  clock->advance(std::chrono::hours(24));
  restart();
  EXPECT_EQ(challengeDay, 100);
  EXPECT_EQ(engine->slotIndex, 2);
  EXPECT_EQ(challengeFreeAttempts, 5);
  EXPECT_EQ(challengeRunCount, 0);
  EXPECT_EQ(challengeCompleted, 0);
  EXPECT_FALSE(engine->completed);
  EXPECT_TRUE(challengeVideoOffer);
}

// A saved record gets the checks of the configuration: a goal or reward no
// configuration could draw is drawn again, the rest of the day stays.
TEST_F(ChallengeTest, AnUnusableSavedGoalOrRewardIsDrawnAgain) {
  start();
  const int goal = challengeGoal, reward = challengeReward;
  struct Case {
    int goal;
    int reward;
  };
  for (const Case c : {Case{0, 120}, Case{3000, -20}, Case{99, 0}, Case{-5000, INT_MIN}}) {
    challengeGoal = c.goal;
    challengeReward = c.reward;
    challengeRunCount = 3;
    challengeCompleted = 1;
    SaveData::save(true);
    restart();
    EXPECT_EQ(challengeGoal, goal) << c.goal << " " << c.reward;
    EXPECT_EQ(challengeReward, reward) << c.goal << " " << c.reward;
    EXPECT_EQ(SaveStore::getInt("chalrew", -1), reward);
    EXPECT_EQ(challengeRunCount, 3);
    EXPECT_TRUE(engine->completed);
  }
  challengeReward = 1;  // a usable record stays as saved
  SaveData::save(true);
  restart();
  EXPECT_EQ(challengeReward, 1);
}

TEST_F(ChallengeTest, ADamagedSavedSlotIsReplacedByTodaysSlot) {
  start();
  challengeSlot = 42;
  SaveData::save(true);
  restart();
  EXPECT_EQ(engine->slotIndex, 1);
  EXPECT_EQ(challengeSlot, 1);
}

TEST_F(ChallengeTest, ADayChangeInTheRunningProgramDrawsWhatAFreshStartDraws) {
  configure(R"({"ChRS": 77, "ChRSMode": 0})");
  RecordingDelegate delegate;
  ChallengeEngine* e = start();
  e->delegate = &delegate;
  e->checkDayChange(1.0f);
  EXPECT_EQ(delegate.calls, 0);  // same day: nothing happens

  clock->advance(std::chrono::milliseconds(kDay));
  e->checkDayChange(1.0f);
  EXPECT_EQ(delegate.calls, 1);
  EXPECT_EQ(challengeDay, 100);
  const int goal = challengeGoal, reward = challengeReward;
  const unsigned seed = e->getSeed();
  e->checkDayChange(1.0f);
  EXPECT_EQ(delegate.calls, 1);  // told once

  engine.reset();
  wipeStore();
  ChallengeEngine* fresh = start();
  EXPECT_EQ(fresh->dayOfYear, 100);
  EXPECT_EQ(challengeGoal, goal);
  EXPECT_EQ(challengeReward, reward);
  EXPECT_EQ(fresh->getSeed(), seed);
}

TEST_F(ChallengeTest, NoDayChangeWhileAChallengeRunHoldsTheCheck) {
  RecordingDelegate delegate;
  ChallengeEngine* e = start();
  e->delegate = &delegate;
  const int goal = challengeGoal;
  e->dayCheckEnabled = false;
  clock->advance(std::chrono::milliseconds(kDay));
  e->checkDayChange(1.0f);
  EXPECT_EQ(challengeDay, 99);
  EXPECT_EQ(challengeGoal, goal);
  EXPECT_EQ(delegate.calls, 0);
  e->dayCheckEnabled = true;  // back in the menus
  e->checkDayChange(1.0f);
  EXPECT_EQ(challengeDay, 100);
  EXPECT_EQ(delegate.calls, 1);
}

TEST_F(ChallengeTest, TheCheckRunsEverySecondOnTheDirectorsScheduler) {
  RecordingDelegate delegate;
  ChallengeEngine* e = start();
  e->delegate = &delegate;
  cocos2d::CCScheduler* scheduler = cocos2d::CCDirector::sharedDirector()->getScheduler();
  EXPECT_TRUE(scheduler->isScheduled(schedule_selector(ChallengeEngine::checkDayChange), e));
  clock->advance(std::chrono::milliseconds(kDay));
  scheduler->update(0.5f);
  EXPECT_EQ(delegate.calls, 0);
  scheduler->update(0.6f);
  EXPECT_EQ(delegate.calls, 1);
  engine.reset();
  EXPECT_EQ(scheduler->scheduledSelectorCount(e), 0u);
}

TEST_F(ChallengeTest, AServerTimeArrivingLaterSwitchesTheDayOnce) {
  clock->setNow(utcMs(2026, 4, 10, 23, 30));
  RecordingDelegate delegate;
  ChallengeEngine* e = start();
  e->delegate = &delegate;
  EXPECT_FALSE(e->serverTimeKnown);
  EXPECT_EQ(challengeDay, 99);

  serverClock(true, utcMs(2026, 4, 10, 23, 45));  // same day: the clock switches, the challenge stays
  e->checkDayChange(1.0f);
  EXPECT_TRUE(e->serverTimeKnown);
  EXPECT_EQ(delegate.calls, 0);
  EXPECT_EQ(e->secondsLeft, 15 * 60);

  serverClock(true, utcMs(2026, 4, 11, 0, 30));  // the server is past midnight, the device is not
  e->checkDayChange(1.0f);
  e->checkDayChange(1.0f);
  EXPECT_EQ(delegate.calls, 1);
  EXPECT_EQ(challengeDay, 100);
  EXPECT_EQ(e->currentDayOfYear(), 100);
}

TEST_F(ChallengeTest, TheVideoOfferNeedsBothAllowancesAndTodaysOffer) {
  ChallengeEngine* e = start();
  const struct {
    int perDay, today, perSession, sinceStart;
    bool offer, offered;
  } cases[] = {
      {5, 4, 3, 2, true, true},   {5, 5, 3, 2, true, false}, {5, 0, 3, 3, true, false},
      {5, 0, 3, 0, false, false}, {0, 0, 3, 0, true, false},
  };
  for (const auto& c : cases) {
    adsPerDay = c.perDay;
    adsWatchedToday = c.today;
    adsPerSession = c.perSession;
    videosWatchedSinceStart = c.sinceStart;
    challengeVideoOffer = c.offer;
    EXPECT_EQ(e->canOfferVideo(), c.offered)
        << c.perDay << " " << c.today << " " << c.perSession << " " << c.sinceStart << " " << c.offer;
  }
}

TEST_F(ChallengeTest, ANewDaySavesTheChallengeRecord) {
  buildStageInfoList();
  ChallengeStageInfo* record = dynamic_cast<ChallengeStageInfo*>(stageInfoList.front().get());
  ASSERT_NE(record, nullptr);
  record->variants[3]->bestDistance = 777;
  record->bestDistance = 5;
  start();
  CCUserDefault::purgeSharedUserDefault();
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("challenge_4_highscore", 0), 777);
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("challenge_highscore", 0), 5);
}

// ---- remote configuration ----

TEST_F(ChallengeTest, DisabledEmptyOrUnreadableConfigurationsKeepTheDefaults) {
  const struct {
    int enable;
    std::string conf;
  } cases[] = {
      {0, encodeChallengeConfig(R"({"ChDMin": 100, "ChDMax": 200})")},  // switched off
      {1, ""},
      {1, "!!!!"},
      {1, encodeChallengeConfig("not json at all")},
      {1, encodeChallengeConfig("[1, 2, 3]")},
      {1, encodeChallengeConfig(R"({"ChDMin": 100, )")},
      {1, R"({"ChDMin": 100, "ChDMax": 200})"},  // plain, not encoded
  };
  for (const auto& c : cases) {
    ints["ch_enable"] = c.enable;
    strings["ch_conf"] = c.conf;
    engine.reset();
    wipeStore();
    ChallengeEngine* e = start();
    EXPECT_EQ(e->distanceMin, 3000) << c.conf;
    EXPECT_EQ(e->distanceMax, 6000) << c.conf;
    EXPECT_GE(challengeGoal, 3000) << c.conf;
  }
}

TEST_F(ChallengeTest, AConfigurationReplacesWhatItNames) {
  configure(R"({"ChDMin": 1000, "ChDMax": 1100, "ChRGMin": 10, "ChRGMax": 20, "ChFAtt": 3, "ChLGDen": 6,
                "ChLCDen": 35, "ChVideoHR": false, "ChVideoRGV": 75, "ChEGF": 4, "ChEFMode": 0,
                "ChL2DisMul": 100, "ChL2Mul": 100})");
  ChallengeEngine* e = start();  // slot 1
  EXPECT_GE(challengeGoal, 1000);
  EXPECT_LE(challengeGoal, 1100);
  EXPECT_GE(challengeReward, 10);
  EXPECT_LE(challengeReward, 20);
  EXPECT_EQ(challengeFreeAttempts, 3);
  EXPECT_FALSE(challengeVideoOffer);
  EXPECT_EQ(e->gemInterval, 6);
  EXPECT_EQ(e->coinDensity, 35);
  EXPECT_EQ(e->videoRewardGems, 75);
  EXPECT_EQ(e->getEntryFee(), 4);
  EXPECT_EQ(e->distanceStep, 500);  // not named: default
}

TEST(ChallengeConfigText, WrongTypesKeepTheirDefaults) {
  ChallengeConfig config;
  ASSERT_TRUE(applyChallengeConfigText(
      encodeChallengeConfig(R"({"ChDMin": "1000", "ChRS": 2.5, "ChFAtt": 2.0, "ChVideoHR": "no", "ChEGF": null,
                               "ChDMax": 1e12, "ChLSeedVal": 5, "ChLCusSeedVal": {"id": 1, "seed": 2},
                               "ChL1Mul": [50], "ChRGMax": true})"),
      config));
  const ChallengeConfig defaults;
  EXPECT_EQ(config.distanceMin, defaults.distanceMin);
  EXPECT_EQ(config.randomSeed, defaults.randomSeed);
  EXPECT_EQ(config.freeAttempts, 2);  // a whole number written as a real converts cleanly
  EXPECT_TRUE(config.videoRaisesReward);
  EXPECT_EQ(config.entryFeeGems, defaults.entryFeeGems);
  EXPECT_EQ(config.distanceMax, defaults.distanceMax);
  EXPECT_EQ(config.slotSeeds, defaults.slotSeeds);
  EXPECT_TRUE(config.customSeeds.empty());
  EXPECT_EQ(config.rewardMultiplier, defaults.rewardMultiplier);
  EXPECT_EQ(config.rewardMax, defaults.rewardMax);
}

// A remote text nested far too deep is refused like any unreadable one,
// without an exception escaping the reader.
TEST(ChallengeConfigText, DeepNestingIsRefusedAndTheDefaultsStay) {
  ChallengeConfig config;
  const std::string deep = R"({"ChDMin": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
  EXPECT_FALSE(applyChallengeConfigText(encodeChallengeConfig(deep), config));
  EXPECT_EQ(config.distanceMin, ChallengeConfig().distanceMin);
}

TEST(ChallengeConfigText, OutOfContractValuesFallBackToTheirDefaults) {
  const ChallengeConfig defaults;
  const struct {
    const char* json;
    bool (*ok)(const ChallengeConfig&);
  } cases[] = {
      {R"({"ChDMin": 6000, "ChDMax": 3000})",
       [](const ChallengeConfig& c) { return c.distanceMin == 3000 && c.distanceMax == 6000; }},
      {R"({"ChDMin": 4000, "ChDMax": 4000})",
       [](const ChallengeConfig& c) { return c.distanceMin == 3000 && c.distanceMax == 6000; }},
      {R"({"ChDMin": -2000000000, "ChDMax": 2000000000})",
       [](const ChallengeConfig& c) { return c.distanceMin == 3000 && c.distanceMax == 6000; }},
      {R"({"ChDMax": 4000})", [](const ChallengeConfig& c) { return c.distanceMin == 3000 && c.distanceMax == 4000; }},
      {R"({"ChRGMin": 50, "ChRGMax": 50})",
       [](const ChallengeConfig& c) { return c.rewardMin == 100 && c.rewardMax == 200; }},
      {R"({"ChRGMin": 300})", [](const ChallengeConfig& c) { return c.rewardMin == 100 && c.rewardMax == 200; }},
      {R"({"ChL2DisMul": 0, "ChL3DisMul": 120})",
       [](const ChallengeConfig& c) { return c.distanceMultiplier[1] == 80 && c.distanceMultiplier[2] == 120; }},
      {R"({"ChL4Mul": -1})", [](const ChallengeConfig& c) { return c.rewardMultiplier[3] == 80; }},
      {R"({"ChEGF": 0})", [](const ChallengeConfig& c) { return c.entryFeeGems == 2; }},
      {R"({"ChEGF": -3})", [](const ChallengeConfig& c) { return c.entryFeeGems == 2; }},
      // Rewards below one gem and goals below the shortest one.
      {R"({"ChRGMin": -50, "ChRGMax": -10})",
       [](const ChallengeConfig& c) { return c.rewardMin == 100 && c.rewardMax == 200; }},
      {R"({"ChRMode": 1, "ChRGMin": -1, "ChRGMax": 100})",
       [](const ChallengeConfig& c) { return c.rewardMin == 100 && c.rewardMax == 200 && c.rewardMode == 1; }},
      {R"({"ChRGMin": 4, "ChRGMax": 30})",  // rounds to 0 gems
       [](const ChallengeConfig& c) { return c.rewardMin == 100 && c.rewardMax == 200; }},
      {R"({"ChRGMin": 5, "ChRGMax": 30})", [](const ChallengeConfig& c) { return c.rewardMin == 5 && c.rewardMax == 30; }},
      {R"({"ChVideoRGV": -5})", [](const ChallengeConfig& c) { return c.videoRewardGems == 50; }},
      {R"({"ChVideoRGV": 0})", [](const ChallengeConfig& c) { return c.videoRewardGems == 50; }},
      {R"({"ChL1DisMul": 1, "ChDMode": 1})",
       [](const ChallengeConfig& c) { return c.distanceMultiplier[0] == 80 && c.distanceMode == 0; }},
      {R"({"ChDMin": 40, "ChDMax": 5000, "ChL5DisMul": 120})",  // a 40 m goal rounds to 0
       [](const ChallengeConfig& c) {
         return c.distanceMin == 3000 && c.distanceMax == 6000 && c.distanceMultiplier[4] == 80;
       }},
      {R"({"ChDMin": 50, "ChDMax": 5000})", [](const ChallengeConfig& c) { return c.distanceMin == 50; }},
      {R"({"ChDMin": 125, "ChDMax": 5000, "ChDMode": 1})",  // 80 % of 125 m is 100 m
       [](const ChallengeConfig& c) { return c.distanceMin == 125 && c.distanceMode == 1; }},
  };
  for (const auto& c : cases) {
    ChallengeConfig config;
    ASSERT_TRUE(applyChallengeConfigText(encodeChallengeConfig(c.json), config)) << c.json;
    EXPECT_TRUE(c.ok(config)) << c.json;
  }
  (void)defaults;
}

// Whatever the configuration, every slot and seed draws a goal of at least
// the shortest and a reward of at least one gem.
TEST(ChallengeConfigText, NoConfigurationDrawsTooShortAGoalOrTooSmallAReward) {
  const char* const configurations[] = {
      "{}",
      R"({"ChRGMin": -50, "ChRGMax": -10})",
      R"({"ChRMode": 1, "ChRGMin": -1, "ChRGMax": 100})",
      R"({"ChRMode": 1, "ChRGMin": 5, "ChRGMax": 7, "ChL3Mul": 1})",
      R"({"ChL1DisMul": 1, "ChDMode": 1})",
      R"({"ChDMin": 50, "ChDMax": 51, "ChL2DisMul": 1})",
      R"({"ChDMin": 2147483000, "ChDMax": 2147483647, "ChDMode": 1, "ChRMode": 1})",
  };
  for (const char* json : configurations) {
    ChallengeConfig config;
    ASSERT_TRUE(applyChallengeConfigText(encodeChallengeConfig(json), config)) << json;
    for (int slot = 0; slot < kChallengeSlots; ++slot) {
      EXPECT_GE(shortestChallengeGoal(config, slot), kShortestChallengeGoal) << json << " slot " << slot;
      for (std::uint32_t seed = 0; seed < 50; ++seed) {
        gameSrand(seed);
        const ChallengeDraw draw = drawChallenge(config, slot);
        EXPECT_GE(draw.goal, kShortestChallengeGoal) << json << " slot " << slot << " seed " << seed;
        EXPECT_GE(draw.reward, kSmallestChallengeReward) << json << " slot " << slot << " seed " << seed;
      }
    }
  }
}

// The proportional reward once added its minimum without a bound: with a
// minimum of -1 the sum overflowed and the reward came out as the maximum.
TEST(ChallengeConfigText, TheProportionalRewardAddsItsMinimumWithoutOverflow) {
  ChallengeConfig config;  // as the reader could once leave it
  config.rewardMode = 1;
  config.rewardMin = -1;
  config.rewardMax = 100;
  config.distanceMin = 3000;
  config.distanceMax = 3001;  // one possible goal: 3000 m, no share of the range
  config.distanceMultiplier.fill(100);
  gameSrand(1);
  const ChallengeDraw draw = drawChallenge(config, 0);
  EXPECT_EQ(draw.goal, 3000);
  EXPECT_EQ(draw.reward, 0);
}

TEST(ChallengeConfigText, SeedListsTakeWhatFitsInOrder) {
  ChallengeConfig config;
  ASSERT_TRUE(applyChallengeConfigText(
      encodeChallengeConfig(R"({"ChLSeedVal": [5, 6], "ChLCusSeedVal": [{"id": 3, "seed": 4}, 7, {"id": 9},
                               {"id": "x", "seed": 1}, {"seed": 2}]})"),
      config));
  EXPECT_EQ(config.slotSeeds, (std::array<int, 7>{5, 6, 0, 0, 0, 0, 0}));
  const std::vector<std::pair<int, int>> custom{{3, 4}, {9, 0}, {0, 2}};
  EXPECT_EQ(config.customSeeds, custom);

  ChallengeConfig longer;
  ASSERT_TRUE(
      applyChallengeConfigText(encodeChallengeConfig(R"({"ChLSeedVal": [1, 2, 3, 4, 5, 6, 7, 8, 9]})"), longer));
  EXPECT_EQ(longer.slotSeeds, (std::array<int, 7>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(ChallengeConfigText, TheEncoderRoundTripsThroughTheScrambleTable) {
  std::string json = R"({"ChRS": 12, "pad": ")";
  json += std::string(600, 'x') + "\"}";  // longer than the table: it repeats
  const std::string encoded = encodeChallengeConfig(json);
  EXPECT_EQ(encoded.size() % 4, 0u);
  std::string decoded = base64Decode(encoded);
  EXPECT_NE(decoded, json);  // scrambled on the wire
  scrambleChallengeConfig(decoded);
  EXPECT_EQ(decoded, json);
  // Byte i and byte i + 256 are scrambled with the same table byte.
  std::string zeros(512, '\0');
  scrambleChallengeConfig(zeros);
  EXPECT_EQ(zeros.substr(0, 256), zeros.substr(256));
  ChallengeConfig config;
  ASSERT_TRUE(applyChallengeConfigText(encoded, config));
  EXPECT_EQ(config.randomSeed, 12);
  for (std::size_t n = 0; n < 4; ++n) {  // every padding length
    const std::string text(n + 1, 'a');
    std::string back = base64Decode(encodeChallengeConfig(text));
    scrambleChallengeConfig(back);
    EXPECT_EQ(back, text);
  }
}

}  // namespace
