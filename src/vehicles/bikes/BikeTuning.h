#pragma once
// Tuning of the bikes from their four upgrade levels, as pure functions so
// every level (0 and past the maximum too) can be checked.
#include <cstdint>

struct BikeLevels {
  int engine = 1;
  int suspension = 1;
  int tires = 1;
  int fourth = 1;  // the bike's mid-air control, the quad's four-wheel drive
};

// The small vehicles' mud: shares of the four dirt groups (body, wheels,
// rider, thin parts) and how much each may take.
inline constexpr std::uint16_t kSmallVehicleDirtWeights[4] = {25, 40, 35, 0};
inline constexpr int kSmallVehicleDirtLimits[4] = {1200, 200, 550, 50};

struct BikeTuning {
  float suspensionFrequency = 0.0f;
  float suspensionDamping = 0.0f;
  float motorSpeed = 0.0f;
  float turboMax = 0.0f;
  float turboRate = 0.0f;
  float airRotationSpeed = 0.0f;
  float motorTorque = 0.0f;
  float tireFriction = 0.0f;
  float frontDriveShare = 0.0f;
  float wheelOffsetY = 0.0f;  // wheels this far below the build point
  float wheelRadius = 0.0f;
  float wheelBase = 0.0f;     // each wheel this far from the build point
  float centreDrop = 0.0f;    // the chassis's centre of mass lowered by
  float centreShiftX = 0.0f;  // and moved forward by
};

BikeTuning tuneMotocross(const BikeLevels& levels);
BikeTuning tuneQuad(const BikeLevels& levels);
// The mini bike: both wheels driven, the centre moving back and down with
// the suspension.
BikeTuning tuneMiniBike(const BikeLevels& levels);
// The mini bike's rev build-up per second: faster in the heat (climate 0),
// slower in the cold (2).
float miniBikeRevRate(int engineLevel, int climate);
