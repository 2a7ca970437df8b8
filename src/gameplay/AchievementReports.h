#pragma once
// The reports the run and the menus make to the achievements; the track
// sections, vehicles and level objects make theirs through the reporter that
// installRunAchievementReporter puts in place. A record that unlocks is saved
// (not flushed) and pops up through the toaster. Ids not in the table are
// ignored.

// A new jump record on the arena: the new and the previous record (metres).
// Passing 140 m counts one step towards the ski-jump record.
void reportArenaJump(int metres, int previousRecord);
// Unlocks one achievement by its numeric id: a locked record in the table
// becomes unlocked (its steps at the target when it counts steps), is saved
// and pops up. Unknown or already unlocked ids change nothing.
void unlockAchievement(int id);
// The same, without the pop-up when silent.
void unlockAchievement(int id, bool silent);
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
// every two seconds (unlocks what the run completes, adds nothing), added
// to the saved steps when the run is left.
void previewDistanceAchievements(int vehicleIndex, int metres);
void addDistanceToAchievements(int vehicleIndex, int metres);

// Hands the reports of the layers below the run (world/AchievementReporter.h)
// to the functions above. Start-up calls it once.
void installRunAchievementReporter();
