// The haunted stage through the autoplay program: a minute with the gas held
// over graveyards, pumpkin fields and bridges, headless.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "AutoplayProgram.h"
#include "test_home.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;

// The held gas tips the Jeep over backwards on the hills after the first
// bridge (the stage's own road does that, objects or not); up to there it
// drives over the first pumpkin field and across the bridge.
TEST(HauntedAutoplay, TheJeepDrivesHauntedHillsWithTheGasHeldForAMinute) {
  const ProgramRun run = runAutoplay("--stage 26 --stop-at 60 --draw never --frame-cap 4000", "haunted-minute");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_GT(s["distance"].asInt(), 150) << "over the first pumpkin field" << logTail(run);
  EXPECT_GT(s["simulated_seconds"].asDouble(), 25.0);
  EXPECT_EQ(s["stage_look"].asInt(), 26);
}

// The levelling pilot keeps a bike on its wheels past the first graveyard.
TEST(HauntedAutoplay, TheLevellingPilotRidesPastTheFirstGraveyard) {
  const ProgramRun run =
      runAutoplay("--stage 26 --car 2 --pilot level --stop-at 45 --draw never --frame-cap 4000", "haunted-bike");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "time_limit") << logTail(run);
  EXPECT_EQ(s["run_end"].asString(), "none");
  EXPECT_GT(s["distance"].asInt(), 343) << "past the graveyard at 323 .. 343";
}

}  // namespace
