#include "gameplay/AchievementChecks.h"

#include "gameplay/Achievement.h"

void buildAchievements() { achievementTable.clear(); }
void checkStageAchievements(bool) {}
void checkVehicleUnlockAchievements(bool) {}
