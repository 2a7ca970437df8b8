// The achievement table: its records, the unlock and step rules, the count
// checks, distance, tricks, coins, the arena jump, and what a save and a
// rebuild keep.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "achievement_support.h"
#include "foundation/SaveStore.h"
#include "foundation/TitleCase.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/AchievementTable.h"
#include "gameplay/ChallengeReports.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"

namespace {

using achievement_test::AchievementTest;
namespace ids = AchievementIds;

// Checks the achievement table that buildAchievements fills, from its fixed contents to what
// survives a save or a rebuild. The fixture builds a new catalogue, stage list and table over an
// empty store, and tests then change records directly or through the report, check and preview
// functions. Those functions end in one of two effects on a record: steps are added up to its
// target, or it is unlocked. Progress lives in the table first, goes to the store with a save and
// to disk with a flush, and a build combines the texts of the loaded language with the progress
// already known.
constexpr int kJeep = 1;  // catalogue index of the Jeep, mastery record 28

TEST_F(AchievementTest, TableHoldsTheFixedRecordsAndOneMasteryRecordPerVehicle) {
  // 48 fixed records and 33 mastery records make 81, which matches the ids 0 to 80 checked further
  // down.
  EXPECT_EQ(achievementTable.size(), 48u + 33u);
  struct Row {
    int number;
    const char* id;
    const char* title;
    const char* icon;
    // Null means the description is not compared for this row.
    const char* description;
    bool counts;
    // The number of steps that unlocks the record, in metres for the distance records; 0 where no
    // steps are counted.
    int target;
    bool secret;
  };
  // A sample of the table, with the mastery records at the end. Their target is in metres as well,
  // so 1000 km is 1000000 steps.
  const Row rows[] = {
      {0, "TOTAL_DISTANCE_1_000", "First Hills", "achievements/totaldistance.png", "Drive 1000m", true, 1000, false},
      {3, "TOTAL_DISTANCE_1_000_000", "Because I'm in Love", "achievements/totaldistance.png", "Drive 1000000m", true, 1000000, false},
      {7, "STAGES_UNLOCKED_ALL", "Globetrotter", "achievements/levelsgold.png", "Unlock all stages", false, 0, false},
      {11, "VEHICLES_UNLOCKED_ALL", "All Your Car Are Belong to Us", "achievements/vehiclesgold.png", "Unlock all vehicles", false, 0, false},
      {18, "TOTAL_FLIPS_1_000", "Flip-Lord", "achievements/flips.png", "Make 1000 flips", true, 1000, false},
      {22, "TOTAL_NECKFLIPS_5", "Let's Try That Again", "achievements/neckflips.png", "Make 5 neckflips", true, 5, false},
      {27, "SHARE_RESULT", "Photobomb", "achievements/share.png", "Share your result", false, 0, false},
      {56, "PICKUP_FUEL_WITH_EMPTY_TANK", "Lucky Fuel", "achievements/tankonempty.png", "Pick up fuel canister with empty fuel tank", false, 0, true},
      {62, "NUCLEAR_SECRET", "Nuclear Secret", "achievements/secretfound.png", "Find a secret in Nuclear Plant", false, 0, true},
      {66, "TOTAL_PACKAGES", "Naughty driver", "achievements/naughtydriver.png", "Destroy 10000 packages in the Factory", true, 10000, false},
      {69, "SKIJUMP_JUMPS_COMPLETED", "Olympic medalist", "achievements/10flipsin1.png", "Jump 140 meters with 10 cars in Arena", true, 10, false},
      {71, "CHALLENGE_DISTANCE_COMPLETED", "Challenger", "achievements/10flipsin1.png", "Complete 10 challenges", true, 10, false},
      {79, "LIFTOFF", "Liftoff", "achievements/liftoff.png", "Fly for 1.5 seconds with The Rocket", false, 0, false},
      {28, "jeep_mastery", "The Classic", "achievements/vehiclemastery.png", "Drive 1000km with Veltraxer", true, 1000000, false},
      {44, "snowmobile_mastery", "Powder Hound", "achievements/vehiclemastery.png", nullptr, true, 1000000, false},
      {80, "bubblecar_mastery", "Test Pilot", "achievements/vehiclemastery.png", nullptr, true, 1000000, false},
  };
  for (const Row& row : rows) {
    // This has to stop the test when the id is missing, because record() uses at(), which throws
    // for an unknown key.
    ASSERT_EQ(achievementTable.count(row.number), 1u) << row.number;
    const Achievement& a = record(row.number);
    EXPECT_EQ(a.id, row.id) << row.number;
    EXPECT_EQ(a.title, row.title) << row.number;
    EXPECT_EQ(a.icon, row.icon) << row.number;
    if (row.description) {
      EXPECT_EQ(a.description, row.description) << row.number;
    }
    EXPECT_EQ(a.countsSteps, row.counts) << row.number;
    EXPECT_EQ(a.target, row.target) << row.number;
    EXPECT_EQ(a.secret, row.secret) << row.number;
    EXPECT_FALSE(a.unlocked) << row.number;
  }
  // Every numeric id from 0 to 80 is taken exactly once.
  std::set<std::string> names;
  for (int n = 0; n <= 80; ++n) {
    ASSERT_EQ(achievementTable.count(n), 1u) << n;
    names.insert(record(n).id);
  }
  // The set drops repeated strings, so 81 entries mean that no two records share a text id. The
  // stored keys are made from that id, and two records with the same one would overwrite each
  // other's progress.
  EXPECT_EQ(names.size(), 81u);
  EXPECT_EQ(getAchievement(81), nullptr);
  EXPECT_EQ(achievementTable.size(), 81u) << "looking up a missing id inserts nothing";
}

// The mastery ids do not form one unbroken block, so they have to be looked up by vehicle id and
// cannot be computed from the catalogue index. A vehicle without a record gives -1.
TEST(MasteryIds, EveryVehicleButTheGarageOneHasOne) {
  EXPECT_EQ(masteryAchievementId("jeep"), 28);
  EXPECT_EQ(masteryAchievementId("electric"), 55);
  EXPECT_EQ(masteryAchievementId("screwtharn"), 68);
  EXPECT_EQ(masteryAchievementId("bubblecar"), 80);
  EXPECT_EQ(masteryAchievementId("garage"), -1);
  EXPECT_EQ(masteryAchievementId(""), -1);
  EXPECT_STREQ(masteryAchievementTitle(70), "Terrain Rocket");
  // 27 is SHARE_RESULT, the id just below the first mastery record, so it has no mastery title.
  EXPECT_EQ(masteryAchievementTitle(27), nullptr);
}

// The vehicles' names are written in capitals; inside the mastery sentence
// they read in title case in every language with letter case.
TEST(MasteryText, NamesInCapitalsReadInTitleCase) {
  struct Case {
    const char* name;
    bool turkish;
    const char* shown;
  };
  // Only the first character of a word can stay a capital: in 4X4 that place is taken by the
  // digit, so the X is lowered. Blanks are kept as they are, scripts without letter case pass
  // through unchanged, and a byte that is not valid UTF-8 comes out as the replacement character
  // U+FFFD.
  const Case cases[] = {
      {"MONSTER TRUCK", false, "Monster Truck"},
      {"VELTRAXER", false, "Veltraxer"},
      {"4X4 SUPER OFFROAD", false, "4x4 Super Offroad"},
      {"  TWO  BLANKS", false, "  Two  Blanks"},
      {"X", false, "X"},
      {"", false, ""},
      {"DIE RAKETE", false, "Die Rakete"},
      {"DÜNENBUGGY", false, "Dünenbuggy"},
      {"ÉLECTRIQUE ÀÉÎÕÜ", false, "Électrique Àéîõü"},
      {"ŁÓDŹ ŻUBR ĄĘ", false, "Łódź Żubr Ąę"},
      {"ЛУНОХОД ЁЖИК", false, "Луноход Ёжик"},
      {"KIZAK İTFAİYE", true, "Kızak İtfaiye"},
      {"INLINE", false, "Inline"},
      {"月面着陸船", false, "月面着陸船"},
      {"มอเตอร์ไซค์", false, "มอเตอร์ไซค์"},
      {"BAD \xFF BYTE", false, "Bad \xEF\xBF\xBD Byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(titleCaseWords(c.name, c.turkish), c.shown) << c.name;
}

// German writes "Fahre 1000km mit %s": the vehicle's name joins the
// sentence in title case instead of shouting in capitals.
TEST_F(AchievementTest, MasteryDescriptionReadsTheNameInTitleCaseInEveryLanguage) {
  Localization::loadLanguage(Localization::languageById(5));
  // The order matters: the language is loaded first, the catalogue takes its names from it, and
  // the mastery descriptions then take the names from the catalogue.
  CarCatalog::build();
  buildAchievements();
  const std::string name = carCatalog[CarCatalog::indexOfId("monster")].displayName;
  const std::string description = record(30).description;
  // The name as the catalogue holds it must be absent and its title case form present. This needs
  // a name that differs between the two forms, or the checks would contradict each other.
  EXPECT_EQ(description.find(name), std::string::npos) << description;
  EXPECT_NE(description.find(titleCaseWords(name, false)), std::string::npos) << description;
  Localization::loadLanguage(Localization::languageById(1));
  CarCatalog::build();
  buildAchievements();
}

TEST_F(AchievementTest, UnlockFillsTheStepsOnceAndIgnoresUnknownIds) {
  // Starting at 40 of 100 shows that unlocking raises the steps to the target and does not leave
  // the partial count.
  record(ids::TOTAL_FLIPS_100).steps = 40;
  unlockAchievement(ids::TOTAL_FLIPS_100);
  EXPECT_TRUE(record(ids::TOTAL_FLIPS_100).unlocked);
  EXPECT_EQ(record(ids::TOTAL_FLIPS_100).steps, 100);
  EXPECT_EQ(SaveStore::getInt("TOTAL_FLIPS_100_steps", 0), 100) << "saved as it unlocks";
  unlockAchievement(ids::SHARE_RESULT);
  EXPECT_EQ(record(ids::SHARE_RESULT).steps, 0) << "a record without steps keeps 0";
  unlockAchievement(999);
  unlockAchievement(-1);
  // Neither unknown id may have created a record, as a lookup with the map's operator[] would.
  EXPECT_EQ(achievementTable.size(), 81u);
}

TEST_F(AchievementTest, StepsCountOnlyOnLockedCountingRecords) {
  for (int i = 0; i < 9; ++i) addAchievementStep(ids::TOTAL_PRESENTS);
  EXPECT_EQ(record(ids::TOTAL_PRESENTS).steps, 9);
  // Set directly to one below the target of 500, so that the next step is the one that unlocks.
  record(ids::TOTAL_PRESENTS).steps = 499;
  addAchievementStep(ids::TOTAL_PRESENTS);
  EXPECT_TRUE(record(ids::TOTAL_PRESENTS).unlocked);
  EXPECT_EQ(record(ids::TOTAL_PRESENTS).steps, 500);
  // Without the check for an unlocked record this step would make it 501.
  addAchievementStep(ids::TOTAL_PRESENTS);
  EXPECT_EQ(record(ids::TOTAL_PRESENTS).steps, 500);
  addAchievementStep(ids::TROLL_MASTER);  // no steps to count
  EXPECT_FALSE(record(ids::TROLL_MASTER).unlocked);
  EXPECT_EQ(record(ids::TROLL_MASTER).steps, 0);
}

TEST_F(AchievementTest, DistancePreviewUnlocksWhatTheRunCompletesAndTheAddCountsTheRest) {
  // One metre short of the target: a preview of 0 metres leaves 999 and changes nothing, while 1
  // metre gives 1000 and unlocks.
  record(ids::TOTAL_DISTANCE_1_000).steps = 999;
  previewDistanceAchievements(kJeep, 0);
  EXPECT_FALSE(record(ids::TOTAL_DISTANCE_1_000).unlocked);
  previewDistanceAchievements(kJeep, 1);
  EXPECT_TRUE(record(ids::TOTAL_DISTANCE_1_000).unlocked);
  EXPECT_EQ(record(ids::TOTAL_DISTANCE_1_000).steps, 1000);
  EXPECT_EQ(record(ids::TOTAL_DISTANCE_10_000).steps, 0) << "the preview adds nothing";
  // The same metre is now really added. The first record is already unlocked and stays at 1000,
  // and the larger total gets its 1 only here, so previewing and then adding counts a metre once.
  addDistanceToAchievements(kJeep, 1);
  EXPECT_EQ(record(ids::TOTAL_DISTANCE_1_000).steps, 1000);
  EXPECT_EQ(record(ids::TOTAL_DISTANCE_10_000).steps, 1);
}

TEST_F(AchievementTest, FiveHundredMetresAddToTheFourTotalsAndTheVehiclesMastery) {
  previewDistanceAchievements(kJeep, 500);
  // Ids 0 to 3 are the distance totals and 28 is the Jeep's mastery. The smallest target among
  // them is 1000, so 500 metres cannot complete any of them.
  for (int id : {0, 1, 2, 3, 28}) EXPECT_FALSE(record(id).unlocked) << id;
  addDistanceToAchievements(kJeep, 500);
  for (int id : {0, 1, 2, 3, 28}) EXPECT_EQ(record(id).steps, 500) << id;
  EXPECT_EQ(record(29).steps, 0) << "another vehicle's mastery";
  // 500 + 600 = 1100 metres: record 0 unlocks and is held at its target of 1000, while record 1
  // with its larger target keeps the full 1100.
  addDistanceToAchievements(kJeep, 600);
  EXPECT_TRUE(record(0).unlocked);
  EXPECT_EQ(record(0).steps, 1000);
  EXPECT_EQ(record(1).steps, 1100);
  // The garage vehicle and a run that went backwards count nothing odd.
  addDistanceToAchievements(0, 10);
  // 1100 + 10 = 1110: the garage vehicle has no mastery record, but its metres still count towards
  // the totals.
  EXPECT_EQ(record(1).steps, 1110);
  addDistanceToAchievements(kJeep, -50);
  EXPECT_EQ(record(1).steps, 1110);
  addDistanceToAchievements(99, 10);  // out of the catalogue: the totals only
  EXPECT_EQ(record(1).steps, 1120);
}

TEST_F(AchievementTest, TenthFlipOfARunUnlocksTheRunRecordAndTheFirstTotal) {
  // The argument is the number of flips so far in this run, which decides the single-run record.
  // The totals grow by one with each call, whatever the argument is, so after nine calls both are
  // one short.
  for (int flips = 1; flips <= 9; ++flips) reportFlip(flips);
  EXPECT_FALSE(record(ids::FLIPS_IN_ONE_RUN_10).unlocked);
  EXPECT_FALSE(record(ids::TOTAL_FLIPS_10).unlocked);
  reportFlip(10);
  EXPECT_TRUE(record(ids::FLIPS_IN_ONE_RUN_10).unlocked);
  EXPECT_TRUE(record(ids::TOTAL_FLIPS_10).unlocked);
  EXPECT_EQ(record(ids::TOTAL_FLIPS_100).steps, 10);
  EXPECT_EQ(record(ids::TOTAL_FLIPS_1_000).steps, 10);

  for (int flips = 1; flips <= 10; ++flips) reportBackFlip(flips);
  EXPECT_TRUE(record(ids::BACKFLIPS_IN_ONE_RUN_10).unlocked);
  EXPECT_TRUE(record(ids::TOTAL_BACKFLIPS_10).unlocked);
  // Neck flips are reported without a count for the run, so each call is simply one step on the
  // totals: five complete the first and leave the second at 5 of 10.
  for (int i = 0; i < 5; ++i) reportNeckFlip();
  EXPECT_TRUE(record(ids::TOTAL_NECKFLIPS_5).unlocked);
  EXPECT_EQ(record(ids::TOTAL_NECKFLIPS_10).steps, 5);
  reportChallengeCompleted();
  EXPECT_EQ(record(ids::CHALLENGE_DISTANCE_COMPLETED).steps, 1);
}

TEST_F(AchievementTest, RunCoinsUnlockAtTheirThresholds) {
  // The argument is the run's coin count, compared directly with each threshold: 99999 is one
  // short and 100000 is enough.
  reportRunCoins(99999);
  EXPECT_FALSE(record(ids::SINGLE_RUN_100_000).unlocked);
  reportRunCoins(100000);
  EXPECT_TRUE(record(ids::SINGLE_RUN_100_000).unlocked);
  EXPECT_FALSE(record(ids::SINGLE_RUN_1_000_000).unlocked);
  reportRunCoins(1000000);
  EXPECT_TRUE(record(ids::SINGLE_RUN_1_000_000).unlocked);
}

TEST_F(AchievementTest, ArenaJumpCountsWhenTheRecordFirstPasses140) {
  struct Jump {
    // The last value is the step count expected after the jump, so it carries on from row to row.
    int metres, previous, steps;
  };
  // A jump counts when the previous best was under 140 and the new one is at least 140. 150 after
  // 120 counts, 160 after 150 does not because the mark was already passed, 139 falls short, 140
  // after 139 counts as the second and 300 after 0 as the third.
  const Jump jumps[] = {{150, 120, 1}, {160, 150, 1}, {139, 100, 1}, {140, 139, 2}, {300, 0, 3}};
  for (const Jump& j : jumps) {
    reportArenaJump(j.metres, j.previous);
    EXPECT_EQ(record(ids::SKIJUMP_JUMPS_COMPLETED).steps, j.steps) << j.metres << " after " << j.previous;
  }
  // The three steps from the table and these seven make 10, the target of the record.
  for (int i = 0; i < 7; ++i) reportArenaJump(141, 0);
  EXPECT_TRUE(record(ids::SKIJUMP_JUMPS_COMPLETED).unlocked);
}

// The track sections, vehicles and level objects report through the
// reporter; until start-up installs the run's, their reports change nothing.
TEST_F(AchievementTest, LowerLayerReportsReachTheTableOnlyWhileTheRunsReporterIsInstalled) {
  // The same three reports are sent before, during and after the installation, so any difference
  // in the table comes from the installed reporter alone.
  auto reportAll = [] {
    achievementReporter().unlockAchievement(ids::NUCLEAR_SECRET);
    achievementReporter().addAchievementStep(ids::TOTAL_PUMPKINS);
    achievementReporter().reportArenaJump(150, 120);  // the record first passes 140 m
  };
  // With null installed the reports can still be made through achievementReporter(); they just
  // have no effect on the table.
  installAchievementReporter(nullptr);
  reportAll();
  EXPECT_FALSE(record(ids::NUCLEAR_SECRET).unlocked);
  EXPECT_EQ(record(ids::TOTAL_PUMPKINS).steps, 0);
  EXPECT_EQ(record(ids::SKIJUMP_JUMPS_COMPLETED).steps, 0);

  installRunAchievementReporter();
  reportAll();
  EXPECT_TRUE(record(ids::NUCLEAR_SECRET).unlocked);
  EXPECT_EQ(record(ids::TOTAL_PUMPKINS).steps, 1);
  EXPECT_EQ(record(ids::SKIJUMP_JUMPS_COMPLETED).steps, 1);

  // Taking the reporter out again stops the counting but keeps what was counted. It also means
  // that the run's reporter is not left installed when this test ends.
  installAchievementReporter(nullptr);
  reportAll();
  EXPECT_EQ(record(ids::TOTAL_PUMPKINS).steps, 1);
  EXPECT_EQ(record(ids::SKIJUMP_JUMPS_COMPLETED).steps, 1);
}

TEST_F(AchievementTest, VehicleCountUnlocksAllOnlyWhenEveryVehicleButTheGarageOneIs) {
  for (CarInfo& car : carCatalog) car.unlocked = false;
  // One less than the catalogue, because the garage vehicle at index 0 is not counted.
  const int all = static_cast<int>(carCatalog.size()) - 1;
  struct Step {
    int unlockedCount;
    bool two, five, ten, every;
  };
  // The counts only go up, since a record unlocked in one step stays unlocked in the following
  // ones. The step with all - 1 shows that a single missing vehicle is enough to hold back the
  // last record.
  const Step steps[] = {{1, false, false, false, false}, {2, true, false, false, false},
                        {5, true, true, false, false},  {10, true, true, true, false},
                        {all - 1, true, true, true, false}, {all, true, true, true, true}};
  for (const Step& step : steps) {
    // Starts at 1 and leaves the garage vehicle locked, so the full count is reached without it.
    for (int i = 1; i < static_cast<int>(carCatalog.size()); ++i) carCatalog[i].unlocked = i <= step.unlockedCount;
    // Confirms the setup before the records are checked; a different count would make the
    // expectations below meaningless.
    ASSERT_EQ(CarCatalog::countUnlocked(), step.unlockedCount);
    checkVehicleUnlockAchievements(false);
    EXPECT_EQ(record(ids::VEHICLES_UNLOCKED_2).unlocked, step.two) << step.unlockedCount;
    EXPECT_EQ(record(ids::VEHICLES_UNLOCKED_5).unlocked, step.five) << step.unlockedCount;
    EXPECT_EQ(record(ids::VEHICLES_UNLOCKED_10).unlocked, step.ten) << step.unlockedCount;
    EXPECT_EQ(record(ids::VEHICLES_UNLOCKED_ALL).unlocked, step.every) << step.unlockedCount;
  }
}

TEST_F(AchievementTest, StageCountUnlocksAllWhenTheWholeRegistryIs) {
  ASSERT_EQ(stageInfoList.size(), 32u);
  // Clearing the flags need not lock every stage, because isUnlocked() may still answer true. The
  // stages that stay open are therefore counted below.
  for (auto& info : stageInfoList) info->unlocked = false;
  for (int id : {4, 5, 6, 7}) record(id).unlocked = false;  // as on a first start
  checkStageAchievements(false);
  const int alwaysOpen = [] {
    int n = 0;
    for (auto& info : stageInfoList) n += info->isUnlocked();
    return n;
  }();
  // The expectation follows from the counted open stages, so it holds whichever stages are open
  // from the start.
  EXPECT_EQ(record(ids::STAGES_UNLOCKED_2).unlocked, alwaysOpen >= 2);
  for (auto& info : stageInfoList) info->unlocked = true;
  checkStageAchievements(false);
  // Ids 4 to 7 are the stage records, with 7 asking for all stages, so the whole list has to be
  // open for the loop to pass.
  for (int id : {4, 5, 6, 7}) EXPECT_TRUE(record(id).unlocked) << id;
}

TEST_F(AchievementTest, FullyUpgradedCountStartsAtOne) {
  EXPECT_FALSE(record(ids::VEHICLES_UPGRADED_1).unlocked);
  CarInfo& jeep = carCatalog[kJeep];
  for (auto& upgrade : jeep.upgrades) upgrade.level = upgrade.maxLevel;
  // Exactly 1 also shows that no other vehicle counts as fully upgraded in a new catalogue.
  ASSERT_EQ(CarCatalog::countFullyUpgraded(), 1);
  checkVehicleUpgradeAchievements(true);
  EXPECT_TRUE(record(ids::VEHICLES_UPGRADED_1).unlocked);
  EXPECT_FALSE(record(ids::VEHICLES_UPGRADED_5).unlocked);
}

TEST_F(AchievementTest, SaveAndAFreshBuildRestoreEveryRecord) {
  record(ids::TOTAL_DISTANCE_10_000).steps = 4321;
  record(ids::TOTAL_PUMPKINS).steps = 77;
  record(ids::NEON_KING).unlocked = true;
  record(35).steps = 123456;
  for (const auto& [number, a] : achievementTable) a.save();
  // Saving a record only writes to the store in memory; without this flush the values would be
  // lost when the store is purged below.
  cocos2d::CCUserDefault::sharedUserDefault()->flush();
  // The table has to be empty before the rebuild. A build keeps the progress of records that are
  // still in the table, and this would hide a value that was never read back.
  achievementTable.clear();
  cocos2d::CCUserDefault::purgeSharedUserDefault();  // read back from the file
  buildAchievements();
  EXPECT_EQ(record(ids::TOTAL_DISTANCE_10_000).steps, 4321);
  EXPECT_EQ(record(ids::TOTAL_PUMPKINS).steps, 77);
  EXPECT_TRUE(record(ids::NEON_KING).unlocked);
  EXPECT_EQ(record(35).steps, 123456);
  EXPECT_FALSE(record(ids::LIFTOFF).unlocked);
}

TEST_F(AchievementTest, LanguageRebuildKeepsUnsavedProgressAndTranslates) {
  // These two changes exist only in the table, not in the store, so a rebuild that read the store
  // alone would lose them.
  record(ids::TOTAL_FLIPS_100).steps = 42;  // not saved yet
  record(ids::GRASSHOPPER).unlocked = true;
  Localization::loadLanguage(Localization::languageById(5));
  buildAchievements();
  EXPECT_EQ(record(ids::TOTAL_FLIPS_100).steps, 42);
  EXPECT_TRUE(record(ids::GRASSHOPPER).unlocked);
  EXPECT_NE(record(ids::TOTAL_FLIPS_100).title, "On a Roll") << "the titles follow the language";
  Localization::loadLanguage(Localization::languageById(1));
}

TEST_F(AchievementTest, TamperedStepsAreKeptWithinTheTarget) {
  // The stored values lie outside the range on both sides. Loading brings 5000 down to the target
  // of 10 and raises -20 to 0.
  SaveStore::setInt("TOTAL_FLIPS_10_steps", 5000);
  SaveStore::setInt("TOTAL_FLIPS_100_steps", -20);
  record(ids::TOTAL_FLIPS_10).load();
  record(ids::TOTAL_FLIPS_100).load();
  EXPECT_EQ(record(ids::TOTAL_FLIPS_10).steps, 10);
  EXPECT_EQ(record(ids::TOTAL_FLIPS_100).steps, 0);
}

}  // namespace
