// The garage slots and their index file: the first start, key numbering and
// repair, registering and emptying cars, the name limit, the saved selection,
// and that no damaged file ever costs the player a car.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Localization.h"
#include "garage/GarageCar.h"
#include "garage/GarageCarDef.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage_fixture.h"
#include "platform/DebugOutput.h"
#include "support/CCUserDefault.h"

namespace {

namespace fs = std::filesystem;

fs::path folder() { return makeWritablePath(""); }
fs::path indexPath() { return folder() / "garage_car_key_file"; }

// Replaces whatever the file held. The stream is a temporary and closes with the statement, so the
// next line can already read the bytes.
void putFile(const std::string& name, const std::string& bytes) { std::ofstream(folder() / name) << bytes; }

// Reads in binary to compare exact bytes. A missing file gives an empty string just like an empty
// one, so tests that care about the difference ask fs::exists.
std::string wholeFile(const std::string& name) {
  std::ifstream in(folder() / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The exact text of a car that has a chassis and neither parts nor tunes, line feed included, so
// it can be compared with a saved file byte for byte.
std::string carText(int chassis) { return "{\"chassis\":{\"lib\":" + std::to_string(chassis) + ",\"type\":0}}\n"; }

// Uses the store's own writer, so the other tests don't depend on the layout of the index; that
// layout is fixed once in WritesTheIndexAsOneCompactLine.
std::string indexText(const std::vector<GarageCarEntry>& entries) {
  GarageCarStore writer;
  writer.entries = entries;
  return writer.indexToJson();
}

struct Slot {
  std::string key;
  std::string name;
  std::string flag;
  // Compares key, name and flag, which lets whole lists of slots be checked with one EXPECT_EQ,
  // order included.
  bool operator==(const Slot&) const = default;
};

std::vector<Slot> slotsOf(const std::vector<GarageCarEntry>& entries) {
  std::vector<Slot> slots;
  for (const GarageCarEntry& e : entries) slots.push_back({e.key, e.name, e.flag});
  return slots;
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Slot. A failure
// then prints a slot as GARAGE_CAR_1/E/EMPTYSLOT and not as raw bytes.
void PrintTo(const Slot& slot, std::ostream* out) { *out << slot.key << "/" << slot.name << "/" << slot.flag; }

// Each test starts from a garage folder without garage files, also when the
// tests share one process.
bool clearGarageFolder() {
  // With an error code a missing folder gives an empty loop and not an exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder(), error)) {
    const std::string name = entry.path().filename().string();
    // The .bad copies have to go too, or a copy left by one test could satisfy a check in the
    // next.
    if (isGarageFileName(name) || name.find(".bad") != std::string::npos) fs::remove_all(entry.path(), error);
  }
  return true;
}

class CarStoreTest : public ::testing::Test {
 protected:
  // Members are set up in the order they are declared: the folder is emptied first, then the
  // resource root is put in place, and only then is the part library asked for the title below.
  // Keep that order when adding members; the bool exists just to run the clearing at this point.
  bool cleared = clearGarageFolder();
  garage_test::GarageResourceRoot root{garage_test::kSmallLibrary, std::nullopt};
  // The expected name of a car with chassis 1. It is read from the library and not written out, so
  // the tests follow the fixture's data.
  std::string jeep = GaragePartLibrary::getInstance()->findChassis(1)->getTitleText();
  std::string myCar = Localization::translate("MY CAR");
  GarageCarStore store;
};

TEST_F(CarStoreTest, FirstStartHasTheDefaultSlotAndWritesNothing) {
  // The default slot is only made up in memory; the index file appears with the first real change.
  EXPECT_EQ(slotsOf(store.loadCarList()), (std::vector<Slot>{{"DEFAULTCAR", jeep, ""}}));
  EXPECT_FALSE(fs::exists(indexPath()));
}

TEST_F(CarStoreTest, WritesTheIndexAsOneCompactLine) {
  EXPECT_EQ(indexText({{"DEFAULTCAR", "Jeep", ""}, {"GARAGE_CAR_1", "MY CAR", "EMPTYSLOT"}}),
            "{\"garage_car\":[{\"flag\":\"\",\"key\":\"DEFAULTCAR\",\"name\":\"Jeep\"},"
            "{\"flag\":\"EMPTYSLOT\",\"key\":\"GARAGE_CAR_1\",\"name\":\"MY CAR\"}]}\n");
  // An entry made without arguments carries the scratch key NEWCAR, which isn't one of the
  // numbered slot keys.
  GarageCarEntry fresh;
  EXPECT_EQ(fresh.key, "NEWCAR");
  EXPECT_EQ(fresh.name, Localization::translate("NEW CAR"));
  EXPECT_EQ(fresh.flag, "");
}

TEST_F(CarStoreTest, NextKeyIsOneAboveTheLargestNumber) {
  struct Case {
    std::vector<std::string> keys;
    const char* next;
  };
  // Only keys with one to nine digits count. In the fifth row the ten-digit number and the
  // negative ones are passed over, which leaves 6 and gives 7. A bare "GARAGE_CAR_" has no number
  // and is ignored as well.
  const Case cases[] = {
      {{}, "GARAGE_CAR_1"},
      {{"GARAGE_CAR_2", "GARAGE_CAR_9", "DEFAULTCAR"}, "GARAGE_CAR_10"},
      {{"GARAGE_CAR_0", "NEWCAR"}, "GARAGE_CAR_1"},
      {{"GARAGE_CAR_", "GARAGE_CAR_3"}, "GARAGE_CAR_4"},
      {{"GARAGE_CAR_2147483647", "GARAGE_CAR_-2147483648", "GARAGE_CAR_-5", "GARAGE_CAR_6"}, "GARAGE_CAR_7"},
      // Out of nine-digit numbers: the lowest free one.
      {{"GARAGE_CAR_999999999", "GARAGE_CAR_1"}, "GARAGE_CAR_2"},
  };
  for (const Case& c : cases) {
    GarageCarStore keys;
    for (const std::string& key : c.keys) keys.entries.emplace_back(key, "", "");
    EXPECT_EQ(keys.nextCarKey(), c.next) << c.keys.size() << " keys";
  }
}

TEST_F(CarStoreTest, RepeatedAndInvalidKeysBecomeFreshEmptySlots) {
  putFile("garage_car_key_file",
          indexText({{"GARAGE_CAR_4", "A", ""}, {"GARAGE_CAR_4", "B", ""}, {"GARAGE_CAR_2", "C", ""}}));
  // Of two filled slots with one key the later keeps it. The earlier stays in its place with its
  // name, but is marked empty and gets 4 + 1 = 5.
  EXPECT_EQ(slotsOf(store.loadCarList()), (std::vector<Slot>{{"GARAGE_CAR_5", "A", "EMPTYSLOT"},
                                                             {"GARAGE_CAR_4", "B", ""},
                                                             {"GARAGE_CAR_2", "C", ""}}));
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());

  putFile("garage_car_key_file", indexText({{"../x", "A", ""},
                                            {"GARAGE_CAR_1", "B", ""},
                                            {"", "C", ""},
                                            {"GARAGE_CAR_1/../../y", "D", ""}}));
  platform::ScopedDebugOutputCapture log;
  // The only usable number is 1, so the three bad keys become 2, 3 and 4 in list order. Position
  // and name survive, and each replaced key is logged once.
  EXPECT_EQ(slotsOf(store.loadCarList()), (std::vector<Slot>{{"GARAGE_CAR_2", "A", "EMPTYSLOT"},
                                                             {"GARAGE_CAR_1", "B", ""},
                                                             {"GARAGE_CAR_3", "C", "EMPTYSLOT"},
                                                             {"GARAGE_CAR_4", "D", "EMPTYSLOT"}}));
  EXPECT_EQ(log.count("no car key"), 3u);
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());
}

TEST_F(CarStoreTest, MistypedIndexElementsReadAsMissingMembers) {
  putFile("garage_car_key_file",
          R"({"garage_car":[5,"x",{"key":7,"name":"A"},{"key":"GARAGE_CAR_1","name":["x"],"flag":"EMPTYSLOT"}]})");
  // The number and the string in the list are dropped, while the object with a mistyped key stays
  // as a slot. It gets number 2, because 1 is held by the entry after it.
  EXPECT_EQ(slotsOf(store.loadCarList()),
            (std::vector<Slot>{{"GARAGE_CAR_2", "A", "EMPTYSLOT"}, {"GARAGE_CAR_1", "", "EMPTYSLOT"}}));
}

TEST_F(CarStoreTest, LongNamesAreCutOnceAndStored) {
  const std::string fifty(50, 'n');
  // One byte over the limit: 50 bytes are kept as they are, but 51 are cut to 49 and not to 50.
  const std::string fiftyOne = "m" + fifty;
  putFile("garage_car_key_file", indexText({{"GARAGE_CAR_1", fifty, ""}}));
  EXPECT_EQ(store.loadCarList()[0].name, fifty);
  EXPECT_EQ(wholeFile("garage_car_key_file"), indexText({{"GARAGE_CAR_1", fifty, ""}})) << "not rewritten";

  putFile("garage_car_key_file", indexText({{"GARAGE_CAR_1", fiftyOne, ""}, {"GARAGE_CAR_2", fifty, ""}}));
  const auto slots = store.loadCarList();
  EXPECT_EQ(slots[0].name, fiftyOne.substr(0, 49));
  EXPECT_EQ(slots[1].name, fifty);
  // The flag is down again once the shortened names are stored, so a later load has no reason to
  // write the index again.
  EXPECT_FALSE(store.nameWasCut);
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());
}

