#pragma once
// Today's challenge was completed in this run: one step towards the
// challenger achievement.
void reportChallengeCompleted();
