/*
 * Passes the scenery's questions on to the run and the display facts; a run whose sky is not a Sky
 * also yields null, because the cast is checked.
 */
#include "objects/backdrops/RunBackdrop.h"

#include "foundation/DisplayFacts.h"
#include "world/WorldHost.h"
#include "world/backdrops/Sky.h"
#include "world/backdrops/VehiclePosition.h"

Sky* runSkyOf(const WorldHost* run) { return run ? dynamic_cast<Sky*>(run->runSky()) : nullptr; }

Stage* runStageOf(const WorldHost* run) { return run ? run->runStage() : nullptr; }

cocos2d::CCPoint runVehiclePosition(const WorldHost* run) { return vehicleSpritePosition(run); }

bool runsLowResolution() { return displayFacts().resolutionTier == 0; }
