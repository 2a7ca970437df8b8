// The shipped garage data: the packed file is the readable source, the data
// rules hold for it and refuse each kind of broken data by name, and the
// game reads it into 27 parts with their outlines and slots.
#include <gtest/gtest.h>
#include <json/reader.h>

#include <functional>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "GarageDataValidator.h"
#include "foundation/test_resources.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GarageScramble.h"
#include "garage/PartTextKeys.h"
#include "garage/PartTextTable.h"
#include "po_catalogue.h"

namespace {

namespace fs = std::filesystem;

// The readable library comes from the source tree, beside the resources folder, while the packed
// file and the physics file are read from the build. A test that compares the two therefore also
// shows whether the build is up to date.
fs::path sourceFile() { return foundation_test::sourceResources().parent_path() / "tools/garage/part_library.json"; }
fs::path physicsFile() { return foundation_test::buildResources() / "garage/garage_physics.json"; }

// A parse failure is recorded with the reader's own message, but the caller still gets a value
// back and goes on. Tests built on this can therefore show follow-on failures after the first.
Json::Value parse(const std::string& text) {
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::istringstream in(text);
  std::string errors;
  EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors;
  return root;
}

// Compares whole files, so a change of spacing or line ends in the readable file counts as much as
// a changed number.
TEST(ShippedGarageData, PackedFileUnscramblesToTheSourceByteForByte) {
  std::string packed = veltrax_test::readWholeFile(foundation_test::buildResources() / "garage/aaa.dat");
  // Without this stop, an empty packed file and an empty source would compare as equal.
  ASSERT_FALSE(packed.empty());
  // The bytes are changed in place, so from here on the string holds the readable text.
  scrambleGarageBytes(reinterpret_cast<unsigned char*>(packed.data()), packed.size());
  EXPECT_EQ(packed, veltrax_test::readWholeFile(sourceFile()));
}

TEST(ShippedGarageData, MeetsEveryDataRule) {
  const Json::Value library = parse(veltrax_test::readWholeFile(sourceFile()));
  const Json::Value physics = parse(veltrax_test::readWholeFile(physicsFile()));
  std::string all;
  // The messages are joined into one text, so a single failure lists each broken rule instead of
  // stopping at the first.
  for (const std::string& message : validateGarageData(library, physics)) all += "\n" + message;
  EXPECT_TRUE(all.empty()) << all;
}

// Table test: each row damages a fresh copy of the good data in one way and names the message text
// that must come out. A new rule needs a row here to show that it really refuses something.
TEST(ShippedGarageData, RulesRefuseBrokenDataNamingPartAndRule) {
  const Json::Value library = parse(veltrax_test::readWholeFile(sourceFile()));
  const Json::Value physics = parse(veltrax_test::readWholeFile(physicsFile()));
  // Returns a reference into the document passed in, so the edit made on the result lands in that
  // row's copy. An unknown title is recorded as a failure, and the document itself is returned
  // because the lambda must return some reference.
  auto partTitled = [](Json::Value& lib, const std::string& title) -> Json::Value& {
    for (Json::Value& part : lib["parts"])
      if (part["title"].asString() == title) return part;
    ADD_FAILURE() << title;
    return lib;
  };
  const struct {
    // A piece of the message, searched for anywhere in the output. The part's name in it is the
    // title after the damage, which is why the row that renames V6 looks for (TEMP).
    const char* expected;
    // Library rows change the first document and physics rows the second. The rows that capture by
    // reference need partTitled, which outlives the table.
    std::function<void(Json::Value& lib, Json::Value& phys)> breakIt;
  } cases[] = {
      {"library: holds exactly 27 parts", [](Json::Value& lib, Json::Value&) { lib["parts"].resize(26); }},
      {"(TEMP): its title is a part key",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "V6")["title"] = "TEMP"; }},
      {"libids are unique", [&](Json::Value& lib, Json::Value&) { partTitled(lib, "V6")["libid"] = 22; }},
      {"part 1: is the COMMON default chassis",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "JEEP")["rarity"] = 1; }},
      {"(V8): only parts 1, 10 and 21 are default",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "V8")["default"] = true; }},
      {"(ELECTRIC1C): has libid 24",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "ELECTRIC1C")["libid"] = 99; }},
      {"(ROW4): uses the sprite garage/card_item_engine_straight4_unit",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "ROW4")["sprite"] = "garage/row4"; }},
      {"(MUDTIRE): grips best on surface 3",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "MUDTIRE")["properties"][3]["value"][0] = 5.0; }},
      {"(MUDTIRE): has 5 surface factors",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "MUDTIRE")["properties"][3]["value"].resize(4); }},
      {"(STREETTIRE): SIZE runs from a minimum above 0",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "STREETTIRE")["properties"][0]["max"] = 0.4; }},
      {"(FORMULA): SIZE runs from a minimum above 0",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "FORMULA")["properties"][0]["min"] = 0; }},
      {"(TRACTORTIRE): SIZE runs from a minimum above 0",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "TRACTORTIRE")["properties"][0]["min"] = 0.6; }},
      {"(V12): property 0 (SPEED) is a fixed value",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "V12")["properties"][0]["upgrade"] = true; }},
      {"(V12): property 1 has min below max",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "V12")["properties"][1]["max"] = 1.0; }},
      {"(V8): property 6 stays within 0..the top level",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "V8")["properties"][6]["max"] = 8; }},
      {"(V8): smoke is 0 (none) or 10..50",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "V8")["smoke"] = 2; }},
      {"(TURBINE): smoke_type is 1..4",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "TURBINE")["smoke_type"] = 0; }},
      {"the engines reach all six sound kinds",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "TURBINE")["sound"] = "audio/engine"; }},
      {"(V8): its advantage line V8_AD is true",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "V8")["properties"][1]["min"] = 9.0; }},
      {"(MONSTERTIRE): its advantage line",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "MONSTERTIRE")["properties"][0]["value"] = 0.5; }},
      {"(RACECAR): its advantage line RACECAR_AD",
       [&](Json::Value& lib, Json::Value&) { partTitled(lib, "RACECAR")["properties"][2]["value"] = 1.0; }},
      {"gacha: every maxlevels entry is a positive integer",
       [](Json::Value& lib, Json::Value&) { lib["gacha"]["maxlevels"][2] = 0; }},
      {"(chassis_jeep): has a \"slotdriver\" slot",
       [](Json::Value&, Json::Value& phys) { phys["body"][0]["fixture"][4]["name"] = "seat"; }},
      {"(chassis_jeep): fixture body is a convex counter-clockwise outline",
       [](Json::Value&, Json::Value& phys) {
         // Only the x values trade places while the y values stay, so corners 0 and 1 both move
         // and the outline loses its order.
         Json::Value& x = phys["body"][0]["fixture"][0]["polygon"]["vertices"]["x"];
         std::swap(x[0], x[1]);
       }},
      {"slottire_0 is the rear wheel",
       [](Json::Value&, Json::Value& phys) {
         // The names are exchanged and the shapes stay where they are, so slottire_0 now labels
         // the place of the other wheel.
         std::swap(phys["body"][0]["fixture"][1]["name"], phys["body"][0]["fixture"][2]["name"]);
       }},
      {"every engine placed in slotengine sits on the chassis body",
       [](Json::Value&, Json::Value& phys) {
         // Raising two corners to y 2.0 shifts the slot's outline while its name stays valid, so
         // the placement rule has to notice it and not the rule for missing slots.
         phys["body"][0]["fixture"][3]["polygon"]["vertices"]["y"][2] = 2.0;
         phys["body"][0]["fixture"][3]["polygon"]["vertices"]["y"][3] = 2.0;
       }},
      {"its libid names a engine of the library",
       [](Json::Value&, Json::Value& phys) { phys["body"][6]["customProperties"][0]["int"] = 10; }},
      {"has an image named \"chassis\"", [](Json::Value&, Json::Value& phys) { phys["image"][0]["name"] = "chassis2"; }},
  };
  for (const auto& c : cases) {
    // Copying both documents for each row keeps the damage of one row from reaching the next, so
    // the order of the table does not matter.
    Json::Value lib = library, phys = physics;
    c.breakIt(lib, phys);
    std::string all;
    for (const std::string& message : validateGarageData(lib, phys)) all += message + "\n";
    // One edit may break several rules at once. The row passes as long as the expected text is
    // among the messages, and the full output is printed when it is not.
    EXPECT_NE(all.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in:\n" << all;
  }
}

