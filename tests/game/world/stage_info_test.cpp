// The stage list: goals, unlock and chest rules, saved keys and their order,
// rebuilding after a language change, lookups. Each test process starts with
// an empty user-default store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/SaveStore.h"
#include "foundation/StageIds.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

// The order counts: it fills the catalogue, so a position here is the slot number passed to
// setVehicleBest and setVehicleJumpRecord, and the saved keys follow the same sequence. Slot 0 is
// custom1 and slot 33 is sleigh.
const char* const kVehicleIds[34] = {
    "custom1",    "jeep",       "bike",        "monster",     "tractor",    "hippievan",
    "onewheeler", "quadbike",   "trophytruck", "touristbus",  "racecar",    "screwtharn",
    "policecar",  "ambulance",  "electric",    "dieseltruck", "rallycar",   "dragster",
    "firetruck",  "chopperbike", "lowrider",   "tank",        "snowmobile", "superoffroad",
    "truck",      "dunebuggy",  "hovercraft",  "minibike",    "bigtharn",   "train",
    "moonlander", "hotrod",     "bubblecar",   "sleigh"};

// Gives each test a catalogue of 34 vehicles, which the stage records need for their per-vehicle
// slots and keys. keysTouchedBy records what a call does to the store, and expectedKeys spells out
// the sequence it should match.
class StageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalogue is global and TearDown leaves it filled, so without this a second test in the
    // same process would see 68 vehicles.
    carCatalog.clear();
    for (const char* id : kVehicleIds) {
      CarInfo car;
      car.id = id;
      carCatalog.push_back(car);
    }
  }
  void TearDown() override {
    // Needed when the call inside keysTouchedBy throws: the observer would otherwise stay
    // installed with references to locals that are gone.
    SaveStore::setObserver(nullptr);
    clearStageInfoList();
  }

  // The keys touched by one call, in order.
  template <typename Call>
  std::vector<std::string> keysTouchedBy(Call call, SaveStore::Access kind) {
    std::vector<std::string> keys;
    // The key is copied into a string at once, so the list does not depend on the pointer staying
    // valid after the callback.
    SaveStore::setObserver([&](SaveStore::Access access, const char* key) {
      if (access == kind) keys.push_back(key);
    });
    call();
    SaveStore::setObserver(nullptr);
    return keys;
  }

  // Gives 72 keys for one stage: three general ones, 34 high scores, the chest flag, then 34 jump
  // records. The chest flag sits between the two vehicle runs, so the runs cannot be merged into
  // one loop.
  static std::vector<std::string> expectedKeys(const std::string& id) {
    std::vector<std::string> keys = {id + "_highscore", id + "_unlocked", id + "_level"};
    for (const char* vehicle : kVehicleIds) keys.push_back(id + "_" + vehicle + "_highscore");
    keys.push_back(id + "_chestconsumed");
    for (const char* vehicle : kVehicleIds) keys.push_back(id + "_" + vehicle + "_jumprec");
    return keys;
  }
};

TEST_F(StageListTest, GoalsAndBonus) {
  buildStageInfoList();
  struct Case {
    const char* id;
    int level;
    int goal;
    int bonus;
  };
  // The goal grows by a fixed step per level and the bonus is the goal times a per-stage factor
  // plus 2500. Countryside at level 3 gives 200 + 3 * 200 = 800, and 800 * 15 + 2500 = 14500.
  for (const Case& c : {Case{"countryside", 0, 200, 5500}, Case{"countryside", 3, 800, 14500},
                        Case{"highway", 0, 600, 600 * 25 + 2500},
                        Case{"northpole", 2, 1100, 1100 * 15 + 2500}}) {
    StageInfo* record = findStageInfo(c.id);
    ASSERT_NE(record, nullptr) << c.id;
    record->setLevel(c.level);
    EXPECT_EQ(record->getNextLevelDistance(), c.goal) << c.id << " level " << c.level;
    EXPECT_EQ(record->getLevelBonus(), c.bonus) << c.id << " level " << c.level;
  }
}

TEST_F(StageListTest, FreshInstallUnlocksOnlyTheCountrySide) {
  buildStageInfoList();
  ASSERT_EQ(stageInfoList.size(), 32u);
  for (std::size_t number = 0; number < stageInfoList.size(); ++number) {
    const StageInfo& record = *stageInfoList[number];
    // A record's number must equal its position, because other code can index the list with it.
    EXPECT_EQ(record.number, static_cast<int>(number));
    // Numbers 0 and 1 are the challenge entry and the countryside. Both start open with the chest
    // flag set; the other 30 start locked with the flag clear.
    EXPECT_EQ(record.unlocked, number <= 1) << record.id;
    EXPECT_EQ(record.chestConsumed, number <= 1) << record.id;
    EXPECT_EQ(record.level, 0);
    EXPECT_EQ(record.bestDistance, 0);
  }
  EXPECT_EQ(stageInfoList[0]->id, "challenge");
  EXPECT_EQ(stageInfoList[1]->id, "countryside");
  EXPECT_EQ(stageInfoList[31]->id, "neon");
  // The title shown and the key used to look it up are separate strings and may differ, here by a
  // space.
  EXPECT_EQ(findStageInfo("rollercoaster")->title, "ROLLER COASTER");
  EXPECT_EQ(findStageInfo("rollercoaster")->titleKey, "ROLLERCOASTER");
}

