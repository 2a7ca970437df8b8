#pragma once
// What the game reads of the display it runs on: the resolution tier and
// label scale chosen at start-up, the measured window and the application's
// fixed presentation choices. The application fills them at start-up and
// resets them when it is made and when it goes, so without one (tests,
// tools) they are the defaults below.
#include <cstdint>
#include <string>

struct DisplayFacts {
  int resolutionTier = 1;   // 0 low, 1 normal, 2 high resolution
  float labelScale = 1.0f;  // 2.05 for tier 0, 1.0 for tier 1, 0.45 for tier 2
  int screenLongSide = 0;   // longer window side in pixels, measured at start-up; 0 unmeasured
  int menuVariant = 0;      // 0: a run's end goes back to the menu tab it was started from
  bool fastNightShaders = false;  // night lights without the head lamp's cone
};

DisplayFacts& displayFacts();

// Whether HD art and fonts are used: always, except on a phone whose
// application memory limit is 400 MiB or less.
bool useHDAssets();
// The same rule for a given device family name and memory limit in bytes.
bool useHDAssetsFor(const std::string& deviceFamily, std::uint64_t memoryLimitBytes);
