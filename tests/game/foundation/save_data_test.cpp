// Load and save of the game-wide keys against a store of the test's own:
// first start, stored-value rules, the language choice, the new-day reset,
// bundle counters, tile refresh, key order and saving from another thread.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "gameplay/Achievement.h"
#include "gameplay/GameController.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "support/CCUserDefault.h"
#include "test_resources.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/LiveTileNotifier.h"
#include "winrt/PlatformHostServices.h"

using cocos2d::CCUserDefault;

namespace {

// 2026-03-14 12:00 UTC and the same hour on other days.
constexpr std::int64_t kMarch14Noon = 1773489600000;
// One day in the unit of kMarch14Noon: 24 * 60 * 60 * 1000 = 86,400,000 milliseconds, so a number
// of days can be added to that time directly.
constexpr std::int64_t kDayMs = 86400000;

// Sets or removes one environment variable and puts the earlier state back on destruction. The
// environment belongs to the whole process, so a change left behind would reach later tests.
// Objects for the same name may nest: a test's inner LANG goes back to the fixture's value first,
// and the fixture then restores the one from outside.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may stop being valid once setenv
    // changes the variable. A variable that was not set leaves previous_ empty, which is not the
    // same as one set to no text.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) {
      // The last argument asks setenv to overwrite; with 0 a value already present would stay.
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // No earlier value means the variable did not exist, so it is removed again instead of being
    // left behind with an empty value.
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept and the destructor reads it, so the name must outlive the object; the
  // callers here pass string literals.
  const char* name_;
  std::optional<std::string> previous_;
};

// Gives each test an empty store, a clock that stands at noon on March 14th and a German system.
// The scoped members are built before SetUp runs and destroyed after TearDown, so both run inside
// that environment. Game variables such as totalCoins are not reset here: they hold what earlier
// tests left until a test calls SaveData::load or assigns them.
class SaveDataTest : public testing::Test {
 protected:
  void SetUp() override {
    CCUserDefault::purgeSharedUserDefault();  // opened again in this test's private folder
    // Makes the C library take up the TZ that tz_ has just set; a zone it had read earlier could
    // otherwise still decide the local day.
    tzset();
    // Emptied first, so that registration starts from nothing and not from the records of the test
    // before.
    languageTable.clear();
    Localization::registerLanguages();
    carCatalog.clear();
    achievementTable.clear();
    // Set again for each test because some tests clear it, and without a keyboard a load gives
    // displayMode 0 whatever is stored.
    keyboardPresent = true;
    // The live tile hears of saves through the host, as after start-up.
    installHostServices(platformHostServices());
    startOver();
  }
  void TearDown() override {
    // Observers set by the tests capture objects that live in the test body, so none may stay
    // registered after it, even when the body ended early.
    SaveStore::setObserver(nullptr);
    carCatalog.clear();
    achievementTable.clear();
  }

  // Fetches the shared object on every call. A pointer kept across purgeSharedUserDefault would
  // refer to the store that was thrown away.
  static CCUserDefault* store() { return CCUserDefault::sharedUserDefault(); }

  // An empty store, as on a new machine.
  static void startOver() {
    // Both steps are needed: removing the file alone would leave the values in memory, and purging
    // alone would let the next store() call read the old file again.
    std::remove(store()->getXMLFilePath().c_str());
    CCUserDefault::purgeSharedUserDefault();
  }

  // What a new process sees: the store as the last flush left it on disk.
  static void restart() { CCUserDefault::purgeSharedUserDefault(); }

  // Keeps the day of the month independent of the machine's zone: noon UTC on the 14th is already
  // midnight of the 15th at UTC+12, and the tests expect 14.
  ScopedEnv tz_{"TZ", "UTC"};
  // By the usual locale rules LANGUAGE, LC_ALL and LC_MESSAGES go before LANG. They are removed so
  // that LANG alone names the system language.
  ScopedEnv language_{"LANGUAGE", nullptr};
  ScopedEnv lcAll_{"LC_ALL", nullptr};
  ScopedEnv lcMessages_{"LC_MESSAGES", nullptr};
  // German has id 5 and differs from the fallback, id 1, so a test can tell a detected system
  // language from a default.
  ScopedEnv lang_{"LANG", "de_DE.UTF-8"};
  // Time moves only when a test calls advance or setNow, so a run across midnight cannot change
  // the results.
  platform::ScopedManualClock clock_{kMarch14Noon};
  foundation_test::ScopedResourceRoot resources_{false};
};