TEST_F(StageListTest, LoadForcesFreeStagesOpenAndTheCountrySideChestTaken) {
  // These values must be stored before the list is built, because building is what loads them.
  // Both false values for the countryside are overridden, while the saved values of seasons and
  // desert are taken as they are.
  SaveStore::setBool("countryside_chestconsumed", false);
  SaveStore::setBool("countryside_unlocked", false);
  SaveStore::setBool("seasons_unlocked", false);
  SaveStore::setBool("desert_unlocked", true);
  SaveStore::setBool("desert_chestconsumed", true);
  buildStageInfoList();
  EXPECT_TRUE(findStageInfo("countryside")->chestConsumed);
  EXPECT_TRUE(findStageInfo("countryside")->unlocked);
  EXPECT_FALSE(findStageInfo("seasons")->unlocked);
  EXPECT_TRUE(findStageInfo("desert")->unlocked);
  EXPECT_TRUE(findStageInfo("desert")->chestConsumed);
}

TEST_F(StageListTest, SaveWritesEveryKeyInOrderAndLoadReadsThemBack) {
  StageInfo record(3, "desert", "DESERT", "DESERT", "", 35000, "stage-icon-desert.png", 200,
                   200, 25);
  record.setBestDistance(1234);
  record.setLevel(4);
  record.unlocked = true;
  record.chestConsumed = false;
  // The two ranges, 100 to 133 and 200 to 233, do not overlap, so a shifted slot or a mix-up
  // between high scores and jump records shows up as a wrong number.
  for (int slot = 0; slot < 34; ++slot) {
    record.setVehicleBest(slot, 100 + slot);
    record.setVehicleJumpRecord(slot, 200 + slot);
  }
  // Comparing whole lists checks the count as well as the order: exactly 72 writes, with none
  // repeated or added.
  EXPECT_EQ(keysTouchedBy([&] { record.save(); }, SaveStore::Access::Write), expectedKeys("desert"));
  // A plain save leaves the store unflushed; passing true asks for one flush, however many keys
  // were written.
  EXPECT_TRUE(keysTouchedBy([&] { record.save(); }, SaveStore::Access::Flush).empty());
  EXPECT_EQ(keysTouchedBy([&] { record.save(true); }, SaveStore::Access::Flush).size(), 1u);

  // Reading the store directly catches a wrong slot-to-key mapping that save and load might share
  // and so hide from the round trip. Sleigh is slot 33, hence 100 + 33 = 133.
  EXPECT_EQ(SaveStore::getInt("desert_sleigh_highscore", 0), 133);
  EXPECT_EQ(SaveStore::getInt("desert_custom1_jumprec", 0), 200);
  EXPECT_EQ(SaveStore::getInt("desert_highscore", 0), 1234);

  // A second record built with the same arguments starts locked and with the chest flag set, so
  // the opposite values checked below can only have come from the store.
  StageInfo reloaded(3, "desert", "DESERT", "DESERT", "", 35000, "stage-icon-desert.png", 200,
                     200, 25);
  EXPECT_EQ(keysTouchedBy([&] { reloaded.load(); }, SaveStore::Access::Read), expectedKeys("desert"));
  EXPECT_EQ(reloaded.getBestDistance(), 1234);
  EXPECT_EQ(reloaded.getLevel(), 4);
  EXPECT_TRUE(reloaded.isUnlocked());
  EXPECT_FALSE(reloaded.chestConsumed);
  for (int slot = 0; slot < 34; ++slot) {
    EXPECT_EQ(reloaded.getVehicleBest(slot), 100 + slot);
    EXPECT_EQ(reloaded.getVehicleJumpRecord(slot), 200 + slot);
  }
}

TEST_F(StageListTest, VehicleIndicesOutsideTheCatalogueAreRefused) {
  StageInfo record(1, "countryside", "COUNTRYSIDE", "COUNTRYSIDE", "", 0, "i.png", 200, 200, 15);
  record.setVehicleBest(5, 77);
  // One index below the range, the first one past it (34 slots end at 33) and one far beyond.
  for (int bad : {-1, 34, 1000}) {
    record.setVehicleBest(bad, 999);
    record.setVehicleJumpRecord(bad, 999);
    EXPECT_EQ(record.getVehicleBest(bad), 0) << bad;
    EXPECT_EQ(record.getVehicleJumpRecord(bad), 0) << bad;
  }
  // Refused writes must neither grow the tables nor disturb a valid slot, which is why slot 5 was
  // filled first.
  EXPECT_EQ(record.vehicleBest.size(), 34u);
  EXPECT_EQ(record.vehicleJumpRecord.size(), 34u);
  EXPECT_EQ(record.getVehicleBest(5), 77);
}

