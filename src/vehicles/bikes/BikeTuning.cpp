/*
 * Turns upgrade levels into handling values for three vehicles. tuneMotocross and tuneQuad both
 * begin with common() and then add what is theirs, so a change in common() reaches both;
 * tuneMiniBike sets its values without it.
 */
#include "vehicles/bikes/BikeTuning.h"

#include <algorithm>

#include "vehicles/core/PlayerCarFourWheeler.h"

namespace {
// What the two share; the quad then changes its own values.
BikeTuning common(const BikeLevels& levels) {
  BikeTuning t;
  // Damping stops changing at level 14, while centreDrop below goes on with the level.
  t.suspensionDamping = repeatMul(0.2f, 1.11f, std::min(levels.suspension, 14));
  t.turboMax = repeatMul(0.5f, 1.15f, levels.engine);
  t.turboRate = repeatMul(2.0f, 1.1f, levels.engine - 1);
  t.motorTorque = 15.0f;
  t.tireFriction = repeatMul(1.85f, 1.115f, levels.tires);
  t.wheelOffsetY = -0.2f;
  t.wheelBase = 1.25f;
  t.centreDrop = static_cast<float>(levels.suspension - 1) * 0.045f;
  return t;
}
}  // namespace

BikeTuning tuneMotocross(const BikeLevels& levels) {
  BikeTuning t = common(levels);
  t.suspensionFrequency = 3.5f;
  t.motorSpeed = repeatMul(28.0f, 1.05f, levels.engine);
  t.airRotationSpeed = repeatMul(0.8f, 1.15f, levels.fourth - 1);
  t.frontDriveShare = 0.0f;
  t.wheelRadius = 0.5f;
  return t;
}

BikeTuning tuneQuad(const BikeLevels& levels) {
  BikeTuning t = common(levels);
  t.suspensionFrequency = 3.25f;
  t.motorSpeed = repeatMul(25.0f, 1.05f, levels.engine);
  t.airRotationSpeed = 1.399205f;
  // Level 1 gives no front drive and level 10 gives 9 * 0.0555556, about 0.5.
  t.frontDriveShare = static_cast<float>(levels.fourth - 1) * 0.0555556f;
  t.wheelRadius = 0.6f;
  return t;
}

BikeTuning tuneMiniBike(const BikeLevels& levels) {
  BikeTuning t;
  t.suspensionDamping = repeatMul(0.25f, 1.11f, std::min(levels.suspension, 15));
  // Needs the damping set just above; a damping of 0.5 gives 4 + 1 = 5.
  t.suspensionFrequency = 4.0f + 2.0f * t.suspensionDamping;
  t.motorSpeed = repeatMul(35.0f, 1.02f, levels.engine);
  t.turboMax = repeatMul(0.5f, 1.1f, levels.engine);
  t.turboRate = repeatMul(0.6f, 1.1f, levels.engine - 1);
  t.tireFriction = repeatMul(0.9f, 1.11f, levels.tires);
  t.motorTorque = 35.0f;
  t.frontDriveShare = 0.4f;
  t.airRotationSpeed = 2.1f;
  t.wheelOffsetY = -0.3f;
  t.wheelRadius = 0.37f;
  t.wheelBase = 0.65f;
  const int lift = levels.suspension - 1;
  // Level 1 shifts by -0.02, level 5 by 0, and higher levels go positive.
  t.centreShiftX = static_cast<float>(0.005 * lift - 0.02);
  t.centreDrop = 0.025f * static_cast<float>(lift);
  return t;
}

float miniBikeRevRate(int engineLevel, int climate) {
  // Engine level 5 gives 0.05 + 0.0375 = 0.0875, then 0.109375 in climate 0 or 0.04375 in climate
  // 2; other climates leave it.
  float rate = 0.05f + static_cast<float>(engineLevel) * 0.12f * 0.0625f;
  if (climate == 0) rate *= 1.25f;
  if (climate == 2) rate *= 0.5f;
  return rate;
}
