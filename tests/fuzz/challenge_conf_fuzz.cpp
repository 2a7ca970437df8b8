// The daily challenge's remote configuration: any text leaves a usable
// configuration (non-empty ranges, positive multipliers, a fee of at least
// one gem). Inputs that begin like JSON are encoded first, so the JSON
// reader and its type checks are reached as well as the decoding.
#include <cstdlib>

#include "FuzzSupport.h"
#include "gameplay/ChallengeConfig.h"
#include "gameplay/ChallengeScramble.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text = fuzz::text(data, size);
  if (!text.empty() && (text[0] == '{' || text[0] == '[')) text = encodeChallengeConfig(text);
  ChallengeConfig config;
  applyChallengeConfigText(text, config);
  bool usable = config.distanceMax > config.distanceMin && config.rewardMax > config.rewardMin &&
                config.entryFeeGems >= 1;
  for (int slot = 0; slot < kChallengeSlots; ++slot)
    usable = usable && config.distanceMultiplier[slot] > 0 && config.rewardMultiplier[slot] > 0;
  if (!usable) std::abort();
  return 0;
}
