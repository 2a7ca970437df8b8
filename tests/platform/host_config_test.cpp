/*
 * Checks the host configuration: reading host.json, falling back to defaults, overriding values
 * for a scope and writing one value back. Values are held in memory and the file is read on
 * reloadHostConfig, so a test that changes the file reloads before it asks. ScopedHostValue
 * changes the memory side alone for a while, whereas storeHostValue updates memory and file
 * together. ScopedDebugOutputCapture records the log, so that warnings can be counted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/HostConfig.h"
#include "temp_folder.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using platform_test::ScopedEnv;
using platform_test::TempFolder;

// Points the configuration at a private folder, writes host.json there and
// reloads; restores everything afterwards.
class HostConfigTest : public ::testing::Test {
 protected:
  // Later tests in this process must not see this test's file.
  void TearDown() override {
    // The members are still alive here, so XDG_CONFIG_HOME still names this folder. With the file
    // gone first, the reload finds nothing and returns to the defaults.
    std::filesystem::remove(folder_ / "veltrax" / "host.json");
    reloadHostConfig();
  }

  void writeConfig(const std::string& text) {
    std::filesystem::create_directories(folder_ / "veltrax");
    // The stream closes at the end of this statement, so the reload below sees the complete text.
    std::ofstream(folder_ / "veltrax" / "host.json") << text;
    reloadHostConfig();
  }

  // Must be declared before configHome_, whose initializer uses its path. Destruction runs the
  // other way round: the variable is restored before the folder is removed.
  TempFolder folder_;
  ScopedEnv configHome_{"XDG_CONFIG_HOME", folder_.path().c_str()};
};

TEST_F(HostConfigTest, DefaultsWithoutAFile) {
  ScopedDebugOutputCapture capture;
  // Reloads inside the capture, so a warning about the absent file would be counted.
  reloadHostConfig();
  EXPECT_EQ(hostString("device_family"), std::nullopt);
  const HttpTimeouts timeouts = httpTimeouts();
  EXPECT_EQ(timeouts.connect, 5000ms);
  EXPECT_EQ(timeouts.read, 10000ms);
  EXPECT_EQ(timeouts.write, 10000ms);
  EXPECT_EQ(networkOverride(), NetworkOverride::None);
  EXPECT_TRUE(serverTimeUrl().starts_with("http://127.0.0.1:"));
  EXPECT_TRUE(adServerBaseUrl().starts_with("http://127.0.0.1:"));
  EXPECT_EQ(capture.count("warning"), 0u) << "a missing file is normal";
}

TEST_F(HostConfigTest, ANestingBombGivesTheDefaultsAndOneWarning) {
  ScopedDebugOutputCapture capture;
  // The valid "network" key stands before the thousand nested brackets. It must not take effect
  // either: a file that fails to parse is rejected as a whole.
  writeConfig("{\"network\": \"offline\", \"deep\": " + std::string(1000, '[') + std::string(1000, ']') + "}");
  EXPECT_EQ(networkOverride(), NetworkOverride::None);
  EXPECT_EQ(httpTimeouts().connect, 5000ms);
  EXPECT_EQ(capture.count("using defaults"), 1u);
}

TEST_F(HostConfigTest, ReadsKnownKeysAndIgnoresUnknownOnes) {
  ScopedDebugOutputCapture capture;
  writeConfig(R"({
    "device_family": "Windows.Mobile",
    "network": "offline",
    "launcher": "record",
    "launcher_answer": false,
    "http_connect_timeout_ms": 250,
    "http_read_timeout_ms": 0,
    "server_time_url": "http://time.example.test/now",
    "something_new": {"nested": [1, 2]},
    "ad_account": "acct-1234"
  })");
  EXPECT_EQ(hostString("device_family"), "Windows.Mobile");
  EXPECT_EQ(networkOverride(), NetworkOverride::Offline);
  EXPECT_EQ(launcherMode(), LauncherMode::Record);
  EXPECT_FALSE(recordingLauncherAnswer());
  EXPECT_EQ(httpTimeouts().connect, 250ms);
  // Of the two time-outs in the file, 250 is taken over and 0 is refused, each judged on its own.
  // The refusal gives no warning, as the last check shows.
  EXPECT_EQ(httpTimeouts().read, 10000ms) << "non-positive time-outs keep the default";
  EXPECT_EQ(serverTimeUrl(), "http://time.example.test/now");
  EXPECT_EQ(hostString("ad_account"), "acct-1234");
  EXPECT_EQ(hostInteger("ad_account"), std::nullopt) << "wrong type reads as absent";
  EXPECT_EQ(hostString("something_new"), std::nullopt);
  EXPECT_EQ(capture.count("warning"), 0u);
}

TEST_F(HostConfigTest, BrokenFileGivesDefaultsAndOneWarning) {
  // Cut off, an array, a bare string, and two objects in a row: the second and third are valid
  // JSON but not an object, and the last has text after its end.
  const char* broken[] = {"{\"device_family\": \"Windows.Mobile\",", "[1, 2, 3]", "\"text\"", "{} {}"};
  for (const char* text : broken) {
    // A new capture for each text, so the count of one warning is per file and not a running
    // total.
    ScopedDebugOutputCapture capture;
    writeConfig(text);
    EXPECT_EQ(hostString("device_family"), std::nullopt) << text;
    EXPECT_EQ(httpTimeouts().connect, 5000ms) << text;
    EXPECT_EQ(capture.count("warning"), 1u) << text;
    EXPECT_EQ(capture.count("Windows.Mobile"), 0u) << "the file's content is not logged";
  }
}

TEST_F(HostConfigTest, ScopedValuesOverrideAndRestore) {
  writeConfig(R"({"device_family": "Windows.Xbox"})");
  {
    ScopedHostValue mobile("device_family", std::string("Windows.Mobile"));
    EXPECT_EQ(hostString("device_family"), "Windows.Mobile");
    {
      // The type is spelled out because values are typed: a time-out is stored as a 64-bit
      // integer, a device family as a string.
      ScopedHostValue timeout("http_write_timeout_ms", std::int64_t{42});
      EXPECT_EQ(httpTimeouts().write, 42ms);
    }
    EXPECT_EQ(httpTimeouts().write, 10000ms);
  }
  // Back to the value from the file, not to the built-in default.
  EXPECT_EQ(hostString("device_family"), "Windows.Xbox");
}

TEST_F(HostConfigTest, PathFollowsXdgRules) {
  EXPECT_EQ(hostConfigPath(), folder_ / "veltrax" / "host.json");
  {
    // A relative path is ignored just like an unset variable, and both fall back to .config under
    // HOME.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
    ScopedEnv home("HOME", "/home/driver");
    EXPECT_EQ(hostConfigPath(), std::filesystem::path("/home/driver/.config/veltrax/host.json"));
  }
  {
    ScopedEnv unset("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/driver");
    EXPECT_EQ(hostConfigPath(), std::filesystem::path("/home/driver/.config/veltrax/host.json"));
  }
}

TEST_F(HostConfigTest, DebugOutputAlsoGoesToTheConfiguredLogFile) {
  const auto log = folder_ / "veltrax.log";
  ScopedHostValue logFile("log_file", log.string());
  debugOutput("WinRT Exception: first");
  debugOutput("second");
  // Each call adds one line with its own newline; the second does not overwrite the first.
  EXPECT_EQ(readFile(log, 1024).value(), "WinRT Exception: first\nsecond\n");
}

TEST(DebugOutputTest, CaptureRecordsLinesWhileAlive) {
  ScopedDebugOutputCapture capture;
  debugOutput("one");
  logWarning("two");
  // logWarning goes through the same output with "warning: " put in front, which is what the other
  // tests count.
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"one", "warning: two"}));
  EXPECT_EQ(capture.count("two"), 1u);
}

// The game writes one value back (the window's full-screen choice): the
// player's other keys and comments survive, the write is atomic, and a
// damaged file is kept aside rather than written over.
TEST_F(HostConfigTest, AStoredValueJoinsTheFileAndKeepsWhatWasThere) {
  // The file before the store and what must be true after it. A damaged text is expected to move
  // aside whole, so stillThere is empty for it.
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nothing: no file
    bool keptAside;
    // Written as the saved file spells them: the input has "network": without a space before the
    // colon, the output has one, so the file is formatted anew on saving.
    std::vector<std::string> stillThere;
  };
  const Case cases[] = {
      {"no file", std::nullopt, false, {}},
      {"keys and comments",
       "// my settings\n{\"network\": \"offline\", \"ads\": {\"a\": [1, 2]}, \"full_screen\": true}",
       false, {"// my settings", "\"network\" : \"offline\"", "\"a\" :"}},
      {"not JSON", "{\"network\": \"offline\",", true, {}},
      {"not an object", "[1, 2]", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder_ / "veltrax" / "host.json";
    // Also clears copies kept aside by the case before, so the count below belongs to this case.
    std::filesystem::remove_all(folder_ / "veltrax");
    if (c.before) writeConfig(*c.before);
    // Needed for the case without a file, where writeConfig is not called and memory would still
    // hold the previous case's value.
    reloadHostConfig();
    // Starts after the reload, which has its own warning for a damaged file, so only messages from
    // the store are counted.
    ScopedDebugOutputCapture capture;
    ASSERT_TRUE(storeHostValue("full_screen", false));
    EXPECT_EQ(hostBool("full_screen"), false) << "memory follows at once";
    const std::string text = readFile(path, 1 << 16).value();
    for (const std::string& kept : c.stillThere) EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    EXPECT_EQ(keptAsideCopies(path, "damaged").size(), c.keptAside ? 1u : 0u);
    EXPECT_EQ(capture.count("kept aside"), c.keptAside ? 1u : 0u);
    if (c.keptAside) {
      // The copy must equal the damaged text exactly, so the player can still recover their
      // settings from it.
      EXPECT_EQ(readFile(keptAsideCopies(path, "damaged").front(), 1 << 16).value(), *c.before);
    }
    // Drops what is in memory, so the next answer can only come from the file just written.
    reloadHostConfig();
    EXPECT_EQ(hostBool("full_screen"), false) << "the next start reads it back";
    if (c.before && !c.keptAside) {
      EXPECT_EQ(hostString("network"), "offline");
    }
  }
}

TEST_F(HostConfigTest, AFolderInTheWayIsReportedAndNothingIsWritten) {
  // Makes a folder where the file should be, so the path can be neither read as text nor replaced
  // by a file.
  std::filesystem::create_directories(folder_ / "veltrax" / "host.json");
  reloadHostConfig();
  EXPECT_FALSE(storeHostValue("full_screen", true));
  // A failed store leaves memory alone too; otherwise the running game and the next start would
  // disagree.
  EXPECT_EQ(hostBool("full_screen"), std::nullopt);
  std::filesystem::remove_all(folder_ / "veltrax");
}

}  // namespace
}  // namespace platform
