#pragma once
// Building the achievement table and the unlock checks start-up and the
// purchase collection call. The records and their rules come with the
// progression screens; until then the table stays empty and nothing unlocks.
void buildAchievements();
void checkStageAchievements(bool silent);
void checkVehicleUnlockAchievements(bool silent);
