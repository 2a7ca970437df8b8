// A minute of gas on the stages whose scenes bring creatures, balls and the
// scoreboard to life: each run gets past the first of them on its road and
// ends cleanly, whatever ends it. One process per run.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "AutoplayProgram.h"
#include "test_home.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;


TEST(SceneObjectsRun, JungleBootCampAndTrickTrackPlayAMinutePastTheirSceneObjects) {
  struct Stage {
    int index;
    const char* name;
    int pastFirstObjects;  // metres: beyond the first snake, crocodile, bridge, ball or board
  };
  for (const Stage& stage : {Stage{30, "jungle", 150}, Stage{8, "bootcamp", 100}, Stage{29, "tricktrack", 150}}) {
    const ProgramRun run = runAutoplay("--stage " + std::to_string(stage.index) +
                             " --size 1280x720 --stop-at 60 --draw shots --shot-frames 900 --frame-cap 4000",
                         std::string("scene-objects-") + stage.name);
    ASSERT_EQ(run.status, 0) << stage.name;
    const Json::Value& s = run.summary;
    EXPECT_GT(s["distance"].asInt(), stage.pastFirstObjects) << stage.name;
    EXPECT_GE(s["live_run_layers"].asInt(), 0) << stage.name;
    EXPECT_TRUE(s["end_reason"].asString() == "time_limit" || s["end_reason"].asString() == "continue_prompt")
        << stage.name << " ended by " << s["end_reason"].asString();
  }
}

}  // namespace
