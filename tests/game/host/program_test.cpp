// The game program: one instance at a time, and the one shutdown path.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "HeadlessHarness.h"
#include "RecordingAds.h"
#include "platform/NamedLock.h"

namespace {

// The program is expected beside the resource folder: /b/res gives /b/veltrax. Without the
// variable the path is empty, which makes the caller skip its test.
std::filesystem::path gameProgram() {
  const char* resources = std::getenv("VELTRAX_RESOURCES");
  if (!resources) return {};
  return std::filesystem::path(resources).parent_path() / "veltrax";
}

TEST(GameProgram, ASecondStartExitsAtOnceWithAMessage) {
  const std::filesystem::path program = gameProgram();
  if (program.empty() || !std::filesystem::exists(program)) GTEST_SKIP() << "the game program is not built";
  // This process plays the running game.
  auto lock = platform::NamedLock::open("veltrax-instance");
  ASSERT_TRUE(lock.ok());
  // Held until the test ends, so the started program finds the lock taken for as long as it runs.
  ASSERT_TRUE(lock.value().tryLock());

  // The quotes keep a path with spaces in one piece. The pipe carries only standard output, so
  // standard error is merged into it.
  const std::string command = "'" + program.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  // Called after reading to the end of the output. It returns a wait status, not the exit code,
  // hence the macros below.
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(output, "Veltrax is already running.\n");
}

TEST(Shutdown, SavesOnTheGameThreadThenTearsDownPageAndEgl) {
  veltrax_test::RecordingAds ads;
  int backgrounds = 0;
  veltrax_test::HeadlessHarness::Options options;
  class CountingApplication : public cocos2d::CCApplication {
   public:
    // Counts into the test's own variable, which can still be read after shutdown.
    explicit CountingApplication(int& count) : mCount(count) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++mCount; }
    void applicationWillEnterForeground() override {}

   private:
    int& mCount;
  };
  options.makeApplication = [&backgrounds] { return std::make_unique<CountingApplication>(backgrounds); };
  veltrax_test::HeadlessHarness host(options);
  ASSERT_TRUE(host.runFrames(2));
  host.app().shutdown();
  EXPECT_EQ(backgrounds, 1);
  EXPECT_EQ(host.app().page, nullptr);
  EXPECT_EQ(host.app().egl.display, EGL_NO_DISPLAY);
  // The page and display are already gone here, so a repeated shutdown must cope with both and not
  // enter the background again.
  host.app().shutdown();
  EXPECT_EQ(backgrounds, 1) << "a second request changes nothing";
}

}  // namespace
