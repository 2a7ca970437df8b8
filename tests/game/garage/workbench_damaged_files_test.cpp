// Car files and choices the part library cannot show: an unknown chassis, an
// unknown tyre or engine, an unknown chosen chassis, a library without a
// default part. None may crash, and no car of the player's is lost.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "foundation/test_resources.h"
#include "garage/GarageChassis.h"
#include "garage_fixture.h"
#include "platform/DebugOutput.h"
#include "platform/JsonText.h"
#include "workbench_fixture.h"

namespace {

namespace fs = std::filesystem;
using garage_test::putCarFile;
using garage_test::WorkbenchTest;

// Binary mode keeps the line endings as stored, so two files can be compared byte for byte. A file
// that can't be opened gives an empty string, not an error.
std::string wholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct DamagedCase {
  // Becomes the last part of the test's name, so it must be unique and hold no spaces or dashes.
  const char* name;
  // With nullopt nothing is written before the car is asked for, and a refused car must then leave
  // no file behind.
  std::optional<std::string> file;  // the car file GARAGE_CAR_2, or none
  int chosenChassis;
  bool createIfMissing;
  // A 0 ends the test early, so mounted and kept are not looked at in such a row.
  int chassis;     // of the car made; 0: no car
  int mounted;     // parts mounted on the bench
  // Counts the parts that could not be mounted too: with an unknown tyre one part is mounted but
  // two are kept.
  int kept;        // part definitions in the car
  bool keptAside;  // the file found again as GARAGE_CAR_2.bad
  const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

const std::string kUnknownChassis = R"({"chassis":{"lib":99,"type":0},"parts":[{"lib":12,"type":1,"slot":0}]})"
                                    "\n";

// WorkbenchTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DamagedCarFileTest : public WorkbenchTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedCarFileTest, ShowsWhatItCanAndKeepsTheRest) {
  const DamagedCase& c = GetParam();
  // The file and the chassis choice must both be in place before GarageCar::create runs, since it
  // is given neither of them.
  if (c.file) putCarFile("GARAGE_CAR_2", *c.file);
  SaveStore::setInt(kChassisChoiceKey, c.chosenChassis);
  platform::ScopedDebugOutputCapture log;
  GarageCar* car = placed(GarageCar::create("GARAGE_CAR_2", &delegate, c.createIfMissing));
  EXPECT_EQ(log.count(c.logged), 1u) << c.logged;
  EXPECT_EQ(garageFileExists("GARAGE_CAR_2.bad"), c.keptAside);
  if (c.keptAside) {
    // The set-aside copy must equal the old file to the byte, final newline included.
    EXPECT_EQ(wholeFile(makeWritablePath("GARAGE_CAR_2.bad")), *c.file);
  }
  if (c.chassis == 0) {
    EXPECT_EQ(car, nullptr);
    if (c.file) {
      // When no car is made, the player's file must still lie under its own name, unchanged.
      EXPECT_EQ(wholeFile(makeWritablePath("GARAGE_CAR_2")), *c.file);
    } else {
      EXPECT_FALSE(garageFileExists("GARAGE_CAR_2"));
    }
    return;
  }
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->getChassisId(), c.chassis);
  EXPECT_EQ(car->getMountedParts().size(), static_cast<std::size_t>(c.mounted));
  EXPECT_EQ(car->getDef()->partDefs.size(), static_cast<std::size_t>(c.kept));
  // Saving straight after loading shows that a part the library doesn't know survives the round
  // trip: the unknown tyre is not mounted, yet the saved file must still list both parts.
  ASSERT_TRUE(car->save());
  const auto saved = platform::parseJson(readFile("GARAGE_CAR_2"));
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["chassis"]["lib"].asInt(), c.chassis);
  EXPECT_EQ((*saved)["parts"].size(), static_cast<unsigned>(c.kept));
}

