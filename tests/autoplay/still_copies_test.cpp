// Large quads that stand still are drawn from copies of their pixels; every
// drawn frame is drawn again with each quad drawn itself and the two
// pictures must be the same (--check-still-copies): the run's pedals
// pressed and released, its meters' needles moving, the fades into and out
// of screens, the pause over a run, the tabs with their cards.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "AutoplayProgram.h"

using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;

namespace {

struct StillCopyCase {
  const char* name;
  const char* arguments;
};

// The counts the program logs: frames compared, copies made, quads drawn from copies.
std::array<long long, 3> stillCopyCounts(const std::string& log) {
  std::array<long long, 3> counts{-1, -1, -1};
  const std::size_t at = log.find("still copy check: ");
  if (at != std::string::npos) {
    std::sscanf(log.c_str() + at, "still copy check: %lld frames compared, %lld copies made, %lld quads drawn from copies",
                &counts[0], &counts[1], &counts[2]);
  }
  return counts;
}

class StillCopiesTest : public ::testing::TestWithParam<StillCopyCase> {};

TEST_P(StillCopiesTest, EveryFrameMatchesTheFrameDrawnWithoutCopies) {
  const StillCopyCase& c = GetParam();
  const ProgramRun run = runAutoplay(std::string("--check-still-copies ") + c.arguments, std::string("still-") + c.name);
  ASSERT_EQ(run.status, 0) << logTail(run);
  EXPECT_FALSE(run.summary.isMember("error")) << logTail(run);
  const std::array<long long, 3> counts = stillCopyCounts(autoplay_test::runLog(run));
  ASSERT_GT(counts[0], 0) << logTail(run);
  // Copies were made and drawn from: the frames compared include some.
  EXPECT_GT(counts[1], 0) << logTail(run);
  EXPECT_GT(counts[2], counts[1]) << logTail(run);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StillCopiesTest,
    ::testing::Values(
        // Gas, then the brake, then gas again: the pedals change picture, the meters move.
        StillCopyCase{"run", "--size 1280x720 --stop-at 5 --script 0s:right:down,2s:right:up,2.5s:left:down,3.2s:left:up,3.6s:right:down"},
        StillCopyCase{"small-window", "--size 800x480 --stage 5 --pilot level --stop-at 4"},
        // Paused and resumed: the pause layer fades over the still HUD.
        StillCopyCase{"paused", "--size 1280x720 --stop-at 4 --script 0s:right:down,1.5s:escape:down,1.6s:escape:up,2.5s:escape:down,2.6s:escape:up"},
        // From the loading screen through the fade; then the cards' carousel moved by keys.
        StillCopyCase{"vehicle", "--size 1280x720 --menu vehicle --stop-at 3 --script 1s:right:down,1.1s:right:up,2s:left:down,2.1s:left:up"}),
    [](const ::testing::TestParamInfo<StillCopyCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace
