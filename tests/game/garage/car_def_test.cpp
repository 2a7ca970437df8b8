// Car definitions and their one-line car files: the exact bytes written,
// what a read makes of hand-edited and damaged files, tune names in any
// letter case and the tuned tyre size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "garage/GarageCarDef.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage_fixture.h"

namespace {

using Tunes = std::map<std::string, int>;

// Fields are listed in the order partsOf fills them, and the expected tables below use the same
// brace order. Reordering them would silently swap type, id and slot, which are all ints.
struct PartSeen {
  int type;
  int id;
  int slot;
  float x;
  float y;
  Tunes tunes;
};

// Copies each part by value, in the order of partDefs, so expectParts also checks the order in
// which parts are held and written.
std::vector<PartSeen> partsOf(const GarageCarDef& car) {
  std::vector<PartSeen> seen;
  for (const GaragePartDef* def : car.partDefs)
    seen.push_back({def->getType(), def->getId(), def->getSlot(), def->getPosition().x, def->getPosition().y,
                    def->tuneValues});
  return seen;
}

void expectParts(const std::vector<PartSeen>& seen, const std::vector<PartSeen>& expected, const std::string& what) {
  // The assertion leaves this helper when the counts differ, so the loop can't index past the
  // shorter list. It returns from the helper alone, and the calling test carries on with its next
  // check.
  ASSERT_EQ(seen.size(), expected.size()) << what;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].type, expected[i].type) << what << " part " << i;
    EXPECT_EQ(seen[i].id, expected[i].id) << what << " part " << i;
    EXPECT_EQ(seen[i].slot, expected[i].slot) << what << " part " << i;
    EXPECT_FLOAT_EQ(seen[i].x, expected[i].x) << what << " part " << i;
    EXPECT_FLOAT_EQ(seen[i].y, expected[i].y) << what << " part " << i;
    EXPECT_EQ(seen[i].tunes, expected[i].tunes) << what << " part " << i;
  }
}

TEST(CarDef, WritesOneCompactLineWithMembersInByteOrder) {
  GarageCarDef car;
  car.chassisDef.setId(7);
  car.chassisDef.setProperty("downforce", 2);
  // The raw pointer is handed to addPart and not deleted here. The last check on the engine
  // compares pointers, so the car has to hold this very object and not a copy.
  auto* tire = new GarageTireDef();
  tire->setId(10);
  tire->setSlot(1);
  // Both numbers have exact binary forms, so the expected text can spell them out digit for digit.
  tire->setPosition(12.5f, -3.25f);
  tire->setProperty("Size", 3);
  car.addPart(tire);
  auto* engine = new GarageEngineDef();
  engine->setId(21);
  engine->setProperty("turbo", 1);
  engine->setProperty("POWER", 2);
  car.addPart(engine);
  car.addPart(engine);  // held once
  // Byte order puts capitals before small letters, so SIZE comes before lib and px. Names set as
  // "turbo" or "Size" are written in capitals. The engine was given no position or slot, yet px,
  // py and slot still appear as zeros.
  EXPECT_EQ(car.toJson(),
            "{\"chassis\":{\"DOWNFORCE\":2,\"lib\":7,\"type\":0},\"parts\":["
            "{\"SIZE\":3,\"lib\":10,\"px\":12.5,\"py\":-3.25,\"slot\":1,\"type\":1},"
            "{\"POWER\":2,\"TURBO\":1,\"lib\":21,\"px\":0.0,\"py\":0.0,\"slot\":0,\"type\":2}]}\n");
  EXPECT_EQ(car.getTires().size(), 1u);
  EXPECT_EQ(car.getEngines().size(), 1u);
  EXPECT_EQ(car.getEngines()[0], engine);

  GarageCarDef chassisOnly;
  chassisOnly.chassisDef.setId(3);
  // With no parts the "parts" member is left out altogether; it isn't written as an empty array.
  EXPECT_EQ(chassisOnly.toJson(), "{\"chassis\":{\"lib\":3,\"type\":0}}\n");
}

TEST(CarDef, ReadsBackWhatItWrote) {
  GarageCarDef car;
  car.chassisDef.setId(1);
  car.chassisDef.setProperty("AWD", 1);
  auto* tire = new GarageTireDef();
  tire->setId(12);
  tire->setSlot(2);
  // Neither number has an exact binary form, so the round trip shows that enough digits are
  // written to get the same float back.
  tire->setPosition(0.1f, -0.7f);
  tire->setProperty("TRACTION", 4);
  car.addPart(tire);
  GarageCarDef copy;
  ASSERT_TRUE(copy.fromJson(car.toJson()));
  EXPECT_EQ(copy.chassisDef.getId(), 1);
  EXPECT_EQ(copy.chassisDef.tuneValues, (Tunes{{"AWD", 1}}));
  expectParts(partsOf(copy), {{1, 12, 2, 0.1f, -0.7f, {{"TRACTION", 4}}}}, "round trip");
  EXPECT_EQ(copy.toJson(), car.toJson());
}

