#include "gameplay/AchievementReports.h"

#include "gameplay/Achievement.h"

void reportArenaJump(int metres, int previousRecord) {
  (void)metres;
  (void)previousRecord;
}

void unlockAchievement(int id) {
  auto found = achievementTable.find(id);
  if (found == achievementTable.end() || found->second.unlocked) return;
  Achievement& record = found->second;
  record.unlocked = true;
  if (record.countsSteps) record.steps = record.target;
  record.save();
}

void addAchievementStep(int id) {
  auto found = achievementTable.find(id);
  if (found == achievementTable.end()) return;
  Achievement& record = found->second;
  if (record.unlocked || !record.countsSteps) return;
  if (record.steps + 1 >= record.target) {
    unlockAchievement(id);
    return;
  }
  record.steps += 1;
  record.save();
}

void reportFlip(int flipsThisRun) { (void)flipsThisRun; }

void reportBackFlip(int backFlipsThisRun) { (void)backFlipsThisRun; }

void reportNeckFlip() {}

void reportRunCoins(int coinsThisRun) { (void)coinsThisRun; }

void previewDistanceAchievements(int vehicleIndex, int metres) {
  (void)vehicleIndex;
  (void)metres;
}

void addDistanceToAchievements(int vehicleIndex, int metres) {
  (void)vehicleIndex;
  (void)metres;
}