TEST_F(CarStoreTest, NamesAreCutOnACharacterBoundary) {
  struct Case {
    std::string name;
    std::string kept;
  };
  std::string twoByte, threeByte, fourByte;
  for (int i = 0; i < 26; ++i) twoByte += "\xc3\xa9";           // é: 52 bytes
  for (int i = 0; i < 17; ++i) threeByte += "\xe2\x82\xac";     // €: 51 bytes
  for (int i = 0; i < 13; ++i) fourByte += "\xf0\x9f\x9a\x97";  // a car: 52 bytes
  // At most 49 bytes remain, and no character is split. Two-byte letters stop at 48, but with "a"
  // in front 1 + 48 fills all 49. Three-byte ones stop at 16 * 3 = 48. With "ab" before four-byte
  // ones, 2 + 11 * 4 = 46 is kept, as one more would make 50.
  const Case cases[] = {
      {twoByte, twoByte.substr(0, 48)},
      {"a" + twoByte, ("a" + twoByte).substr(0, 49)},
      {threeByte, threeByte.substr(0, 48)},
      {fourByte, fourByte.substr(0, 48)},
      {"ab" + fourByte, ("ab" + fourByte).substr(0, 46)},
  };
  for (const Case& c : cases) {
    putFile("garage_car_key_file", indexText({{"GARAGE_CAR_1", c.name, ""}}));
    EXPECT_EQ(store.loadCarList()[0].name, c.kept) << c.name;
  }
  EXPECT_EQ(cutOnCharacterBoundary("short", 49), "short");
}