TEST_F(StageListTest, ChallengeRecordSavesItsVariantsThenItsOwnKeys) {
  buildStageInfoList();
  // The list holds base-class pointers, and the variants exist only on the derived type. The list
  // keeps ownership of the record.
  auto* challenge = dynamic_cast<ChallengeStageInfo*>(stageInfoList[0].get());
  ASSERT_NE(challenge, nullptr);
  ASSERT_EQ(challenge->variants.size(), 7u);
  EXPECT_EQ(challenge->variants[0]->id, "challenge_1");
  EXPECT_EQ(challenge->variants[6]->id, "challenge_7");
  // Here the key holds a line break and a second line, while the title is only the stage name.
  // Index 3 is the variant with id challenge_4, as ids count from 1.
  EXPECT_EQ(challenge->variants[3]->titleKey, "COUNTRYSIDE\n CHALLENGE");
  EXPECT_EQ(challenge->variants[3]->title, "COUNTRYSIDE");
  EXPECT_TRUE(challenge->variants[2]->unlocked);
  EXPECT_EQ(challenge->variants[2]->getNextLevelDistance(), 300);
  // Open in spite of its price, so a price above zero does not by itself mean locked for this
  // entry.
  EXPECT_TRUE(challenge->unlocked);
  EXPECT_EQ(challenge->price, 200000);

  // Seven variants of 72 keys each, then two keys of the entry itself, make 506 writes. The entry
  // writes no unlock, chest or vehicle keys of its own.
  std::vector<std::string> expected;
  for (int i = 1; i <= 7; ++i) {
    const std::vector<std::string> keys = expectedKeys("challenge_" + std::to_string(i));
    expected.insert(expected.end(), keys.begin(), keys.end());
  }
  expected.push_back("challenge_highscore");
  expected.push_back("challenge_level");
  challenge->bestDistance = 321;  // its own, which no query answers
  challenge->variants[4]->setLevel(2);
  EXPECT_EQ(keysTouchedBy([&] { challenge->save(); }, SaveStore::Access::Write), expected);

  // The rebuild reads back what save wrote, with no flush in between. The entry is fetched again
  // because the earlier pointer must not be relied on after a rebuild.
  buildStageInfoList();
  auto* reloaded = dynamic_cast<ChallengeStageInfo*>(stageInfoList[0].get());
  EXPECT_EQ(reloaded->bestDistance, 321);
  EXPECT_EQ(reloaded->variants[4]->getLevel(), 2);
}

TEST_F(StageListTest, RebuildAfterALanguageChangeKeepsProgress) {
  buildStageInfoList();
  findStageInfo("desert")->setLevel(3);
  findStageInfo("desert")->setBestDistance(4321);
  findStageInfo("desert")->unlocked = true;
  // Saving first is essential: a rebuild takes progress from the store, so unsaved changes to the
  // record would be lost.
  findStageInfo("desert")->save();

  const char* home = std::getenv("XDG_DATA_HOME");
  // The test run has to set this variable, and the folder must exist for the file below to be
  // written.
  ASSERT_NE(home, nullptr);
  const std::filesystem::path po = std::filesystem::path(home) / "stage-names.po";
  // The stream is a temporary, so the file is closed and complete at the end of this statement,
  // before the language is loaded from it.
  std::ofstream(po, std::ios::binary) << "msgid \"DESERT\"\nmsgstr \"WUESTE\"\n";
  Localization::loadLanguage(LanguageInfo{5, po.string(), "de"});
  buildStageInfoList();
  // The title is translated anew while the key stays DESERT, so a later language change can still
  // look it up.
  EXPECT_EQ(findStageInfo("desert")->title, "WUESTE");
  EXPECT_EQ(findStageInfo("desert")->titleKey, "DESERT");
  EXPECT_EQ(findStageInfo("desert")->getLevel(), 3);
  EXPECT_EQ(findStageInfo("desert")->getBestDistance(), 4321);
  EXPECT_TRUE(findStageInfo("desert")->isUnlocked());
  // The language is process-wide state, so it is loaded again with defaults to keep this file from
  // staying selected for later tests.
  Localization::loadLanguage(LanguageInfo{});
}

