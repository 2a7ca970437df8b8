/*
 * Reads the remote challenge settings and draws a goal and a reward from them. The text is
 * decoded, unscrambled and parsed; usable members overwrite fields one by one, and enforceContract
 * then replaces values the draw could not work with. drawChallenge relies on that, since it takes
 * remainders by the ranges and may divide by them. Its numbers come from gameRand, so the order
 * and count of those calls are part of the result.
 */
#include "gameplay/ChallengeConfig.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "cocos2d.h"
#include "foundation/Base64.h"
#include "foundation/GameRandom.h"
#include "gameplay/ChallengeScramble.h"
#include "platform/JsonText.h"

namespace {

void readInt(const Json::Value& root, const char* key, int& field) {
  // Members are optional, so an absent one is passed over silently; without this test it would be
  // logged as malformed.
  if (!root.isMember(key)) return;
  const Json::Value& value = root[key];
  // isInt also takes a whole-number double within range; anything else keeps the field.
  if (value.isInt())
    field = value.asInt();
  else
    cocos2d::CCLog("ch_conf: %s is not a whole number; kept", key);
}

void readBool(const Json::Value& root, const char* key, bool& field) {
  if (!root.isMember(key)) return;
  const Json::Value& value = root[key];
  // Takes 0 and 1 as well as false and true; any other whole number in int range counts as true.
  // Text such as "true" is refused.
  if (value.isBool() || value.isInt())
    field = value.asBool();
  else
    cocos2d::CCLog("ch_conf: %s is not a flag; kept", key);
}

void readSlotSeeds(const Json::Value& root, ChallengeConfig& config) {
  if (!root.isMember("ChLSeedVal")) return;
  const Json::Value& seeds = root["ChLSeedVal"];
  if (!seeds.isArray()) {
    cocos2d::CCLog("ch_conf: ChLSeedVal is not a list; kept");
    return;
  }
  // Extra seeds are ignored, which keeps the index inside the array; a short list leaves the
  // remaining slots as they were. A bad element is skipped without shifting the ones after it.
  const Json::ArrayIndex count = std::min<Json::ArrayIndex>(seeds.size(), kChallengeSlots);
  for (Json::ArrayIndex i = 0; i < count; ++i)
    if (seeds[i].isInt()) config.slotSeeds[i] = seeds[i].asInt();
}

// A member of an entry: 0 when absent, false when present but not a whole number.
bool entryInt(const Json::Value& entry, const char* key, int& out) {
  out = 0;
  if (!entry.isMember(key)) return true;
  if (!entry[key].isInt()) return false;
  out = entry[key].asInt();
  return true;
}

void readCustomSeeds(const Json::Value& root, ChallengeConfig& config) {
  if (!root.isMember("ChLCusSeedVal")) return;
  const Json::Value& entries = root["ChLCusSeedVal"];
  if (!entries.isArray()) {
    cocos2d::CCLog("ch_conf: ChLCusSeedVal is not a list; kept");
    return;
  }
  for (const Json::Value& entry : entries) {
    int day = 0, seed = 0;
    if (!entry.isObject() || !entryInt(entry, "id", day) || !entryInt(entry, "seed", seed)) {
      cocos2d::CCLog("ch_conf: a custom seed entry is not {\"id\": n, \"seed\": n}; skipped");
      continue;
    }
    // Appends, so a second text applied to the same config adds to the first one's seeds. An entry
    // with only an id of 5 is stored as day 5, seed 0.
    config.customSeeds.emplace_back(day, seed);
  }
}

// A range whose draw takes a remainder by max - min must be non-empty and
// its width must fit an int.
bool usableRange(int min, int max) {
  // Widened before subtracting: -2000000000 to 2000000000 is 4000000000 wide, which would overflow
  // an int and is refused here.
  const std::int64_t width = static_cast<std::int64_t>(max) - min;
  return width > 0 && width <= INT_MAX;
}

// trunc toward zero; NaN gives 0 and values beyond int saturate, so a wild
// configuration can never make the conversion undefined.
int truncToInt(float v) {
  // Has to come first: NaN fails both comparisons below and would reach the cast.
  if (std::isnan(v)) return 0;
  // INT_MAX has no exact float and would round up to this power of two, so the limit itself
  // already saturates.
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

// The same round to tens or hundreds in single precision, as drawn.
int roundTo(int value, float step) { return truncToInt(std::roundf(static_cast<float>(value) / step) * step); }

// Keeps a slot outside the range from indexing past the multiplier arrays; it uses the nearest
// slot's values.
int slotFor(int index) { return std::clamp(index, 0, kChallengeSlots - 1); }

float percentOf(int percent) { return static_cast<float>(percent) / 100.0f; }

// The goal before its rounding, from the generator's value `drawn`.
int goalOf(const ChallengeConfig& config, int slot, int drawn) {
  const int range = config.distanceMax - config.distanceMin;  // positive: the reader sees to it
  const float distanceMul = percentOf(config.distanceMultiplier[slotFor(slot)]);
  // Mode 1 scales the whole distance, other modes only the drawn part. For 1000..3000, a
  // multiplier of 150 and a drawn 2500, the remainder is 500: mode 1 gives 1500 * 1.5 = 2250, the
  // others 500 * 1.5 + 1000 = 1750.
  if (config.distanceMode == 1)
    return truncToInt(static_cast<float>(static_cast<std::int64_t>(config.distanceMin) + drawn % range) * distanceMul);
  return truncToInt(static_cast<float>(drawn % range) * distanceMul + static_cast<float>(config.distanceMin));
}

// Restores all four together because the shortest goal depends on their combination; one default
// among remote values could still fall short.
void useDefaultDistances(ChallengeConfig& config) {
  const ChallengeConfig defaults;
  config.distanceMin = defaults.distanceMin;
  config.distanceMax = defaults.distanceMax;
  config.distanceMode = defaults.distanceMode;
  config.distanceMultiplier = defaults.distanceMultiplier;
}

void enforceFloors(ChallengeConfig& config) {
  const ChallengeConfig defaults;
  // Tests the reward after rounding: a minimum of 14 can pay 10, a minimum of 15 pays at least 20.
  const int reward = smallestChallengeReward(config);
  if (reward < kSmallestChallengeReward) {
    cocos2d::CCLog("ch_conf: rewards %d..%d could pay %d gems, below %d; using %d..%d", config.rewardMin,
                   config.rewardMax, reward, kSmallestChallengeReward, defaults.rewardMin, defaults.rewardMax);
    // Both ends are replaced, as a default minimum could lie above a remote maximum.
    config.rewardMin = defaults.rewardMin;
    config.rewardMax = defaults.rewardMax;
  }
  if (config.videoRewardGems < kSmallestChallengeReward) {
    cocos2d::CCLog("ch_conf: the video reward %d is below %d gems; using %d", config.videoRewardGems,
                   kSmallestChallengeReward, defaults.videoRewardGems);
    config.videoRewardGems = defaults.videoRewardGems;
  }
  for (int slot = 0; slot < kChallengeSlots; ++slot) {
    const int goal = shortestChallengeGoal(config, slot);
    if (goal >= kShortestChallengeGoal) continue;
    cocos2d::CCLog("ch_conf: slot %d could set a goal of %d m, below %d m; using the default distances", slot, goal,
                   kShortestChallengeGoal);
    useDefaultDistances(config);
    // The defaults now apply to every slot, so the other slots need no check of their own.
    break;
  }
}

void enforceContract(ChallengeConfig& config) {
  const ChallengeConfig defaults;
  // Checked on the finished config, not per member: a text that sends only a minimum can put it
  // above the maximum already there.
  if (!usableRange(config.distanceMin, config.distanceMax)) {
    cocos2d::CCLog("ch_conf: distance range %d..%d is empty; using %d..%d", config.distanceMin,
                   config.distanceMax, defaults.distanceMin, defaults.distanceMax);
    config.distanceMin = defaults.distanceMin;
    config.distanceMax = defaults.distanceMax;
  }
  if (!usableRange(config.rewardMin, config.rewardMax)) {
    cocos2d::CCLog("ch_conf: reward range %d..%d is empty; using %d..%d", config.rewardMin, config.rewardMax,
                   defaults.rewardMin, defaults.rewardMax);
    config.rewardMin = defaults.rewardMin;
    config.rewardMax = defaults.rewardMax;
  }
  for (int slot = 0; slot < kChallengeSlots; ++slot) {
    int& distance = config.distanceMultiplier[slot];
    // Reward mode 1 divides by this multiplier, and the shortest goal is found on the assumption
    // that goals grow with the draw, so zero and negative values cannot stay.
    if (distance <= 0) {
      cocos2d::CCLog("ch_conf: distance multiplier %d of slot %d is not positive; using %d", distance, slot,
                     defaults.distanceMultiplier[slot]);
      distance = defaults.distanceMultiplier[slot];
    }
    int& reward = config.rewardMultiplier[slot];
    if (reward <= 0) {
      cocos2d::CCLog("ch_conf: reward multiplier %d of slot %d is not positive; using %d", reward, slot,
                     defaults.rewardMultiplier[slot]);
      reward = defaults.rewardMultiplier[slot];
    }
  }
  // A fee below one gem would sell attempts for nothing or pay gems out.
  if (config.entryFeeGems < 1) {
    cocos2d::CCLog("ch_conf: entry fee %d is below one gem; using %d", config.entryFeeGems, defaults.entryFeeGems);
    config.entryFeeGems = defaults.entryFeeGems;
  }
  // Last, because it works out goals and rewards from the ranges and multipliers settled above.
  enforceFloors(config);
}

}  // namespace

// Expects a config with non-empty ranges and positive multipliers, as enforceContract leaves it.
ChallengeDraw drawChallenge(const ChallengeConfig& config, int slot) {
  const int index = slotFor(slot);
  const float distanceMul = percentOf(config.distanceMultiplier[index]);
  const float rewardMul = percentOf(config.rewardMultiplier[index]);
  const int range = config.distanceMax - config.distanceMin;

  ChallengeDraw draw;
  // The goal takes the first random number and is rounded before the reward is derived, so in
  // reward mode 1 the reward fits the goal as shown.
  draw.goal = roundTo(goalOf(config, slot, gameRand()), 100.0f);

  const int rewardRange = config.rewardMax - config.rewardMin;  // positive, as the range above
  int reward;
  // Mode 1 pays by how far the goal lies within its scaled range. For 1000..3000 at 150 percent, a
  // goal of 3000 is (3000 - 1500) / 3000 = 0.5; with rewards 100..500 that gives 300, and a reward
  // multiplier of 150 makes it 450.
  if (config.rewardMode == 1) {
    const float share = (static_cast<float>(draw.goal) - static_cast<float>(config.distanceMin) * distanceMul) /
                        (static_cast<float>(range) * distanceMul);
    // The share can leave 0..1, through the goal's rounding or a distance mode that scales
    // differently, so the sum is made in 64 bits and clamped before the conversion.
    const std::int64_t raised = std::int64_t{truncToInt(share * static_cast<float>(rewardRange))} + config.rewardMin;
    reward = truncToInt(static_cast<float>(std::clamp<std::int64_t>(raised, INT_MIN, INT_MAX)) * rewardMul);
  } else {
    // Draws a second random number and scales only the drawn part, not the minimum.
    reward = truncToInt(static_cast<float>(gameRand() % rewardRange) * rewardMul + static_cast<float>(config.rewardMin));
  }
  // The multiplier can carry the reward past its range: with 100..500 and 200 percent, a drawn 350
  // gives 800 and is cut to 500.
  reward = std::clamp(roundTo(reward, 10.0f), config.rewardMin, config.rewardMax);
  // Clamping can return a bound that is not a multiple of ten: 504 becomes 500, and 505 becomes
  // 510.
  draw.reward = roundTo(reward, 10.0f);
  return draw;
}

// Both draws grow with the generator's value, so the smallest comes from 0.
int shortestChallengeGoal(const ChallengeConfig& config, int slot) {
  return roundTo(goalOf(config, slot, 0), 100.0f);
}

// The reward is clamped to its range before its last rounding.
int smallestChallengeReward(const ChallengeConfig& config) { return roundTo(config.rewardMin, 10.0f); }

// A false result leaves config untouched. True means only that a JSON object was read; members may
// still have been skipped or replaced by defaults.
bool applyChallengeConfigText(const std::string& remoteText, ChallengeConfig& config) {
  if (remoteText.empty()) return false;
  std::string json = base64Decode(remoteText);
  // Works in place on the decoded bytes, so it has to stand between decoding and parsing.
  scrambleChallengeConfig(json);

  const std::optional<Json::Value> parsed = json.empty() ? std::nullopt : platform::parseJson(json);
  if (!parsed) {
    cocos2d::CCLog("ch_conf: not readable; the defaults stay");
    return false;
  }
  const Json::Value& root = *parsed;
  if (!root.isObject()) {
    cocos2d::CCLog("ch_conf: not a JSON object; the defaults stay");
    return false;
  }

  readInt(root, "ChRSMode", config.seedMode);
  readInt(root, "ChRS", config.randomSeed);
  readInt(root, "ChDMin", config.distanceMin);
  readInt(root, "ChDMax", config.distanceMax);
  readInt(root, "ChDStep", config.distanceStep);
  readInt(root, "ChDMode", config.distanceMode);
  readInt(root, "ChRMode", config.rewardMode);
  readInt(root, "ChRGMin", config.rewardMin);
  readInt(root, "ChRGMax", config.rewardMax);
  readInt(root, "ChRGStep", config.rewardStep);
  readInt(root, "ChRCMin", config.coinRewardMin);
  readInt(root, "ChRCMax", config.coinRewardMax);
  readInt(root, "ChRCStep", config.coinRewardStep);
  readBool(root, "ChVideoHR", config.videoRaisesReward);
  readInt(root, "ChVideoRGV", config.videoRewardGems);
  readInt(root, "ChVideoRCV", config.videoRewardCoins);
  readInt(root, "ChFAtt", config.freeAttempts);
  readInt(root, "ChEGF", config.entryFeeGems);
  readInt(root, "ChECF", config.entryFeeCoins);
  readInt(root, "ChEFMode", config.entryFeeMode);
  readInt(root, "ChEFMixed", config.entryFeeMixed);
  readInt(root, "ChLCDen", config.coinDensity);
  readInt(root, "ChLGDen", config.gemInterval);
  for (int slot = 0; slot < kChallengeSlots; ++slot) {
    // Keys count from one: slot 0 reads ChL1Mul here and ChL1DisMul in the next loop.
    const std::string n = std::to_string(slot + 1);
    readInt(root, ("ChL" + n + "Mul").c_str(), config.rewardMultiplier[slot]);
  }
  for (int slot = 0; slot < kChallengeSlots; ++slot) {
    const std::string n = std::to_string(slot + 1);
    readInt(root, ("ChL" + n + "DisMul").c_str(), config.distanceMultiplier[slot]);
  }
  readSlotSeeds(root, config);
  readCustomSeeds(root, config);
  // Runs after all reads, whatever they skipped, so the caller gets a config the draw can use.
  enforceContract(config);
  return true;
}