TEST_F(CarStoreTest, ANewCarTakesTheNextSlot) {
  putFile("garage_car_key_file", indexText({{"DEFAULTCAR", "Jeep", ""}, {"GARAGE_CAR_3", "X", ""}}));
  store.loadCarList();
  GarageCar car("NEWCAR");
  car.getDef()->chassisDef.setId(1);
  // Writes the scratch file NEWCAR. Taking a slot must then leave the car under its new key with
  // the scratch file gone, or the car would exist twice.
  ASSERT_TRUE(car.save());
  saveGarageCarToSlot(&store, &car);
  EXPECT_EQ(car.getName(), "GARAGE_CAR_4");
  EXPECT_FALSE(fs::exists(folder() / "NEWCAR"));
  GarageCarDef stored;
  ASSERT_TRUE(stored.loadFromFile("GARAGE_CAR_4"));
  EXPECT_EQ(stored.chassisDef.getId(), 1);
  EXPECT_EQ(slotsOf(store.entries).back(), (Slot{"GARAGE_CAR_4", jeep, ""}));
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());

  GarageCar unknown("NEWCAR");  // no scratch file: its own save makes the file
  unknown.getDef()->chassisDef.setId(99);
  saveGarageCarToSlot(&store, &unknown);
  // The library has no chassis 99, so the slot gets the general name and not a chassis title.
  EXPECT_EQ(slotsOf(store.entries).back(), (Slot{"GARAGE_CAR_5", myCar, ""}));
  EXPECT_TRUE(stored.loadFromFile("GARAGE_CAR_5"));
  saveGarageCarToSlot(&store, nullptr);
  saveGarageCarToSlot(nullptr, &unknown);
  // Two slots loaded and two cars added; the calls with a null store or car added nothing.
  EXPECT_EQ(store.entries.size(), 4u);
}