// The same unknown chassis is tried three ways: with a usable choice and createIfMissing the old
// file moves aside and a car on chassis 2 is made; without createIfMissing, or with an unknown
// choice as well, there is no car and the file stays put. The tyre and engine rows choose chassis
// 0, yet the car must come out on chassis 1, the one in its file.
INSTANTIATE_TEST_SUITE_P(
    Workbench, DamagedCarFileTest,
    ::testing::Values(DamagedCase{"UnknownChassisStartsANewCarBesideTheOldFile", kUnknownChassis, 2, true, 2, 3, 3,
                                  true, "names chassis 99"},
                      DamagedCase{"UnknownChassisForAPictureOnly", kUnknownChassis, 2, false, 0, 0, 0, false,
                                  "names chassis 99"},
                      DamagedCase{"UnknownTyre",
                                  std::string(R"({"chassis":{"lib":1,"type":0},"parts":[{"lib":77,"type":1,"slot":0},)"
                                              R"({"lib":21,"type":2,"slot":0}]})") +
                                      "\n",
                                  0, false, 1, 1, 2, false, "tyre 77"},
                      DamagedCase{"UnknownEngine",
                                  std::string(R"({"chassis":{"lib":1,"type":0},"parts":[{"lib":10,"type":1,"slot":1},)"
                                              R"({"lib":78,"type":2,"slot":0}]})") +
                                      "\n",
                                  0, true, 1, 1, 2, false, "engine 78"},
                      DamagedCase{"UnknownChosenChassis", std::nullopt, 99, true, 0, 0, 0, false, "chosen chassis 99"},
                      DamagedCase{"UnknownChosenChassisKeepsTheUnknownCar", kUnknownChassis, 99, true, 0, 0, 0, false,
                                  "chosen chassis 99"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped library without the default tyre, with the shipped pictures.
class LibraryWithoutDefaultTyre : public WorkbenchTest {
 protected:
  // Returns an empty string when the shipped library can't be parsed; the test checks for that
  // first.
  static std::string libraryWithout(int libid) {
    std::optional<Json::Value> library = platform::parseJson(
        wholeFile(foundation_test::sourceResources().parent_path() / "tools/garage/part_library.json"));
    if (!library) return {};
    // Made an array from the start, so the result stays a JSON array even if no part is left.
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& part : (*library)["parts"])
      if (part["libid"].asInt() != libid) kept.append(part);
    (*library)["parts"] = kept;
    return Json::FastWriter().write(*library);
  }
  static std::optional<std::string> shippedPhysics() {
    return wholeFile(foundation_test::buildResources() / "garage/garage_physics.json");
  }
  // Links only the PNG files, so the JSON files in the new folder are never taken from the shipped
  // one. Both the directory walk and create_symlink throw on failure, which fails the test.
  static fs::path linkPictures(const fs::path& from) {
    const fs::path to = foundation_test::buildResources() / "garage";
    for (const auto& entry : fs::directory_iterator(from / "garage"))
      if (entry.path().extension() == ".png") fs::create_symlink(entry.path(), to / entry.path().filename());
    return to;
  }

  // Members are initialised in the order they are declared, and this order matters: the shipped
  // folder, library text and physics are read before root is built, and linkPictures asks for the
  // resource folder again afterwards to find its target.
  fs::path shipped = foundation_test::buildResources();
  // Hides WorkbenchTest's library pointer: inside this class the name means the JSON text, so the
  // test reaches the part library through getInstance().
  std::string library = libraryWithout(kDefaultTireId);
  garage_test::GarageResourceRoot root{library, shippedPhysics()};
  fs::path pictures = linkPictures(shipped);
};

TEST_F(LibraryWithoutDefaultTyre, ANewCarGoesWithoutItButGetsItsEngine) {
  ASSERT_FALSE(library.empty());
  // Proves that the reduced library is the one in use; with the shipped one the counts below would
  // mean nothing.
  ASSERT_EQ(GaragePartLibrary::getInstance()->findTire(kDefaultTireId), nullptr);
  platform::ScopedDebugOutputCapture log;
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(log.count("part 10 cannot be mounted"), 2u);  // once per tyre slot
  ASSERT_EQ(car->getMountedParts().size(), 1u);
  ASSERT_NE(car->getEngine(), nullptr);
  EXPECT_EQ(car->getTireAtSlot(0), nullptr);
  // Unlike a loaded car, which keeps the definition of a part it can't mount, a new car gets none
  // for the missing tyre: one definition, the engine's.
  EXPECT_EQ(car->getDef()->partDefs.size(), 1u);
  EXPECT_TRUE(car->isNew);
}

}  // namespace