// Checks the shipped data first and only then edits the same document, so the order of the two
// halves matters.
TEST(ShippedGarageData, EveryEngineSoundIsAPackagedFile) {
  Json::Value library = parse(veltrax_test::readWholeFile(sourceFile()));
  const std::string resources = foundation_test::buildResources().string();
  std::string all;
  for (const std::string& message : missingGarageSounds(library, resources)) all += "\n" + message;
  EXPECT_TRUE(all.empty()) << all;

  // A misspelt loop and a missing turbo name are both refused, by part.
  for (Json::Value& part : library["parts"]) {
    // One edit gives a name that has no file and the other takes a name away, so both ways of
    // lacking a sound are covered.
    if (part["title"].asString() == "V8") part["sound"] = "audio/engine-v9";
    if (part["title"].asString() == "TURBINE") part.removeMember("sound_turbo");
  }
  const std::vector<std::string> missing = missingGarageSounds(library, resources);
  // The count must stop the test when it is wrong, because the next two lines index the list. It
  // also shows that the untouched engines add no message.
  ASSERT_EQ(missing.size(), 2u);
  // The order is checked too: the message about V8 comes before the one about TURBINE.
  EXPECT_NE(missing[0].find("(V8): sound \"audio/engine-v9\""), std::string::npos) << missing[0];
  EXPECT_NE(missing[1].find("(TURBINE): sound_turbo"), std::string::npos) << missing[1];
}

