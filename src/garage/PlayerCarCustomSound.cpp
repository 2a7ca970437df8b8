// The garage car's engine and turbo loops follow revs, throttle and boost;
// each engine kind has its own mix.
#include <algorithm>

#include "foundation/Easing.h"
#include "garage/PlayerCarCustom.h"

namespace {

struct LoopMix {
  float engineVolume, engineRate, turboVolume, turboRate;
};

// The playback rate never drops below half speed, whatever the kind; only the upper limit differs.
float clampRate(float v, float top) { return std::clamp(v, 0.5f, top); }

// e is 1 while the engine runs and 0 otherwise, so a running engine at rpm 1 sits on the lowest
// rate. At rpm 7 the plain rate is 6 * 0.15 + 0.5 = 1.4 and the plain volume (0.5 - 0.2) * 0.3 =
// 0.09: the loop gets quieter as it speeds up.
LoopMix mixOf(int kind, float rpm, float e, float throttle, float b, float r) {
  const float plainRate = clampRate((rpm - e) * 0.15f + 0.5f, 2.0f);
  const float plainVolume = (0.5f - (plainRate - 0.5f) / 4.5f) * 0.3f;
  const float plainTurboVolume = std::clamp(0.5f * b + 0.05f, 0.0f, 1.0f) * 0.95f * 0.4f * (0.7f + 0.5f * (1.0f - throttle));
  const float plainTurboRate = b / 6.0f + 0.75f;
  switch (kind) {
    case kEngineSoundElectric: {
      const float rate = clampRate((rpm - e) * 0.05f + 0.5f, 2.0f);
      return {0.37f + 0.15f * throttle, rate, applyEasing(3, r) * 0.4f, r + 1.0f};
    }
    case kEngineSoundHotrod: {
      const float rate = clampRate((rpm - e) * 0.05f + 0.5f, 1.5f);
      // The hotrod's second loop follows rpm and throttle instead of boost.
      return {(0.7f - (rate - 0.5f) / 8.5f) * 0.14f * 0.3f + 0.1f + 0.25f * throttle, rate,
              (0.2f * throttle + 0.25f) * rpm * 0.1f, clampRate((rpm - e) * 0.045f + 0.2f, 2.0f)};
    }
    case kEngineSoundDiesel:
      return {0.45f + 0.55f * throttle, clampRate((rpm - e) * 0.115f + 0.5f, 2.0f), plainTurboVolume, plainTurboRate};
    case kEngineSoundHovercraft:
      return {1.0f, clampRate(rpm * 0.15f + 0.5f, 2.0f), std::clamp(0.5f * b + 0.05f, 0.0f, 1.0f) * 0.75f * 0.6f,
              std::clamp(b, 0.0f, 2.0f)};
    case kEngineSoundTurbo:
      // This kind drives the turbo loop from the boost ratio, not the raw boost.
      return {plainVolume, plainRate, std::clamp(r, 0.0f, 1.0f), std::clamp(r + 1.0f, 1.0f, 2.0f)};
    default:
      return {plainVolume, plainRate, plainTurboVolume, plainTurboRate};
  }
}

}  // namespace

void PlayerCarCustom::updateEngineSounds() {
  // One playing loop is enough for both to be updated.
  if (!engineLoop.playing() && !turboLoop.playing()) return;
  const LoopMix mix = mixOf(stats.soundKind, rpm, engineRunning ? 1.0f : 0.0f, throttle, boost, boostRatio());
  // Volume first, then the rate.
  engineLoop.setVolume(mix.engineVolume);
  engineLoop.setRate(mix.engineRate);
  turboLoop.setVolume(mix.turboVolume);
  turboLoop.setRate(mix.turboRate);
}
