// Reading the packaged part library and physics files: the format's rules,
// and damaged or hostile files, none of which may throw or crash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "garage/GarageGachaEngine.h"
#include "garage/GarageLibJsonParser.h"
#include "garage/GaragePartLibrary.h"
#include "garage_fixture.h"
#include "platform/DebugOutput.h"

namespace {

using garage_test::GarageResourceRoot;

// Fills a fresh map and checks the reader's return value against expectParsed. The check does not
// stop the test, so callers that expect a refusal still get the map and can look at it.
PartMap readLibrary(const std::string& text, bool expectParsed = true) {
  PartMap parts;
  EXPECT_EQ(GarageLibJsonParser::getInstance()->readLibraryText(text, parts), expectParsed) << text;
  return parts;
}

// Records without shapes, to which the physics tests attach bodies by libid: 1 and 2 are chassis,
// 21 is an engine, 10 a tire. The differing classes let a test point a body at a record of the
// wrong kind.
const char* const kShapesLibrary = R"json({"parts": [
  {"type": "chassis", "libid": 1}, {"type": "chassis", "libid": 2},
  {"type": "engine", "libid": 21}, {"type": "tire", "libid": 10}]})json";

// A body with the given name, libid and fixtures.
std::string body(const std::string& name, int libid, const std::string& fixtures) {
  // Another custom property stands before "libid", so a reader that took the first integer would
  // see 7 for each body.
  return R"({"name": ")" + name + R"(", "customProperties": [{"name": "other", "int": 7}, {"name": "libid", "int": )" +
         std::to_string(libid) + R"(}], "fixture": [)" + fixtures + "]}";
}

// The default outline is a rectangle 2 wide and 1 high, its corners listed counter-clockwise from
// the lower left. The refusal test below gives the same corners clockwise, and there they are not
// accepted.
std::string polygon(const std::string& name, const std::string& xs = "[-1, 1, 1, -1]",
                    const std::string& ys = "[-0.5, -0.5, 0.5, 0.5]") {
  return R"({"name": ")" + name + R"(", "polygon": {"vertices": {"x": )" + xs + R"(, "y": )" + ys + "}}}";
}

// The "body" number in an image entry is an index into the body list, so the order in which a test
// joins its bodies matters.
std::string physics(const std::string& images, const std::string& bodies) {
  return R"({"image": [)" + images + R"(], "body": [)" + bodies + "]}";
}

TEST(LibraryFiles, TypeIsASubstringTestAndTheSurfaceListLivesAtTyreSlotThree) {
  PartMap parts = readLibrary(R"json({"parts": [
    {"type": "tires", "libid": 5, "properties": [
      {"name": "SIZE", "value": 0.4}, {"value": [9, 9]}, {"name": "SUSPENSION", "value": 0.3},
      {"value": [1.0, 0.8, 0.6]}]},
    {"type": "tire", "libid": 6, "properties": [{}, {}, {}, {"name": "SURFACE"}]},
    {"type": "my_engine_v2", "libid": 7}, {"type": "ChassisX", "libid": 8}]})json");
  auto* tire = dynamic_cast<LibTire*>(parts.at(5).get());
  ASSERT_NE(tire, nullptr);
  // The list comes from the array at slot 3, although that property has no name: the position
  // decides, not the name. The array at slot 1 does not get there.
  EXPECT_EQ(tire->surfaceList.values, (std::vector<float>{1.0f, 0.8f, 0.6f}));
  EXPECT_EQ(tire->getProperty(1)->name, "");  // the array at slot 1 is dropped
  EXPECT_EQ(tire->getProperty(2)->name, "SUSPENSION");
  auto* bare = dynamic_cast<LibTire*>(parts.at(6).get());
  // Slot 3 is named "SURFACE" here but has no value, so the tire is kept with an empty list.
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->surfaceList.values.empty());
  EXPECT_NE(dynamic_cast<LibEngine*>(parts.at(7).get()), nullptr);
  EXPECT_EQ(parts.count(8), 0u);  // "ChassisX" holds no lower-case "chassis"
}

