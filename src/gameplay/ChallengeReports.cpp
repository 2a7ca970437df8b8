#include "gameplay/ChallengeReports.h"

#include "gameplay/AchievementIds.h"
#include "gameplay/AchievementReports.h"

void reportChallengeCompleted() { addAchievementStep(AchievementIds::CHALLENGE_DISTANCE_COMPLETED); }
