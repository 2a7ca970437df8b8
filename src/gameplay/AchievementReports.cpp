#include "gameplay/AchievementReports.h"

void reportArenaJump(int metres, int previousRecord) {
  (void)metres;
  (void)previousRecord;
}

void unlockAchievement(int id) { (void)id; }
