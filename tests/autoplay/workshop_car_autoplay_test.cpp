// The car the workshop builds (its end-to-end window test keeps it as
// garage_cars/workshop_built.json: a tyre dragged onto the rear slot, a
// swapped engine, upgraded and tuned) driven on CountrySide by the autoplay
// program, and car files the game would refuse failing the run with their
// reason instead of a run in the Jeep.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "AutoplayProgram.h"
#include "engine_testing/ImageCompare.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::garageCarFile;
using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;
using cocos2d::testing_support::loadPng;
using cocos2d::testing_support::RgbaImage;

// The fixture's tyres by slot and its engines, as the summary lists the
// parts the run's car was assembled from.
Json::Value partsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  Json::Value root;
  Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr);
  std::vector<std::pair<int, int>> tires;
  Json::Value parts;
  parts["tires"] = Json::arrayValue;
  parts["engines"] = Json::arrayValue;
  for (const Json::Value& part : root["parts"]) {
    if (part["type"].asInt() == 1) tires.emplace_back(part["slot"].asInt(), part["lib"].asInt());
    if (part["type"].asInt() == 2) parts["engines"].append(part["lib"].asInt());
  }
  std::sort(tires.begin(), tires.end());
  for (const auto& [slot, lib] : tires) parts["tires"].append(lib);
  return parts;
}

TEST(WorkshopCarAutoplay, TheWorkshopsCarDrivesCountrySideWithItsTyreAndEngine) {
  const fs::path car = garageCarFile("workshop_built");
  const Json::Value expected = partsOf(car);
  ASSERT_EQ(expected["tires"].size(), 2u);
  ASSERT_EQ(expected["engines"].size(), 1u);
  ASSERT_NE(expected["tires"][0], expected["tires"][1]) << "the dragged rear tyre is not the front's";
  for (const char* size : {"1280x720", "800x480"}) {
    const std::string name = std::string("workshop-car-") + size;
    const ProgramRun run = runAutoplay("--car 0 --stage 1 --garage-car '" + car.string() + "' --size " + size +
                                           " --pilot level --stop-at 30 --draw shots --shot-frames 240,1500",
                                       name);
    ASSERT_EQ(run.status, 0) << name << logTail(run);
    const Json::Value& s = run.summary;
    EXPECT_EQ(s["car"].asInt(), 0) << name << ": the garage car, not the Jeep";
    EXPECT_EQ(s["garage_car"], expected) << name << ": assembled from the workshop's parts";
    EXPECT_EQ(s["stage_look"].asInt(), 1) << name;
    EXPECT_GE(s["simulated_seconds"].asDouble(), 30.0) << name;
    EXPECT_EQ(s["run_end"].asString(), "none") << name << ": the driver is still seated";
    EXPECT_GE(s["distance"].asInt(), 150) << name;
    ASSERT_EQ(s["screenshots"].size(), 2u) << name;
    for (const Json::Value& shot : s["screenshots"]) {
      const RgbaImage image = loadPng((run.folder / "autoplay-shots" / shot["file"].asString()).string());
      ASSERT_FALSE(image.empty()) << name;
      const int x = shot["car"][0].asInt();
      const int y = shot["car"][1].asInt();
      ASSERT_GT(x, 0) << name;
      ASSERT_LT(x, image.width) << name;
      ASSERT_GT(y, 0) << name;
      ASSERT_LT(y, image.height) << name;
    }
  }
}

// What the game's car reader refuses, and a car no chassis can be made for:
// status 1 with the reason, never a crash and never the Jeep reported as
// the garage car's run.
TEST(WorkshopCarAutoplay, ACarFileTheGameWouldRefuseFailsTheRunWithItsReason) {
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "is empty"},
      {"not-json", "a car, honestly, with four wheels\n", "holds no car"},
      {"json-array", "[1, 2, 3, 4, 5, 6, 7, 8]\n", "holds no car"},
      {"cut-short", "{\"chassis\":{\"lib\":1,\"type\":0},\"parts\":[{\"lib\":10,\"px\":-0.8", "holds no car"},
      {"unknown-chassis", "{\"chassis\":{\"lib\":99999,\"type\":0},\"parts\":[]}\n", "could not be assembled"},
  };
  for (const Case& c : cases) {
    const fs::path folder = autoplay_test::workFolder("bad-car-files");
    const fs::path file = folder / (std::string(c.name) + ".json");
    std::ofstream(file, std::ios::binary) << c.text;
    const ProgramRun run = runAutoplay("--car 0 --garage-car '" + file.string() + "' --stop-at 2 --draw never",
                                       std::string("bad-car-") + c.name);
    EXPECT_EQ(run.status, 1) << c.name << logTail(run);
    EXPECT_EQ(run.summary["end_reason"].asString(), "boot_failed") << c.name;
    EXPECT_NE(run.summary["error"].asString().find(c.reason), std::string::npos) << c.name << logTail(run);
    EXPECT_NE(run.summary["error"].asString().find(file.string()), std::string::npos) << c.name << ": names the file";
  }
}

}  // namespace
