/*
 * Turns what happens in a run into unlocks and steps on the achievement records. Threshold reports
 * unlock directly, counted ones go through addSteps, and both end in unlockRecord, which saves and
 * asks for the toast. A run's distance is previewed first and added later; a record the preview
 * has unlocked is skipped by the addition.
 */
#include "gameplay/AchievementReports.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gameplay/Achievement.h"
#include "gameplay/AchievementTable.h"
#include "gameplay/AchievementToaster.h"
#include "vehicles/core/CarCatalog.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"

namespace {

constexpr int kArenaJumpMetres = 140;

// A second call for the same record returns at once, so it neither saves nor shows another toast.
void unlockRecord(Achievement& record, bool silent) {
  if (record.unlocked) return;
  record.unlocked = true;
  // A preview or a direct unlock can arrive with fewer steps stored, so the count is filled up
  // here.
  if (record.countsSteps) record.steps = record.target;
  record.save();
  if (!silent) showAchievementToast(&record);
}

// Steps only count on locked, counting records; reaching the target unlocks.
void addSteps(int id, int amount) {
  Achievement* record = getAchievement(id);
  if (!record || record->unlocked || !record->countsSteps || amount <= 0) return;
  // Summed in 64 bits because two ints can overflow. Below the target the total fits an int again,
  // so the later cast loses nothing.
  const std::int64_t total = static_cast<std::int64_t>(record->steps) + amount;
  if (total >= record->target) {
    unlockRecord(*record, false);
    return;
  }
  record->steps = static_cast<int>(total);
  record->save();
}

// The four distance records and the vehicle's mastery record, if it has one.
std::vector<int> distanceRecords(int vehicleIndex) {
  using namespace AchievementIds;
  std::vector<int> ids = {TOTAL_DISTANCE_1_000, TOTAL_DISTANCE_10_000, TOTAL_DISTANCE_100_000,
                          TOTAL_DISTANCE_1_000_000};
  // An index outside the catalogue still yields the four general distance records.
  if (vehicleIndex >= 0 && vehicleIndex < static_cast<int>(carCatalog.size())) {
    const int mastery = masteryAchievementId(carCatalog[static_cast<std::size_t>(vehicleIndex)].id);
    if (mastery != -1) ids.push_back(mastery);
  }
  return ids;
}

class RunAchievementReporter final : public AchievementReporter {
 public:
  // The leading :: reaches the free function; without it the override would call itself.
  void unlockAchievement(int id) override { ::unlockAchievement(id); }
  void addAchievementStep(int id) override { ::addAchievementStep(id); }
  void reportArenaJump(int metres, int previousRecord) override { ::reportArenaJump(metres, previousRecord); }
};

}  // namespace

void unlockAchievement(int id) { unlockAchievement(id, false); }

void unlockAchievement(int id, bool silent) {
  if (Achievement* record = getAchievement(id)) unlockRecord(*record, silent);
}

void addAchievementStep(int id) { addSteps(id, 1); }

// A record going from 120 to 150 m counts; one going from 150 to 160 m does not.
void reportArenaJump(int metres, int previousRecord) {
  // A vehicle counts once per stage: when its record there first passes 140 m.
  if (previousRecord < kArenaJumpMetres && metres >= kArenaJumpMetres)
    addAchievementStep(AchievementIds::SKIJUMP_JUMPS_COMPLETED);
}

void reportFlip(int flipsThisRun) {
  using namespace AchievementIds;
  if (flipsThisRun >= 10) unlockAchievement(FLIPS_IN_ONE_RUN_10);
  // One flip advances all three totals; those already unlocked ignore it.
  for (int id : {TOTAL_FLIPS_10, TOTAL_FLIPS_100, TOTAL_FLIPS_1_000}) addAchievementStep(id);
}

void reportBackFlip(int backFlipsThisRun) {
  using namespace AchievementIds;
  if (backFlipsThisRun >= 10) unlockAchievement(BACKFLIPS_IN_ONE_RUN_10);
  for (int id : {TOTAL_BACKFLIPS_10, TOTAL_BACKFLIPS_100, TOTAL_BACKFLIPS_1_000}) addAchievementStep(id);
}

void reportNeckFlip() {
  using namespace AchievementIds;
  for (int id : {TOTAL_NECKFLIPS_5, TOTAL_NECKFLIPS_10, TOTAL_NECKFLIPS_50}) addAchievementStep(id);
}

void reportRunCoins(int coinsThisRun) {
  if (coinsThisRun >= 100000) unlockAchievement(AchievementIds::SINGLE_RUN_100_000);
  if (coinsThisRun >= 1000000) unlockAchievement(AchievementIds::SINGLE_RUN_1_000_000);
}

void previewDistanceAchievements(int vehicleIndex, int metres) {
  if (metres <= 0) return;
  for (int id : distanceRecords(vehicleIndex)) {
    Achievement* record = getAchievement(id);
    // With a target of 1000 and 700 saved steps, 300 m unlocks the record and 299 m leaves it
    // untouched.
    if (record && !record->unlocked && record->target - record->steps <= metres) unlockRecord(*record, false);
  }
}

void addDistanceToAchievements(int vehicleIndex, int metres) {
  for (int id : distanceRecords(vehicleIndex)) addSteps(id, metres);
}

void installRunAchievementReporter() {
  // Static, so the address handed over stays valid after this function returns.
  static RunAchievementReporter reporter;
  installAchievementReporter(&reporter);
}