TEST_F(StageListTest, FindByExactId) {
  buildStageInfoList();
  ASSERT_NE(findStageInfo("tricktrack"), nullptr);
  EXPECT_EQ(findStageInfo("tricktrack")->number, 29);
  // The id and the title key are unrelated here, so a lookup must go by id alone.
  EXPECT_EQ(findStageInfo("tricktrack")->titleKey, "ARENA");
  EXPECT_EQ(findStageInfo("challenge")->number, 0);
  // A prefix, a longer string, an empty one and a null pointer all find nothing.
  EXPECT_EQ(findStageInfo("trick"), nullptr);
  EXPECT_EQ(findStageInfo("tricktrack2"), nullptr);
  EXPECT_EQ(findStageInfo(""), nullptr);
  EXPECT_EQ(findStageInfo(nullptr), nullptr);
}

// The code tests stages by these names; each must be the stage the list keeps
// under that id, or every check made with it lands on another stage.
TEST_F(StageListTest, EveryStageIdNamesTheStageOfItsRecord) {
  buildStageInfoList();
  const std::pair<int, const char*> named[] = {
      {stage_id::kChallenge, "challenge"},
      {stage_id::kCountrySide, "countryside"},
      {stage_id::kSeasons, "seasons"},
      {stage_id::kDesert, "desert"},
      {stage_id::kArctic, "arctic"},
      {stage_id::kHighway, "highway"},
      {stage_id::kCave, "cave"},
      {stage_id::kMoon, "moon"},
      {stage_id::kBootCamp, "bootcamp"},
      {stage_id::kMars, "mars"},
      {stage_id::kChristmas, "xmas"},
      {stage_id::kAlienPlanet, "alienplanet"},
      {stage_id::kArcticCave, "arcticcave"},
      {stage_id::kForest, "forest"},
      {stage_id::kMountain, "mountain"},
      {stage_id::kRagnarok, "ragnarok"},
      {stage_id::kMudPool, "mudpool"},
      {stage_id::kVolcano, "volcano"},
      {stage_id::kBeach, "beach"},
      {stage_id::kFactory, "factory"},
      {stage_id::kRollercoaster, "rollercoaster"},
      {stage_id::kNight, "night"},
      {stage_id::kRoofTops, "rooftops"},
      {stage_id::kJunkyard, "junkyard"},
      {stage_id::kConstruction, "construction"},
      {stage_id::kRainbow, "rainbow"},
      {stage_id::kHaunted, "haunted"},
      {stage_id::kNorthpole, "northpole"},
      {stage_id::kNuclear, "nuclear"},
      {stage_id::kTrickTrack, "tricktrack"},
      {stage_id::kJungle, "jungle"},
      {stage_id::kNeon, "neon"},
  };
  // Adding a stage to the list without a row above fails here, so the table cannot silently fall
  // behind.
  ASSERT_EQ(std::size(named), stageInfoList.size());
  for (const auto& [number, id] : named) {
    ASSERT_NE(findStageInfo(id), nullptr) << id;
    EXPECT_EQ(findStageInfo(id)->number, number) << id;
    EXPECT_EQ(stageInfoList[static_cast<std::size_t>(number)]->id, id) << number;
  }
}

TEST(StageInfoIcon, IconNameCutsAtTheLastDot) {
  struct Case {
    const char* file;
    const char* name;
  };
  // Only the last dot counts, so a.b.c gives a.b. A name without a dot is returned whole, and one
  // that starts with its only dot gives an empty name.
  for (const Case& c : {Case{"stage-icon-arctic-cave.png", "stage-icon-arctic-cave"},
                        Case{"no-extension", "no-extension"}, Case{"a.b.c", "a.b"},
                        Case{".png", ""}}) {
    StageInfo record(1, "x", "X", "X", "", 0, c.file, 0, 0, 0);
    EXPECT_EQ(record.getIconName(), c.name) << c.file;
    EXPECT_EQ(record.getIconFile(), c.file);
  }
}

TEST(StageInfoRecord, ConstructionAndReset) {
  // The price decides the starting state: 50000 starts locked, 0 starts open. The chest flag is
  // already set on the locked record.
  StageInfo priced(2, "seasons", "SEASONS", "SEASONS", "d", 50000, "i.png", 200, 250, 20);
  EXPECT_FALSE(priced.isUnlocked());
  EXPECT_TRUE(priced.chestConsumed);
  StageInfo free(1, "countryside", "COUNTRYSIDE", "COUNTRYSIDE", "d", 0, "i.png", 200, 200, 15);
  EXPECT_TRUE(free.isUnlocked());
  free.setBestDistance(10);
  free.setLevel(2);
  free.resetProgress();
  EXPECT_EQ(free.getBestDistance(), 0);
  EXPECT_EQ(free.getLevel(), 0);
  EXPECT_STREQ(free.getTitleText(), "COUNTRYSIDE");
  EXPECT_EQ(free.getId(), "countryside");
}

}  // namespace
