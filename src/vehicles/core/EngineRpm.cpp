/*
 * Takes one explicit Euler step toward the target; spin counts by size, whatever its direction.
 */
#include "vehicles/core/EngineRpm.h"

#include <cmath>

float followEngineRpm(float rpm, bool driven, float rearWheelSpin, float idle, float dt) {
  if (!driven) return rpm + (idle - rpm) * dt * 3.0f;
  const float target = std::fabs(rearWheelSpin) / 5.0f + idle;
  return rpm + (target - rpm) * dt * 6.0f;
}
