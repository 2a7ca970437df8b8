#pragma once
// The snowmobile's numbers from its four upgrade levels (engine,
// suspension, tracks, fuel) and the stage it runs on: the snow stages give
// the track three times its grip and take most of the ski's. Pure, so every
// level and stage can be checked.
#include "vehicles/bikes/BikeTuning.h"

struct SnowmobileTuning {
  static constexpr int kEngineOffset = 6;  // the engine level counts from 7
  static constexpr float kSuspensionBase = 3.0f;
  static constexpr float kTrackTorque = 6.0f;
  static constexpr float kTorqueReduction = 0.5f;
  static constexpr float kWheelRadiusBase = 0.28f;
  static constexpr float kTorqueGradient = 2.0f;
  static constexpr float kAirTorque = 3.5f;

  int engineLevel = 0;
  float trackLift = 0.0f;      // raises the three lower track wheels
  float maxTrackSpeed = 0.0f;  // rad/s
  float turboMax = 0.0f;
  float turboRate = 0.0f;
  float trackFriction = 0.0f;  // with the stage's factor
  float skiFriction = 0.0f;
  float centreDrop = 0.0f;  // dy: the chassis's centre lowered by
  float fuelFactor = 0.0f;
};

// levels.tires is the tracks, levels.fourth the fuel.
SnowmobileTuning tuneSnowmobile(const BikeLevels& levels, int stageId);
