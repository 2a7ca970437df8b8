#pragma once
// Building the achievement table and the count-based unlock checks that
// start-up, the menus and the purchase collection call. Silent checks unlock
// without a pop-up.

// Saves the records there are (no flush, so a rebuild keeps unsaved
// progress), makes the table in the current language, loads every record,
// runs the three checks silently and creates the toaster once.
void buildAchievements();
// Unlocked stages: 2, 5, 10 and every one of them.
void checkStageAchievements(bool silent);
// Unlocked vehicles (the garage vehicle not counted): 2, 5, 10 and all.
void checkVehicleUnlockAchievements(bool silent);
// Fully upgraded vehicles: 1, 5, 10 and all.
void checkVehicleUpgradeAchievements(bool silent);
