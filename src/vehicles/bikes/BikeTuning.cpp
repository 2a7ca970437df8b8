#include "vehicles/bikes/BikeTuning.h"

#include <algorithm>

#include "vehicles/core/PlayerCarFourWheeler.h"

namespace {
// What the two share; the quad then changes its own values.
BikeTuning common(const BikeLevels& levels) {
  BikeTuning t;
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
  t.frontDriveShare = static_cast<float>(levels.fourth - 1) * 0.0555556f;
  t.wheelRadius = 0.6f;
  return t;
}
