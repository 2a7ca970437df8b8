/*
 * Checks which addresses may be opened outside the program and what happens to them.
 * isLaunchableUri decides by the text alone; launchUri applies the same rule and then passes the
 * address to a backend chosen by the "launcher" host value, either one that just records it or
 * xdg-open. For the latter, a small script placed on PATH plays xdg-open and writes down the
 * arguments it was given, so nothing is really opened.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DebugOutput.h"
#include "platform/HostConfig.h"
#include "platform/Launcher.h"
#include "temp_folder.h"

using namespace std::chrono_literals;

namespace {

// An error and a plain "no" both come out as false here, so a test that must tell them apart needs
// other evidence, such as the debug output or the recorded addresses.
bool launchAndWait(const std::string& uri) {
  auto launched = platform::launchUri(uri);
  EXPECT_TRUE(launched.waitFor(30s));
  return launched.result().valueOr(false);
}

// A stand-in xdg-open first on PATH that records its arguments, NUL-separated.
class FakeXdgOpen {
 public:
  explicit FakeXdgOpen(int exitCode) {
    const auto script = folder_ / "xdg-open";
    // The stream is a temporary and closes at the end of the statement, so the script is complete
    // on disk before it is made executable and run. NUL works as the separator because no program
    // argument can contain it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << (folder_ / "args").string()
                          << "'\nexit " << exitCode << "\n";
    ::chmod(script.c_str(), 0700);
  }
  const std::filesystem::path& folder() const { return folder_.path(); }

  // Each NUL ends one argument, so an empty argument is kept as an empty string. If the script
  // never ran, there is no file and the list is empty.
  std::vector<std::string> arguments() const {
    std::ifstream in(folder_ / "args", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> args;
    std::string arg;
    for (char c : all.str()) {
      if (c == '\0') {
        args.push_back(arg);
        arg.clear();
      } else {
        arg += c;
      }
    }
    return args;
  }

 private:
  platform_test::TempFolder folder_;
};

}  // namespace

TEST(Launcher, OnlyPlainAbsoluteHttpAddressesAreLaunchable) {
  struct Case {
    std::string uri;
    bool launchable;
  };
  const Case cases[] = {
      {"https://example.com/", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/path?q=1&r=$(x)#frag", true},
      {"https://user@host:8080/a%20b", true},
      {"https://[::1]:3000/x", true},
      {"https://example.com/it's;fine", true},
      {"ms-windows-store://review", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"//example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"q\"", false},
      {"https://example.com/\n", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/%zz", false},
      {"https://example.com/%4", false},
      {"https://exämple.com", false},
      {"https://example.com/<script>", false},
      {"", false},
      {"https://e.com/" + std::string(2048 - 14, 'a'), true},
      {"https://e.com/" + std::string(2048 - 13, 'a'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::isLaunchableUri(c.uri), c.launchable) << c.uri;
}

TEST(Launcher, RecordingBackendKeepsAddressesAndGivesTheConfiguredAnswer) {
  platform::ScopedHostValue mode("launcher", std::string("record"));
  // The recorded list outlives a single test, so it is emptied first.
  platform::clearRecordedLaunches();
  EXPECT_TRUE(launchAndWait("https://example.com/a"));
  {
    // A launch answered with false is still recorded, as the list at the end shows. The mailto
    // address below is refused earlier and never gets into it.
    platform::ScopedHostValue answer("launcher_answer", false);
    EXPECT_FALSE(launchAndWait("https://example.com/b"));
  }
  platform::ScopedDebugOutputCapture capture;
  EXPECT_FALSE(launchAndWait("mailto:someone@example.com"));
  EXPECT_EQ(capture.count("launcher: refused"), 1u);
  EXPECT_EQ(platform::recordedLaunches(), (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
}

TEST(Launcher, NoDisplayMeansRecording) {
  // A null value stands for a variable that is not set at all.
  platform_test::ScopedEnv display("DISPLAY", nullptr);
  platform_test::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  // Removes any explicit choice of backend, so that the missing display alone decides.
  platform::removeHostValue("launcher");
  platform::clearRecordedLaunches();
  EXPECT_TRUE(launchAndWait("https://example.com/"));
  EXPECT_EQ(platform::recordedLaunches().size(), 1u);
}

TEST(Launcher, XdgOpenGetsTheAddressAsOneUnchangedArgument) {
  FakeXdgOpen fake(0);
  // The fake's folder goes first and the rest of PATH stays behind it. getenv is tested first
  // because a string cannot be built from a null pointer.
  const std::string path = fake.folder().string() + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  platform_test::ScopedEnv pathEnv("PATH", path.c_str());
  platform::ScopedHostValue mode("launcher", std::string("xdg-open"));
  const std::string tricky[] = {
      "https://example.com/it's",
      "https://example.com/a;rm${IFS}-rf${IFS}~",
      "https://example.com/?a=1&b=2",
      "https://example.com/$(touch${IFS}pwned)",
      "http://example.com/`id`",  // refused: backtick is not a URI character
  };
  for (const auto& uri : tricky) {
    const bool expected = platform::isLaunchableUri(uri);
    // Removes the previous round's record; otherwise a launch that never happened could be judged
    // by old arguments.
    std::filesystem::remove(fake.folder() / "args");
    EXPECT_EQ(launchAndWait(uri), expected) << uri;
    if (expected) {
      EXPECT_EQ(fake.arguments(), std::vector<std::string>{uri});
    } else {
      EXPECT_FALSE(std::filesystem::exists(fake.folder() / "args"));
    }
  }
  // Had a shell expanded the address with the touch command in it, this file would now exist.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST(Launcher, AFailingOrMissingXdgOpenAnswersFalse) {
  platform::ScopedHostValue mode("launcher", std::string("xdg-open"));
  {
    FakeXdgOpen failing(3);
    // PATH holds only this folder, which is enough for the script: it names /bin/sh by its full
    // path and printf is built into the usual shells.
    platform_test::ScopedEnv pathEnv("PATH", failing.folder().c_str());
    EXPECT_FALSE(launchAndWait("https://example.com/"));
    // The script did receive the address, so the false above comes from its exit code 3 and not
    // from a failed start.
    EXPECT_EQ(failing.arguments(), std::vector<std::string>{"https://example.com/"});
  }
  platform_test::TempFolder empty;
  platform_test::ScopedEnv pathEnv("PATH", empty.path().c_str());
  EXPECT_FALSE(launchAndWait("https://example.com/"));
}
