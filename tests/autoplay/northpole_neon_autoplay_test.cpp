// The north pole and the neon stage through the autoplay program, a minute
// each with the gas held at both window sizes: over the workshop, the sign
// fields and the rooftops (a present from the workshop ends in a chimney
// and pays its bonus), and under the neon dragon's passes. The pictures are
// kept (northpole-*.png, neon-*.png) for a look by eye.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine_testing/ImageCompare.h"
#include "AutoplayProgram.h"
#include "test_home.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;
using cocos2d::testing_support::loadPng;
using cocos2d::testing_support::RgbaImage;


// Checks the pictures' size and keeps them next to the test.
void keepPictures(const ProgramRun& run, const std::string& name, int width) {
  const Json::Value& shots = run.summary["screenshots"];
  EXPECT_GT(shots.size(), 0u) << name;
  for (const Json::Value& shot : shots) {
    const fs::path picture = run.folder / "autoplay-shots" / shot["file"].asString();
    const RgbaImage image = loadPng(picture.string());
    EXPECT_EQ(image.width, width) << name;
    std::error_code ignored;
    fs::copy_file(picture, fs::current_path() / (name + "-" + shot["file"].asString()),
                  fs::copy_options::overwrite_existing, ignored);
  }
}

TEST(NorthpoleNeonAutoplay, NorthpoleWorkshopSignsAndRooftopsForAMinute) {
  for (const auto& [size, width] : {std::pair{"1280x720", 1280}, std::pair{"800x480", 800}}) {
    const std::string name = std::string("northpole-") + size;
    const ProgramRun run = runAutoplay(std::string("--stage 27 --stop-at 60 --draw shots --frame-cap 4000 --size ") + size +
                                      " --shot-frames 800,1100,1400,1500",
                                  name);
    ASSERT_EQ(run.status, 0) << name << logTail(run);
    const Json::Value& s = run.summary;
    const std::string reason = s["end_reason"].asString();
    EXPECT_TRUE(reason == "time_limit" || reason == "continue_prompt") << name << " " << reason;
    EXPECT_GT(s["distance"].asInt(), 200) << name << ": through the workshop onto the first rooftops";
    // The car pushes the workshop's presents up the ramp; one lands in a chimney.
    EXPECT_GE(s["coins"].asInt(), 1000) << name << ": a delivery's bonus" << logTail(run);
    keepPictures(run, name, width);
  }
}

TEST(NorthpoleNeonAutoplay, NeonUnderTheDragonsPassesForAMinute) {
  for (const auto& [size, width] : {std::pair{"1280x720", 1280}, std::pair{"800x480", 800}}) {
    const std::string name = std::string("neon-") + size;
    const ProgramRun run = runAutoplay(std::string("--stage 31 --stop-at 60 --draw shots --frame-cap 4000 --size ") + size +
                                      " --shot-frames 120,400,600",
                                  name);
    ASSERT_EQ(run.status, 0) << name << logTail(run);
    const Json::Value& s = run.summary;
    const std::string end = s["run_end"].asString();
    EXPECT_TRUE(end == "none" || end == "driver_down") << name << " " << end;
    EXPECT_GT(s["simulated_seconds"].asDouble(), 10.0) << name;
    keepPictures(run, name, width);
  }
}

// The first wave row (34 to 58 m for the Jeep) swells into humps of up to
// two metres; the held gas lifts the Jeep's nose while a hump throws it and
// it lands on its tail there. A driver who levels the car in the air rides
// the row out and on over the next sections.
TEST(NorthpoleNeonAutoplay, LevelledJeepRidesTheFirstWaveRowOut) {
  const ProgramRun run = runAutoplay("--stage 31 --car 1 --pilot level --stop-at 20 --draw never", "neon-level");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["run_end"].asString(), "none") << logTail(run);
  EXPECT_GT(s["distance"].asInt(), 100) << "past the first row and the sections after it";
}

}  // namespace
