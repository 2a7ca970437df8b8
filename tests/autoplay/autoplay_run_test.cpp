// Whole runs through the autoplay program, one process per run: the Jeep on
// CountrySide from the start to the result screen, the same script giving
// the same bytes twice, and the two ways out of a run (confirm on the result,
// restart from the pause screen) saving once each.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <sstream>
#include <string>

#include "engine_testing/ImageCompare.h"
#include "platform/LocalSettings.h"
#include "AutoplayProgram.h"
#include "../game/vehicles/built_vehicles.h"
#include "test_home.h"

namespace {

namespace fs = std::filesystem;
using cocos2d::testing_support::loadPng;
using cocos2d::testing_support::RgbaImage;
using autoplay_test::garageCarFile;
using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;
using autoplay_test::runLog;
using autoplay_test::workFolder;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct MeanColour {
  double r = 0, g = 0, b = 0;
  double distanceTo(const MeanColour& other) const {
    return std::abs(r - other.r) + std::abs(g - other.g) + std::abs(b - other.b);
  }
};

// Mean colour of a box (bottom-left origin, clipped to the picture).
MeanColour meanColour(const RgbaImage& image, int x0, int y0, int x1, int y1) {
  MeanColour mean;
  long count = 0;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      const auto* p = image.at(x, y);
      mean.r += p[0];
      mean.g += p[1];
      mean.b += p[2];
      ++count;
    }
  }
  if (count) {
    mean.r /= count;
    mean.g /= count;
    mean.b /= count;
  }
  return mean;
}

// Share of the box's pixels at least `threshold` (channel sum) away from a colour.
double shareAwayFrom(const RgbaImage& image, const MeanColour& colour, int x0, int y0, int x1, int y1,
                     double threshold) {
  long away = 0, count = 0;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      const auto* p = image.at(x, y);
      const double d = std::abs(p[0] - colour.r) + std::abs(p[1] - colour.g) + std::abs(p[2] - colour.b);
      if (d >= threshold) ++away;
      ++count;
    }
  }
  return count ? static_cast<double>(away) / count : 0.0;
}

TEST(AutoplayRun, JeepDrivesCountrySideToTheContinuePrompt) {
  const ProgramRun run = runAutoplay(
      "--script 0s:right:down,20s:right:up --draw shots --shot-frames 60,180,420 --frame-cap 6000", "drive");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "continue_prompt");
  EXPECT_NE(s["run_end"].asString(), "none");
  EXPECT_GT(s["result_frame"].asInt(), 60) << "the result opens after the run, not at its start";
  EXPECT_LT(s["result_frame"].asInt(), s["frames"].asInt());
  EXPECT_GT(s["distance"].asInt(), 50) << "twenty seconds of gas move the Jeep";
  EXPECT_EQ(s["runs_started"].asInt(), 1);

  const Json::Value& shots = s["screenshots"];
  ASSERT_EQ(shots.size(), 3u);
  for (const Json::Value& shot : shots) {
    const RgbaImage image = loadPng((run.folder / "autoplay-shots" / shot["file"].asString()).string());
    ASSERT_EQ(image.width, 800) << shot["file"].asString();
    ASSERT_EQ(image.height, 480);
    // The sky fills the top of the picture; the ground the bottom below the car.
    const int carX = shot["car"][0].asInt();
    const int carY = shot["car"][1].asInt();
    ASSERT_GT(carX, 0) << shot["file"].asString();
    ASSERT_LT(carX, 800);
    ASSERT_GT(carY, 0);
    ASSERT_LT(carY, 480);
    // Sky above the middle of the picture (the HUD keeps to the corners and the bottom).
    const MeanColour sky = meanColour(image, 420, 380, 620, 430);
    const MeanColour ground = meanColour(image, carX - 60, carY - 70, carX + 60, carY - 30);
    EXPECT_GT(sky.distanceTo(ground), 60.0) << shot["file"].asString() << ": the ground under the car stands out";
    EXPECT_GT(shareAwayFrom(image, sky, carX - 40, carY - 30, carX + 40, carY + 30, 90.0), 0.25)
        << shot["file"].asString() << ": the car stands out from the sky around it";
  }
}

// Three boosters put in the store before the run: the run's booster button
// shows them (its picture is kept for review as boosters-hud.png).
TEST(AutoplayRun, PresetBoostersReachTheRunsButton) {
  const ProgramRun run = runAutoplay("--preset vtx1-nitro=3 --stop-at 3 --draw shots --shot-frames 120", "boosters");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& shots = run.summary["screenshots"];
  ASSERT_EQ(shots.size(), 1u) << logTail(run);
  const fs::path picture = run.folder / "autoplay-shots" / shots[0]["file"].asString();
  const RgbaImage image = loadPng(picture.string());
  ASSERT_EQ(image.width, 800);
  // Without boosters the same frame draws no button: the pictures differ.
  const ProgramRun none = runAutoplay("--stop-at 3 --draw shots --shot-frames 120", "no-boosters");
  ASSERT_EQ(none.status, 0) << logTail(none);
  EXPECT_NE(readBytes(picture), readBytes(none.folder / "autoplay-shots" / shots[0]["file"].asString()));
  std::error_code ignored;
  fs::copy_file(picture, fs::current_path() / "boosters-hud.png", fs::copy_options::overwrite_existing, ignored);
}

// An engine level put in the store before the run reaches the Jeep the run
// builds: with the top engine it has gone further after six seconds. (The
// levelling pilot keeps the stronger Jeep on its wheels; with the gas
// simply held it goes over backwards on the first climb.)
TEST(AutoplayRun, PresetEngineLevelChangesTheRun) {
  const std::string drive = "--stage 1 --stop-at 6 --pilot level --draw never";
  const ProgramRun plain = runAutoplay(drive, "engine-plain");
  const ProgramRun tuned = runAutoplay(drive + " --preset jeep_engine=13", "engine-tuned");
  ASSERT_EQ(plain.status, 0) << logTail(plain);
  ASSERT_EQ(tuned.status, 0) << logTail(tuned);
  EXPECT_EQ(tuned.summary["car"].asInt(), 1);
  EXPECT_GT(tuned.summary["distance"].asInt(), plain.summary["distance"].asInt() + 5)
      << plain.output << tuned.output;
}

