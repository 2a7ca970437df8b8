/*
 * Builds the achievement records and turns counts of stages and vehicles into unlocks. A rebuild
 * fills the table from the fixed lists and the vehicle catalogue, then loads saved progress into
 * it; the checks come after that because they change the loaded records. Each check boils down to
 * a count, a total and four ids, which one helper compares from the top step down.
 */
#include "gameplay/AchievementChecks.h"

#include <string>

#include "foundation/Localization.h"
#include "foundation/TranslatedFormat.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/AchievementTable.h"
#include "gameplay/AchievementToaster.h"
#include "vehicles/core/CarCatalog.h"
#include "world/AchievementIds.h"
#include "world/StageInfo.h"

namespace {

// Leaves steps and unlocked at their defaults for load to fill. A text argument wins over a
// number; with neither, the description is translated but not formatted.
Achievement recordOf(const FixedAchievement& fixed) {
  Achievement record;
  record.id = fixed.id;
  record.icon = fixed.icon;
  record.title = Localization::translate(fixed.title);
  if (fixed.textArgument) {
    record.description = formatTranslated(fixed.description, {std::string(fixed.textArgument)});
  } else if (fixed.numberArgument) {
    record.description = formatTranslated(fixed.description, {fixed.numberArgument});
  } else {
    record.description = Localization::translate(fixed.description);
  }
  record.secret = fixed.secret;
  record.countsSteps = fixed.countsSteps;
  record.target = fixed.target;
  return record;
}

void addMasteryRecords() {
  for (const CarInfo& car : carCatalog) {
    const int number = masteryAchievementId(car.id);
    if (number < 0) continue;
    Achievement record;
    record.id = car.id + "_mastery";
    record.icon = "achievements/vehiclemastery.png";
    record.title = masteryAchievementTitle(number);
    record.description = formatTranslated("Drive 1000km with %s", {masteryVehicleName(car.displayName)});
    record.countsSteps = true;
    record.target = kMasteryTarget;
    achievementTable[number] = record;
  }
}

// The top step compares for equality: "all" means exactly the whole list.
void unlockByCount(int count, int all, const int (&ids)[4], int first, bool silent) {
  // With 10 of 12 unlocked, the three lower ids unlock and the top one waits. The test on all
  // keeps an empty list from passing as complete at 0 of 0.
  if (all > 0 && count == all) unlockAchievement(ids[3], silent);
  if (count >= 10) unlockAchievement(ids[2], silent);
  if (count >= 5) unlockAchievement(ids[1], silent);
  if (count >= first) unlockAchievement(ids[0], silent);
}

}  // namespace

void buildAchievements() {
  // Must come before clear: load reads the store back, so progress held only in memory would be
  // lost.
  for (const auto& [number, record] : achievementTable) record.save();
  achievementTable.clear();
  for (const FixedAchievement& fixed : fixedAchievementsBeforeMastery()) achievementTable[fixed.number] = recordOf(fixed);
  addMasteryRecords();
  for (const FixedAchievement& fixed : fixedAchievementsAfterMastery()) achievementTable[fixed.number] = recordOf(fixed);
  // Needs the targets already set, since load limits the steps to them.
  for (auto& [number, record] : achievementTable) record.load();
  checkStageAchievements(true);
  checkVehicleUnlockAchievements(true);
  checkVehicleUpgradeAchievements(true);
  if (!achievementToaster) achievementToaster = new AchievementToaster();
}

void checkStageAchievements(bool silent) {
  int unlocked = 0;
  for (const auto& info : stageInfoList)
    if (info && info->isUnlocked()) ++unlocked;
  using namespace AchievementIds;
  // Lowest step first: unlockByCount picks the ids by position.
  const int ids[4] = {STAGES_UNLOCKED_2, STAGES_UNLOCKED_5, STAGES_UNLOCKED_10, STAGES_UNLOCKED_ALL};
  unlockByCount(unlocked, static_cast<int>(stageInfoList.size()), ids, 2, silent);
}

void checkVehicleUnlockAchievements(bool silent) {
  using namespace AchievementIds;
  const int ids[4] = {VEHICLES_UNLOCKED_2, VEHICLES_UNLOCKED_5, VEHICLES_UNLOCKED_10, VEHICLES_UNLOCKED_ALL};
  // One less than the catalogue for the garage vehicle: with 30 entries, 29 unlocked vehicles are
  // all.
  unlockByCount(CarCatalog::countUnlocked(), static_cast<int>(carCatalog.size()) - 1, ids, 2, silent);
}

void checkVehicleUpgradeAchievements(bool silent) {
  using namespace AchievementIds;
  const int ids[4] = {VEHICLES_UPGRADED_1, VEHICLES_UPGRADED_5, VEHICLES_UPGRADED_10, VEHICLES_UPGRADED_ALL};
  unlockByCount(CarCatalog::countFullyUpgraded(), static_cast<int>(carCatalog.size()) - 1, ids, 1, silent);
}
