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

#include "test_home.h"

namespace {

namespace fs = std::filesystem;

struct StageRun {
  int status = -1;
  Json::Value summary;
};

StageRun play(const std::string& arguments, const std::string& name) {
  fs::path folder = veltrax_test::freshHome();
  if (folder.empty()) folder = fs::temp_directory_path();
  folder /= name;
  fs::create_directories(folder);
  const std::string command =
      "cd '" + folder.string() + "' && '" VELTRAX_AUTOPLAY_PROGRAM "' " + arguments + " 2>autoplay.log";
  StageRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string output;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream stream(output);
  Json::parseFromStream(builder, stream, &run.summary, &errors);
  return run;
}

TEST(SceneObjectsRun, JungleBootCampAndTrickTrackPlayAMinutePastTheirSceneObjects) {
  struct Stage {
    int index;
    const char* name;
    int pastFirstObjects;  // metres: beyond the first snake, crocodile, bridge, ball or board
  };
  for (const Stage& stage : {Stage{30, "jungle", 150}, Stage{8, "bootcamp", 100}, Stage{29, "tricktrack", 150}}) {
    const StageRun run = play("--stage " + std::to_string(stage.index) +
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
