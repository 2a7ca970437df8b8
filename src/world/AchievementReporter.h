#pragma once
// How the track sections, the vehicles and the level objects report to the
// achievements, which belong to the run. The run installs its reporter at
// start-up; while none is installed every report changes nothing.
class AchievementReporter {
 public:
  virtual ~AchievementReporter() = default;

  // Unlocks one achievement by its numeric id (see AchievementIds).
  virtual void unlockAchievement(int id) = 0;
  // One step towards a step-counting achievement.
  virtual void addAchievementStep(int id) = 0;
  // A new jump record on the arena: the new and the previous record (metres).
  virtual void reportArenaJump(int metres, int previousRecord) = 0;
};

// The installed reporter, or one that ignores every report.
AchievementReporter& achievementReporter();
// Not owned; null goes back to ignoring reports.
void installAchievementReporter(AchievementReporter* reporter);
