/*
 * Moves a boost value held by the caller up or down once per update, within 0 to max.
 */
#include "vehicles/core/TurboBoost.h"

#include <algorithm>

#include "vehicles/core/LoopSound.h"

float TurboBoost::builtUp(float boost) const {
  return std::clamp(boost + (0.75f * boost + 0.35f) * rate / 60.0f, 0.0f, max);
}

float TurboBoost::decayed(float boost, float dt) const {
  return std::clamp(boost - (decayRate * boost * dt + decayFloor * dt), 0.0f, max);
}

// A boost of 0.3 gives 0, 1.05 gives 0.5, and 1.8 or more gives 1.
float TurboBoost::flutterShare(float boost) { return std::clamp((boost - 0.3f) / 1.5f, 0.0f, 1.0f); }

bool TurboBoost::step(float& boost, bool driven, float dt) {
  if (driven) {
    boost = builtUp(boost);
    holdTime += dt;
    return false;
  }
  // Tested before the hold time is cleared and the boost decays.
  const bool flutter = flutterVolume > 0.0f && earnsFlutter(boost, holdTime);
  if (flutter) LoopSound::playOnce("audio/turbo-flutter.ogg", flutterShare(boost) * flutterVolume, 2.0f);
  holdTime = 0.0f;
  boost = decayed(boost, dt);
  return flutter;
}
