#pragma once
// The chopper's numbers from its four upgrade levels (engine, suspension,
// seat, fork) and the catalogue's maximum levels: the bike tuning, the
// fork's and the sissy bar's geometry and the bar's durability. Pure, so
// every level can be checked.
#include "vehicles/bikes/BikeTuning.h"

struct ChopperMaxLevels {
  int engine = 12;
  int suspension = 14;
  int seat = 10;
  int fork = 10;
};

struct ChopperTuning {
  static constexpr float kForkExtensionMin = 0.0f;
  static constexpr float kForkExtensionMax = 7.0f;
  static constexpr float kForkSpringHzMin = 4.0f;
  static constexpr float kForkSpringHzMax = 10.0f;
  static constexpr float kShortForkSpringHz = 9.0f;
  static constexpr float kSeatLengthMin = 1.4f;
  static constexpr float kSeatLengthMax = 4.0f;
  // Half the fork piece's own length; a fork extended past twice that is long.
  static constexpr float kForkHalfLength = 1.3261f;
  static constexpr float kLongForkExtension = 2.6522f;
  static constexpr float kSeatTubeHalf = 0.81203f;

  BikeTuning bike;
  float seatDurability = 0.0f;  // seconds of obstacle contact the bar survives
  float forkExtension = 0.0f;
  bool longFork = false;
  float forkReach = 0.0f;  // extension + the fork's half length
  float forkDepth = 0.0f;  // d: how far the fork boxes reach past their half length
  float forkLift = 0.0f;   // the fork mount's extra travel
  float forkSpringHz = 0.0f;
  float forkHingeLower = 0.0f;  // long fork only, radians
  float forkHingeUpper = 0.0f;
  float seatLength = 0.0f;  // L: the sissy bar's growth
  float seatExtra = 0.0f;   // e2: the tubes' boxes past their half length
};

ChopperTuning tuneChopper(const BikeLevels& levels, const ChopperMaxLevels& max);