// A CountrySide run with boosters and the first distance record one metre
// short: the nitro key fires one booster (the HUD button drains), the first
// preview unlocks the record (its pop-up shows), and the run plays on to its
// result, whose summary counts the booster. Pictures kept for review as
// nitro-hud.png and achievement-popup.png.
TEST(AutoplayRun, NitroKeyAndADistanceAchievementOnTheWayToTheResult) {
  const ProgramRun run = runAutoplay(
      "--preset vtx1-nitro=3 --preset TOTAL_DISTANCE_1_000_steps=999 "
      "--script 0s:right:down,1.5s:up:down,1.6s:up:up --draw shots --shot-frames 100,150,330 --frame-cap 5000",
      "nitro-achievement");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "continue_prompt") << logTail(run);
  EXPECT_NE(s["run_end"].asString(), "none");
  EXPECT_EQ(s["boosters"].asInt(), 1) << "one press, one booster";
  const Json::Value& shots = s["screenshots"];
  ASSERT_EQ(shots.size(), 3u) << logTail(run);
  auto picture = [&](int i) { return run.folder / "autoplay-shots" / shots[i]["file"].asString(); };
  const RgbaImage before = loadPng(picture(0).string());
  const RgbaImage boosting = loadPng(picture(1).string());
  const RgbaImage popup = loadPng(picture(2).string());
  // The strip covers the top middle of the screen while the record unlocks.
  const MeanColour stripArea = meanColour(popup, 300, 410, 500, 450);
  const MeanColour skyBefore = meanColour(before, 300, 410, 500, 450);
  EXPECT_GT(stripArea.distanceTo(skyBefore), 60.0) << "the pop-up strip stands out from the sky";
  std::error_code ignored;
  fs::copy_file(picture(1), fs::current_path() / "nitro-hud.png", fs::copy_options::overwrite_existing, ignored);
  fs::copy_file(picture(2), fs::current_path() / "achievement-popup.png", fs::copy_options::overwrite_existing,
                ignored);
}

TEST(AutoplayRun, BlockBuiltStagesDriveHalfAMinuteOnTheirOwnRoad) {
  // Blocks and hill stretches take turns: the road must join up and carry
  // the car (the levelling driver keeps it off its roof in the air).
  for (int stage : {2, 8, 15, 19, 25, 28, 29}) {
    const ProgramRun run = runAutoplay("--stage " + std::to_string(stage) +
                                           " --pilot level --stop-at 30 --draw shots --shot-frames 600,1500 --frame-cap 3000",
                                       "block-stage-" + std::to_string(stage));
    ASSERT_EQ(run.status, 0) << stage << logTail(run);
    const Json::Value& s = run.summary;
    EXPECT_EQ(s["end_reason"].asString(), "time_limit") << stage;
    EXPECT_EQ(s["run_end"].asString(), "none") << stage << ": the car neither crashed nor fell through";
    // Factory's acid and oil pits: in the liquid the chassis is damped to a
    // crawl, so its half minute covers less road.
    EXPECT_GT(s["distance"].asInt(), stage == 19 ? 120 : 150)
        << stage << ": half a minute of gas on a joined-up road";
    for (const Json::Value& shot : s["screenshots"]) {
      const RgbaImage image = loadPng((run.folder / "autoplay-shots" / shot["file"].asString()).string());
      const int carX = shot["car"][0].asInt();
      const int carY = shot["car"][1].asInt();
      ASSERT_GT(carY, 0) << stage << " " << shot["file"].asString();
      ASSERT_LT(carY, 480);
      const MeanColour sky = meanColour(image, 420, 380, 620, 430);
      const MeanColour ground = meanColour(image, carX - 60, carY - 70, carX + 60, carY - 30);
      EXPECT_GT(sky.distanceTo(ground), 60.0) << stage << " " << shot["file"].asString()
                                              << ": the stage's ground is under the car";
    }
  }
}

// A minute with the gas held all the way, at 1280x720: the stages whose
// plain Jeep keeps its wheels down that long. (On Factory and Nuclear the
// car starts five metres over the road and the held gas tips it over in
// the drop; Jungle's and BootCamp's steepest hills rear it over backwards,
// and so do the log rows on Seasons; Ragnarok's flame jets throw a car that
// drives into them while they burn.)
TEST(AutoplayRun, BlockBuiltStagesLastAMinuteWithTheGasHeld) {
  for (int stage : {25, 29}) {
    const ProgramRun run = runAutoplay("--stage " + std::to_string(stage) +
                                           " --size 1280x720 --stop-at 60 --draw shots --shot-frames 3300 --frame-cap 4000",
                                       "block-minute-" + std::to_string(stage));
    ASSERT_EQ(run.status, 0) << stage << logTail(run);
    const Json::Value& s = run.summary;
    EXPECT_EQ(s["end_reason"].asString(), "time_limit") << stage;
    EXPECT_EQ(s["run_end"].asString(), "none") << stage << ": the car neither crashed nor fell through";
    EXPECT_GT(s["distance"].asInt(), 400) << stage << ": a minute of gas on a joined-up road";
    ASSERT_EQ(s["screenshots"].size(), 1u) << stage;
    const Json::Value& shot = s["screenshots"][0];
    const RgbaImage image = loadPng((run.folder / "autoplay-shots" / shot["file"].asString()).string());
    ASSERT_EQ(image.width, 1280);
    const int carX = shot["car"][0].asInt();
    const int carY = shot["car"][1].asInt();
    ASSERT_GT(carY, 0) << stage;
    ASSERT_LT(carY, 720);
    // Just over the car is open air even under a roof; the road is below it.
    const MeanColour air = meanColour(image, carX - 90, carY + 100, carX + 90, carY + 160);
    const MeanColour ground = meanColour(image, carX - 90, carY - 105, carX + 90, carY - 45);
    EXPECT_GT(air.distanceTo(ground), 60.0) << stage << ": the stage's ground is under the car";
  }
}

