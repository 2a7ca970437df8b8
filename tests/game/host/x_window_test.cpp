// The game program in a real window on a virtual X server: full screen at
// 1280 x 720 it shows the VEHICLE tab as the headless host draws it, with the
// background over the whole window. Skipped when Xvfb is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "GameSession.h"
#include "XServer.h"
#include "menus/MainMenuLayer.h"

namespace {

using cocos2d::testing_support::RgbaImage;

std::filesystem::path gameProgram() {
  const char* resources = std::getenv("VELTRAX_RESOURCES");
  if (!resources) return {};
  return std::filesystem::path(resources).parent_path() / "veltrax";
}

// Share of pixels whose channels all lie within the tolerance.
double sameShare(const RgbaImage& a, const RgbaImage& b, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.empty()) return 0.0;
  long same = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t* p = a.at(x, y);
      const std::uint8_t* q = b.at(x, y);
      same += std::abs(p[0] - q[0]) <= tolerance && std::abs(p[1] - q[1]) <= tolerance &&
              std::abs(p[2] - q[2]) <= tolerance;
    }
  }
  return static_cast<double>(same) / (static_cast<double>(a.width) * a.height);
}

TEST(XWindow, FullScreenAt1280x720ShowsTheVehicleTabWithItsWholeBackground) {
  if (veltrax_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  const std::filesystem::path program = gameProgram();
  if (program.empty() || !std::filesystem::exists(program)) GTEST_SKIP() << "the game program is not built";

  veltrax_test::VirtualXServer server(1280, 720);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  // Started before this process has threads of its own. The window's
  // drivers, not the headless ones the tests use.
  veltrax_test::ChildProgram game(program.string(), {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER",
                                                     "EGL_PLATFORM", "SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(game.started());

  RgbaImage expected;
  {
    veltrax_test::GameSession reference(1280, 720);
    ASSERT_TRUE(reference.waitForTab(kScreenVehicleTab));
    ASSERT_TRUE(reference.frames(30));
    expected = reference.picture();
  }

  // Waits for the window to show the tab: the program loads at its own pace.
  RgbaImage shown;
  double share = 0.0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (share < 0.9 && game.running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    shown = server.capture();
    share = sameShare(shown, expected, 40);
  }
  if (const char* dir = std::getenv("VELTRAX_SHOTS_DIR"))
    cocos2d::testing_support::savePng(shown, std::string(dir) + "/x-window-1280x720.png");
  ASSERT_GE(share, 0.9) << "the window never showed the VEHICLE tab";
  EXPECT_LT(veltrax_test::largestBlackBlock(shown, 0, 0, shown.width, shown.height), 0.02);
  EXPECT_EQ(game.stop(), 0) << "SIGTERM saves and exits cleanly";
}

}  // namespace