TEST(CarDef, ReadsEditedAndDamagedCarFiles) {
  // For a refused text the remaining fields describe an untouched new car: chassis 0, no tunes, no
  // parts.
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    int chassis;
    Tunes chassisTunes;
    std::vector<PartSeen> parts;
  };
  // Length counts before content: "{}" with seven spaces is nine bytes and refused, with eight it
  // is ten and reads as an empty car. Only the exact name "lib" is the id; "LIB" and "Lib" both
  // fold into the tune LIB, which ends as 6. Whole numbers written as 2.0 count as 2, while 1.5,
  // strings and 4294967296, which is too large for an int, are dropped. Parts are kept for types 1
  // and 2 alone.
  const Case cases[] = {
      {"chassis only", R"({"chassis":{"lib":3,"type":0}})", true, 3, {}, {}},
      {"chassis tune value", R"({"chassis":{"lib":7,"type":0,"DOWNFORCE":2}})", true, 7, {{"DOWNFORCE", 2}}, {}},
      {"missing members", R"({"parts":[{"type":1,"px":12.5}]})", true, 0, {}, {{1, 0, 0, 12.5f, 0, {}}}},
      {"two-byte object", "{}", false, 0, {}, {}},
      {"nine bytes", "{}       ", false, 0, {}, {}},
      {"padded to ten bytes", "{}        ", true, 0, {}, {}},
      {"lib in another case", R"({"parts":[{"type":2,"LIB":5,"Lib":6,"lib":9}]})", true, 0, {},
       {{2, 9, 0, 0, 0, {{"LIB", 6}}}}},
      {"lower-case tune names", R"({"chassis":{"lib":1,"awd":1},"parts":[{"type":1,"size":2,"Grip":1}]})", true, 1,
       {{"AWD", 1}}, {{1, 0, 0, 0, 0, {{"GRIP", 1}, {"SIZE", 2}}}}},
      {"mistyped members",
       R"({"chassis":{"lib":"7","type":"x","AWD":1.5,"FUEL":2.0},"parts":[5,"x",null,{"type":"1"},)"
       R"({"type":1,"lib":"10","px":"a","py":1e300,"slot":2.5,"GRIP":"hi","SPEED":4,"BIG":4294967296}]})",
       true, 0, {{"FUEL", 2}}, {{1, 0, 0, 0, kLargestPartOffset, {{"SPEED", 4}}}}},
      // Far-off positions are brought within reach.
      {"positions at and past the limits", R"({"parts":[{"type":1,"px":3e38,"py":-1e300},{"type":2,"px":-4e38,"py":9999.5}]})",
       true, 0, {}, {{1, 0, 0, kLargestPartOffset, -kLargestPartOffset, {}}, {2, 0, 0, -kLargestPartOffset, 9999.5f, {}}}},
      {"chassis of another type", R"({"chassis":[1,2],"parts":{"type":1}})", true, 0, {}, {}},
      {"unknown part types", R"({"parts":[{"type":0,"lib":1},{"type":3,"lib":2},{"type":-1},{"type":2,"lib":4}]})",
       true, 0, {}, {{2, 4, 0, 0, 0, {}}}},
      {"no object", "[1,2,3,4,5,6,7]", false, 0, {}, {}},
      {"a number", "12345678901", false, 0, {}, {}},
      {"broken json", R"({"chassis":{"lib":3,"type":0})", false, 0, {}, {}},
      // Names that could not be written back as read are no tune values.
      {"unprintable tune names", std::string(R"({"chassis":{"lib":1,"A\u0000B":1,"T)") + "\xff\xfe" +
                                     R"(":2,"":3,"OK":4}})",
       true, 1, {{"OK", 4}}, {}},
  };
  for (const Case& c : cases) {
    // A new car for each row, so values from one text can't hide a failure in the next.
    GarageCarDef car;
    EXPECT_EQ(car.fromJson(c.text), c.ok) << c.name;
    EXPECT_EQ(car.chassisDef.getId(), c.chassis) << c.name;
    // The type stays 0 even in the row where the text gives the chassis the type "x".
    EXPECT_EQ(car.chassisDef.getType(), 0) << c.name;
    EXPECT_EQ(car.chassisDef.tuneValues, c.chassisTunes) << c.name;
    expectParts(partsOf(car), c.parts, c.name);
  }
}

