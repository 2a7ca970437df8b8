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

#include "test_home.h"

namespace {

namespace fs = std::filesystem;

struct BackdropRun {
  int status = -1;
  std::string output;
  Json::Value summary;
  fs::path folder;
};

BackdropRun runStage(int stage, int shotFrame, const std::string& folderName) {
  BackdropRun run;
  fs::path base = veltrax_test::freshHome();
  if (base.empty()) base = fs::temp_directory_path();
  run.folder = base / folderName;
  fs::create_directories(run.folder);
  const std::string command = "cd '" + run.folder.string() + "' && '" VELTRAX_AUTOPLAY_PROGRAM "' --stage " +
                              std::to_string(stage) +
                              " --stop-at 60 --size 400x240 --frame-cap 4000 --draw shots --shot-frames " +
                              std::to_string(shotFrame) + " 2>autoplay.log";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream stream(run.output);
  Json::parseFromStream(builder, stream, &run.summary, &errors);
  return run;
}

std::string logTail(const BackdropRun& run) {
  std::ifstream in(run.folder / "autoplay.log", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return "\nsummary: " + run.output + "\nlog tail:\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
}

TEST(SkyBackdropAutoplay, EachStageDrivesAMinuteUnderItsDecoratedSky) {
  struct Case {
    int stage;
    int shotFrame;
    const char* folder;
    int minimumDistance;
    double minimumSeconds;
  };
  // Seasons changes season three times within the minute; the rooftops'
  // own jumps end the Jeep's run before it (its road, not the sky).
  const Case cases[] = {{2, 600, "seasons", 400, 59.0}, {22, 900, "rooftops", 100, 20.0}, {25, 900, "rainbow", 300, 59.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const BackdropRun run = runStage(c.stage, c.shotFrame, c.folder);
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
