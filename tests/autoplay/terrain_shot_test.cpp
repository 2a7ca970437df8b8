// The ground in pictures of a run drawn only now and then: every point
// streamed between two drawn frames shows up in the next one, so the ground
// reaches the right edge of the picture instead of stopping where the last
// drawn frame's ground ended.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine_testing/ImageCompare.h"
#include "program_folder.h"
#include "test_home.h"

namespace {

namespace fs = std::filesystem;
using cocos2d::testing_support::loadPng;
using cocos2d::testing_support::RgbaImage;

// Runs the program in a folder of its own and parses its summary line.
Json::Value runAutoplay(const std::string& arguments, const fs::path& folder, int& status) {
  fs::create_directories(folder);
  const std::string command =
      "cd '" + folder.string() + "' && '" + test_paths::besideProgram(VELTRAX_AUTOPLAY_PROGRAM) + "' " + arguments +
      " 2>autoplay.log";
  std::string output;
  status = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  Json::Value summary;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream stream(output);
  Json::parseFromStream(builder, stream, &summary, &errors);
  return summary;
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Mean colour of a box (bottom-left origin).
Rgb meanColour(const RgbaImage& image, int x0, int y0, int x1, int y1) {
  Rgb mean;
  long count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto* p = image.at(x, y);
      mean.r += p[0];
      mean.g += p[1];
      mean.b += p[2];
      ++count;
    }
  }
  mean.r /= count;
  mean.g /= count;
  mean.b /= count;
  return mean;
}

// Share of the box's pixels whose channel sum lies at least 90 from the colour.
double shareAwayFrom(const RgbaImage& image, const Rgb& colour, int x0, int y0, int x1, int y1) {
  long away = 0, count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto* p = image.at(x, y);
      const double d = std::abs(p[0] - colour.r) + std::abs(p[1] - colour.g) + std::abs(p[2] - colour.b);
      if (d >= 90.0) ++away;
      ++count;
    }
  }
  return static_cast<double>(away) / count;
}

TEST(AutoplayTerrainShots, GroundStreamedBetweenDrawnFramesReachesTheRightEdge) {
  fs::path folder = veltrax_test::freshHome();
  if (folder.empty()) folder = fs::temp_directory_path();
  folder /= "terrain-shots";
  // Frame 240 is the first drawn frame after the start: by then the ring has
  // filled up with points no earlier draw wrote.
  int status = -1;
  const Json::Value summary = runAutoplay("--draw shots --stop-at 4.5 --shot-frames 240,250", folder, status);
  ASSERT_EQ(status, 0) << summary;
  ASSERT_EQ(summary["screenshots"].size(), 2u) << summary;
  for (const Json::Value& shot : summary["screenshots"]) {
    const std::string name = shot["file"].asString();
    const RgbaImage image = loadPng((folder / "autoplay-shots" / name).string());
    ASSERT_EQ(image.width, 800) << name;
    ASSERT_EQ(image.height, 480) << name;
    const int carY = shot["car"][1].asInt();
    ASSERT_GT(carY, 200) << name << ": the Jeep still drives on the first hill";
    // Sky above the middle of the picture; ground well below the Jeep in the
    // gap between the right dial and the gas pedal.
    const Rgb sky = meanColour(image, 420, 380, 620, 430);
    EXPECT_GT(shareAwayFrom(image, sky, 565, carY - 110, 660, carY - 70), 0.9) << name;
  }
}

}  // namespace