TEST_F(CarStoreTest, ACarFillsItsEmptySlotOnly) {
  store.loadCarList();
  // Adding a slot stores the index at once, without a separate save.
  const GarageCarEntry added = store.addEmptySlot();
  EXPECT_EQ(slotsOf({added}), (std::vector<Slot>{{"GARAGE_CAR_1", myCar, "EMPTYSLOT"}}));
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());

  GarageCar car("GARAGE_CAR_1");
  car.getDef()->chassisDef.setId(1);
  saveGarageCarToSlot(&store, &car);
  // Filling the slot clears its flag and replaces the general name with the chassis title.
  EXPECT_EQ(slotsOf(store.entries)[1], (Slot{"GARAGE_CAR_1", jeep, ""}));
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());
  EXPECT_FALSE(fs::exists(folder() / "GARAGE_CAR_1")) << "the workbench writes a slotted car's file";

  // With the index deleted, any write would bring the file back, so its absence at the end proves
  // that neither call wrote. The stranger's name isn't in the list, so it has no slot to fill.
  fs::remove(indexPath());
  saveGarageCarToSlot(&store, &car);  // already filled: nothing to write
  GarageCar stranger("My Buggy");
  saveGarageCarToSlot(&store, &stranger);
  EXPECT_FALSE(fs::exists(indexPath()));
}

TEST_F(CarStoreTest, ResettingTheDefaultCarEmptiesItUnderANewKey) {
  putFile("DEFAULTCAR", carText(1));
  putFile("DEFAULTCAR.png", "picture");
  store.loadCarList();
  // The slot keeps its place in the list but gives up the key DEFAULTCAR for a numbered one. The
  // car file and its picture go with the old key, so the new one starts without either.
  GarageCarEntry* entry = store.resetSlot("DEFAULTCAR");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(slotsOf({*entry}), (std::vector<Slot>{{"GARAGE_CAR_1", Localization::translate("EMPTY SLOT"), "EMPTYSLOT"}}));
  EXPECT_FALSE(fs::exists(folder() / "DEFAULTCAR"));
  EXPECT_FALSE(fs::exists(folder() / "DEFAULTCAR.png"));
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());

  fs::remove(indexPath());
  // An unknown key must change nothing, in memory or on disk; the deleted index would reappear if
  // either call stored it.
  EXPECT_EQ(store.resetSlot("GARAGE_CAR_7"), nullptr);
  EXPECT_FALSE(store.renameCar("GARAGE_CAR_7", "X"));
  EXPECT_FALSE(fs::exists(indexPath()));
  EXPECT_TRUE(store.renameCar("GARAGE_CAR_1", "Buggy"));
  EXPECT_EQ(store.entries[0].name, "Buggy");
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());
}

