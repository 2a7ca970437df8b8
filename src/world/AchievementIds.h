/*
 * Gives each fixed achievement the number that reporters pass to AchievementReporter as a plain
 * int. The values are identities, not thresholds: TOTAL_DISTANCE_10_000 is 1. Together with the
 * mastery records they fill 0 to 80 without a gap or a duplicate, so a new achievement needs a
 * number above 80. Since the compiler does not notice two constants with the same value, a clash
 * would silently report the wrong achievement.
 */
#pragma once
// The numeric ids of the fixed achievements, one place for every reporter.
// The mastery records (one per vehicle) take 28-55, 68, 70, 72, 77 and 80.
namespace AchievementIds {

inline constexpr int TOTAL_DISTANCE_1_000 = 0;
inline constexpr int TOTAL_DISTANCE_10_000 = 1;
inline constexpr int TOTAL_DISTANCE_100_000 = 2;
inline constexpr int TOTAL_DISTANCE_1_000_000 = 3;
inline constexpr int STAGES_UNLOCKED_2 = 4;
inline constexpr int STAGES_UNLOCKED_5 = 5;
inline constexpr int STAGES_UNLOCKED_10 = 6;
inline constexpr int STAGES_UNLOCKED_ALL = 7;
inline constexpr int VEHICLES_UNLOCKED_2 = 8;
inline constexpr int VEHICLES_UNLOCKED_5 = 9;
inline constexpr int VEHICLES_UNLOCKED_10 = 10;
inline constexpr int VEHICLES_UNLOCKED_ALL = 11;
inline constexpr int VEHICLES_UPGRADED_1 = 12;
inline constexpr int VEHICLES_UPGRADED_5 = 13;
inline constexpr int VEHICLES_UPGRADED_10 = 14;
inline constexpr int VEHICLES_UPGRADED_ALL = 15;
inline constexpr int TOTAL_FLIPS_10 = 16;
inline constexpr int TOTAL_FLIPS_100 = 17;
inline constexpr int TOTAL_FLIPS_1_000 = 18;
inline constexpr int TOTAL_BACKFLIPS_10 = 19;
inline constexpr int TOTAL_BACKFLIPS_100 = 20;
inline constexpr int TOTAL_BACKFLIPS_1_000 = 21;
inline constexpr int TOTAL_NECKFLIPS_5 = 22;
inline constexpr int TOTAL_NECKFLIPS_10 = 23;
inline constexpr int TOTAL_NECKFLIPS_50 = 24;
inline constexpr int SINGLE_RUN_100_000 = 25;
inline constexpr int SINGLE_RUN_1_000_000 = 26;
inline constexpr int SHARE_RESULT = 27;
// Jumps from 27 to 56 because the mastery records hold 28 to 55.
inline constexpr int PICKUP_FUEL_WITH_EMPTY_TANK = 56;
inline constexpr int NECKFLIP_WITHIN_5S = 57;
inline constexpr int FLIPS_IN_ONE_RUN_10 = 58;
inline constexpr int BACKFLIPS_IN_ONE_RUN_10 = 59;
inline constexpr int WATCH_CREDITS = 60;
inline constexpr int DETACH_ALL_CARRIAGES = 61;
inline constexpr int NUCLEAR_SECRET = 62;
inline constexpr int TOTAL_PUMPKINS = 63;
inline constexpr int TOTAL_PRESENTS = 64;
inline constexpr int TROLL_MASTER = 65;
inline constexpr int TOTAL_PACKAGES = 66;
inline constexpr int SEASONS_YEARS_COMPLETED = 67;
// From here single mastery numbers lie in between: 68, 70, 72 and 77 are taken and must not be
// used to close the gaps.
inline constexpr int SKIJUMP_JUMPS_COMPLETED = 69;
inline constexpr int CHALLENGE_DISTANCE_COMPLETED = 71;
inline constexpr int JUNGLE_KING = 73;
inline constexpr int TREASURE_HUNTER = 74;
inline constexpr int HIP_HOPPER = 75;
inline constexpr int GRASSHOPPER = 76;
inline constexpr int NEON_KING = 78;
inline constexpr int LIFTOFF = 79;

}  // namespace AchievementIds