TEST(AutoplayRun, DailyChallengePlaysTheLookOfTheClocksDay) {
  // Day 3 of 2026 is slot 3 (the countryside look), day 5 slot 5 (Ragnarok, block-built).
  setenv("TZ", "UTC0", 1);
  const struct {
    const char* clock;
    int look;
  } days[] = {{"2026-01-04T12:00", 1}, {"2026-01-06T12:00", 15}};
  for (const auto& day : days) {
    const ProgramRun run = runAutoplay(std::string("--stage 0 --clock ") + day.clock +
                                           " --pilot level --stop-at 20 --draw shots --shot-frames 300,1100"
                                           " --frame-cap 2000",
                                       std::string("challenge-") + std::to_string(day.look));
    ASSERT_EQ(run.status, 0) << day.clock << logTail(run);
    const Json::Value& s = run.summary;
    EXPECT_EQ(s["stage_look"].asInt(), day.look) << day.clock;
    EXPECT_EQ(s["end_reason"].asString(), "time_limit") << day.clock;
    EXPECT_GT(s["distance"].asInt(), 60) << day.clock;
    ASSERT_EQ(s["screenshots"].size(), 2u);
    for (const Json::Value& shot : s["screenshots"]) {
      const RgbaImage image = loadPng((run.folder / "autoplay-shots" / shot["file"].asString()).string());
      const int carX = shot["car"][0].asInt();
      const int carY = shot["car"][1].asInt();
      ASSERT_GT(carY, 0) << day.clock << " " << shot["file"].asString();
      // Open air just above the car (a hall's roof may close the top of the picture).
      const MeanColour air = meanColour(image, carX - 60, carY + 40, carX + 60, carY + 80);
      const MeanColour ground = meanColour(image, carX - 60, carY - 70, carX + 60, carY - 30);
      EXPECT_GT(air.distanceTo(ground), 60.0) << day.clock << ": the ground is under the car";
    }
  }
}

TEST(AutoplayRun, SameOptionsGiveTheSameSummaryAndPictureBytes) {
  const std::string arguments =
      "--script 0s:right:down,2s:right:up,2.5s:left:down --stop-at 4 --draw shots --shot-frames 30,200 --seed 5";
  const ProgramRun first = runAutoplay(arguments, "same-a");
  const ProgramRun second = runAutoplay(arguments, "same-b");
  ASSERT_EQ(first.status, 0) << logTail(first);
  ASSERT_EQ(second.status, 0) << logTail(second);
  EXPECT_EQ(first.summary["end_reason"].asString(), "time_limit");
  EXPECT_EQ(first.output, second.output);
  ASSERT_EQ(first.summary["screenshots"].size(), 2u);
  for (const Json::Value& shot : first.summary["screenshots"]) {
    const std::string name = shot["file"].asString();
    const std::string a = readBytes(first.folder / "autoplay-shots" / name);
    const std::string b = readBytes(second.folder / "autoplay-shots" / name);
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs between the two runs";
  }
}

TEST(AutoplayRun, DrawingOnOrOffPlaysTheSameRun) {
  const std::string script = "--script 0s:right:down,6s:right:up,6.5s:left:down --stop-at 8 --seed 3";
  const ProgramRun drawn = runAutoplay(script + " --draw always", "drawn");
  const ProgramRun undrawn = runAutoplay(script + " --draw never", "undrawn");
  ASSERT_EQ(drawn.status, 0) << logTail(drawn);
  ASSERT_EQ(undrawn.status, 0) << logTail(undrawn);
  EXPECT_GT(drawn.summary["distance"].asInt(), 20);
  EXPECT_EQ(drawn.output, undrawn.output);
}

TEST(AutoplayRun, ConfirmOnTheResultSavesOnceAndLeavesTheRun) {
  const ProgramRun run = runAutoplay("--confirm-exit --draw never --frame-cap 6000", "confirm");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "left_run");
  EXPECT_TRUE(s["left_run"].asBool());
  EXPECT_EQ(s["live_run_layers"].asInt(), 0);
  EXPECT_EQ(s["saves"]["save_file"].asInt(), 1) << "the exit saves the save file once";
  // The end of the run stores the keys; the exit adds the run's distance to
  // the distance achievements, which its save stores once more; the menu it
  // comes back to builds the TUNE tab, which counts its first builds toward
  // the review prompt and stores the count.
  EXPECT_EQ(s["saves"]["settings"].asInt(), 3);
}

TEST(AutoplayRun, RestartFromThePauseScreenSavesOnceAndStartsAFreshRun) {
  const ProgramRun run = runAutoplay(
      "--script 0s:right:down,3s:escape:down,3.05s:escape:up,3.5s:down:down,3.55s:down:up,4s:enter:down,4.05s:enter:up"
      " --stop-at 6 --draw never",
      "restart");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "time_limit");
  EXPECT_EQ(s["runs_started"].asInt(), 2) << "the restart made a second run";
  EXPECT_EQ(s["live_run_layers"].asInt(), 1) << "the first run's layer is gone";
  EXPECT_EQ(s["saves"]["settings"].asInt(), 1);
  EXPECT_EQ(s["saves"]["save_file"].asInt(), 0);
  EXPECT_EQ(s["run_end"].asString(), "none");
}

TEST(AutoplayRun, SavesGoToItsOwnFolderNeverThePlayers) {
  // The test process's data folder stands for the player's.
  const char* playerData = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(playerData, nullptr);
  const ProgramRun fresh = runAutoplay("--draw never --stop-at 2", "own-data");
  ASSERT_EQ(fresh.status, 0) << logTail(fresh);
  EXPECT_FALSE(fs::exists(fs::path(playerData) / "veltrax")) << "a run without --data-dir left the player's data alone";

  const fs::path kept = workFolder("kept-data");
  const ProgramRun given = runAutoplay("--draw never --confirm-exit --data-dir '" + kept.string() + "'", "given-data");
  ASSERT_EQ(given.status, 0) << logTail(given);
  EXPECT_TRUE(fs::exists(kept / "data" / "veltrax" / "local" / "settings.xml")) << "a given folder keeps the saves";
  EXPECT_TRUE(fs::exists(kept / "data" / "veltrax" / "roaming" / "qzusda.data"));
}

TEST(AutoplayRun, FrameCapFailsTheRun) {
  const ProgramRun run = runAutoplay("--draw never --frame-cap 30", "cap");
  EXPECT_EQ(run.status, 1) << logTail(run);
  EXPECT_EQ(run.summary["end_reason"].asString(), "frame_cap");
  EXPECT_EQ(run.summary["frames"].asInt(), 30);
}