TEST_F(CarStoreTest, ChangesBeforeAnyLoadKeepTheStoredSlots) {
  putFile("garage_car_key_file", indexText({{"DEFAULTCAR", "Jeep", ""}, {"GARAGE_CAR_6", "X", ""}}));
  // This store hasn't loaded yet. Key 7 shows that it read the stored slots first; writing its own
  // empty list would have lost both of them.
  const GarageCarEntry added = store.addEmptySlot();
  EXPECT_EQ(added.key, "GARAGE_CAR_7");
  GarageCarStore reader;
  EXPECT_EQ(reader.loadCarList().size(), 3u);
}

TEST_F(CarStoreTest, TheSelectionSurvivesARestart) {
  EXPECT_EQ(getGarageCarSelection(), "");
  setGarageCarSelection("GARAGE_CAR_3");
  EXPECT_EQ(getGarageCarSelection(), "GARAGE_CAR_3");
  cocos2d::CCUserDefault::purgeSharedUserDefault();  // read back from disk
  EXPECT_EQ(getGarageCarSelection(), "GARAGE_CAR_3");
  for (const char* edited : {"../x", "/etc/passwd", "GARAGE_CAR_1.png", "GARAGE_CAR_1234567890"}) {
    // Goes around setGarageCarSelection to act as a hand-edited settings file. Paths, a picture's
    // name and a ten-digit number aren't slot keys, so each reads as no selection.
    cocos2d::CCUserDefault::sharedUserDefault()->setStringForKey("garage_car_selection", edited);
    EXPECT_EQ(getGarageCarSelection(), "") << edited;
  }
}

// --- cars the index does not show ----------------------------------------------

// Indexes that hide the car in GARAGE_CAR_1, as edits and killed saves leave
// them: the car comes back into the list, and no later save writes over it.
TEST_F(CarStoreTest, ACarTheIndexHidesIsListedAgainAndNeverWrittenOver) {
  struct Case {
    const char* what;
    std::string index;
    std::vector<Slot> slots;
  };
  // A hidden car is added at the end of the list, named after its chassis. New keys pass over its
  // file: in the second row the mistyped key becomes 2, not 1. In the third row the filled slot
  // keeps the key although the empty one comes later. In the last row the slot itself is turned
  // back into a filled one.
  const Case cases[] = {
      {"a save killed before the index", indexText({{"DEFAULTCAR", "Jeep", ""}}),
       {{"DEFAULTCAR", "Jeep", ""}, {"GARAGE_CAR_1", jeep, ""}}},
      {"a key of another type", R"({"garage_car":[{"key":5}]})",
       {{"GARAGE_CAR_2", "", "EMPTYSLOT"}, {"GARAGE_CAR_1", jeep, ""}}},
      {"the car's key again on an empty slot", indexText({{"GARAGE_CAR_1", "Mine", ""}, {"GARAGE_CAR_1", "E", "EMPTYSLOT"}}),
       {{"GARAGE_CAR_1", "Mine", ""}, {"GARAGE_CAR_2", "E", "EMPTYSLOT"}}},
      {"the car's slot marked empty", indexText({{"GARAGE_CAR_1", "E", "EMPTYSLOT"}}), {{"GARAGE_CAR_1", jeep, ""}}},
  };
  for (const Case& c : cases) {
    // The fixture clears the folder once per test, but these rows share one test and would
    // otherwise see each other's cars.
    clearGarageFolder();
    putFile("GARAGE_CAR_1", carText(1));
    putFile("garage_car_key_file", c.index);
    GarageCarStore started;
    EXPECT_EQ(slotsOf(started.loadCarList()), c.slots) << c.what;
    EXPECT_EQ(wholeFile("garage_car_key_file"), started.indexToJson()) << c.what;

    GarageCar newCar("NEWCAR");
    // Chassis 99 differs from the hidden car's chassis 1, so writing over the file would show in
    // the byte comparison below.
    newCar.getDef()->chassisDef.setId(99);
    ASSERT_TRUE(newCar.save()) << c.what;
    saveGarageCarToSlot(&started, &newCar);
    EXPECT_NE(newCar.getName(), "GARAGE_CAR_1") << c.what;
    EXPECT_NE(started.addEmptySlot().key, "GARAGE_CAR_1") << c.what;
    EXPECT_EQ(wholeFile("GARAGE_CAR_1"), carText(1)) << c.what;
    GarageCarStore restarted;
    const auto slots = restarted.loadCarList();
    // Counts filled entries only and wants exactly one: the car must be neither lost nor listed
    // twice after the next start.
    EXPECT_EQ(std::count_if(slots.begin(), slots.end(),
                            [](const auto& e) { return e.key == "GARAGE_CAR_1" && !e.isEmpty(); }),
              1)
        << c.what;
  }
}

