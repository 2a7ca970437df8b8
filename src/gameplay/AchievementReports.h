#pragma once
// The reports the run makes to the achievements. The counting rules come
// with the progression screens; until then unlocking marks the record (when
// the table has it) and the counting reports change nothing.

// A new jump record on the arena: the new and the previous record (metres).
void reportArenaJump(int metres, int previousRecord);
// Unlocks one achievement by its numeric id: a locked record in the table
// becomes unlocked (its steps at the target when it counts steps) and is
// saved. Unknown or already unlocked ids change nothing.
void unlockAchievement(int id);
// One step towards a locked, step-counting achievement; reaching the target
// unlocks it. Unknown, unlocked or non-counting ids change nothing.
void addAchievementStep(int id);

// Trick counts of the running run.
void reportFlip(int flipsThisRun);
void reportBackFlip(int backFlipsThisRun);
void reportNeckFlip();
// Coins earned in the running run.
void reportRunCoins(int coinsThisRun);
// Distance of the running run for the vehicle (catalogue index): previewed
// every two seconds, added when the run is left.
void previewDistanceAchievements(int vehicleIndex, int metres);
void addDistanceToAchievements(int vehicleIndex, int metres);
