// The neon road's generator: the shift register, its seeding from the
// vehicle, and what a section takes from it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "neon_support.h"

namespace {

using neon_test::NeonWorld;

// Steps from the current state until `target` comes up (at most a full period).
int stepsUntil(std::uint16_t target) {
  for (int k = 1; k <= 65536; ++k)
    if (neonRandomNext() == target) return k;
  return -1;
}

TEST(NeonGenerator, TapsGiveTheFullPeriodOf65535) {
  neonRandomSeed(0);
  const std::uint16_t first = neonRandomState();
  ASSERT_NE(first, 0);
  EXPECT_EQ(stepsUntil(first), 65535);
}

TEST(NeonGenerator, SeedingStartsFromTheSeedLess0x531FThenSkips100) {
  // Seed 0 starts at 0xACE1; one step of the register from there is 0x5670
  // (bits 0, 2, 3, 5 of 0xACE1 are 1, 0, 0, 1: the new top bit is 0).
  neonRandomSeed(0);
  EXPECT_EQ(stepsUntil(0xACE1), 65535 - 100);
  EXPECT_EQ(neonRandomNext(), 0x5670);
  // Seeds differing by the 16-bit wrap land on one state.
  neonRandomSeed(7);
  const std::uint16_t a = neonRandomState();
  neonRandomSeed(7 + 65536);
  EXPECT_EQ(neonRandomState(), a);
}

TEST(NeonGenerator, SeedPerVehicleIndex) {
  const struct { int index, seed; } cases[] = {{0, 0}, {1, 1}, {5, 5}, {31, 31}, {32, 33}, {33, 32},
                                                {34, 42}, {-1, 42}, {1000, 42}};
  for (const auto& c : cases) EXPECT_EQ(neonSeedForVehicle(c.index), c.seed) << c.index;
}

// How many draws the section took: steps from the state before to the state after.
int drawsBetween(std::uint16_t before, std::uint16_t after) {
  // Re-seeding is not needed: walk a copy by re-running the register from
  // `before` (restore it through a full period first).
  while (neonRandomState() != before) neonRandomNext();
  if (before == after) return 0;
  return stepsUntil(after);
}

TEST_F(NeonWorld, EachSectionDrawsExactlyItsShare) {
  for (int vehicle : {1, 5, 29, 33}) {
    seedFor(vehicle);
    for (int n = 0; n < 40; ++n) {
      const std::uint16_t before = neonRandomState();
      NeonTerrain* t = section(n);
      ASSERT_NE(t, nullptr);
      const std::uint16_t after = neonRandomState();
      const int shape = t->kind == 0 ? 8 : t->kind == 2 ? 1 : 0;
      const int size = t->kind == 4 ? 0 : 1;
      const int drawn = drawsBetween(before, after);
      // One draw for the kind plus redraws (train and sleigh), then the shape.
      EXPECT_GE(drawn, 1 + shape + size) << "vehicle " << vehicle << " section " << n;
      if (vehicle != 29 && vehicle != 33) {
        EXPECT_EQ(drawn, 1 + shape + size) << vehicle << " " << n;
      }
      while (neonRandomState() != after) neonRandomNext();
    }
  }
}

TEST_F(NeonWorld, OneVehicleAlwaysMeetsTheSameSections) {
  auto run = [this](int vehicle) {
    seedFor(vehicle);
    std::vector<std::vector<float>> sections;
    for (int n = 0; n < 30; ++n) {
      NeonTerrain* t = section(n);
      sections.push_back({static_cast<float>(t->kind), t->blockSize, t->w0, t->w1, static_cast<float>(t->p0),
                          static_cast<float>(t->p3), static_cast<float>(t->occurrence)});
    }
    return sections;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(NeonWorld, KindsOpenUpWithTheSectionNumber) {
  std::set<int> late;
  for (int vehicle = 0; vehicle < 34; ++vehicle) {
    seedFor(vehicle);
    for (int n = 0; n < 60; ++n) {
      const int kind = section(n)->kind;
      if (n < 4) {
        EXPECT_EQ(kind, 0) << "vehicle " << vehicle << " section " << n;
      }
      EXPECT_LE(kind, n / 4) << "vehicle " << vehicle << " section " << n;
      if (n >= 16) late.insert(kind);
    }
  }
  EXPECT_EQ(late, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(NeonWorld, TrainAndSleighNeverGetTheWaveOrTheJump) {
  for (int vehicle : {29, 33}) {
    seedFor(vehicle);
    for (int n = 0; n < 80; ++n) {
      const int kind = section(n)->kind;
      EXPECT_TRUE(kind != 1 && kind != 2) << "vehicle " << vehicle << " section " << n << " kind " << kind;
    }
  }
}

TEST_F(NeonWorld, OccurrenceCountsEachKindFromZero) {
  seedFor(3);
  int seen[5] = {};
  for (int n = 0; n < 50; ++n) {
    NeonTerrain* t = section(n);
    EXPECT_EQ(t->occurrence, seen[t->kind]) << n;
    ++seen[t->kind];
  }
  for (int k = 0; k < 5; ++k) EXPECT_EQ(neonKindCounters()[static_cast<std::size_t>(k)], seen[k]);
}

TEST_F(NeonWorld, LargeVehiclesGetLargerBlocksExceptInTheTower) {
  for (int vehicle : {21, 22, 23, 26, 1}) {
    seedFor(vehicle);
    const bool large = vehicle != 1;
    std::set<float> sizes;
    for (int n = 0; n < 60; ++n) {
      NeonTerrain* t = section(n);
      if (t->kind == 4) {
        EXPECT_EQ(t->blockSize, 1.0f) << vehicle;
      } else if (large) {
        EXPECT_EQ(t->blockSize, 1.5f) << vehicle << " section " << n;
      } else {
        sizes.insert(t->blockSize);
      }
      EXPECT_FLOAT_EQ(t->spacing, 1.1f * t->blockSize);
    }
    if (!large) {
      EXPECT_EQ(sizes, (std::set<float>{1.0f, 1.25f}));
    }
  }
}

}  // namespace
