// The game program in a real window on a virtual X server: full screen at
// 1280 x 720 it shows the VEHICLE tab as the headless host draws it, with the
// background over the whole window; taps shorter than a frame drive its
// menus into a run, and losing the focus pauses the run. Full screen on a
// smaller screen the window covers the screen and shows the whole tab, and
// the full-screen button gives the windowed size and back the screen (no
// window manager runs there); a window resized in the menu or in a run is
// laid out for its new size, with frames through shared memory and through
// the window surface alike. Skipped when Xvfb is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameSession.h"
#include "XServer.h"
#include "director/CCDirector.h"
#include "foundation/MenuItemButton.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameLayer.h"
#include "menus/MainMenuLayer.h"
#include "test_home.h"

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

// The window's part of the screen: the window sits in its top-left corner.
RgbaImage windowPart(const RgbaImage& screen, int width, int height) {
  RgbaImage part;
  if (screen.width < width || screen.height < height) return part;
  part.width = width;
  part.height = height;
  part.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  // Rows bottom first: the window's rows are the screen's top ones.
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = screen.at(0, screen.height - height + y);
    std::copy(row, row + static_cast<std::size_t>(width) * 4, &part.pixels[static_cast<std::size_t>(y) * width * 4]);
  }
  return part;
}

// Waits until each region of the window looks like the expected picture (of
// the window's size); the program runs at its own pace. Returns the last
// picture of the window taken.
RgbaImage waitForScreen(const veltrax_test::VirtualXServer& server, veltrax_test::ChildProgram& game,
                        const RgbaImage& expected, const std::vector<Region>& regions, bool& matched) {
  RgbaImage shown;
  matched = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!matched && game.running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shown = windowPart(server.capture(), expected.width, expected.height);
    matched = std::all_of(regions.begin(), regions.end(),
                          [&](const Region& region) { return sameShare(shown, expected, region) >= 0.9; });
  }
  return shown;
}

RgbaImage waitForScreen(const veltrax_test::VirtualXServer& server, veltrax_test::ChildProgram& game,
                        const RgbaImage& expected, const Region& region, bool& matched) {
  return waitForScreen(server, game, expected, std::vector<Region>{region}, matched);
}

Region whole(const RgbaImage& image) { return Region{0, 0, image.width, image.height}; }

void keep(const RgbaImage& image, const char* name) {
  if (const char* dir = std::getenv("VELTRAX_SHOTS_DIR"))
    cocos2d::testing_support::savePng(image, std::string(dir) + "/x-window-" + name + ".png");
}

// Tests of the game program on a virtual X server of its own; skipped where
// there is no Xvfb or no program.
template <class Base>
class GameOnScreen : public Base {
 protected:
  void SetUp() override {
    if (veltrax_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    const std::filesystem::path program = gameProgram();
    if (program.empty() || !std::filesystem::exists(program)) GTEST_SKIP() << "the game program is not built";
  }

  // The server, then the program on it with the window's drivers, not the
  // headless ones the tests use (environment adds NAME=value entries).
  // Called before this process has threads of its own.
  testing::AssertionResult start(int width, int height, const std::vector<std::string>& serverArguments = {},
                                 const std::vector<std::string>& environment = {}) {
    server.emplace(width, height, serverArguments);
    if (server->display().empty()) return testing::AssertionFailure() << "Xvfb did not start";
    std::vector<std::string> programEnvironment = {"DISPLAY=" + server->display(), "SDL_VIDEODRIVER", "EGL_PLATFORM",
                                                   "SDL_AUDIODRIVER=dummy"};
    programEnvironment.insert(programEnvironment.end(), environment.begin(), environment.end());
    game.emplace(gameProgram().string(), programEnvironment);
    if (!game->started()) return testing::AssertionFailure() << "the game program did not start";
    return testing::AssertionSuccess();
  }

  std::optional<veltrax_test::VirtualXServer> server;
  std::optional<veltrax_test::ChildProgram> game;
};

using XWindow = GameOnScreen<testing::Test>;

TEST_F(XWindow, FullScreenAt1280x720ShowsTheVehicleTabWithItsWholeBackground) {
  ASSERT_TRUE(start(1280, 720));
  veltrax_test::VirtualXServer& server = *this->server;
  veltrax_test::ChildProgram& game = *this->game;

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
    ASSERT_TRUE(reference.framesUntil(veltrax_test::runOnScreen, 600));
    ASSERT_TRUE(reference.frames(30));
    run = reference.picture();
    reference.onGame([] { currentGameLayer->setPaused(true); });
    ASSERT_TRUE(reference.frames(60));
    paused = reference.picture();
  }