TEST_F(SaveDataTest, FirstStartGivesTheStartingValuesInTheSystemLanguage) {
  SaveData::load();
  EXPECT_EQ(totalCoins, 0);
  EXPECT_EQ(totalGems, 0);
  EXPECT_EQ(selectedStageIndex, 1);
  EXPECT_EQ(selectedCarIndex, 1);
  EXPECT_TRUE(musicEnabled);
  EXPECT_TRUE(soundEnabled);
  EXPECT_TRUE(renderDirt);
  EXPECT_TRUE(scrollingBackground);
  EXPECT_TRUE(halloweenContent);
  EXPECT_EQ(challengeFreeAttempts, 5);
  EXPECT_EQ(offeredBundleIndex, 10);
  EXPECT_EQ(showEulaCounter, 1);
  EXPECT_TRUE(challengeVideoOffer);
  EXPECT_EQ(legacyEngineLevel, 1);
  EXPECT_EQ(legacyBodyLevel, 1);
  EXPECT_EQ(displayMode, 0);
  EXPECT_EQ(selectedGarageCar, 0);
  EXPECT_FALSE(adFreeFlag);
  EXPECT_FALSE(videoRewardReady);
  // An empty store holds no earlier day that could match the 14th, so the very first start counts
  // as a new day and the current day is recorded.
  EXPECT_TRUE(newDay);
  EXPECT_EQ(previousDayInMonth, 14);

  EXPECT_EQ(currentLanguage.id, 5);
  EXPECT_STREQ(Localization::translate("Purchase complete"), "Kauf abgeschlossen");
}

// A saved path decides first, even one that is unknown: klingon.po gives id 1 and not the German
// of the system. With no saved path, a stage key marks an existing save, which also gets id 1.
// Only when both keys are missing does the system language count, and a system language without a
// record, such as Swedish, ends at id 1 again.
TEST_F(SaveDataTest, ChoosesTheLanguageBySavedPathElseStageKeyElseSystem) {
  struct Case {
    const char* name;
    std::optional<std::string> savedLanguage;
    bool hasStage;
    const char* system;
    int expectedId;
  };
  const Case cases[] = {
      {"saved path", "translations/french.po", true, "de_DE.UTF-8", 3},
      {"saved path wins without stage", "translations/korean.po", false, "de_DE.UTF-8", 14},
      {"unknown saved path", "translations/klingon.po", true, "de_DE.UTF-8", 1},
      {"empty saved path", "", false, "ja_JP.UTF-8", 1},
      {"stage without language", std::nullopt, true, "de_DE.UTF-8", 1},
      {"system Japanese", std::nullopt, false, "ja_JP.UTF-8", 9},
      {"system Traditional Chinese", std::nullopt, false, "zh_TW.UTF-8", 10},
      {"system without a record", std::nullopt, false, "sv_SE.UTF-8", 1},
      {"no system language", std::nullopt, false, "C", 1},
  };
  for (const Case& c : cases) {
    startOver();
    // Written only when the case has a value, since a missing key and a stored one lead to
    // different branches.
    if (c.savedLanguage) store()->setStringForKey("language", *c.savedLanguage);
    // The presence of the key is what matters, so 0 serves as well as another number.
    if (c.hasStage) store()->setIntegerForKey("stage", 0);
    // Lives for one round of the loop; the fixture's German value is back before the next case.
    ScopedEnv lang("LANG", c.system);
    SaveData::load();
    EXPECT_EQ(currentLanguage.id, c.expectedId) << c.name;
  }
}

