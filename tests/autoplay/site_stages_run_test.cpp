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

#include "AutoplayProgram.h"
#include "test_home.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;
using autoplay_test::runLog;

ProgramRun runSiteStage(int stage, const std::string& options) {
  return runAutoplay("--stage " + std::to_string(stage) + " " + options, "site-stage-" + std::to_string(stage));
}

TEST(SiteStagesRun, ConstructionAndJunkyardPlayAMinuteWithTheGasHeld) {
  for (int stage : {23, 24}) {
    SCOPED_TRACE(stage);
    const ProgramRun run = runSiteStage(stage, "--stop-at 60 --draw shots --shot-frames 300,600 --frame-cap 4000");
    ASSERT_EQ(run.status, 0) << logTail(run);
    const std::string log = runLog(run);
    const Json::Value& s = run.summary;
    const std::string reason = s["end_reason"].asString();
    EXPECT_TRUE(reason == "time_limit" || reason == "continue_prompt") << reason;
    EXPECT_GT(s["distance"].asInt(), 50) << "past the first pieces";
    EXPECT_GE(s["screenshots"].size(), 1u);
    for (const char* name : {"construction-", "junkyard-", "crane-", "brick", "car-touristbus", "car-policecar"})
      EXPECT_EQ(log.find(std::string("no picture ") + name), std::string::npos) << name;
    EXPECT_EQ(log.find("image missing: junkyard"), std::string::npos);
  }
}

// The junkyard's piles stand on the road with a wall at their near end (the
// first one's junk car 0.69 high, the second's police car 0.8): a Jeep stops
// at the first. The trophy truck with the levelling pilot climbs both piles
// and drives on under the first crane's hanging car (about 515 m).
TEST(SiteStagesRun, TheTrophyTruckClimbsTheJunkyardPilesAndPassesUnderTheFirstCraneCar) {
  const ProgramRun run =
      runAutoplay("--stage 23 --car 8 --pilot level --stop-at 56 --draw never", "junkyard-trophy-truck");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["car"].asInt(), 8);
  EXPECT_EQ(s["run_end"].asString(), "none");
  EXPECT_GT(s["distance"].asInt(), 520) << "past both piles and the crane's car";
}

// The construction stage can be driven a long way: the dune buggy with the
// levelling pilot crosses roofs, pipe ramps, kickers and every kind of span
// (the first swinging girder at about 140 m) to well past 400 m. The Jeep
// does not get that far: gas held rears it up after the first pipe ramp, and
// with the levelling pilot it lands on the near end of the first one-hook
// girder (site 4), which tips under it.
TEST(SiteStagesRun, TheDuneBuggyDrivesFarOverTheConstructionSite) {
  const ProgramRun run =
      runAutoplay("--stage 24 --car 25 --pilot level --stop-at 60 --draw never", "construction-dune-buggy");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["car"].asInt(), 25);
  EXPECT_GT(s["distance"].asInt(), 400) << "past several spans of each kind";
}

// The trick track hangs a girder from a crane hook high over its whoops: a
// minute with the gas held passes under the first one (about 280 m) and
// keeps its wheels down, and the girder is built from the block file.
TEST(SiteStagesRun, TrickTrackDrivesAMinuteUnderItsSwingingGirders) {
  const ProgramRun run = runSiteStage(29, "--size 1280x720 --stop-at 60 --draw shots --shot-frames 1680 --frame-cap 4000");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const std::string log = runLog(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "time_limit");
  EXPECT_EQ(s["run_end"].asString(), "none") << "the girder did not end the run";
  EXPECT_GT(s["distance"].asInt(), 400) << "well past the first whoops";
  EXPECT_EQ(log.find("No creator for section object \"Girder\""), std::string::npos);
  for (const char* name : {"construction-girder", "junkyard-crane-hook", "junkyard-rope"})
    EXPECT_EQ(log.find(std::string("image missing: ") + name), std::string::npos) << name;
}

}  // namespace
