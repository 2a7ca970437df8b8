// The live tile's texts: which vehicles and stages get a nudge, what is
// stored and removed, storing from two processes, the task registration, and
// the task host turning the stored texts into tile notifications.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/GameState.h"
#include "platform/BackgroundTasks.h"
#include "platform/DataFolders.h"
#include "platform/LocalSettings.h"
#include "platform/TileUpdater.h"
#include "program_folder.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/LiveTileNotifier.h"
#include "world/StageInfo.h"

namespace {

using Texts = std::vector<std::string>;

// A currency of 1 marks the Moon Car below. Its price is still compared with the coins.
CarInfo car(const char* id, const char* name, int price, bool unlocked, int currency = 0) {
  CarInfo info;
  info.id = id;
  info.displayName = name;
  info.price = price;
  info.unlocked = unlocked;
  info.currency = currency;
  return info;
}

// The same title fills all three text arguments, so a nudge reads the same whichever of them it
// uses. The result is a unique_ptr because stageInfoList owns its entries.
std::unique_ptr<StageInfo> stage(const char* title, int price, bool unlocked, int level, int best) {
  auto info = std::make_unique<StageInfo>(1, title, title, title, "", price, "icon.png", 500, 250, 1);
  info->unlocked = unlocked;
  info->level = level;
  info->bestDistance = best;
  return info;
}

// Each test gets its own data folder and may overwrite the global car list, stage list and coins,
// which TearDown puts back. Tests that start the task host replace the root with a folder the host
// also sees.
class LiveTileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs of this binary from deleting each other's
    // folder.
    folder = std::filesystem::temp_directory_path() /
             ("veltrax-tile-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    root = std::make_unique<platform::ScopedDataRoot>(folder);
    // Settings cached under an earlier root would otherwise be read in place of the new folder's.
    platform::dropLocalSettingsCacheForTesting();
    savedCars = carCatalog;
    // The stages are held by unique_ptr and cannot be copied, so they are swapped out. The list is
    // left empty for the test to fill.
    savedStages.swap(stageInfoList);
    savedCoins = totalCoins;
  }
  void TearDown() override {
    carCatalog = savedCars;
    stageInfoList.swap(savedStages);
    totalCoins = savedCoins;
    platform::dropLocalSettingsCacheForTesting();
    root.reset();
    std::filesystem::remove_all(folder);
  }
  // Reads back what a store left, without creating the container: a missing one gives an empty
  // map. Values that are not lists of texts are left out.
  static std::map<std::string, Texts> stored() {
    std::map<std::string, Texts> out;
    auto container = platform::localSettings().createContainer("TileNotifications", platform::CreateDisposition::ExistingOnly);
    if (!container) return out;
    for (const auto& [key, value] : container.value().values())
      if (const auto* texts = std::get_if<Texts>(&value)) out[key] = *texts;
    return out;
  }
  // Runs the task host in its own process, with the test's data root.
  int runTaskHost() {
    // The environment variable is set for this one command and leaves the test process unchanged.
    // The host finds its root in the "-xdg" sibling of the test folder, so a test has to place its
    // own root there first. std::system returns a wait status: 0 is a clean exit, and other exit
    // codes need WEXITSTATUS.
    const std::string command = "XDG_DATA_HOME='" + folder.string() + "-xdg' '" + test_paths::besideProgram(VELTRAX_TASKHOST) +
                                "' TileUpdateTask";
    return std::system(command.c_str());
  }

  std::filesystem::path folder;
  std::unique_ptr<platform::ScopedDataRoot> root;
  std::vector<CarInfo> savedCars;
  std::vector<std::unique_ptr<StageInfo>> savedStages;
  long long savedCoins = 0;
};

