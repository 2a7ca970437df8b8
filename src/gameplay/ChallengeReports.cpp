/*
 * Adds one achievement step per call, with no check for repeats.
 */
#include "gameplay/ChallengeReports.h"

#include "gameplay/AchievementReports.h"
#include "world/AchievementIds.h"

void reportChallengeCompleted() { addAchievementStep(AchievementIds::CHALLENGE_DISTANCE_COMPLETED); }
