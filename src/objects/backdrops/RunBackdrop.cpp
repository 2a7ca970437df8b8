#include "objects/backdrops/RunBackdrop.h"

#include "foundation/AppDelegate.h"
#include "gameplay/GameContentLayer.h"
#include "world/backdrops/Sky.h"
#include "world/backdrops/VehiclePosition.h"

Sky* runSkyOf(const GameContentLayer* run) { return run ? dynamic_cast<Sky*>(run->sky) : nullptr; }

Stage* runStageOf(const GameContentLayer* run) { return run ? run->stage : nullptr; }

cocos2d::CCPoint runVehiclePosition(const GameContentLayer* run) { return vehicleSpritePosition(run); }

bool runsLowResolution() { return appDelegate && appDelegate->resolutionTier == 0; }