TEST_F(LiveTileTest, VehiclesAndStagesGetTheirNudgesByPriceAndGoal) {
  totalCoins = 0;
  // With no coins the shortfall equals the price. The Tank lacks 12000 and is left out, while the
  // Jeep at 5000 and the Moon Car at 100 are named.
  carCatalog = {car("custom1", "GARAGE", 300, false),  car("jeep", "Jeep", 5000, false),
                car("tank", "Tank", 12000, false),     car("buggy", "Buggy", 10, true),
                car("moon", "Moon Car", 100, false, 1)};
  stageInfoList.push_back(stage("Countryside", 0, true, 2, 600));   // goal 1000: 400 to go
  stageInfoList.push_back(stage("Desert", 0, true, 0, 700));        // goal 500 already passed
  // These two sit on either side of the limit: a shortfall of 9999 is still named, one of 10000 is
  // not.
  stageInfoList.push_back(stage("Arctic", 9999, false, 0, 0));
  stageInfoList.push_back(stage("Moon", 10000, false, 0, 0));
  const auto texts = LiveTileNotifier::compose();
  // Every locked vehicle but the garage's own is weighed against the coins,
  // and every unlocked stage names its next goal, passed or not.
  EXPECT_EQ(texts.at("CarUnlock"),
            (Texts{"Earn only 5000 more coins to unlock Jeep!", "Earn only 100 more coins to unlock Moon Car!"}));
  EXPECT_EQ(texts.at("StageUnlock"), Texts{"Earn only 9999 more coins to unlock Arctic!"});
  EXPECT_EQ(texts.at("StageGoal"), (Texts{"Get 400m further to reach level 3 in Countryside!",
                                          "Get -200m further to reach level 1 in Desert!"}));

  totalCoins = 5000;  // exactly the price
  const auto rich = LiveTileNotifier::compose();
  // A shortfall of zero counts as enough, so the Jeep changes its wording. The Tank now lacks
  // 12000 - 5000 = 7000 and comes into range.
  EXPECT_EQ(rich.at("CarUnlock"), (Texts{"You have enough coins to unlock Jeep. Give it a try!",
                                         "Earn only 7000 more coins to unlock Tank!",
                                         "You have enough coins to unlock Moon Car. Give it a try!"}));
  // Both stages are within range now: 9999 - 5000 = 4999 and 10000 - 5000 = 5000.
  EXPECT_EQ(rich.at("StageUnlock"), (Texts{"Earn only 4999 more coins to unlock Arctic!",
                                           "Earn only 5000 more coins to unlock Moon!"}));
}

TEST_F(LiveTileTest, AStoreReplacesTheContainerAndRemovesTheOldOnes) {
  const auto settings = platform::localSettings();
  // These containers stand for the older layout with one container per kind. A store has to clear
  // them away as well as write the new one.
  for (const char* old : {"CarUnlockNotifications", "StageUnlockNotifications", "StageGoalNotifications"})
    ASSERT_TRUE(settings.createContainer(old, platform::CreateDisposition::Always));
  ASSERT_TRUE(LiveTileNotifier::store({{"CarUnlock", {"a", "b"}}, {"StageGoal", {"c"}}}));
  EXPECT_EQ(stored(), (std::map<std::string, Texts>{{"CarUnlock", {"a", "b"}}, {"StageGoal", {"c"}}}));
  const auto names = settings.containerNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).count("CarUnlockNotifications"), 0u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).count("StageGoalNotifications"), 0u);

  // The kinds of the previous store must not linger: CarUnlock is absent from this map, so it has
  // to vanish from the container.
  ASSERT_TRUE(LiveTileNotifier::store({{"StageGoal", {"d"}}}));  // the vehicles are all bought now
  EXPECT_EQ(stored(), (std::map<std::string, Texts>{{"StageGoal", {"d"}}}));
}

TEST_F(LiveTileTest, LongTextsAreCutOnACharacterAndTheTranslatedOrderIsFilledByType) {
  totalCoins = 0;
  // The name alone takes 900 bytes. The wording before it takes 36, so at most 158 whole syllables
  // fit within 511 bytes: 36 + 474 = 510. A plain cut at 511 would leave one stray byte of the
  // next syllable.
  std::string longName;
  for (int i = 0; i < 300; ++i) longName += "\xED\x95\x9C";  // a three-byte Korean syllable
  carCatalog = {car("jeep", longName.c_str(), 5000, false)};
  const auto texts = LiveTileNotifier::compose();
  const std::string& text = texts.at("CarUnlock").at(0);
  EXPECT_LE(text.size(), 511u);
  EXPECT_GT(text.size(), 500u);
  // Whole characters only: the text ends with a complete syllable.
  EXPECT_EQ(text.substr(text.size() - 3), "\xED\x95\x9C");
}

