#pragma once
// What the sky's scenery reads of the run it belongs to: the sky, the stage
// and the vehicle's drawn position. Every answer is null (or the origin)
// without a run, so the nodes also live under a bare test parent.
#include "cocos2d.h"

class Sky;
class Stage;
class WorldHost;

Sky* runSkyOf(const WorldHost* run);
Stage* runStageOf(const WorldHost* run);
cocos2d::CCPoint runVehiclePosition(const WorldHost* run);
// The application draws its low-resolution art.
bool runsLowResolution();