// A position at the float limit once wrote a number the next read refused.
TEST(CarDef, APositionAtTheReadersLimitWritesWhatReadsBack) {
  GarageCarDef car;
  ASSERT_TRUE(car.fromJson(R"({"chassis":{"lib":1},"parts":[{"type":1,"lib":10,"px":3e38,"py":-3e38}]})"));
  auto* direct = new GarageTireDef();
  direct->setPosition(3.0e38f, 12.5f);  // as a drag could leave it
  // This part is placed directly and not through fromJson, so its position hasn't passed the
  // reader before the car is written.
  car.addPart(direct);
  GarageCarDef again;
  ASSERT_TRUE(again.fromJson(car.toJson()));
  expectParts(partsOf(again),
              {{1, 10, 0, kLargestPartOffset, -kLargestPartOffset, {}}, {1, 0, 0, kLargestPartOffset, 12.5f, {}}},
              "written and read");
  // The second car holds the limited positions, so equal texts mean the first write already
  // carried those same numbers.
  EXPECT_EQ(again.toJson(), car.toJson());
}

TEST(CarDef, AFailedReadLeavesTheCarAsItWas) {
  GarageCarDef car;
  ASSERT_TRUE(car.fromJson(R"({"chassis":{"lib":2,"AWD":1},"parts":[{"type":1,"lib":10}]})"));
  // The three texts fail in different ways: too short, cut off, and an array where an object is
  // needed. The same car goes through all of them, so a read has to be accepted as a whole before
  // it changes anything.
  for (const char* bad : {"{}", "{\"chassis\":", "[\"chassis\",\"parts\"]"}) {
    EXPECT_FALSE(car.fromJson(bad)) << bad;
    EXPECT_EQ(car.chassisDef.getId(), 2) << bad;
    EXPECT_EQ(car.chassisDef.getProperty("awd"), 1) << bad;
    EXPECT_EQ(car.partDefs.size(), 1u) << bad;
  }
}

TEST(CarDef, TuneNamesIgnoreLetterCase) {
  GarageTireDef tire;
  tire.setProperty("size", 3);
  EXPECT_EQ(tire.getProperty("SiZe"), 3);
  tire.setProperty("SIZE", 4);
  EXPECT_EQ(tire.tuneValues, (Tunes{{"SIZE", 4}}));
  // A missing name answers 0, so getProperty can't tell it from a stored 0; look in tuneValues for
  // that.
  EXPECT_EQ(tire.getProperty("TRACTION"), 0) << "a name without a value";

  GarageEngineDef copy;
  copy.assign(tire);
  // assign takes over the type as well, so an engine object can report type 1. Go by getType, not
  // by the C++ class.
  EXPECT_EQ(copy.getType(), 1);
  EXPECT_EQ(copy.getProperty("size"), 4);
}

TEST(CarDef, LoadsOnlyTheFirstLineOfACarFile) {
  const std::filesystem::path folder = makeWritablePath("");
  // The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
  // load below.
  std::ofstream(folder / "GARAGE_CAR_2") << "{\"chassis\":{\"lib\":4,\"type\":0}}";  // no final line feed
  std::ofstream(folder / "GARAGE_CAR_3") << "{\n  \"chassis\": {\"lib\": 4}\n}\n";
  GarageCarDef whole;
  EXPECT_TRUE(whole.loadFromFile("GARAGE_CAR_2"));
  EXPECT_EQ(whole.chassisDef.getId(), 4);
  GarageCarDef pretty;
  // The file is valid JSON as a whole, but its first line is just "{", and that alone can't be
  // read as a car.
  EXPECT_FALSE(pretty.loadFromFile("GARAGE_CAR_3"));
  GarageCarDef missing;
  EXPECT_FALSE(missing.loadFromFile("GARAGE_CAR_9"));
  EXPECT_FALSE(missing.loadFromFile("../GARAGE_CAR_2"));
}

TEST(CarDef, TyreSizeFollowsItsSizeSteps) {
  garage_test::GarageResourceRoot root(garage_test::kSmallLibrary, std::nullopt);
  GaragePartLibrary::getInstance();
  // Tyre 10: SIZE from 10 to 22 over COMMON's 12 levels, one unit a step.
  GarageTireDef tire;
  tire.setId(10);
  // Without a SIZE value the step is 0 and the lower end, 10, comes back. With SIZE 3 it is 10 + 3
  // * (22 - 10) / 12 = 13.
  EXPECT_FLOAT_EQ(tire.getSize(), 10.0f);
  tire.setProperty("SIZE", 3);
  EXPECT_FLOAT_EQ(tire.getSize(), 13.0f);
  // SIZE is still 3 here, yet the size drops to 0: the record is looked up by the current id, and
  // an id without a tyre record has no size.
  tire.setId(21);  // an engine record
  EXPECT_FLOAT_EQ(tire.getSize(), 0.0f);
  tire.setId(999);
  EXPECT_FLOAT_EQ(tire.getSize(), 0.0f);
}

}  // namespace