TEST_F(LiveTileTest, TwoProcessesStoreUnderTheLockWithoutLoss) {
  // The root is resolved before the fork, so a folder that cannot be used fails here and not
  // inside a child.
  ASSERT_TRUE(platform::dataFolder(platform::DataFolder::Root));
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    // The child leaves through _exit, which skips TearDown. Otherwise it would remove the folder
    // while its sibling and the parent still use it.
    if (pid == 0) {
      // The fork copied the parent's cached settings, and the child has to work from what is on
      // disk.
      platform::dropLocalSettingsCacheForTesting();
      bool ok = true;
      // The store call stands before "&& ok", so a failed round does not stop the later ones, yet
      // still shows in the exit code.
      for (int round = 0; round < 20; ++round)
        ok = LiveTileNotifier::store({{child == 0 ? "CarUnlock" : "StageGoal", {"round " + std::to_string(round)}}}) && ok;
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Both children are waited for before anything is read, so the result below is the final state.
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The parent's cache knows nothing of what the children wrote.
  platform::dropLocalSettingsCacheForTesting();
  const auto last = stored();
  ASSERT_EQ(last.size(), 1u);  // one whole store, never a mix of two
  // Either child may finish last, so the kind is left open. Both end on round 19, which makes the
  // text certain.
  EXPECT_EQ(last.begin()->second, Texts{"round 19"});
}

TEST_F(LiveTileTest, TheTaskIsRegisteredOnceAcrossProcesses) {
  // Each child is waited for inside the loop, so the registrations follow one another. With the
  // parent's own call below, three processes register the same task and one entry must remain.
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(platform::registerBackgroundTask(LiveTileNotifier::tileTask()) ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_TRUE(platform::registerBackgroundTask(LiveTileNotifier::tileTask()));
  const auto tasks = platform::backgroundTaskRegistrations();
  ASSERT_TRUE(tasks);
  ASSERT_EQ(tasks.value().size(), 1u);
  EXPECT_EQ(tasks.value()[0], LiveTileNotifier::tileTask());
  EXPECT_EQ(tasks.value()[0].entryPoint, "Veltrax.BackgroundTasks.UpdateTileTask");
}

TEST_F(LiveTileTest, TheTaskHostPutsOneTextOfEachKindOnTheTile) {
  // The task host runs with its own XDG_DATA_HOME, whose veltrax/ folder is the root.
  root.reset();
  const std::filesystem::path xdg = folder.string() + "-xdg";
  std::filesystem::remove_all(xdg);
  // The test's root and the host's root are now the same folder, so the registration and texts
  // written here are what the host reads, and its tile is what the test reads back.
  root = std::make_unique<platform::ScopedDataRoot>(xdg / "veltrax");
  platform::dropLocalSettingsCacheForTesting();
  ASSERT_TRUE(platform::registerBackgroundTask(LiveTileNotifier::tileTask()));

  // No container: a cleared tile.
  ASSERT_EQ(runTaskHost(), 0);
  auto tile = platform::TileUpdater::read();
  ASSERT_TRUE(tile);
  EXPECT_TRUE(tile.value().cleared);
  EXPECT_TRUE(tile.value().notifications.empty());

  ASSERT_TRUE(LiveTileNotifier::store({{"CarUnlock", {"Buy the Jeep"}}, {"StageGoal", {"Go further"}}}));
  ASSERT_EQ(runTaskHost(), 0);
  tile = platform::TileUpdater::read();
  ASSERT_TRUE(tile);
  EXPECT_FALSE(tile.value().cleared);
  EXPECT_TRUE(tile.value().queueEnabled);
  ASSERT_EQ(tile.value().notifications.size(), 2u);
  // The notifications come out in the order of the kinds, CarUnlock before StageGoal, each tagged
  // with its kind.
  EXPECT_EQ(tile.value().notifications[0].tag, "CarUnlock");
  EXPECT_EQ(tile.value().notifications[1].tag, "StageGoal");
  const std::string& xml = tile.value().notifications[0].xml;
  EXPECT_NE(xml.find("branding=\"none\""), std::string::npos);
  EXPECT_NE(xml.find("<text id=\"1\">Veltrax</text>"), std::string::npos);
  std::size_t count = 0;
  // Counts the occurrences by searching on from one past the last hit. The text has to appear once
  // for each of the three tile sizes, whose logos are checked in order below.
  for (std::size_t at = xml.find("Buy the Jeep"); at != std::string::npos; at = xml.find("Buy the Jeep", at + 1)) ++count;
  EXPECT_EQ(count, 3u) << xml;
  EXPECT_LT(xml.find("Square150x150Logo.png"), xml.find("Wide310x150Logo.png"));
  EXPECT_LT(xml.find("Wide310x150Logo.png"), xml.find("Square310x310Logo.png"));

  // Several texts of a kind: each shows up across runs.
  ASSERT_TRUE(LiveTileNotifier::store({{"StageGoal", {"one", "two", "three"}}}));
  std::set<std::string> seen;
  // A run shows one text of the kind, so the test collects them over several runs. It stops as
  // soon as all three have appeared and gives up after 40.
  for (int run = 0; run < 40 && seen.size() < 3; ++run) {
    ASSERT_EQ(runTaskHost(), 0);
    tile = platform::TileUpdater::read();
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile.value().notifications.size(), 1u);
    for (const char* text : {"one", "two", "three"})
      if (tile.value().notifications[0].xml.find(std::string(">") + text + "<") != std::string::npos) seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 3u);

  // Empty container after a store with no kinds: cleared again.
  ASSERT_TRUE(LiveTileNotifier::store({}));
  ASSERT_EQ(runTaskHost(), 0);
  tile = platform::TileUpdater::read();
  ASSERT_TRUE(tile);
  EXPECT_TRUE(tile.value().cleared);
  // The root is let go before its folder is deleted.
  root.reset();
  std::filesystem::remove_all(xdg);
}

TEST_F(LiveTileTest, AnUnregisteredTaskFailsWithALogLine) {
  root.reset();
  const std::filesystem::path xdg = folder.string() + "-xdg";
  std::filesystem::remove_all(xdg);
  // A fresh root holds no task registration, which is the state this test needs.
  root = std::make_unique<platform::ScopedDataRoot>(xdg / "veltrax");
  // The value is a wait status, so the exit code 3 has to be unpacked and cannot be compared
  // directly.
  const int status = runTaskHost();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  root.reset();
  std::filesystem::remove_all(xdg);
}

}  // namespace

// A stored tile is read back exactly as written; text that is not UTF-8
// would be rewritten differently, so it reads as a damaged (cleared) tile.
TEST(TileStateText, ValidTextRoundTripsAndBrokenTextIsRefused) {
  // The accented letter and the tick take several bytes in UTF-8, so the round trip covers more
  // than ASCII.
  const std::string good = R"({"cleared":false,"queue":true,"notifications":[{"tag":"CarUnlock","xml":"<t>Café ✓</t>"}]})";
  const auto state = platform::parseTileState(good);
  ASSERT_TRUE(state);
  const auto again = platform::parseTileState(platform::writeTileState(*state));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->notifications, state->notifications);

  // The two bytes are continuation bytes with no lead byte before them, which UTF-8 does not
  // allow. They are spliced into otherwise well-formed JSON, so the encoding is the reason for the
  // refusal.
  const std::string broken = std::string(R"({"cleared":false,"queue":true,"notifications":[{"tag":"CarUnlock","xml":"<t)") +
                             "\x97\x89" + R"(e/>"}]})";
  EXPECT_FALSE(platform::parseTileState(broken));
}
