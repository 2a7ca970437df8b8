#include "objects/backdrops/RunBackdrop.h"

#include "foundation/DisplayFacts.h"
#include "gameplay/GameContentLayer.h"
#include "objects/Sky.h"
#include "world/backdrops/VehiclePosition.h"

Sky* runSkyOf(const GameContentLayer* run) { return run ? dynamic_cast<Sky*>(run->sky) : nullptr; }

Stage* runStageOf(const GameContentLayer* run) { return run ? run->stage : nullptr; }

cocos2d::CCPoint runVehiclePosition(const GameContentLayer* run) { return vehicleSpritePosition(run); }

bool runsLowResolution() { return displayFacts().resolutionTier == 0; }
