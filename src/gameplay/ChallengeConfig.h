#pragma once
// The daily challenge's tunables: goal range, reward, attempts, entry fee,
// densities, per-slot multipliers and seeds. Defaults here; the remote
// setting "ch_conf" may replace any of them.
#include <array>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kChallengeSlots = 7;
// No day's goal is shorter (one step of the goal's rounding, so never 0 m)
// and no reward smaller; a configuration that could draw less is refused.
inline constexpr int kShortestChallengeGoal = 100;  // metres
inline constexpr int kSmallestChallengeReward = 1;  // gems

struct ChallengeConfig {
  // How randomSeed moves on after a new day: 0 adds the day, 1 draws it, others keep it.
  int seedMode = 0;
  int randomSeed = 1;
  int distanceMin = 3000;
  int distanceMax = 6000;
  int distanceStep = 500;
  int distanceMode = 0;  // 1 scales the whole draw, others only the part above the minimum
  int rewardMode = 2;    // 1 proportional to the goal, others a random reward
  int rewardMin = 100;
  int rewardMax = 200;
  int rewardStep = 10;
  int coinRewardMin = 100000;
  int coinRewardMax = 300000;
  int coinRewardStep = 20000;
  bool videoRaisesReward = true;
  int videoRewardGems = 50;
  int videoRewardCoins = 50000;
  int freeAttempts = 5;
  int entryFeeGems = 2;
  int entryFeeCoins = 10000;
  int entryFeeMode = 2;
  int entryFeeMixed = 1;
  int coinDensity = 20;  // percent
  // On the challenge stage a gem comes with every gemInterval-th placement.
  int gemInterval = 4;
  std::array<int, kChallengeSlots> rewardMultiplier{100, 100, 100, 80, 100, 100, 80};    // percent
  std::array<int, kChallengeSlots> distanceMultiplier{80, 80, 80, 100, 80, 80, 100};  // percent
  std::array<int, kChallengeSlots> slotSeeds{};
  // (day of year, seed), in the order given.
  std::vector<std::pair<int, int>> customSeeds;
};

// One day's draw.
struct ChallengeDraw {
  int goal = 0;    // metres
  int reward = 0;  // gems
};

// The goal and reward of `slot`, drawn from the game's generator as the
// caller seeded it.
ChallengeDraw drawChallenge(const ChallengeConfig& config, int slot);
// The shortest goal `config` can draw for `slot`, and the smallest reward.
int shortestChallengeGoal(const ChallengeConfig& config, int slot);
int smallestChallengeReward(const ChallengeConfig& config);

// Applies the remote text (base64 of the scrambled JSON) over `config`.
// Keys of the wrong type keep their value; out-of-contract values fall back
// to the defaults, with a log line. False, with `config` untouched, when the
// text is empty, does not decode to a JSON object or does not parse.
bool applyChallengeConfigText(const std::string& remoteText, ChallengeConfig& config);