// The levelling pilot drives each vehicle thirty seconds on a stage that
// suits it: the run keeps its driver, the summary names the vehicle that was
// built (a fallback to the Jeep would name 1), and the car gets somewhere.
TEST(AutoplayRun, EveryVehicleDrivesThirtySecondsWithTheLevellingPilot) {
  struct Case {
    int car;
    int stage;
    int minDistance;
    const char* garageCar = nullptr;  // a car file of tests/autoplay/garage_cars for car 0
    const char* presets = "";         // upgrade levels stored before the run
  };
  const Case cases[] = {
      {1, 1, 187},   // the Jeep past CountrySide's long jump at 186 m
      {1, 16, 100},  // the Jeep through MudPool's pits, collecting mud
      {3, 3, 100},   {25, 3, 100},  // monster truck, dune buggy: Desert
      {10, 5, 100},  {24, 5, 100},  // race car, truck: Highway
      {16, 3, 100},                 // rally car: Desert (Forest's trees tip it over)
      {15, 4, 100},                 // diesel truck: Arctic
      {17, 5, 100},                 // dragster: Highway's long straights
      {4, 1, 100},                  // tractor: CountrySide's farmland
      {2, 3, 100},                  // motocross bike: Desert's dunes for jumps
      {7, 1, 100},                  // quad bike: CountrySide (Forest's trees tip it over)
      {14, 5, 100},  {31, 5, 100},  // electric car, hot rod: Highway
      {8, 3, 100},   {28, 3, 100},  // trophy truck, big monster: Desert
      {19, 5, 100},  {19, 1, 100},  {19, 3, 100},  // chopper: Highway, CountrySide, Desert
      {22, 4, 100},  {22, 12, 100}, {22, 10, 100},  // snowmobile: the stages of its grip
      {9, 1, 100},   {9, 5, 100},   // tourist bus: CountrySide, Highway
      {9, 4, 100},                  // and Arctic (Desert's plank bridge at 131 m turns the tall bus over)
      {13, 5, 100},  {13, 1, 100},  {13, 21, 100},  // ambulance: Highway, CountrySide, Night
      {12, 5, 100},  {12, 21, 100},  {12, 1, 100},  // police car: Highway, Night, CountrySide
      {5, 1, 100},   {5, 3, 100},   {5, 13, 100},   // hippie van: CountrySide, Desert, Forest
      {18, 5, 100},  {18, 1, 100},   {18, 17, 100},  // fire truck: Highway, CountrySide, Volcano's burning ground
      // The garage car: the default car, and the biggest chassis on monster
      // tyres with a smoking diesel, on CountrySide, Arctic, Moon and Night.
      {0, 1, 150, "default_car"},   {0, 4, 150, "default_car"},
      {0, 7, 150, "default_car"},   {0, 21, 150, "default_car"},
      {0, 1, 150, "big_monster_smoking"}, {0, 4, 150, "big_monster_smoking"},
      {0, 7, 150, "big_monster_smoking"}, {0, 21, 150, "big_monster_smoking"},
      {27, 1, 100},  {27, 3, 100},  {27, 5, 100},  // mini bike: CountrySide, Desert, Highway
      // One-wheeler: Highway, CountrySide, Rollercoaster (thirty seconds end
      // before its first loop, which the vehicle tests ride in their place).
      {6, 5, 100},   {6, 1, 100},   {6, 20, 100},
      // Moon lander: Moon, AlienPlanet and Desert. On Mars the pilot's gas in
      // the air fires the front thruster, whose long flights in the low
      // gravity burn the tank before the half minute in some builds.
      {30, 7, 100},  {30, 11, 100}, {30, 3, 100},
      {21, 3, 100},  {21, 5, 100},  {21, 1, 100},   // tank: Desert, Highway, CountrySide
      {23, 3, 100},  {23, 5, 100},  {23, 16, 100},  // super offroad: Desert, Highway, MudPool's muddy track
      {26, 18, 100}, {26, 1, 100},  // hovercraft: Beach's water pits, CountrySide
      {26, 16, 100},                // hovercraft: MudPool, the skirt's mud tint
      {11, 4, 100},  {11, 3, 100},  // screw vehicle: Arctic's snow for its rollers, Desert
      {11, 16, 100},                // screw vehicle: MudPool, its dirt in turn
      {33, 10, 100}, {33, 4, 100},  // sleigh: Christmas (presents and Santa), Arctic
      {33, 1, 100},                 // sleigh: CountrySide
      {20, 5, 100},  {20, 1, 100},  {20, 21, 100},  // lowrider: Highway, CountrySide, Night
      {29, 20, 100}, {29, 1, 100},  // train: Rollercoaster, the fairground's track; CountrySide
      {29, 5, 100},                 // train: Highway (the held gas overheats the engine on each)
      // Rocket car on its top tyres: at the first tyre level its centre of
      // mass sits 0.37 m above the chassis origin and the pilot's gas rears
      // it onto its tail within a dozen seconds on every stage; the top tyres
      // lower it by 0.57 m. Highway's long stretches for lift, Desert, and
      // Arctic in CountrySide's place (its steep hills turn it over at 22 s).
      {32, 5, 100, nullptr, " --preset bubblecar_tires=25"},
      {32, 3, 100, nullptr, " --preset bubblecar_tires=25"},
      {32, 4, 100, nullptr, " --preset bubblecar_tires=25"},
  };
  for (const Case& c : cases) {
    std::string name = "pilot-" + std::to_string(c.car) + "-" + std::to_string(c.stage);
    std::string garage;
    if (c.garageCar) {
      name += std::string("-") + c.garageCar;
      garage = " --garage-car '" + garageCarFile(c.garageCar).string() + "'";
    }
    const ProgramRun run = runAutoplay("--car " + std::to_string(c.car) + " --stage " + std::to_string(c.stage) +
                                           " --pilot level --stop-at 30 --draw never" + garage + c.presets,
                                       name);
    ASSERT_EQ(run.status, 0) << name << logTail(run);
    const Json::Value& s = run.summary;
    EXPECT_EQ(s["car"].asInt(), c.car) << name;
    EXPECT_GE(s["simulated_seconds"].asDouble(), 30.0) << name;
    EXPECT_EQ(s["run_end"].asString(), "none") << name << ": the driver is still seated";
    EXPECT_GE(s["distance"].asInt(), c.minDistance) << name;
  }
}

// The moon lander on the Moon with the gas held and both pedals pulsed: each
// pulse fires both thrusters and lifts it off, the held gas then keeps the
// front thruster firing in the air, and the thrust burns fuel (the FUEL
// upgrade at its top, so the fuel lasts the half minute).
TEST(AutoplayRun, MoonLanderFliesOnItsThrustersForThirtySeconds) {
  std::string script = "0s:right:down";
  for (int t = 3; t < 30; t += 6)
    script += "," + std::to_string(t) + "s:left:down," + std::to_string(t) + ".4s:left:up";
  const ProgramRun run = runAutoplay("--car 30 --stage 7 --script " + script +
                                         " --preset moonlander_fuel=25 --stop-at 30 --draw never",
                                     "moonlander-thrusters");
  ASSERT_EQ(run.status, 0) << logTail(run);
  EXPECT_EQ(run.summary["car"].asInt(), 30);
  EXPECT_GE(run.summary["simulated_seconds"].asDouble(), 30.0);
  EXPECT_NE(run.summary["run_end"].asString(), "driver_down");
  EXPECT_GE(run.summary["distance"].asInt(), 100);
}

