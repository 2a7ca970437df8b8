// The stages built from factory, nuclear and boot-camp sections, a minute
// each through the autoplay program with the levelling driver (gas on the
// ground): belts, flame jets, barrel stacks, sandbag stacks and log rows are
// made from the sections' files, and the car drives on past them.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "AutoplayProgram.h"

namespace {

using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;
using autoplay_test::runLog;

constexpr const char* kObstacleNames[] = {"SandbagStack",        "LogObstacle", "FactoryBelt",
                                          "NuclearBarrelStack",  "TrapSensor",  "CameraControlSensor",
                                          "JumpDistanceSensor",  "FlameTrap",   "NitroControlSensor"};

TEST(FactoryStagesRun, FactoryNuclearAndBootCampPlayAMinuteThroughTheirObstacles) {
  // The first belts, flame jets, barrel stacks, sandbags and log rows all
  // stand within the first 250 m; the driver may come to grief later on.
  const struct {
    int stage;
    const char* name;
  } stages[] = {{19, "factory"}, {28, "nuclear"}, {8, "bootcamp"}};
  for (const auto& s : stages) {
    SCOPED_TRACE(s.name);
    const ProgramRun run = runAutoplay("--stage " + std::to_string(s.stage) +
                                           " --pilot level --size 1280x720 --stop-at 60 --draw shots"
                                           " --shot-frames 1200,2400,3540 --frame-cap 4000",
                                       std::string("obstacle-minute-") + s.name);
    ASSERT_EQ(run.status, 0) << logTail(run);
    const std::string log = runLog(run);
    const Json::Value& summary = run.summary;
    const std::string reason = summary["end_reason"].asString();
    EXPECT_TRUE(reason == "time_limit" || reason == "continue_prompt") << reason;
    EXPECT_GT(summary["distance"].asInt(), 250) << "on past the first obstacles";
    for (const char* name : kObstacleNames)
      EXPECT_EQ(log.find(std::string("No creator for section object \"") + name + "\""), std::string::npos) << name;
    EXPECT_EQ(log.find("image missing"), std::string::npos) << logTail(run);
    EXPECT_GE(summary["screenshots"].size(), 1u);
  }
}

}  // namespace