  bool matched = false;
  RgbaImage shown = waitForScreen(server, game, tab, whole(tab), matched);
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

// A part of a screen as the headless host draws it: where, and its name.
struct Part {
  const char* name;
  Region area;
};

// The parts' drawn areas in the reference; each must lie inside the picture.
std::vector<Part> partsOf(veltrax_test::GameSession& session,
                          const std::vector<std::pair<const char*, std::function<cocos2d::CCNode*()>>>& finds) {
  std::vector<Part> parts;
  const RgbaImage picture = session.picture();
  for (const auto& [name, find] : finds) {
    const auto drawn = session.drawnArea(find);
    EXPECT_TRUE(drawn) << name << " is not on the reference screen";
    if (!drawn) continue;
    // A corner button's box reaches past the window's edge (the pause
    // button's by a quarter); most of it shows.
    const int left = std::max(drawn->left, 0);
    const int bottom = std::max(drawn->bottom, 0);
    const Region area{left, bottom, std::min(drawn->left + drawn->width, picture.width) - left,
                      std::min(drawn->bottom + drawn->height, picture.height) - bottom};
    const double boxArea = static_cast<double>(drawn->width) * drawn->height;
    const double inside =
        area.width > 0 && area.height > 0 ? static_cast<double>(area.width) * area.height / boxArea : 0.0;
    EXPECT_GE(inside, 0.6) << name << " is not inside the headless picture";
    // The middle of the box: the part itself, not what shows around it
    // (the scenery moves behind a pedal's corners).
    const Region middle{area.left + area.width / 5, area.bottom + area.height / 5, area.width * 3 / 5,
                        area.height * 3 / 5};
    if (inside > 0) parts.push_back({name, middle});
  }
  return parts;
}

std::vector<Part> vehicleTabParts(veltrax_test::GameSession& session) {
  auto tab = [&session] { return session.shownTab(kScreenVehicleTab); };
  return partsOf(session, {{"the SHOP tab", [tab] { return tab()->mShopTab; }},
                           {"the START button", [tab] { return tab()->mStartButton; }},
                           {"the coin count", [tab] { return tab()->mCoinCounter->label; }},
                           {"the settings button", [tab] { return tab()->mSettingsButton; }}});
}

std::vector<Part> runParts(veltrax_test::GameSession& session) {
  return partsOf(session, {{"the brake pedal", [] { return currentGameLayer->brakePedal; }},
                           {"the gas pedal", [] { return currentGameLayer->gasPedal; }},
                           {"the pause button", [] { return currentGameLayer->pauseButton; }}});
}

void expectPartsShown(const RgbaImage& shown, const RgbaImage& expected, const std::vector<Part>& parts) {
  for (const Part& part : parts) {
    EXPECT_GE(sameShare(shown, expected, part.area), 0.9)
        << part.name << " is not drawn where the headless host draws it";
  }
}

// A screen as the headless host draws it, with the parts that must show in
// the window too.
struct Reference {
  RgbaImage picture;
  std::vector<Part> parts;
};

Reference vehicleTabReference(veltrax_test::GameSession& session) {
  Reference reference;
  EXPECT_TRUE(session.waitForTab(kScreenVehicleTab));
  EXPECT_TRUE(session.frames(30));
  reference.picture = session.picture();
  // A black reference would match a black window.
  EXPECT_LT(veltrax_test::largestBlackBlock(reference.picture, 0, 0, reference.picture.width,
                                            reference.picture.height), 0.02);
  reference.parts = vehicleTabParts(session);
  return reference;
}

Reference runReference(veltrax_test::GameSession& session) {
  Reference reference;
  EXPECT_TRUE(session.framesUntil(veltrax_test::runOnScreen, 600));
  EXPECT_TRUE(session.frames(30));
  reference.picture = session.picture();
  reference.parts = runParts(session);
  return reference;
}

// The headless host's picture at a new size, laid out again as the window's.
void resizeReference(veltrax_test::GameSession& session, int width, int height) {
  session.host().resize(width, height);
  // The pbuffer is made again once the size has settled.
  EXPECT_TRUE(session.frames(30));
}

struct ScreenSize {
  int width;
  int height;
};

using XWindowFullScreen = GameOnScreen<testing::TestWithParam<ScreenSize>>;

TEST_P(XWindowFullScreen, CoversTheScreenAndShowsTheWholeVehicleTab) {
  const auto [width, height] = GetParam();
  ASSERT_TRUE(start(width, height));
  veltrax_test::VirtualXServer& server = *this->server;
  veltrax_test::ChildProgram& game = *this->game;
  Reference reference;
  {
    veltrax_test::GameSession session(width, height);
    reference = vehicleTabReference(session);
  }

  bool matched = false;
  const RgbaImage shown = waitForScreen(server, game, reference.picture, whole(reference.picture), matched);
  keep(shown, ("vehicle-tab-" + std::to_string(width) + "x" + std::to_string(height)).c_str());
  veltrax_test::VirtualXServer::Area area{};
  ASSERT_TRUE(server.focusProgram());
  ASSERT_TRUE(server.programArea(area));
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, width) << "a full-screen window is as wide as the screen";
  EXPECT_EQ(area.height, height) << "a full-screen window is as high as the screen";
  EXPECT_TRUE(matched) << "the window never showed the VEHICLE tab as the headless host draws it";
  expectPartsShown(shown, reference.picture, reference.parts);
  EXPECT_EQ(game.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(XWindowScreens, XWindowFullScreen,
                         testing::Values(ScreenSize{800, 480}, ScreenSize{1024, 600}), [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

bool sameArea(const veltrax_test::VirtualXServer::Area& a, const veltrax_test::VirtualXServer::Area& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Waits until the program's window is at that place and size; the last
// place seen is left in shown.
bool waitForArea(veltrax_test::VirtualXServer& server, veltrax_test::ChildProgram& game,
                 const veltrax_test::VirtualXServer::Area& wanted, veltrax_test::VirtualXServer::Area& shown) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (game.running() && std::chrono::steady_clock::now() < deadline) {
    if (server.focusProgram() && server.programArea(shown) && sameArea(shown, wanted)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// No window manager runs on the virtual server, so nobody grants a request
// for full screen: the game places its window itself, both ways.
using XWindowFullScreenToggle = GameOnScreen<testing::Test>;

TEST_F(XWindowFullScreenToggle, TheFullScreenButtonGivesTheWindowedSizeAndBackTheWholeScreen) {
  ASSERT_TRUE(start(1600, 900));
  veltrax_test::VirtualXServer& server = *this->server;
  veltrax_test::ChildProgram& game = *this->game;
  const veltrax_test::VirtualXServer::Area screen{0, 0, 1600, 900};
  const veltrax_test::VirtualXServer::Area windowed{160, 90, 1280, 720};
  veltrax_test::VirtualXServer::Area area{};
  ASSERT_TRUE(waitForArea(server, game, screen, area))
      << "full screen at " << area.x << "," << area.y << " " << area.width << "x" << area.height;
  // The button takes keys once the VEHICLE tab is up.
  Reference tab;
  {
    veltrax_test::GameSession session(1600, 900);
    tab = vehicleTabReference(session);
  }
  bool matched = false;
  waitForScreen(server, game, tab.picture, whole(tab.picture), matched);
  ASSERT_TRUE(matched) << "the window never showed the VEHICLE tab";

  // From the VEHICLE tab: up to the settings button, left twice to the
  // full-screen button, confirm.
  for (const char* key : {"Up", "Left", "Left", "Return"}) ASSERT_TRUE(server.tapKey(key));
  EXPECT_TRUE(waitForArea(server, game, windowed, area))
      << "left full screen at " << area.x << "," << area.y << " " << area.width << "x" << area.height;
  ASSERT_TRUE(server.tapKey("Return"));
  EXPECT_TRUE(waitForArea(server, game, screen, area))
      << "back in full screen at " << area.x << "," << area.y << " " << area.width << "x" << area.height;
  EXPECT_EQ(game.stop(), 0);
}

// How frames reach the server: shared memory where it has MIT-SHM, else the
// driver's window surface.
struct Presenter {
  const char* name;
  std::vector<std::string> serverArguments;
};

using XWindowResize = GameOnScreen<testing::TestWithParam<Presenter>>;

TEST_P(XWindowResize, TheMenuAndARunAreLaidOutForTheWindowsNewSize) {
  // A windowed game, whose window starts at 1280 x 720 and fills the screen.
  const std::filesystem::path config = veltrax_test::freshHome() / "windowed-config";
  std::filesystem::create_directories(config / "veltrax");
  std::ofstream(config / "veltrax" / "host.json") << R"({"full_screen": false})";
  ASSERT_TRUE(start(1280, 720, GetParam().serverArguments, {"XDG_CONFIG_HOME=" + config.string()}));
  veltrax_test::VirtualXServer& server = *this->server;
  veltrax_test::ChildProgram& game = *this->game;
  // What the window must show at each step, from one headless session that
  // changes size as the window will.
  Reference tabSmall, tabWide, runWide, runSmall;
  {
    veltrax_test::GameSession session(800, 480);
    tabSmall = vehicleTabReference(session);
    resizeReference(session, 1024, 600);
    tabWide = vehicleTabReference(session);
    session.onGame([&] { session.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestRace; });
    runWide = runReference(session);
    resizeReference(session, 800, 480);
    runSmall = runReference(session);
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!server.focusProgram() && game.running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  veltrax_test::VirtualXServer::Area area{};
  ASSERT_TRUE(server.programArea(area)) << "the program shows no window";
  ASSERT_EQ(area.x, 0);
  ASSERT_EQ(area.y, 0);

  // Each step: the new size, then what the window must show at it.
  const std::string name = GetParam().name;
  auto resizeAndCompare = [&](const Reference& expected, bool run, const char* step) {
    ASSERT_TRUE(server.resizeProgram(expected.picture.width, expected.picture.height));
    // A run's scenery moves; its pedals and buttons stay.
    std::vector<Region> regions;
    if (!run) regions.push_back(whole(expected.picture));
    for (const Part& part : expected.parts) regions.push_back(part.area);
    bool matched = false;
    const RgbaImage shown = waitForScreen(server, game, expected.picture, regions, matched);
    keep(shown, (name + "-" + step).c_str());
    EXPECT_TRUE(matched) << step << ": the window was not laid out again for its new size";
    expectPartsShown(shown, expected.picture, expected.parts);
  };
  // Growing and shrinking the menu.
  resizeAndCompare(tabSmall, false, "vehicle-tab-800x480");
  resizeAndCompare(tabWide, false, "vehicle-tab-1024x600");
  resizeAndCompare(tabSmall, false, "vehicle-tab-800x480-again");
  // Into a run, then wider while it runs.
  for (const char* key : {"Down", "Right", "Right", "Return"}) ASSERT_TRUE(server.tapKey(key));
  resizeAndCompare(runSmall, true, "run-800x480");
  resizeAndCompare(runWide, true, "run-1024x600");
  EXPECT_EQ(game.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(XWindowPresenters, XWindowResize,
                         testing::Values(Presenter{"SharedMemory", {}},
                                         Presenter{"WindowSurface", {"-extension", "MIT-SHM"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