TEST(ShippedGarageData, KeyListsMatchTheTextTable) {
  // A set drops repeats, so a key that stood in two of the lists would bring the count below 27.
  std::set<std::string> keys;
  for (const auto& list : {std::span<const char* const>(kChassisTextKeys), std::span<const char* const>(kTireTextKeys),
                           std::span<const char* const>(kEngineTextKeys)})
    for (const char* key : list) keys.insert(key);
  EXPECT_EQ(keys.size(), 27u);
  // The 27 keys with three endings make 81 lookups, so at least 14 of the 95 entries are texts
  // that these lists do not reach.
  EXPECT_EQ(partTextTable().size(), 95u);
  // The empty ending looks up the key itself, which is the part's title. A key without its
  // description or advantage line fails with the full name printed.
  for (const std::string& key : keys)
    for (const char* suffix : {"", "_DESC", "_AD"}) EXPECT_EQ(partTextTable().count(key + suffix), 1u) << key << suffix;
}

TEST(ShippedGarageData, GameReadsEveryPartWithItsShapes) {
  unsetenv("VELTRAX_RESOURCES");  // the build's resources, beside the test program
  // The path is set before the library is asked for, so that its data is looked up in the build's
  // resources. The last argument replaces a value that is already there.
  setenv("VELTRAX_RESOURCES", foundation_test::buildResources().c_str(), 1);
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  ASSERT_EQ(library->parts().size(), 27u);
  // 5 chassis, 11 tyres and 11 engines add up to the 27 parts above, so a part sorted into the
  // wrong list shows up in two of the counts.
  EXPECT_EQ(library->getChassisList().size(), 5u);
  EXPECT_EQ(library->getTireList().size(), 11u);
  EXPECT_EQ(library->getEngineList().size(), 11u);
  for (LibChassis* chassis : library->getChassisList()) {
    EXPECT_FALSE(chassis->bodyShape.empty()) << chassis->title;
    EXPECT_GT(chassis->imageScale, 0.0f) << chassis->title;
    // A lower bound, so a chassis may have more than four slots.
    EXPECT_GE(chassis->slots.size(), 4u) << chassis->title;
  }
  for (LibEngine* engine : library->getEngineList()) {
    EXPECT_FALSE(engine->bodyShape.empty()) << engine->title;
    EXPECT_GT(engine->imageScale, 0.0f) << engine->title;
  }
  // One factor for each surface, the same count that the data rules demand of the readable file.
  for (LibTire* tire : library->getTireList()) EXPECT_EQ(tire->surfaceList.values.size(), 5u) << tire->title;
}

}  // namespace