// The lowrider on Highway with the gas held and both pedals held for a
// second every six seconds: each press charges the hydraulics and its
// release fires them, and the car drives on seated for the half minute.
// Moving, no release arms the measuring stick; standing still on Forest's
// level start, one press and release measures a hop against the record.
TEST(AutoplayRun, LowriderHopsOnItsHydraulicsAndMeasuresAStandingHop) {
  std::string script = "0s:right:down";
  for (int t = 3; t < 30; t += 6)
    script += "," + std::to_string(t) + "s:left:down," + std::to_string(t + 1) + "s:left:up";
  const ProgramRun run = runAutoplay("--car 20 --stage 5 --script " + script + " --stop-at 30 --draw never",
                                     "lowrider-hydraulics");
  ASSERT_EQ(run.status, 0) << logTail(run);
  EXPECT_EQ(run.summary["car"].asInt(), 20);
  EXPECT_GE(run.summary["simulated_seconds"].asDouble(), 30.0);
  EXPECT_EQ(run.summary["run_end"].asString(), "none") << "the driver is still seated";
  EXPECT_EQ(run.summary["lowrider"]["launches"].asInt(), 5);
  EXPECT_GE(run.summary["distance"].asInt(), 100);

  const ProgramRun standing = runAutoplay(
      "--car 20 --stage 2 --script 6s:left:down,6s:right:down,7s:left:up,7s:right:up"
      " --preset lowrider_suspension_front=10 --stop-at 9 --draw never",
      "lowrider-standing-hop");
  ASSERT_EQ(standing.status, 0) << logTail(standing);
  EXPECT_EQ(standing.summary["lowrider"]["launches"].asInt(), 1);
  EXPECT_GT(standing.summary["lowrider"]["hop_cm"].asInt(), 10);
  EXPECT_EQ(standing.summary["lowrider"]["jump_cm"].asInt(), 0);
  EXPECT_EQ(standing.summary["run_end"].asString(), "none");
}

// The rocket car on Highway (on its top tyres, as in the pilot's runs) with
// the gas held and both pedals held for a second every six seconds: each
// hold fires the rocket (five steps of hold ignite it, a second
// burns two thirds of the budget, which recharges at an eighth in between),
// and the car keeps its driver for the half minute.
TEST(AutoplayRun, RocketCarFiresItsRocketOnHighwayForThirtySeconds) {
  std::string script = "0s:right:down";
  for (int t = 3; t < 30; t += 6)
    script += "," + std::to_string(t) + "s:left:down," + std::to_string(t + 1) + "s:left:up";
  const ProgramRun run = runAutoplay("--car 32 --stage 5 --preset bubblecar_tires=25 --script " + script +
                                         " --stop-at 30 --draw shots --shot-frames 200,1100",
                                     "rocket-both-pedals");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["car"].asInt(), 32);
  EXPECT_GE(s["simulated_seconds"].asDouble(), 30.0);
  EXPECT_EQ(s["run_end"].asString(), "none") << "the driver is still seated";
  EXPECT_GE(s["distance"].asInt(), 100);
  ASSERT_EQ(s["screenshots"].size(), 2u);
  for (const Json::Value& shot : s["screenshots"])
    for (const Json::Value& coordinate : shot["car"]) EXPECT_TRUE(std::isfinite(coordinate.asDouble()));
}

// With the gas simply held over CountrySide's hills the hot rod rears up,
// goes over onto its roof (which dents and breaks off on the way) and the
// run ends with the driver down.
TEST(AutoplayRun, HotRodWithTheGasHeldEndsOnItsRoof) {
  const ProgramRun run = runAutoplay("--car 31 --stage 1 --stop-at 40 --draw never", "hotrod-over");
  ASSERT_EQ(run.status, 0) << logTail(run);
  EXPECT_EQ(run.summary["car"].asInt(), 31);
  EXPECT_EQ(run.summary["run_end"].asString(), "driver_down");
}

// The monster truck's light chassis on twice the Jeep's torque: with the gas
// simply held it rears up on Junkyard's first climb, goes over backwards and
// lands on its roof at about 15 m (nothing in the junkyard touches it; it
// does the same on CountrySide). The levelling pilot keeps its nose down and
// drives it past the first junkyard pieces.
TEST(AutoplayRun, MonsterTruckGoesOverBackwardsWithTheGasHeldButTheLevellingPilotCrossesJunkyard) {
  const ProgramRun held = runAutoplay("--car 3 --stage 23 --stop-at 12 --draw never", "monster-junkyard-gas");
  const ProgramRun levelled =
      runAutoplay("--car 3 --stage 23 --pilot level --stop-at 20 --draw never", "monster-junkyard-level");
  ASSERT_EQ(held.status, 0) << logTail(held);
  ASSERT_EQ(levelled.status, 0) << logTail(levelled);
  EXPECT_EQ(held.summary["car"].asInt(), 3);
  EXPECT_EQ(held.summary["run_end"].asString(), "driver_down");
  EXPECT_LT(held.summary["distance"].asInt(), 30);
  EXPECT_EQ(levelled.summary["run_end"].asString(), "none");
  EXPECT_GT(levelled.summary["distance"].asInt(), 150);
}

// The bike, the quad, the mini bike and the one-wheeler played to the end
// with the levelling pilot: the rider stays on for half a minute at least,
// and the run reaches its result.
TEST(AutoplayRun, TheBikesRideToTheResultScreen) {
  for (const auto& [car, stage] : {std::pair{2, 3}, std::pair{7, 1}, std::pair{27, 3}, std::pair{6, 5}}) {
    const std::string name = "to-result-" + std::to_string(car) + "-" + std::to_string(stage);
    const ProgramRun run =
        runAutoplay("--car " + std::to_string(car) + " --stage " + std::to_string(stage) + " --pilot level --draw never",
                    name);
    ASSERT_EQ(run.status, 0) << name << logTail(run);
    const Json::Value& s = run.summary;
    EXPECT_EQ(s["car"].asInt(), car) << name;
    EXPECT_GE(s["simulated_seconds"].asDouble(), 30.0) << name;
    EXPECT_NE(s["run_end"].asString(), "none") << name;
    EXPECT_GT(s["result_frame"].asInt(), 30 * 60) << name << ": not before half a minute";
    EXPECT_EQ(s["end_reason"].asString(), "continue_prompt") << name;
  }
}

