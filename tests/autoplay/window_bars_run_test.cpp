// A run in a window outside the design aspect range (a square window, a
// very wide one): the world is seen through the whole window, so the bars
// beside or above and below the design area show sky and ground, not black,
// also on Neon, whose world is drawn through a picture of the window.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <string>

#include "AutoplayProgram.h"
#include "engine_testing/ImageCompare.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::logTail;
using autoplay_test::ProgramRun;
using autoplay_test::runAutoplay;
using cocos2d::testing_support::loadPng;
using cocos2d::testing_support::RgbaImage;

double pureBlackShare(const RgbaImage& image) {
  long black = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto* p = image.at(x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
    }
  }
  return static_cast<double>(black) / (static_cast<double>(image.width) * image.height);
}

TEST(WindowBarsRun, TheWorldFillsWindowsOutsideTheDesignAspect) {
  struct Case {
    const char* size;
    int width, height;
    int stage;  // CountrySide: parallax hills and trees; Desert: its panorama; Neon
    const char* folder;
  };
  // Without the world over the bars these are 25 % black (square: 80 design
  // points above and below) and 25 % (21:9: 142 points each side).
  const Case cases[] = {{"800x800", 800, 800, 1, "square-countryside"},
                        {"1280x540", 1280, 540, 1, "wide-countryside"},
                        {"800x800", 800, 800, 3, "square-desert"},
                        {"1280x540", 1280, 540, 3, "wide-desert"},
                        {"800x800", 800, 800, 31, "square-neon"},
                        {"1280x540", 1280, 540, 31, "wide-neon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const ProgramRun run = runAutoplay("--stage " + std::to_string(c.stage) + " --size " + c.size +
                                           " --draw shots --stop-at 4 --shot-frames 200",
                                       c.folder);
    ASSERT_EQ(run.status, 0) << logTail(run);
    ASSERT_EQ(run.summary["screenshots"].size(), 1u) << logTail(run);
    const fs::path shot = run.folder / "autoplay-shots" / run.summary["screenshots"][0]["file"].asString();
    const RgbaImage image = loadPng(shot.string());
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_LT(pureBlackShare(image), 0.02) << shot;
  }
}

}  // namespace
