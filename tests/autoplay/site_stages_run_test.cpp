// The two stages laid from construction-site and junkyard pieces, a minute
// each with the gas held through the autoplay program: the run plays to the
// end of its time or its own end, the pieces are in the pictures, and the
// log names no missing picture of theirs.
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

struct SiteRun {
  int status = -1;
  std::string output;
  Json::Value summary;
  fs::path folder;
  std::string log;
};

SiteRun runSiteStage(int stage, const std::string& options) {
  SiteRun run;
  fs::path base = veltrax_test::freshHome();
  if (base.empty()) base = fs::temp_directory_path();
  run.folder = base / ("site-stage-" + std::to_string(stage));
  fs::create_directories(run.folder);
  const std::string command = "cd '" + run.folder.string() + "' && '" VELTRAX_AUTOPLAY_PROGRAM "' --stage " +
                              std::to_string(stage) + " " + options + " 2>autoplay.log";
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
  std::ifstream in(run.folder / "autoplay.log", std::ios::binary);
  run.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

TEST(SiteStagesRun, ConstructionAndJunkyardPlayAMinuteWithTheGasHeld) {
  for (int stage : {23, 24}) {
    SCOPED_TRACE(stage);
    const SiteRun run = runSiteStage(stage, "--stop-at 60 --draw shots --shot-frames 300,600 --frame-cap 4000");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
    const Json::Value& s = run.summary;
    const std::string reason = s["end_reason"].asString();
    EXPECT_TRUE(reason == "time_limit" || reason == "continue_prompt") << reason;
    EXPECT_GT(s["distance"].asInt(), 50) << "past the first pieces";
    EXPECT_GE(s["screenshots"].size(), 1u);
    for (const char* name : {"construction-", "junkyard-", "crane-", "brick", "car-touristbus", "car-policecar"})
      EXPECT_EQ(run.log.find(std::string("no picture ") + name), std::string::npos) << name;
    EXPECT_EQ(run.log.find("image missing: junkyard"), std::string::npos);
  }
}

// The trick track hangs a girder from a crane hook high over its whoops: a
// minute with the gas held passes under the first one (about 280 m) and
// keeps its wheels down, and the girder is built from the block file.
TEST(SiteStagesRun, TrickTrackDrivesAMinuteUnderItsSwingingGirders) {
  const SiteRun run = runSiteStage(29, "--size 1280x720 --stop-at 60 --draw shots --shot-frames 1680 --frame-cap 4000");
  ASSERT_EQ(run.status, 0) << run.output << "\n" << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "time_limit");
  EXPECT_EQ(s["run_end"].asString(), "none") << "the girder did not end the run";
  EXPECT_GT(s["distance"].asInt(), 400) << "well past the first whoops";
  EXPECT_EQ(run.log.find("No creator for section object \"Girder\""), std::string::npos);
  for (const char* name : {"construction-girder", "junkyard-crane-hook", "junkyard-rope"})
    EXPECT_EQ(run.log.find(std::string("image missing: ") + name), std::string::npos) << name;
}

}  // namespace