TEST_F(CarStoreTest, ANewKeyIsNeverTheNameOfAFileThere) {
  putFile("GARAGE_CAR_3", "not a car\n");
  putFile("GARAGE_CAR_4.png", "picture");
  GarageCarStore keys;
  keys.entries.emplace_back("GARAGE_CAR_2", "", "");
  // Number 3 would follow from the list, but a file has that name, and 4 is taken by a picture
  // alone, so 5 is the first free one.
  EXPECT_EQ(keys.nextCarKey(), "GARAGE_CAR_5");
  putFile("GARAGE_CAR_1", carText(1));
  keys.entries.assign(1, GarageCarEntry("GARAGE_CAR_999999999", "", ""));
  // The search from the bottom looks at files too: the car in GARAGE_CAR_1 isn't in the list, yet
  // its number is passed over.
  EXPECT_EQ(keys.nextCarKey(), "GARAGE_CAR_2");
}

TEST_F(CarStoreTest, ASaveNeverWritesOverAnotherCar) {
  putFile("GARAGE_CAR_2", carText(1));
  platform::ScopedDebugOutputCapture log;
  GarageCar stranger("GARAGE_CAR_2");
  stranger.getDef()->chassisDef.setId(99);
  // The car has the right name but has neither read nor written this file, so the save is refused
  // and the file keeps its bytes.
  EXPECT_FALSE(stranger.save());
  EXPECT_EQ(wholeFile("GARAGE_CAR_2"), carText(1));
  EXPECT_EQ(log.count("GARAGE_CAR_2 holds another car"), 1u);

  // The car read from the file, and the one that wrote it, replace it.
  GarageCar owner("GARAGE_CAR_2");
  ASSERT_TRUE(owner.load());
  EXPECT_EQ(owner.getChassisId(), 1);
  owner.getDef()->chassisDef.setProperty("AWD", 3);
  ASSERT_TRUE(owner.save());
  owner.getDef()->chassisDef.setProperty("AWD", 4);
  // The second save must recognise the file written by the first as its own, or a car could be
  // saved just once after loading.
  ASSERT_TRUE(owner.save());
  GarageCarDef stored;
  ASSERT_TRUE(stored.loadFromFile("GARAGE_CAR_2"));
  EXPECT_EQ(stored.chassisDef.getProperty("AWD"), 4);
  // A file changed behind its back is another car now.
  putFile("GARAGE_CAR_2", carText(7));
  EXPECT_FALSE(owner.save());
  EXPECT_EQ(wholeFile("GARAGE_CAR_2"), carText(7));
  GarageCar missing("GARAGE_CAR_8");
  EXPECT_FALSE(missing.load());
}

// --- damaged files ---------------------------------------------------------------

