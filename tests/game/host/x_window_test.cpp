// The game program in a real window on a virtual X server: full screen at
// 1280 x 720 it shows the VEHICLE tab as the headless host draws it, with the
// background over the whole window; taps shorter than a frame drive its
// menus into a run, and losing the focus pauses the run. Skipped when Xvfb
// is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "GameSession.h"
#include "XServer.h"
#include "director/CCDirector.h"
#include "gameplay/GameLayer.h"
#include "menus/MainMenuLayer.h"

namespace {

using cocos2d::testing_support::RgbaImage;

std::filesystem::path gameProgram() {
  const char* resources = std::getenv("VELTRAX_RESOURCES");
  if (!resources) return {};
  return std::filesystem::path(resources).parent_path() / "veltrax";
}

struct Region {
  int left;
  int bottom;
  int width;
  int height;
};

// Share of the region's pixels whose channels all lie within the tolerance.
double sameShare(const RgbaImage& a, const RgbaImage& b, const Region& r) {
  constexpr int kTolerance = 40;
  if (a.width != b.width || a.height != b.height || a.empty()) return 0.0;
  long same = 0;
  for (int y = r.bottom; y < r.bottom + r.height; ++y) {
    for (int x = r.left; x < r.left + r.width; ++x) {
      const std::uint8_t* p = a.at(x, y);
      const std::uint8_t* q = b.at(x, y);
      same += std::abs(p[0] - q[0]) <= kTolerance && std::abs(p[1] - q[1]) <= kTolerance &&
              std::abs(p[2] - q[2]) <= kTolerance;
    }
  }
  return static_cast<double>(same) / (static_cast<double>(r.width) * r.height);
}

// Waits until the region of the screen looks like the expected picture; the
// program runs at its own pace. Returns the last picture taken.
RgbaImage waitForScreen(const veltrax_test::VirtualXServer& server, veltrax_test::ChildProgram& game,
                        const RgbaImage& expected, const Region& region, bool& matched) {
  RgbaImage shown;
  matched = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!matched && game.running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shown = server.capture();
    matched = sameShare(shown, expected, region) >= 0.9;
  }
  return shown;
}

void keep(const RgbaImage& image, const char* name) {
  if (const char* dir = std::getenv("VELTRAX_SHOTS_DIR"))
    cocos2d::testing_support::savePng(image, std::string(dir) + "/x-window-" + name + ".png");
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

  // What the headless host draws at the same size.
  RgbaImage tab;
  RgbaImage run;
  RgbaImage paused;
  {
    veltrax_test::GameSession reference(1280, 720);
    ASSERT_TRUE(reference.waitForTab(kScreenVehicleTab));
    ASSERT_TRUE(reference.frames(30));
    tab = reference.picture();
    reference.onGame([&] { reference.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestRace; });
    ASSERT_TRUE(reference.framesUntil(
        [] {
          return currentGameLayer && currentGameLayer->entered &&
                 currentGameLayer->getParent() == cocos2d::CCDirector::sharedDirector()->getRunningScene();
        },
        600));
    ASSERT_TRUE(reference.frames(30));
    run = reference.picture();
    reference.onGame([] { currentGameLayer->setPaused(true); });
    ASSERT_TRUE(reference.frames(60));
    paused = reference.picture();
  }

  bool matched = false;
  RgbaImage shown = waitForScreen(server, game, tab, Region{0, 0, 1280, 720}, matched);
  keep(shown, "vehicle-tab");
  ASSERT_TRUE(matched) << "the window never showed the VEHICLE tab";
  EXPECT_LT(veltrax_test::largestBlackBlock(shown, 0, 0, shown.width, shown.height), 0.02);

  // Down to the tab bar, right twice to START, confirm: each a press and its
  // release at once, all four sent together.
  ASSERT_TRUE(server.focusProgram());
  for (const char* key : {"Down", "Right", "Right", "Return"}) ASSERT_TRUE(server.tapKey(key));
  const Region brakePedal{60, 40, 120, 160};
  shown = waitForScreen(server, game, run, brakePedal, matched);
  keep(shown, "run");
  ASSERT_TRUE(matched) << "the taps did not start a run";

  ASSERT_TRUE(server.focusElsewhere());
  const Region pausePanel{400, 180, 480, 370};
  shown = waitForScreen(server, game, paused, pausePanel, matched);
  keep(shown, "paused");
  EXPECT_TRUE(matched) << "losing the focus did not pause the run";
  EXPECT_EQ(game.stop(), 0) << "SIGTERM saves and exits cleanly";
}

}  // namespace
