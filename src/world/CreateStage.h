#pragma once
// The stage factory: turns the selected stage number into a new stage.
#include <functional>

class Stage;

// Highest stage number; 0 is the daily challenge, 1..31 the stages.
inline constexpr int kLastStageNumber = 31;

// A new stage for the selected stage number (selectedStageIndex), owned by
// the caller. Null, with a log line, for a number outside 0..31 and for 0
// while no challenge stage is registered.
Stage* createStage();

// The background file the factory reads into a new stage whose class reads
// none of its own (the formula and themed stages), or null.
const char* stageBackgroundFile(int number);

// The daily challenge registers how its stage (number 0) is made. Null
// unregisters.
using ChallengeStageMaker = std::function<Stage*()>;
void registerChallengeStageMaker(ChallengeStageMaker maker);
