// The game's own screens drawn only where they changed, frame by frame,
// against the same frames drawn whole: the loading screen, the fade to the
// vehicle tab, the tabs with their cards and scroll lists, the pause over a
// run, a run itself. Every drawn frame is compared (--check-damage).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "AutoplayProgram.h"

using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;

namespace {

struct DamageCase {
  const char* name;
  const char* arguments;
  // The screen sits still or changes in part: frames are left undrawn or
  // drawn in a box, so the check compares those and not only whole frames.
  bool stillFrames;
};

// The counts the program logs: whole, in a box, not drawn.
std::array<int, 3> damageFrames(const std::string& log) {
  std::array<int, 3> counts{-1, -1, -1};
  const std::size_t at = log.find("damage check: ");
  if (at != std::string::npos) {
    std::sscanf(log.c_str() + at, "damage check: %d frames drawn whole, %d in a box, %d not drawn", &counts[0],
                &counts[1], &counts[2]);
  }
  return counts;
}

class DamageDrawingTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageDrawingTest, EveryFrameMatchesTheFrameDrawnWhole) {
  const DamageCase& c = GetParam();
  const ProgramRun run = runAutoplay(std::string("--check-damage ") + c.arguments, std::string("damage-") + c.name);
  ASSERT_EQ(run.status, 0) << logTail(run);
  EXPECT_FALSE(run.summary.isMember("error")) << logTail(run);
  const std::array<int, 3> frames = damageFrames(autoplay_test::runLog(run));
  ASSERT_GT(frames[0], 0) << logTail(run);
  if (c.stillFrames) {
    EXPECT_GT(frames[1] + frames[2], 30) << logTail(run);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DamageDrawingTest,
    ::testing::Values(
        // From the loading screen through the fade; then the cards' carousel moved by keys.
        DamageCase{"vehicle", "--menu vehicle --stop-at 3 --script 1s:right:down,1.1s:right:up,2s:left:down,2.1s:left:up",
                   true},
        DamageCase{"stage", "--menu stage --stage 3 --preset coins=50000 --stop-at 2.5 --script 1s:down:down,1.1s:down:up",
                   true},
        DamageCase{"upgrade", "--menu upgrade --stop-at 2", true},
        // A run, paused after a second and a half: the world under the pause stands still.
        DamageCase{"paused", "--stop-at 3 --script 0s:right:down,1.5s:escape:down,1.6s:escape:up", true}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
