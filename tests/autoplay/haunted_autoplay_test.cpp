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

#include "test_home.h"

namespace {

namespace fs = std::filesystem;

struct HauntedRun {
  int status = -1;
  std::string output;
  Json::Value summary;
  fs::path folder;
};

HauntedRun runHaunted(const std::string& arguments, const std::string& folderName) {
  HauntedRun run;
  fs::path base = veltrax_test::freshHome();
  if (base.empty()) base = fs::temp_directory_path();
  run.folder = base / folderName;
  fs::create_directories(run.folder);
  const std::string command = "cd '" + run.folder.string() + "' && '" VELTRAX_AUTOPLAY_PROGRAM "' " + arguments +
                              " 2>autoplay.log";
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

std::string logTail(const HauntedRun& run) {
  std::ifstream in(run.folder / "autoplay.log", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return "\nsummary: " + run.output + "\nlog tail:\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
}

// The held gas tips the Jeep over backwards on the hills after the first
// bridge (the stage's own road does that, objects or not); up to there it
// drives over the first pumpkin field and across the bridge.
TEST(HauntedAutoplay, TheJeepDrivesHauntedHillsWithTheGasHeldForAMinute) {
  const HauntedRun run = runHaunted("--stage 26 --stop-at 60 --draw never --frame-cap 4000", "haunted-minute");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_GT(s["distance"].asInt(), 150) << "over the first pumpkin field" << logTail(run);
  EXPECT_GT(s["simulated_seconds"].asDouble(), 25.0);
  EXPECT_EQ(s["stage_look"].asInt(), 26);
}

// The levelling pilot keeps a bike on its wheels past the first graveyard.
TEST(HauntedAutoplay, TheLevellingPilotRidesPastTheFirstGraveyard) {
  const HauntedRun run =
      runHaunted("--stage 26 --car 2 --pilot level --stop-at 45 --draw never --frame-cap 4000", "haunted-bike");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "time_limit") << logTail(run);
  EXPECT_EQ(s["run_end"].asString(), "none");
  EXPECT_GT(s["distance"].asInt(), 343) << "past the graveyard at 323 .. 343";
}

}  // namespace
