#pragma once
// Today's challenge was completed in this run; the achievements hear of it
// once they exist.
void reportChallengeCompleted();