// Each list is read entry by entry against four rarities. The fifth weight, 99, is ignored; dust
// "x" reads as 0, while the two entries not given keep 30000 and 50000. Level counts 0 and -2 are
// refused, so 10 and 8 stand.
TEST(LibraryFiles, GachaSectionReplacesOddsAndLevelCountsButNeverWithZero) {
  readLibrary(R"json({"gacha": {"prob": [50.5, 40, 6, 2, 99], "dust": [5, "x"], "maxlevels": [10, 0, -2, 4]},
                      "parts": []})json");
  GarageGachaEngine* engine = GarageGachaEngine::instance;
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->rarityWeights, (std::array<float, 4>{50.5f, 40, 6, 2}));
  EXPECT_EQ(engine->dustByRarity, (std::array<std::int32_t, 4>{5, 0, 30000, 50000}));
  EXPECT_EQ(maxLevelsByRarity, (std::array<int, 4>{10, 10, 8, 4}));
  LibEngine legendary;
  legendary.rarity = RARITY_LEGENDARY;
  PartProperty range;
  range.min = 2;
  range.max = 6;
  // The range is divided by the level count of the rarity: (6 - 2) / 4 = 1. A count of zero would
  // make this a division by zero, which is why the reader does not take one.
  EXPECT_FLOAT_EQ(legendary.getLevelStep(range), 1.0f);
}

// The level count bounds every walk over the levels: 2147483647 steps made
// one collection check take a minute and a half.
TEST(LibraryFiles, LevelCountsBeyondTheCostTablesAreRefused) {
  // The level counts are global and outlive the test, so they are saved here, set to known values
  // and put back at the end.
  const std::array<int, 4> before = maxLevelsByRarity;
  maxLevelsByRarity = {12, 10, 8, 8};
  readLibrary(R"json({"gacha": {"maxlevels": [2147483647, 13, 12, 1]}, "parts": []})json");
  // 2147483647 and 13 are refused and leave 12 and 10 in place; 12 is the highest count accepted
  // and 1 is accepted too. The entries are judged singly, so a refused one does not discard its
  // neighbours.
  EXPECT_EQ(maxLevelsByRarity, (std::array<int, 4>{12, 10, 12, 1}));
  LibTire common;
  common.cards = 532;  // one more than levels 0 to 11 take
  EXPECT_TRUE(common.hasAllCards());
  common.cards = 531;
  EXPECT_FALSE(common.hasAllCards());
  maxLevelsByRarity = before;
}

// Prices, dust and values reach the coins and the physics: none may be
// negative where it is paid, nor endless at any level.
TEST(LibraryFiles, NegativePricesAndDustAndEndlessValuesAreRefused) {
  GarageGachaEngine* engine = GarageGachaEngine::getInstance();
  // The engine is one shared instance. Its odds and dust are saved and restored at the end, and
  // set to known values in between, so that a kept value can be told from a read one.
  const auto weightsBefore = engine->rarityWeights;
  const auto dustBefore = engine->dustByRarity;
  engine->rarityWeights = {52, 40, 6, 2};
  engine->dustByRarity = {10000, 20000, 30000, 50000};
  platform::ScopedDebugOutputCapture log;
  // A weight or a dust of 0 is accepted, a negative one leaves the old value. Part 1 falls to its
  // price. Parts 2 and 3 have limits that fit a float, but max - min gives 6e38 and 4e38, above
  // the float maximum of about 3.4e38. Part 4 spans 2e30 and part 5 costs the largest 32-bit
  // integer; both stay.
  PartMap parts = readLibrary(R"json({"gacha": {"prob": [-1, 30, 0, 2], "dust": [-5, 7, 0, -2147483648]}, "parts": [
    {"type": "engine", "libid": 1, "price": -200},
    {"type": "tire", "libid": 2, "price": 0, "properties": [{"name": "SIZE", "value": 1, "min": -3e38, "max": 3e38, "upgrade": true}]},
    {"type": "chassis", "libid": 3, "price": 5, "properties": [{}, {"name": "STABILITY", "value": 1, "min": -2e38, "max": 2e38}]},
    {"type": "engine", "libid": 4, "price": 10, "properties": [{"name": "SPEED", "value": 1, "min": -1e30, "max": 1e30}]},
    {"type": "tire", "libid": 5, "price": 2147483647, "properties": [{"name": "SIZE", "value": 1, "min": 10, "max": 22}]}]})json");
  EXPECT_EQ(engine->rarityWeights, (std::array<float, 4>{52, 30, 0, 2}));
  EXPECT_EQ(engine->dustByRarity, (std::array<std::int32_t, 4>{10000, 7, 0, 50000}));
  std::vector<int> kept;
  for (const auto& [id, part] : parts) kept.push_back(id);
  EXPECT_EQ(kept, (std::vector<int>{4, 5}));
  // Each refused part is logged once, with the property's index and name. Part 3 is reported at
  // property 1: the empty object before it still takes index 0.
  EXPECT_EQ(log.count("part 1 has the price -200"), 1u);
  EXPECT_EQ(log.count("part 2 has property 0 (\"SIZE\") without a finite value"), 1u);
  EXPECT_EQ(log.count("part 3 has property 1 (\"STABILITY\")"), 1u);
  LibPart& engineRecord = *parts.at(4);
  // The top level itself is included, since the value there uses the most steps and is the
  // likeliest to overflow.
  for (int level = 0; level <= topLevelOfRarity(engineRecord.rarity); ++level) {
    engineRecord.level = level;
    EXPECT_TRUE(std::isfinite(engineRecord.getValueAtLevel(*engineRecord.getProperty(0)))) << level;
  }
  engine->rarityWeights = weightsBefore;
  engine->dustByRarity = dustBefore;
}