TEST_F(CarStoreTest, ADamagedIndexIsKeptAndTheSlotsComeBackFromTheCars) {
  const std::string damaged = "{\"garage_car\":[{\"key\":\"DEFAULTCAR\"";
  putFile("garage_car_key_file", damaged);
  putFile("DEFAULTCAR", carText(1));
  putFile("GARAGE_CAR_10", carText(99));
  putFile("GARAGE_CAR_2", carText(1));
  putFile("GARAGE_CAR_5", "not a car at all\n");
  putFile("NEWCAR", carText(1));
  putFile("GARAGE_CAR_3.png", "picture");
  platform::ScopedDebugOutputCapture log;
  // The scratch car of the workbench is a car too: it takes the next key.
  EXPECT_EQ(slotsOf(store.loadCarList()), (std::vector<Slot>{{"DEFAULTCAR", jeep, ""},
                                                             {"GARAGE_CAR_2", jeep, ""},
                                                             {"GARAGE_CAR_10", myCar, ""},
                                                             {"GARAGE_CAR_11", jeep, ""}}));
  EXPECT_EQ(wholeFile("garage_car_key_file.bad"), damaged);
  EXPECT_EQ(wholeFile("GARAGE_CAR_5.bad"), "not a car at all\n");
  EXPECT_FALSE(fs::exists(folder() / "GARAGE_CAR_5"));
  EXPECT_FALSE(fs::exists(folder() / "NEWCAR"));
  EXPECT_EQ(wholeFile("GARAGE_CAR_11"), carText(1));
  EXPECT_EQ(wholeFile("garage_car_key_file"), store.indexToJson());
  EXPECT_EQ(log.count("garage_car_key_file is damaged"), 1u);
  EXPECT_EQ(log.count("GARAGE_CAR_5 is damaged"), 1u);
  EXPECT_EQ(log.count("workbench car is kept as GARAGE_CAR_11"), 1u);
  // One line for the index, one for the damaged car and one for the scratch car; the healthy cars
  // are taken in silently.
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(CarStoreTest, ADamagedIndexWithoutCarsGivesTheDefaultSlot) {
  // Besides broken text this covers an empty file and valid JSON whose list is empty or not an
  // array; all count as damaged.
  for (const char* damaged : {"", "{", "[]", "{\"garage_car\":[]}", "{\"garage_car\":{}}"}) {
    putFile("garage_car_key_file", damaged);
    platform::ScopedDebugOutputCapture log;
    EXPECT_EQ(slotsOf(store.loadCarList()), (std::vector<Slot>{{"DEFAULTCAR", jeep, ""}})) << damaged;
    // Each round expects its own text here, so a newer damaged index replaces the copy kept from
    // the round before.
    EXPECT_EQ(wholeFile("garage_car_key_file.bad"), damaged);
    EXPECT_FALSE(fs::exists(indexPath())) << damaged;
    EXPECT_EQ(log.lines().size(), 1u) << damaged;
  }
}

TEST_F(CarStoreTest, ADamagedCarFileSurvivesResetAndWrites) {
  putFile("garage_car_key_file", indexText({{"GARAGE_CAR_2", "Mine", ""}, {"GARAGE_CAR_3", "Other", ""}}));
  putFile("GARAGE_CAR_2", "{\"chassis\":{\"lib\":1,");
  // Valid JSON but an array, so it is just as unreadable as a car as the cut-off file above.
  putFile("GARAGE_CAR_3", "[\"edited\"]\n");
  store.loadCarList();
  {
    // Opened after the load, so the single line counted below belongs to the reset.
    platform::ScopedDebugOutputCapture log;
    ASSERT_NE(store.resetSlot("GARAGE_CAR_2"), nullptr);
    EXPECT_EQ(wholeFile("GARAGE_CAR_2.bad"), "{\"chassis\":{\"lib\":1,");
    EXPECT_FALSE(fs::exists(folder() / "GARAGE_CAR_2"));
    EXPECT_EQ(log.lines().size(), 1u);
  }
  {
    platform::ScopedDebugOutputCapture log;
    GarageCar car("GARAGE_CAR_3");
    car.getDef()->chassisDef.setId(1);
    // This car didn't load the file either, but an unreadable file doesn't count as another car:
    // it is moved to .bad and the save goes through.
    ASSERT_TRUE(car.save());
    EXPECT_EQ(wholeFile("GARAGE_CAR_3.bad"), "[\"edited\"]\n");
    EXPECT_EQ(wholeFile("GARAGE_CAR_3"), carText(1));
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_TRUE(car.save());  // a healthy car is simply replaced
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

}  // namespace