// The neon stage draws its world through the glow layer: a minute of gas
// ends in a crash or goes on, the same whether frames are drawn or not, and
// the pictures show the road around the car.
TEST(AutoplayRun, NeonDrivesItsBlocksTheSameDrawnOrNot) {
  const std::string script = "--stage 31 --stop-at 60 --shot-frames 300";
  const ProgramRun drawn = runAutoplay(script + " --draw shots", "neon-drawn");
  const ProgramRun undrawn = runAutoplay(script + " --draw never", "neon-undrawn");
  ASSERT_EQ(drawn.status, 0) << logTail(drawn);
  ASSERT_EQ(undrawn.status, 0) << logTail(undrawn);
  Json::Value a = drawn.summary, b = undrawn.summary;
  const Json::Value shots = a["screenshots"];
  a.removeMember("screenshots");
  b.removeMember("screenshots");
  EXPECT_EQ(a, b) << drawn.output << undrawn.output;
  const std::string end = a["run_end"].asString();
  EXPECT_TRUE(end == "none" || end == "driver_down") << end;
  EXPECT_GT(a["distance"].asInt(), 20) << "the road carries the car onto the blocks";

  ASSERT_EQ(shots.size(), 1u);
  const RgbaImage image = loadPng((drawn.folder / "autoplay-shots" / shots[0]["file"].asString()).string());
  ASSERT_EQ(image.width, 800);
  const int carX = shots[0]["car"][0].asInt();
  const int carY = shots[0]["car"][1].asInt();
  const MeanColour sky = meanColour(image, 420, 380, 620, 430);
  EXPECT_GT(shareAwayFrom(image, sky, carX - 40, carY - 30, carX + 40, carY + 30, 90.0), 0.25)
      << "the glowing car stands out from the sky: the world is drawn";
}

// The stages with loops, pits, trees, ice shards and roof tops: half a
// minute of the levelling driver over them, pictures kept for review
// (track-objects-<stage>-<frame>.png).
TEST(AutoplayRun, TrackObjectStagesDriveHalfAMinuteOverTheirObjects) {
  for (int stage : {20, 17, 13, 12, 22}) {
    const std::string name = "track-objects-" + std::to_string(stage);
    const ProgramRun run = runAutoplay("--stage " + std::to_string(stage) +
                                           " --pilot level --stop-at 30 --draw shots --shot-frames 600,1200,1700",
                                       name);
    ASSERT_EQ(run.status, 0) << stage << logTail(run);
    const Json::Value& s = run.summary;
    const std::string reason = s["end_reason"].asString();
    EXPECT_TRUE(reason == "time_limit" || reason == "continue_prompt") << stage << " " << reason;
    // Forest's trees hold the Jeep up on the climbs until it snaps them.
    EXPECT_GT(s["distance"].asInt(), stage == 13 ? 80 : 100) << stage << ": over the first objects";
    for (const Json::Value& shot : s["screenshots"]) {
      const fs::path picture = run.folder / "autoplay-shots" / shot["file"].asString();
      const RgbaImage image = loadPng(picture.string());
      EXPECT_EQ(image.width, 800) << stage;
      std::error_code ignored;
      fs::copy_file(picture, fs::current_path() / (name + "-" + shot["file"].asString()),
                    fs::copy_options::overwrite_existing, ignored);
    }
  }
}

// Forest plants its trees in groups along the road: a Jeep with the gas
// held drives into them and snaps some on its way through.
TEST(AutoplayRun, JeepDrivesThroughForestsTreesAndBreaksSome) {
  const ProgramRun run = runAutoplay("--stage 13 --stop-at 40 --draw never", "forest-trees");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_GE(s["trees"]["met"].asInt(), 5) << run.output;
  EXPECT_GE(s["trees"]["broken"].asInt(), 2) << run.output;
  EXPECT_LE(s["trees"]["broken"].asInt(), s["trees"]["met"].asInt());
}

// Haunted and the north pole lay their road from sections whose components
// arrive later: a minute of gas still runs over their lengths and gaps.
TEST(AutoplayRun, HauntedAndNorthpoleRunAMinuteOverTheirSections) {
  for (int stage : {26, 27}) {
    const ProgramRun run = runAutoplay("--stage " + std::to_string(stage) + " --stop-at 60 --draw never",
                                       "special-" + std::to_string(stage));
    ASSERT_EQ(run.status, 0) << stage << logTail(run);
    const Json::Value& s = run.summary;
    const std::string reason = s["end_reason"].asString();
    EXPECT_TRUE(reason == "time_limit" || reason == "continue_prompt") << stage << " " << reason;
    EXPECT_GT(s["distance"].asInt(), 100) << stage << ": past the first sections";
  }
}

// A remote setting as the ad library keeps it, in a data folder that a run
// is then given.
void storeRemoteSetting(const fs::path& dataDir, const std::string& key, const std::string& value) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string previous = saved ? saved : "";
  setenv("XDG_DATA_HOME", (dataDir / "data").c_str(), 1);
  auto container = platform::localSettings().createContainer("Korvane.AdSdk", platform::CreateDisposition::Always);
  ASSERT_TRUE(container);
  ASSERT_TRUE(container.value().insert("Settings", platform::CompositeValue{{key, value}}));
  if (saved)
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

// The remote Halloween switch (the player's own Halloween option is on by default).
void storeHalloweenSwitch(const fs::path& dataDir) { storeRemoteSetting(dataDir, "halloween_mode", "1"); }

// Pixels of the box within `threshold` (channel sum) of a colour.
long pixelsNear(const RgbaImage& image, const MeanColour& colour, int x0, int y0, int x1, int y1, double threshold) {
  long near = 0;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      const auto* p = image.at(x, y);
      if (std::abs(p[0] - colour.r) + std::abs(p[1] - colour.g) + std::abs(p[2] - colour.b) < threshold) ++near;
    }
  }
  return near;
}