// The libid alone is the key, across classes: the tire with id 3 gives way to the engine as a
// whole, and no field of the tire is merged into it.
TEST(LibraryFiles, LaterRecordWithTheSameIdReplacesTheEarlier) {
  PartMap parts = readLibrary(R"json({"parts": [{"type": "tire", "libid": 3, "price": 1},
                                                {"type": "engine", "libid": 3, "price": 2}]})json");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts.at(3)->getType(), PART_ENGINE);
  EXPECT_EQ(parts.at(3)->price, 2);
}

TEST(LibraryFiles, ChassisSlotsKeepFixtureOrderAndReadOneIndexCharacter) {
  PartMap parts = readLibrary(kShapesLibrary);
  // Eight fixtures give five slots. "slottire_12" reads only the "1" after the underscore;
  // "slottireX" and the names without a number get index 0. "body" becomes the body shape, while
  // the exhaust circle and "wing" add nothing to a chassis.
  const std::string fixtures = polygon("body") + "," + polygon("slottire_0") + "," + polygon("slottire_12") + "," +
                               polygon("slotengine") + "," + polygon("slotdriver") + "," + polygon("slottireX") +
                               "," + R"({"name": "slotexhaust", "circle": {"center": {"x": 1, "y": 1}}})" + "," +
                               polygon("wing");
  ASSERT_TRUE(GarageLibJsonParser::getInstance()->readPhysicsText(
      physics(R"({"body": 0, "name": "chassis", "scale": 3.5})", body("chassis", 1, fixtures)), parts));
  auto* chassis = dynamic_cast<LibChassis*>(parts.at(1).get());
  EXPECT_FLOAT_EQ(chassis->imageScale, 3.5f);
  EXPECT_EQ(chassis->bodyShape.size(), 4u);
  struct Expected {
    int kind, index;
  } expected[] = {{SLOT_TIRE, 0}, {SLOT_TIRE, 1}, {SLOT_ENGINE, 0}, {SLOT_DRIVER, 0}, {SLOT_TIRE, 0}};
  ASSERT_EQ(chassis->slots.size(), std::size(expected));
  // The slots follow the order of the fixtures and are not sorted by kind or index, so the last
  // tire stays behind the driver. Two slots may share the same kind and index.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(chassis->slots[i].kind, expected[i].kind) << i;
    EXPECT_EQ(chassis->slots[i].index, expected[i].index) << i;
  }
  // Box2D widens a polygon's bounds by its skin radius of 0.01, hence -1 - 0.01 and 0.5 + 0.01
  // instead of the plain corner values.
  const b2AABB box = outlineBounds(chassis->slots[0].shape);
  EXPECT_FLOAT_EQ(box.lowerBound.x, -1.01f);
  EXPECT_FLOAT_EQ(box.upperBound.y, 0.51f);
}

TEST(LibraryFiles, EngineExhaustIsACircleAndNamesAreMatchedAsTheFormatSays) {
  PartMap parts = readLibrary(kShapesLibrary);
  // Two fixtures are named "slotexhaust". The polygon gives no exhaust position; the circle does,
  // through its centre.
  const std::string engineFixtures = polygon("body") + "," + polygon("slotexhaust") + "," +
                                     R"({"name": "slotexhaust", "circle": {"center": {"x": 0.4, "y": -0.1}}})";
  // A body's name is matched by substring, so "v8engine" and "mychassis" count, but an image's
  // name must match whole, so "chassis2" sets no scale. The image with body -1 points at no body.
  // The last two bodies name a tire and a chassis record by libid and are skipped, as their names
  // ask for another class.
  const std::string text = physics(
      R"({"body": 0, "name": "engine", "scale": 1.2}, {"body": 1, "name": "chassis2", "scale": 9},
         {"body": -1, "name": "chassis", "scale": 7})",
      body("v8engine", 21, engineFixtures) + "," + body("mychassis", 2, polygon("body")) + "," +
          body("chassis", 10, polygon("body")) + "," + body("engine", 1, polygon("body")));
  ASSERT_TRUE(GarageLibJsonParser::getInstance()->readPhysicsText(text, parts));
  auto* engine = dynamic_cast<LibEngine*>(parts.at(21).get());
  EXPECT_TRUE(engine->hasExhaust);
  EXPECT_FLOAT_EQ(engine->exhaustX, 0.4f);
  EXPECT_FLOAT_EQ(engine->exhaustY, -0.1f);
  EXPECT_FLOAT_EQ(engine->imageScale, 1.2f);
  auto* mychassis = dynamic_cast<LibChassis*>(parts.at(2).get());
  EXPECT_EQ(mychassis->bodyShape.size(), 4u);    // a chassis body by substring
  EXPECT_FLOAT_EQ(mychassis->imageScale, 0.0f);  // "chassis2" names no chassis image
  // Bodies whose libid names a record of another class are skipped.
  EXPECT_TRUE(dynamic_cast<LibChassis*>(parts.at(1).get())->bodyShape.empty());
}

