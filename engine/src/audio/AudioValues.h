#pragma once
// Limits on what reaches OpenAL: values computed from engine speed may be
// anything, and an out-of-range gain or pitch is an OpenAL error.
#include <algorithm>
#include <cmath>

namespace CocosDenshion::audio {

constexpr float kMinRate = 0.05f;
constexpr float kMaxRate = 8.0f;
constexpr int kEffectVoices = 32;

inline float clampVolume(float volume) {
  if (std::isnan(volume)) return 1.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

inline float clampRate(float rate) {
  if (std::isnan(rate)) return 1.0f;
  return std::clamp(rate, kMinRate, kMaxRate);
}

// Effect ids for the whole process, so an id kept across end() can never
// name a sound of the next engine. 0 and all bits set mean "no sound" to the game.
unsigned int takeEffectId();

}  // namespace CocosDenshion::audio