// Twenty seconds on CountrySide with the vampire driver: his cape streams
// behind him, every vertex it gives stays a number, and the pictures show
// its dark cloth where the same run with the plain driver has none. The
// pictures are kept (cape-*.png) for a look by eye.
TEST(AutoplayRun, VampireDriversCapeStreamsBehindHimOnCountrySide) {
  const fs::path data = workFolder("cape-data");
  storeHalloweenSwitch(data);
  const std::string options = "--stage 1 --car 1 --stop-at 20 --draw shots --shot-frames 240,600,1140 --ad-library";
  const ProgramRun run = runAutoplay(options + " --data-dir '" + data.string() + "'", "cape");
  const ProgramRun plain = runAutoplay(options + " --data-dir '" + workFolder("plain-data").string() + "'", "plain");
  ASSERT_EQ(run.status, 0) << logTail(run);
  ASSERT_EQ(plain.status, 0) << logTail(plain);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "time_limit") << logTail(run);
  EXPECT_EQ(s["car"].asInt(), 1);
  EXPECT_GT(s["distance"].asInt(), 50);
  ASSERT_EQ(s["cape"]["count"].asInt(), 1) << "the vampire driver wears his cape" << logTail(run);
  EXPECT_TRUE(s["cape"]["finite"].asBool());
  EXPECT_GT(s["cape"]["trail"].asDouble(), 1.0) << "the cape's far end trails behind the driver";
  EXPECT_LT(s["cape"]["trail"].asDouble(), 3.0) << "and stays attached";
  EXPECT_EQ(plain.summary["cape"]["count"].asInt(), 0) << "no switch, no cape";

  const Json::Value& shots = s["screenshots"];
  ASSERT_EQ(shots.size(), 3u);
  ASSERT_EQ(plain.summary["screenshots"].size(), 3u);
  const MeanColour cloth{42, 24, 56};
  for (Json::ArrayIndex i = 0; i < shots.size(); ++i) {
    const std::string name = shots[i]["file"].asString();
    const fs::path file = run.folder / "autoplay-shots" / name;
    const RgbaImage image = loadPng(file.string());
    const RgbaImage plainImage = loadPng((plain.folder / "autoplay-shots" / name).string());
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(plainImage.width, 800);
    // Behind and around the car.
    const int carX = shots[i]["car"][0].asInt();
    const int carY = shots[i]["car"][1].asInt();
    const long caped = pixelsNear(image, cloth, carX - 130, carY - 40, carX + 20, carY + 60, 60.0);
    const long bare = pixelsNear(plainImage, cloth, carX - 130, carY - 40, carX + 20, carY + 60, 60.0);
    EXPECT_GT(caped, bare + 150) << name << ": the cape's cloth is drawn behind the driver";
    std::error_code ignored;
    fs::copy_file(file, run.folder / ("cape-" + name), fs::copy_options::overwrite_existing, ignored);
  }
}

// The vampire drives the cars without room for his cape bare-backed; the
// Jeep beside them, in the same setting, wears it.
TEST(AutoplayRun, VampireWearsNoCapeInTheCarsWithoutRoomForIt) {
  for (const auto& v : vehicle_test::kBuiltVehicles) {
    if (v.cape && v.index != 1) continue;
    const std::string car = std::to_string(v.index);
    const fs::path data = workFolder("bare-data-" + car);
    storeHalloweenSwitch(data);
    const ProgramRun run = runAutoplay("--stage 1 --car " + car + " --stop-at 2 --draw never --ad-library --data-dir '" +
                                           data.string() + "'",
                                       "bare-" + car);
    ASSERT_EQ(run.status, 0) << v.name << logTail(run);
    EXPECT_EQ(run.summary["car"].asInt(), v.index) << v.name;
    EXPECT_EQ(run.summary["cape"]["count"].asInt(), v.cape ? 1 : 0) << v.name << logTail(run);
  }
}

// The hippie van with the remote festival switch stored: its green
// festival paint where the same run without the switch shows the orange
// van. The pictures are kept (festival-*.png) for a look by eye.
TEST(AutoplayRun, TheHippieVanWearsItsFestivalSkinWhileBrenfestIsOn) {
  const fs::path data = workFolder("festival-data");
  storeRemoteSetting(data, "brenfest", "1");
  const std::string options = "--stage 1 --car 5 --pilot level --stop-at 12 --draw shots --shot-frames 60,660 --ad-library";
  const ProgramRun run = runAutoplay(options + " --data-dir '" + data.string() + "'", "festival");
  const ProgramRun plain = runAutoplay(options + " --data-dir '" + workFolder("plainvan-data").string() + "'", "plainvan");
  ASSERT_EQ(run.status, 0) << logTail(run);
  ASSERT_EQ(plain.status, 0) << logTail(plain);
  EXPECT_EQ(run.summary["car"].asInt(), 5);
  const Json::Value& shots = run.summary["screenshots"];
  ASSERT_EQ(shots.size(), 2u);
  ASSERT_EQ(plain.summary["screenshots"].size(), 2u);
  const MeanColour festivalGreen{46, 158, 74};
  const MeanColour vanOrange{255, 138, 31};
  for (Json::ArrayIndex i = 0; i < shots.size(); ++i) {
    const std::string name = shots[i]["file"].asString();
    const fs::path file = run.folder / "autoplay-shots" / name;
    const RgbaImage image = loadPng(file.string());
    const Json::Value& plainShot = plain.summary["screenshots"][i];
    const RgbaImage plainImage = loadPng((plain.folder / "autoplay-shots" / name).string());
    const auto around = [](const RgbaImage& picture, const Json::Value& shot, const MeanColour& colour) {
      const int x = shot["car"][0].asInt();
      const int y = shot["car"][1].asInt();
      return pixelsNear(picture, colour, x - 120, y - 80, x + 120, y + 60, 90.0);
    };
    EXPECT_GT(around(image, shots[i], festivalGreen), around(plainImage, plainShot, festivalGreen) + 400) << name;
    EXPECT_GT(around(plainImage, plainShot, vanOrange), around(image, shots[i], vanOrange) + 400) << name;
    std::error_code ignored;
    fs::copy_file(file, run.folder / ("festival-" + name), fs::copy_options::overwrite_existing, ignored);
  }
}

}  // namespace

// With the ad networks' placeholder identifiers the house ads are on: the
// run still plays to its result, with the banners drawn over the game.
// A host configuration with the ad networks' placeholder identifiers: the
// house ads stand in for every network.
fs::path houseAdsConfig(const std::string& folderName) {
  const fs::path config = workFolder(folderName) / "host.json";
  std::ofstream(config) << R"({"network": "online",
    "ad_microsoft_desktop_app_id": "placeholder-app", "ad_microsoft_desktop_banner_unit": "placeholder-unit",
    "ad_smaato_publisher_id": 1, "ad_smaato_ad_space_id": 2,
    "ad_adduplex_app_key": "placeholder-key", "ad_adduplex_ad_unit": "placeholder-unit",
    "ad_vungle_app_id": "placeholder-app", "ad_addeals_app_id": "placeholder-app", "ad_addeals_app_key": "placeholder-key"})";
  return config;
}