TEST(LibraryFiles, RefusedOutlinesLeaveNoBodyAndAddNoSlot) {
  // Each row breaks one rule for an outline. In "not convex" the point (0.2, 0.2) dents the shape;
  // "no area" puts its points on one line; "too many" has 17 vertices; 1e39 is valid JSON but
  // beyond the float range.
  const struct {
    const char* what;
    const char* xs;
    const char* ys;
  } bad[] = {
      {"two vertices", "[0, 1]", "[0, 0]"},
      {"clockwise", "[-1, -1, 1, 1]", "[-0.5, 0.5, 0.5, -0.5]"},
      {"lists differ", "[-1, 1, 1, -1]", "[-0.5, -0.5, 0.5]"},
      {"not convex", "[0, 2, 0.2, 0, -2]", "[0, 0, 0.2, 2, 0]"},
      {"no area", "[0, 1, 2]", "[0, 0, 0]"},
      {"too many", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]"},
      {"overflowing floats", "[-1e39, 1e39, 1e39]", "[0, 0, 1e39]"},
      {"not numbers", R"(["a", "b", "c"])", R"(["a", "b", "c"])"},
      {"not arrays", R"("x")", "{}"},
  };
  for (const auto& c : bad) {
    // A new library for each row, so that no shape or slot from the row before can hide or fake a
    // result.
    PartMap parts = readLibrary(kShapesLibrary);
    const std::string fixtures = polygon("body", c.xs, c.ys) + "," + polygon("slottire_0", c.xs, c.ys) + "," +
                                 polygon("slotengine");
    // A refused outline does not fail the whole text: the reader still returns true, and the
    // engine slot, which has a valid outline, must be the one slot left.
    ASSERT_TRUE(GarageLibJsonParser::getInstance()->readPhysicsText(physics("", body("chassis", 1, fixtures)), parts));
    auto* chassis = dynamic_cast<LibChassis*>(parts.at(1).get());
    EXPECT_TRUE(chassis->bodyShape.empty()) << c.what;
    ASSERT_EQ(chassis->slots.size(), 1u) << c.what;
    EXPECT_EQ(chassis->slots[0].kind, SLOT_ENGINE) << c.what;
  }
}

// A wrong type reads as the default, never as a conversion: "2" is not 2, and the price 2.5 is no
// integer, so it gives 0 rather than 2. 1e39 does not fit a float and reads as 0 as well.
TEST(LibraryFiles, MistypedMembersReadAsMissing) {
  PartMap parts = readLibrary(R"json({"gacha": "none", "parts": [
    {"type": "engine", "libid": 4, "orderid": "2", "price": 2.5, "rarity": "3", "default": "yes",
     "title": 7, "sprite": [], "sound": {}, "smoke_type": true, "acceleration": "fast",
     "speed_multiplier": 1e39, "properties": [{"name": 5, "value": "big", "min": [], "max": {}, "upgrade": "y"},
                                             "not an object", 3]},
    {"type": ["tire"], "libid": 5}, {"type": "tire", "libid": "6"}, "no object", 12]})json");
  // Left are the engine with id 4 and the tire whose libid reads as 0. The record whose type is a
  // list has no usable type and is dropped, like the entries that are no objects.
  ASSERT_EQ(parts.size(), 2u);
  auto* engine = dynamic_cast<LibEngine*>(parts.at(4).get());
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->orderid, 0);
  EXPECT_EQ(engine->price, 0);
  EXPECT_EQ(engine->rarity, 0);
  EXPECT_FALSE(engine->isDefault);
  EXPECT_EQ(engine->title, "");
  EXPECT_EQ(engine->sprite, "");
  EXPECT_EQ(engine->sound, "");
  EXPECT_EQ(engine->smokeType, 0);
  EXPECT_EQ(engine->acceleration, 0.0f);
  EXPECT_EQ(engine->speedMultiplier, 0.0f);
  const PartProperty& property = *engine->getProperty(0);
  EXPECT_EQ(property.name, "");
  EXPECT_EQ(property.value, 0.0f);
  EXPECT_FALSE(property.upgrade);
  EXPECT_EQ(parts.count(0), 1u);  // the string libid "6" reads as 0
}

