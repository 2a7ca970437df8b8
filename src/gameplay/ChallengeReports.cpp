#include "gameplay/ChallengeReports.h"

void reportChallengeCompleted() {}