// Two kinds of repair are checked. Negative amounts become 0, while a selection outside its range
// goes back to 1 and is not moved to the nearest end: stage 32 gives 1, not 31. Stages run from 0
// to 31 and vehicles from 0 to 33, and both ends of each range are kept as stored.
TEST_F(SaveDataTest, AppliesTheStoredValueRules) {
  struct Case {
    const char* name;
    const char* key;
    int stored;
    bool keyboard;
    // Points at the game variable that the key loads into, so one loop can check different
    // variables.
    int* value;
    int expected;
  };
  const Case cases[] = {
      {"negative coins", "coins", -5, true, &totalCoins, 0},
      {"most negative coins", "coins", INT_MIN, true, &totalCoins, 0},
      {"coins", "coins", 1234, true, &totalCoins, 1234},
      {"negative gems", "gems", -5, true, &totalGems, 0},
      {"negative gold chests", "chestg", -1, true, &pendingGoldChests, 0},
      {"pedals hidden with a keyboard", "display_mode", 1, true, &displayMode, 1},
      {"pedals shown without a keyboard", "display_mode", 1, false, &displayMode, 0},
      {"last stage", "stage_selection", 31, true, &selectedStageIndex, 31},
      {"daily challenge stage", "stage_selection", 0, true, &selectedStageIndex, 0},
      {"stage past the list", "stage_selection", 32, true, &selectedStageIndex, 1},
      {"negative stage", "stage_selection", -1, true, &selectedStageIndex, 1},
      {"last vehicle", "car_selection", 33, true, &selectedCarIndex, 33},
      {"garage vehicle", "car_selection", 0, true, &selectedCarIndex, 0},
      {"vehicle past the catalogue", "car_selection", 34, true, &selectedCarIndex, 1},
      {"negative vehicle", "car_selection", INT_MIN, true, &selectedCarIndex, 1},
      {"free attempts", "chalfa", 0, true, &challengeFreeAttempts, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty store, so its own key is the only one stored.
    startOver();
    store()->setIntegerForKey(c.key, c.stored);
    // Must be set before the load, which settles displayMode from the stored value and the
    // keyboard together.
    keyboardPresent = c.keyboard;
    SaveData::load();
    EXPECT_EQ(*c.value, c.expected) << c.name;
  }
}

// With no stored display_mode the device family picks the default, and only Windows.Xbox gives 1.
// A missing keyboard overrides that: the Xbox case goes from 1 to 0 on the second load.
TEST_F(SaveDataTest, DisplayModeDefaultsByDeviceFamily) {
  const std::pair<const char*, int> cases[] = {
      {"Windows.Desktop", 0}, {"Windows.Mobile", 0}, {"Windows.Xbox", 1}, {"Windows.Team", 0}};
  for (const auto& [family, expected] : cases) {
    platform::ScopedHostValue device("device_family", std::string(family));
    startOver();
    keyboardPresent = true;
    SaveData::load();
    EXPECT_EQ(displayMode, expected) << family;
    keyboardPresent = false;
    // Needs no fresh store, because a load writes back only the daily values and display_mode is
    // still missing.
    SaveData::load();
    EXPECT_EQ(displayMode, 0) << family << " without a keyboard";
  }
}

TEST_F(SaveDataTest, NewDayOfTheMonthResetsTheDailyValuesAtOnce) {
  store()->setIntegerForKey("previous_day_in_month", 13);
  store()->setBoolForKey("daily_double_used", true);
  store()->setIntegerForKey("adsWatchedToday", 3);
  SaveData::load();
  EXPECT_TRUE(newDay);
  EXPECT_FALSE(dailyDoubleUsed);
  EXPECT_EQ(adsWatchedToday, 0);
  EXPECT_EQ(previousDayInMonth, 14);
  // Written to the store straight away, before any save.
  EXPECT_FALSE(store()->getBoolForKey("daily_double_used", true));
  // The fallback -1 is neither 0 nor 14, so a key that was never written fails these checks.
  EXPECT_EQ(store()->getIntegerForKey("adsWatchedToday", -1), 0);
  EXPECT_EQ(store()->getIntegerForKey("previous_day_in_month", -1), 14);

  // A second start on the same day keeps what the day has used up.
  dailyDoubleUsed = true;
  adsWatchedToday = 2;
  // The save has to reach the disk here, since restart() drops whatever is only in memory.
  SaveData::save(false);
  restart();
  // Noon plus five hours is 17:00, still the 14th, so the stored day matches and nothing is reset.
  clock_->advance(std::chrono::hours(5));
  SaveData::load();
  EXPECT_FALSE(newDay);
  EXPECT_TRUE(dailyDoubleUsed);
  EXPECT_EQ(adsWatchedToday, 2);
}

// March has 31 days, so noon on March 14th plus 31 days is noon on April 14th. The stored day is
// 14 and the current one is 14 too, so a whole month away does not count as a new day and the used
// daily double stays used.
TEST_F(SaveDataTest, OnlyTheDayOfTheMonthCountsAsANewDay) {
  store()->setIntegerForKey("previous_day_in_month", 14);
  store()->setBoolForKey("daily_double_used", true);
  clock_->setNow(kMarch14Noon + 31 * kDayMs);  // April 14th
  SaveData::load();
  EXPECT_FALSE(newDay);
  EXPECT_TRUE(dailyDoubleUsed);
}

TEST_F(SaveDataTest, CountsBundlePurchasesAndSavesEachOne) {
  // The notifier is one shared object whose count may already include refreshes from earlier
  // tests, so only the difference is compared.
  const int refreshesBefore = LiveTileNotifier::getInstance()->updateCount();
  EXPECT_EQ(getBundlePurchaseCount(10), 0);
  SaveData::load();
  addBundlePurchase(10);
  addBundlePurchase(10);
  addBundlePurchase(12);
  EXPECT_EQ(getBundlePurchaseCount(10), 2);
  EXPECT_EQ(getBundlePurchaseCount(12), 1);
  // Three purchases give three refreshes: each one saves with the tile update asked for.
  EXPECT_EQ(LiveTileNotifier::getInstance()->updateCount(), refreshesBefore + 3);
  restart();
  // The key is "bundle" followed by the bundle's number. Reading it after the restart shows that
  // the count reached the disk.
  EXPECT_EQ(store()->getIntegerForKey("bundle10"), 2);
  EXPECT_TRUE(store()->isKeyPresent("coins"));  // each purchase saved everything
}

TEST_F(SaveDataTest, RefreshesTheLiveTileOnlyWhenAsked) {
  SaveData::load();
  totalCoins = 777;
  const int before = LiveTileNotifier::getInstance()->updateCount();
  SaveData::save(false);
  EXPECT_EQ(LiveTileNotifier::getInstance()->updateCount(), before);
  restart();
  EXPECT_EQ(store()->getIntegerForKey("coins"), 777);  // written and flushed all the same
  SaveData::save(true);
  EXPECT_EQ(LiveTileNotifier::getInstance()->updateCount(), before + 1);
}

// The values differ from those of a first start, so a load that fell back to defaults would be
// noticed.
TEST_F(SaveDataTest, WhatSaveWroteComesBackAtTheNextStart) {
  SaveData::load();
  ASSERT_EQ(currentLanguage.id, 5);
  Localization::loadLanguage(Localization::languageById(9));  // chosen in the menus
  totalCoins = 150000;
  totalGems = 42;
  selectedStageIndex = 7;
  selectedCarIndex = 12;
  musicEnabled = false;
  adFreeFlag = true;
  challengeFreeAttempts = 2;
  // Negative on purpose: unlike coins or gems, this value must come back without being raised to
  // 0.
  offeredBundleSince = -123456;  // low 32 bits of the clock, stored as they are
  lowriderJumpRecord = 250;
  adsAllowed = 1;
  SaveData::save(true);

  restart();
  // Cleared so that the numbers checked below can only come from the load.
  totalCoins = totalGems = selectedStageIndex = selectedCarIndex = 0;
  // English is in memory and the system now says French, so id 9 can only come from the saved
  // path.
  Localization::loadLanguage(Localization::languageById(1));
  ScopedEnv lang("LANG", "fr_FR.UTF-8");
  SaveData::load();
  EXPECT_EQ(currentLanguage.id, 9);
  EXPECT_STREQ(Localization::translate("Purchase complete"), "購入完了");
  EXPECT_EQ(totalCoins, 150000);
  EXPECT_EQ(totalGems, 42);
  EXPECT_EQ(selectedStageIndex, 7);
  EXPECT_EQ(selectedCarIndex, 12);
  EXPECT_FALSE(musicEnabled);
  EXPECT_TRUE(adFreeFlag);
  EXPECT_EQ(challengeFreeAttempts, 2);
  EXPECT_EQ(offeredBundleSince, -123456);
  EXPECT_EQ(lowriderJumpRecord, 250);
  // Looked up in the store because load does not read this key; save writes it from adsAllowed.
  EXPECT_EQ(store()->getIntegerForKey("video_ads_enabled"), 1);
  EXPECT_EQ(store()->getStringForKey("language"), "translations/japanese.po");
}

// Records the keys of one kind of access, in order.
class AccessLog {
 public:
  AccessLog() {
    // The observer holds this object's address, so the log must stay where it was built until its
    // destructor removes the observer. There is one observer at a time, and a second log would
    // take the place of the first.
    SaveStore::setObserver([this](SaveStore::Access access, const char* key) {
      entries.emplace_back(access, key);
    });
  }
  ~AccessLog() { SaveStore::setObserver(nullptr); }

  // Picks out one kind of access and keeps the order in which the keys came.
  std::vector<std::string> keys(SaveStore::Access access) const {
    std::vector<std::string> out;
    for (const auto& [kind, key] : entries)
      if (kind == access) out.push_back(key);
    return out;
  }

  std::vector<std::pair<SaveStore::Access, std::string>> entries;
};

// Builds an upgrade with its two save keys, the second being the first plus "H": "jeep_engine"
// also gets "jeep_engineH".
CarUpgradeInfo upgradeRecord(const std::string& key) {
  CarUpgradeInfo upgrade;
  upgrade.key = key;
  upgrade.highestKey = key + "H";
  upgrade.level = 1;
  upgrade.maxLevel = 10;
  upgrade.highestLevel = 1;
  return upgrade;
}

// The achievements go in as 7 and then 2, so a save in ascending order must write
// TOTAL_DISTANCE_1_000 before FLIPS_10. The two vehicles have different numbers of upgrades, which
// shows that the keys of one are finished before the next begins.
void fillRecords() {
  CarInfo jeep;
  jeep.id = "jeep";
  for (const char* name : {"jeep_engine", "jeep_suspension"})
    jeep.upgrades.push_back(upgradeRecord(name));
  CarInfo bike;
  bike.id = "bike";
  bike.price = 5000;
  bike.upgrades.push_back(upgradeRecord("bike_engine"));
  carCatalog = {jeep, bike};
  achievementTable[7].id = "FLIPS_10";
  achievementTable[2].id = "TOTAL_DISTANCE_1_000";
}

// Runs on an empty store, which is why the language choice asks for both "language" and "stage",
// and why the new-day reset writes its three keys. A key added to load has to be added at its
// place in this list.
TEST_F(SaveDataTest, LoadReadsTheKeysInOrder) {
  AccessLog log;
  SaveData::load();
  const std::vector<std::string> expected = {
      "stage", "coins", "highscore", "level_engine", "level_suspension", "level_awd", "level_traction",
      "level_body", "stage_selection", "adfree", "adFreeIAPPurchased", "gems", "chestg", "chests",
      "chestr", "unlockg", "brew", "garagecar_selection", "car_selection", "auto_sign_in", "render_dirt",
      "scrolling_background", "halloween_content", "music", "sound", "moga_pro_guide",
      "moga_pocket_guide", "display_mode",
      "facebook_like_rewarded", "daily_double_used", "previous_day_in_month", "show_eula_counter",
      "eula_has_been_accepted", "adsWatchedToday",
      "bundlea", "bundlerefsh", "chal", "chalc", "chalfa", "chalrc", "chalgoal", "chalrew", "chalv",
      "chalprev", "lowrider_hop", "lowrider_jump",
  };
  EXPECT_EQ(log.keys(SaveStore::Access::Read), expected);
  // The language is chosen between display_mode and the daily values.
  EXPECT_EQ(log.keys(SaveStore::Access::Query), (std::vector<std::string>{"language", "stage"}));
  EXPECT_EQ(log.keys(SaveStore::Access::Write),
            (std::vector<std::string>{"adsWatchedToday", "daily_double_used", "previous_day_in_month"}));
}

TEST_F(SaveDataTest, SaveWritesGameKeysThenVehiclesThenAchievementsThenFlushes) {
  fillRecords();
  SaveData::load();
  // Created after the load, so the list holds the accesses of the save alone.
  AccessLog log;
  SaveData::save(false);
  const std::vector<std::string> expected = {
      "stage", "coins", "highscore", "level_engine", "level_suspension", "level_awd", "level_traction",
      "level_body", "stage_selection", "car_selection", "adfree", "adFreeIAPPurchased", "gems", "chestg",
      "chests", "chestr", "unlockg", "brew", "garagecar_selection", "auto_sign_in", "render_dirt",
      "scrolling_background", "halloween_content", "music", "sound", "moga_pro_guide",
      "moga_pocket_guide", "display_mode", "facebook_like_rewarded", "video_ads_enabled",
      "language",
      "daily_double_used", "new_day", "previous_day_in_month", "show_eula_counter",
      "eula_has_been_accepted", "bundlea", "bundlerefsh", "chal", "chalc", "chalfa", "chalrc", "chalrew",
      "chalgoal", "chalv", "chalprev", "lowrider_hop", "lowrider_jump", "adsWatchedToday",
      // vehicles in catalogue order
      "jeep_engine", "jeep_engineH", "jeep_suspension", "jeep_suspensionH", "jeep_unlocked",
      "jeep_chestconsumed", "bike_engine", "bike_engineH", "bike_unlocked", "bike_chestconsumed",
      // achievements in ascending id order
      "TOTAL_DISTANCE_1_000_unlocked", "TOTAL_DISTANCE_1_000_steps", "FLIPS_10_unlocked", "FLIPS_10_steps",
  };
  EXPECT_EQ(log.keys(SaveStore::Access::Write), expected);
  ASSERT_FALSE(log.entries.empty());
  // The flush has to come last, because a key written after it would not be on disk at the next
  // start.
  EXPECT_EQ(log.entries.back().first, SaveStore::Access::Flush);
  EXPECT_EQ(log.keys(SaveStore::Access::Flush).size(), 1u);
}

TEST_F(SaveDataTest, SaveRequestedFromAnotherThreadRunsOnTheGameThread) {
  platform::Dispatcher& gameThread = platform::gameThreadQueue();
  // Work queued for the game thread now waits until this thread calls drain().
  gameThread.attachToCurrentThread();  // this test plays the game thread
  SaveData::load();
  totalCoins = 5000;
  std::vector<std::thread::id> writers;
  SaveStore::setObserver([&](SaveStore::Access, const char*) { writers.push_back(std::this_thread::get_id()); });

  std::thread completion([] { SaveData::requestSave(false); });
  // Joining first makes sure the request has been made before the checks, so an untouched store
  // means that the save was queued and not merely late.
  completion.join();
  EXPECT_TRUE(writers.empty());  // nothing touched the store on the completion's thread
  EXPECT_FALSE(store()->isKeyPresent("coins"));

  // Runs the queued save here, on the thread the queue is attached to.
  gameThread.drain();
  SaveStore::setObserver(nullptr);
  // Without any recorded access the loop below would pass without checking anything.
  ASSERT_FALSE(writers.empty());
  for (const std::thread::id& writer : writers) EXPECT_EQ(writer, std::this_thread::get_id());
  restart();
  EXPECT_EQ(store()->getIntegerForKey("coins"), 5000);
}

}  // namespace