TEST(LibraryFiles, TextsThatAreNoJsonObjectAreRefused) {
  // "[1, 2]" and "42" are valid JSON, but the top level must be an object. The 5000 nested
  // brackets would drive an unbounded recursive parser deep into the stack, so the reader has to
  // refuse them without crashing.
  const std::string texts[] = {"", "not json", "[1, 2]", "42", std::string(5000, '[') + std::string(5000, ']'),
                               R"({"parts": [)"};
  for (const std::string& text : texts) {
    PartMap parts = readLibrary(text, false);
    EXPECT_TRUE(parts.empty());
    EXPECT_FALSE(GarageLibJsonParser::getInstance()->readPhysicsText(text, parts));
  }
}

const char* const kFileLibrary = R"json({"parts": [{"type": "chassis", "libid": 1}]})json";

// Goes through the files rather than a text: the root provides the library and the physics file,
// and one parseLibrary() call must read both and join the shape to its record.
TEST(LibraryFiles, ShippedFilesAreReadUnscrambledWithTheirShapes) {
  GarageResourceRoot root(kFileLibrary, physics("", body("chassis", 1, polygon("body"))));
  PartMap parts;
  GarageLibJsonParser::getInstance()->parseLibrary(parts);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(dynamic_cast<LibChassis*>(parts.at(1).get())->bodyShape.size(), 4u);
}

TEST(LibraryFiles, DamagedFilesGiveAnEmptyLibraryOrShapelessRecordsAndAreNamed) {
  GarageGachaEngine::getInstance();  // its first use reads the files once more
  {
    // The physics file is fine here but has no records to attach to, so the result is empty. Each
    // block has its own root and log capture, so a message from one case is not counted in the
    // next.
    GarageResourceRoot root(std::nullopt, physics("", body("chassis", 1, polygon("body"))));
    platform::ScopedDebugOutputCapture log;
    PartMap parts;
    GarageLibJsonParser::getInstance()->parseLibrary(parts);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(log.count("garage/aaa.dat cannot be read"), 1u);
  }
  {
    // The length is given because the bytes are no plain text: ten characters and the closing zero
    // make 11, so the file contains a zero byte as well.
    GarageResourceRoot root(std::string("\x01\x02garbage\xff", 11), std::nullopt);
    platform::ScopedDebugOutputCapture log;
    PartMap parts;
    GarageLibJsonParser::getInstance()->parseLibrary(parts);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(log.count("garage/aaa.dat holds no part library"), 1u);
  }
  {
    // Without usable physics the records are still kept, only shapeless. The library decides
    // whether there are parts at all, the physics file just adds to them.
    GarageResourceRoot root(kFileLibrary, std::string(R"({"body": [)"));
    platform::ScopedDebugOutputCapture log;
    PartMap parts;
    GarageLibJsonParser::getInstance()->parseLibrary(parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(dynamic_cast<LibChassis*>(parts.at(1).get())->bodyShape.empty());
    EXPECT_EQ(log.count("garage/garage_physics.json is no JSON object"), 1u);
  }
  {
    GarageResourceRoot root(kFileLibrary, std::nullopt);
    platform::ScopedDebugOutputCapture log;
    PartMap parts;
    GarageLibJsonParser::getInstance()->parseLibrary(parts);
    EXPECT_EQ(parts.size(), 1u);
    EXPECT_EQ(log.count("garage/garage_physics.json cannot be read"), 1u);
  }
}

TEST(LibraryFiles, AnUnscrambledLibraryFileIsNotRead) {
  GarageResourceRoot root(std::nullopt, std::nullopt);
  // The same text is read without trouble in the test of the shipped files. Written here with the
  // last argument false it stays plain, and the reader must not fall back to taking plain JSON.
  garage_test::writeFile(std::filesystem::path(std::getenv("VELTRAX_RESOURCES")) / "garage/aaa.dat", kFileLibrary,
                         false);
  PartMap parts;
  GarageLibJsonParser::getInstance()->parseLibrary(parts);
  EXPECT_TRUE(parts.empty());
}

}  // namespace
