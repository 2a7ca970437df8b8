/*
 * Turns the firing flags and step counters into push, fuel cost and countable air time without
 * changing any of them.
 */
#include "vehicles/special/MoonLanderThrusters.h"

#include <algorithm>

float MoonLanderThrusters::thrust(int level) const {
  const MoonLanderThrusterRules& r = kThrusterRules;
  const int limit = r.rampStepsPerLevel * level - r.rampStepsPerLevel;
  // Level 1 has limit 0, so no ramp; level 4 stops at 30 steps, giving (1 + 2.3) * 0.95 = 3.135.
  const int n = std::max(std::min(thrustCount, limit), 0);
  const float push = (static_cast<float>(n) / r.rampSteps + r.thrustBase) * r.thrustFactor;
  return both() ? push * 2.0f : push;
}

float MoonLanderThrusters::force(int level, float gravity) const {
  return (kThrusterRules.gravityBase - kThrusterRules.gravityShare * gravity) * thrust(level);
}

int MoonLanderThrusters::fuelUnits() const {
  const MoonLanderThrusterRules& r = kThrusterRules;
  int m = static_cast<int>(static_cast<float>(flightThrustCount - r.fuelFreeSteps) * 0.1f);
  // The cap comes before the doubling, so both thrusters together can cost 10 units.
  m = std::min(m, r.fuelUnitCap);
  return both() ? m * 2 : m;
}

int MoonLanderThrusters::shownAirFrames(int airFrames) const {
  if (thrustCount > 0 || timeSinceThrust < kThrusterRules.airTimeGrace) return 0;
  return airFrames;
}
