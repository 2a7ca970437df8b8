// Both hosts keep the one contract: open starts the game on its surface,
// frames are presented one at a time, events are pumped until a quit (asked
// by the host's owner or by the game itself) and close ends it all. The
// window host's cases run on a virtual X server and skip without Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "XServer.h"
#include "director/CCDirector.h"
#include "foundation/HostBridge.h"
#include "winrt/HeadlessGameHost.h"
#include "winrt/HostContract.h"
#include "winrt/LinuxWindow.h"

namespace {

// Each pump of the window host waits at most a few milliseconds for events.
constexpr int kMaxPumps = 2000;

enum class QuitBy { TheHostsOwner, TheGame };

struct HostCase {
  const char* name;
  bool window;
  QuitBy quit;
};

class HostContract : public testing::TestWithParam<HostCase> {
 protected:
  void SetUp() override {
    if (GetParam().window && veltrax_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  }

  // Null when the virtual X server did not start.
  std::unique_ptr<GameHost> makeHost() {
    if (!GetParam().window) {
      HeadlessGameHost::Options options;
      options.width = 480;
      options.height = 320;
      return std::make_unique<HeadlessGameHost>(options);
    }
    server.emplace(640, 480);
    if (server->display().empty()) return nullptr;
    // The window's drivers, not the headless ones the tests use (this
    // process has no threads of its own yet).
    setenv("DISPLAY", server->display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("EGL_PLATFORM");
    return makeWindowHost();
  }

  std::optional<veltrax_test::VirtualXServer> server;
};

TEST_P(HostContract, PresentsFramesAndPumpsEventsUntilAQuitThenCloses) {
  std::unique_ptr<GameHost> host = makeHost();
  ASSERT_TRUE(host) << "Xvfb did not start";
  ASSERT_TRUE(host->open()) << host->error();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_TRUE(host->presentFrame()) << "frame " << frame;
    EXPECT_TRUE(host->pumpEvents()) << "frame " << frame;
  }

  if (GetParam().quit == QuitBy::TheGame) {
    requestHostQuit();
  } else {
    host->requestQuit();
  }
  int pumps = 0;
  while (host->pumpEvents() && pumps < kMaxPumps) ++pumps;
  EXPECT_LT(pumps, kMaxPumps) << "the quit never ended the pumping";
  EXPECT_FALSE(host->pumpEvents()) << "a host that quit keeps saying so";
  host->close();
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostContract,
                         testing::Values(HostCase{"Headless_QuitByOwner", false, QuitBy::TheHostsOwner},
                                         HostCase{"Headless_QuitByGame", false, QuitBy::TheGame},
                                         HostCase{"Window_QuitByOwner", true, QuitBy::TheHostsOwner},
                                         HostCase{"Window_QuitByGame", true, QuitBy::TheGame}),
                         [](const testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

// The headless host's frames are a fixed step each, drawn or not: none is a
// paced frame whose start a wanted frame would count from.
TEST(HeadlessHost, FramesAreFixedStepsThatTakeNoStartTime) {
  HeadlessGameHost::Options options;
  options.width = 480;
  options.height = 320;
  HeadlessGameHost host(options);
  ASSERT_TRUE(host.open()) << host.error();
  cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
  const unsigned int framesBefore = director->getTotalFrames();
  host.skipFrame();
  EXPECT_TRUE(host.presentFrame());
  EXPECT_EQ(director->getTotalFrames(), framesBefore + 2);
  director->wantFrameAfter(0.010);
  EXPECT_FALSE(director->frameWantedAt().has_value());
  host.close();
}

TEST(HostLoop, AHostThatCannotOpenEndsTheProgramWithItsReason) {
  unsetenv("DISPLAY");
  std::unique_ptr<GameHost> host = makeWindowHost();
  testing::internal::CaptureStderr();
  const int status = runHost(*host);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(host->error(), "Veltrax needs an X11 display (DISPLAY is not usable).");
  EXPECT_EQ(printed, host->error() + "\n");
}

}  // namespace
