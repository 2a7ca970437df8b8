#pragma once
// The reports vehicles make to the achievements. The achievement rules come
// with the progression screens; until then the reports change nothing.

// A new jump record on the arena: the new and the previous record (metres).
void reportArenaJump(int metres, int previousRecord);
// Unlocks one achievement by its numeric id.
void unlockAchievement(int id);