TEST(AutoplayRun, WithTheHouseAdsConfiguredARunEndsOnTheResultScreen) {
  const fs::path config = houseAdsConfig("house-ads-config");
  const ProgramRun run = runAutoplay("--host-config '" + config.string() +
                                         "' --script 0s:right:down,20s:right:up --draw shots --shot-frames 300"
                                         " --frame-cap 6000 --result-shots 1",
                                     "house-ads");
  ASSERT_EQ(run.status, 0) << logTail(run);
  EXPECT_EQ(run.summary["end_reason"].asString(), "continue_prompt");
  EXPECT_EQ(run.summary["runs_started"].asInt(), 1);
}

// The result screen's share button pressed with a finger: the run's picture
// is written as "share.jpg" and handed to the share target with the title
// of the run; the shared picture is kept beside the other pictures.
TEST(AutoplayRun, TheShareButtonOnTheResultSharesTheRunsPicture) {
  const ProgramRun run = runAutoplay(
      "--script 0s:right:down,12s:right:up --draw shots --frame-cap 6000 --result-tap share@1.5 --result-shots 1.4",
      "share-tap");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "continue_prompt");
  ASSERT_EQ(s["shares"].size(), 1u) << logTail(run);
  const Json::Value& share = s["shares"][0];
  EXPECT_EQ(share["picture"].asString(), "share.jpg");
  EXPECT_EQ(share["title"].asString().rfind("Veltrax: I reached ", 0), 0u) << share["title"].asString();
  EXPECT_NE(share["title"].asString().find(std::to_string(s["distance"].asInt()) + "m"), std::string::npos);

  std::ifstream picture(run.folder / "autoplay-shots" / "share.jpg", std::ios::binary);
  ASSERT_TRUE(picture) << "the shared picture is kept beside the others";
  const std::string bytes((std::istreambuf_iterator<char>(picture)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 2000u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << "a JPEG";
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
}

// Only the result buttons the harness knows can be tapped.
TEST(AutoplayRun, AResultTapOnAnUnknownButtonIsRefused) {
  const ProgramRun bad = runAutoplay("--result-tap nothing --frame-cap 60", "bad-tap");
  EXPECT_NE(bad.status, 0);
}

// The daily double offered on the result screen, accepted with a tap: the
// house-ad video plays to its end, is closed, and the run's coins double
// against the same run left while the offer waits.
TEST(AutoplayRun, TheDailyDoubleVideoWatchedToItsEndDoublesTheRunsCoins) {
  const fs::path config = houseAdsConfig("double-config");
  const std::string options = "--host-config '" + config.string() +
                              "' --script 0s:right:down,12s:right:up --draw shots --frame-cap 9000";
  const fs::path plainData = workFolder("double-plain-data");
  storeRemoteSetting(plainData, "double_coins_reward", "2");
  // Left while the offer waits for an answer.
  const ProgramRun plain =
      runAutoplay(options + " --data-dir '" + plainData.string() + "' --after-result 3", "double-plain");
  ASSERT_EQ(plain.status, 0) << logTail(plain);
  const int coins = plain.summary["coins"].asInt();
  ASSERT_GT(coins, 0) << "the run collects coins to double";

  const fs::path data = workFolder("double-data");
  storeRemoteSetting(data, "double_coins_reward", "2");
  const ProgramRun run = runAutoplay(options + " --data-dir '" + data.string() +
                                         "' --watch-videos --result-tap double@3 --result-shots 3,5,16",
                                     "double");
  ASSERT_EQ(run.status, 0) << logTail(run);
  EXPECT_EQ(run.summary["end_reason"].asString(), "continue_prompt");
  EXPECT_EQ(run.summary["videos_watched"].asInt(), 1);
  EXPECT_EQ(run.summary["coins"].asInt(), 2 * coins);
  EXPECT_EQ(run.summary["distance"].asInt(), plain.summary["distance"].asInt());
}

// The game's tracing ("enterInGame" as a run starts) stays out of the log
// unless VELTRAX_LOG asks for it; warnings are written either way.
TEST(AutoplayRun, DebugLinesAreWrittenOnlyWhenVeltraxLogAsksForThem) {
  const std::string drive = "--stop-at 1 --draw never";
  const ProgramRun quiet = runAutoplay(drive, "log-default", "VELTRAX_LOG=");
  const ProgramRun chatty = runAutoplay(drive, "log-debug", "VELTRAX_LOG=debug");
  ASSERT_EQ(quiet.status, 0) << logTail(quiet);
  ASSERT_EQ(chatty.status, 0) << logTail(chatty);
  EXPECT_EQ(runLog(quiet).find("enterInGame"), std::string::npos) << logTail(quiet);
  EXPECT_NE(runLog(chatty).find("enterInGame"), std::string::npos) << logTail(chatty);
  // Without a server the clock's request fails: a warning at both levels.
  EXPECT_NE(runLog(quiet).find("warning: server time"), std::string::npos) << logTail(quiet);
}

TEST(AutoplayRun, AMissingHostConfigurationFailsClearly) {
  const ProgramRun run = runAutoplay("--host-config /nonexistent/host.json --frame-cap 60", "no-config");
  EXPECT_NE(run.status, 0);
}

// The STAGE tab instead of a run: shown with the selection asked for, ends
// at its time, and its picture is of the menu (no run started).
TEST(AutoplayRun, TheStageTabIsShownAndPicturedInsteadOfARun) {
  const ProgramRun run = runAutoplay("--menu stage --stage 3 --preset coins=50000 --shot-frames 60 --stop-at 1.5",
                                     "stage-tab");
  ASSERT_EQ(run.status, 0) << logTail(run);
  const Json::Value& s = run.summary;
  EXPECT_EQ(s["end_reason"].asString(), "time_limit");
  EXPECT_EQ(s["frames"].asInt(), 90);
  EXPECT_EQ(s["runs_started"].asInt(), 0);
  ASSERT_EQ(s["screenshots"].size(), 1u);
  const RgbaImage image = loadPng((run.folder / "autoplay-shots" / s["screenshots"][0]["file"].asString()).string());
  ASSERT_EQ(image.width, 800);
  // The middle entry's icon differs from the menu's background at the edge.
  const auto* middle = image.at(400, 480 - 300);
  const auto* edge = image.at(4, 240);
  EXPECT_NE(middle[0] + middle[1] + middle[2], edge[0] + edge[1] + edge[2]);
}
