// The stages whose sky carries more than its gradient, through the autoplay
// program: a minute each with the gas held on Seasons (the season
// cross-fade and its weather), RoofTops (clouds) and Rainbow (sun and
// planet), headless, drawing a frame where each shows (on Seasons halfway
// through the first cross-fade).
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

// A minute of the stage with one picture at shotFrame.
ProgramRun runStage(int stage, int shotFrame, const std::string& folderName, const std::string& pilot) {
  return runAutoplay("--stage " + std::to_string(stage) + " --pilot " + pilot +
                         " --stop-at 60 --size 400x240 --frame-cap 4000 --draw shots --shot-frames " +
                         std::to_string(shotFrame),
                     folderName);
}

TEST(SkyBackdropAutoplay, EachStageDrivesAMinuteUnderItsDecoratedSky) {
  struct Case {
    int stage;
    int shotFrame;
    const char* folder;
    int minimumDistance;
    double minimumSeconds;
    const char* pilot;
  };
  // Seasons changes season three times within the minute; its log rows and
  // steps rear a Jeep with the gas simply held over, so the levelling driver
  // takes it. The rooftops' own jumps end the Jeep's run before the minute
  // (its road, not the sky).
  const Case cases[] = {{2, 600, "seasons", 300, 59.0, "level"},
                        {22, 900, "rooftops", 100, 20.0, "script"},
                        {25, 900, "rainbow", 300, 59.0, "script"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const ProgramRun run = runStage(c.stage, c.shotFrame, c.folder, c.pilot);
    ASSERT_EQ(run.status, 0) << logTail(run);
    const Json::Value& s = run.summary;
    EXPECT_EQ(s["stage_look"].asInt(), c.stage);
    EXPECT_GT(s["distance"].asInt(), c.minimumDistance) << logTail(run);
    EXPECT_GT(s["simulated_seconds"].asDouble(), c.minimumSeconds);
    ASSERT_EQ(s["screenshots"].size(), 1u) << logTail(run);
    const fs::path shot = run.folder / "autoplay-shots" / s["screenshots"][0]["file"].asString();
    ASSERT_TRUE(fs::exists(shot)) << shot;
    EXPECT_GT(fs::file_size(shot), 10000u) << "a drawn frame, not an empty one";
  }
}

}  // namespace
