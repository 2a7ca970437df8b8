/*
 * Turns the upgrade levels and the stage id into the snowmobile's speed, turbo, grip and weight
 * values, keeping no state between calls.
 */
#include "vehicles/bikes/SnowmobileTuning.h"

#include "foundation/StageIds.h"
#include "vehicles/core/PlayerCarFourWheeler.h"

SnowmobileTuning tuneSnowmobile(const BikeLevels& levels, int stageId) {
  SnowmobileTuning t;
  t.engineLevel = levels.engine + SnowmobileTuning::kEngineOffset;
  t.trackLift = 1.0f - repeatMul(1.0f, 0.9f, levels.suspension);
  t.maxTrackSpeed = repeatMul(45.9f, 1.048f, t.engineLevel) * 0.55f;
  t.turboMax = repeatMul(0.87f, 1.14f, t.engineLevel);
  t.turboRate = repeatMul(3.33f, 1.1f, t.engineLevel - 1);
  t.trackFriction = repeatMul(0.5f, 1.1612f, levels.tires);
  if (stage_id::isSnowy(stageId)) t.trackFriction *= 3.0f;
  if (stageId == stage_id::kAlienPlanet) t.trackFriction *= 1.6f;
  t.skiFriction = stage_id::isSnowy(stageId) ? 1.0f : 3.0f;
  // Level 1 leaves the centre where it is; level 15 lowers it by about 0.99.
  t.centreDrop = static_cast<float>(levels.suspension - 1) * 0.07071428f;
  // Seven fuel levels lower the factor from 1.5 to 1.2.
  t.fuelFactor = 1.5f - static_cast<float>(levels.fourth) * 0.9f / 21.0f;
  return t;
}
