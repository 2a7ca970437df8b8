/*
 * Turns four upgrade levels and their maximum levels into one set of chopper numbers, without
 * touching any other state. Engine, tyre and air values grow by repeated multiplication, while
 * fork and seat sizes are linear steps from level 1. The fork's extension is worked out early
 * because the long-fork choice, the reach, the depth and the spring all depend on it.
 */
#include "vehicles/bikes/ChopperTuning.h"

#include <algorithm>

#include "vehicles/core/PlayerCarFourWheeler.h"

namespace {
constexpr float kDegreesToRadians = 0.0174533f;
// A maximum of zero or less gives 0 instead of a division by zero.
float fraction(int level, int max) { return max > 0 ? static_cast<float>(level) / static_cast<float>(max) : 0.0f; }
}  // namespace

ChopperTuning tuneChopper(const BikeLevels& levels, const ChopperMaxLevels& max) {
  using T = ChopperTuning;
  ChopperTuning t;
  const int e = levels.engine;
  const int s = levels.suspension;
  const int seat = levels.tires;  // the seat takes the third upgrade slot
  const int f = levels.fourth;
  BikeTuning& b = t.bike;
  // The suspension level counts only up to 14 here, whatever max.suspension says.
  b.suspensionFrequency = repeatMul(4.25f, 1.04f, std::min(s, 14));
  b.suspensionDamping = repeatMul(0.2f, 1.12f, std::min(s, 14));
  b.motorSpeed = repeatMul(25.0f, 1.075f, e);
  b.turboMax = repeatMul(0.5f, 1.15f, e);
  b.turboRate = repeatMul(2.0f, 1.1f, e - 1);
  b.tireFriction = repeatMul(1.85f, 1.115f, e);
  b.airRotationSpeed = repeatMul(2.0f, 1.15f, f - 1);
  b.frontDriveShare = fraction(f, max.fork) * 0.5f;
  b.motorTorque = 15.0f;
  b.wheelOffsetY = -0.2f;
  b.wheelRadius = 0.5f;
  b.wheelBase = 1.25f;
  b.centreDrop = static_cast<float>(s - 1) * 0.045f;

  // Seat 1 of 10 gives 0.65 and seat 10 gives 2.
  t.seatDurability = fraction(seat, max.seat) * 1.5f + 0.5f;
  const float forkStep = max.fork > 0 ? (T::kForkExtensionMax - T::kForkExtensionMin) / static_cast<float>(max.fork)
                                      : 0.0f;
  // With ten levels a step is 0.7: level 4 gives 2.1, still short, level 5 gives 2.8 and is long,
  // and level 10 ends at 6.3.
  t.forkExtension = forkStep * static_cast<float>(f - 1);
  t.longFork = t.forkExtension > T::kLongForkExtension;
  t.forkReach = t.forkExtension + T::kForkHalfLength;
  t.forkDepth = std::max(0.0f, t.forkExtension * 0.5f + 0.1657625f - T::kForkHalfLength);
  t.forkLift = fraction(f - 1, max.fork) * 0.7f;
  t.forkSpringHz = T::kShortForkSpringHz;
  // Rises from 4 at suspension 1 to 10 at the maximum; the test also avoids dividing by zero.
  if (t.longFork && max.suspension > 1)
    t.forkSpringHz = T::kForkSpringHzMin + (T::kForkSpringHzMax - T::kForkSpringHzMin) /
                                               static_cast<float>(max.suspension - 1) * static_cast<float>(s - 1);
  t.forkHingeLower = -25.0f * kDegreesToRadians * fraction(f, max.fork);
  t.forkHingeUpper = 10.0f * kDegreesToRadians * fraction(f, max.fork);

  const float seatStep = max.seat > 0 ? (T::kSeatLengthMax - T::kSeatLengthMin) / static_cast<float>(max.seat) : 0.0f;
  // Low levels are clamped: seat 1 gives 1.4 - 1.62406, so 0, while seat 10 of 10 gives about
  // 2.116.
  t.seatLength = std::max(0.0f, seatStep * static_cast<float>(seat - 1) + T::kSeatLengthMin - 1.62406f);
  t.seatExtra = std::max(0.0f, t.seatLength * 0.5f + 0.10150375f - T::kSeatTubeHalf);
  return t;
}
