// The daily challenge's remote configuration: any text leaves a usable
// configuration (non-empty ranges, positive multipliers, a fee of at least
// one gem, a video reward of at least one gem), and every slot draws a goal
// of at least the shortest and a reward of at least one gem. Inputs that
// begin like JSON are encoded first, so the JSON reader and its type checks
// are reached as well as the decoding.
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/GameRandom.h"
#include "gameplay/ChallengeConfig.h"
#include "gameplay/ChallengeScramble.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text = fuzz::text(data, size);
  if (!text.empty() && (text[0] == '{' || text[0] == '[')) text = encodeChallengeConfig(text);
  ChallengeConfig config;
  applyChallengeConfigText(text, config);
  bool usable = config.distanceMax > config.distanceMin && config.rewardMax > config.rewardMin &&
                config.entryFeeGems >= 1 && config.videoRewardGems >= kSmallestChallengeReward;
  for (int slot = 0; slot < kChallengeSlots; ++slot) {
    usable = usable && config.distanceMultiplier[slot] > 0 && config.rewardMultiplier[slot] > 0;
    // The draw at the generator's smallest value and at two others.
    usable = usable && shortestChallengeGoal(config, slot) >= kShortestChallengeGoal;
    for (std::uint32_t seed : {1u, 2u}) {
      gameSrand(seed + static_cast<std::uint32_t>(size));
      const ChallengeDraw draw = drawChallenge(config, slot);
      usable = usable && draw.goal >= kShortestChallengeGoal && draw.reward >= kSmallestChallengeReward;
    }
  }
  if (!usable) std::abort();
  return 0;
}
