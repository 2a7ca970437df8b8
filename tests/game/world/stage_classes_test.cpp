// The factory's class table and the answers that switch behaviour elsewhere
// (spawners, vehicles, HUD, sky), checked for all 31 stages in one table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cocos2d.h"

#include "foundation/GameState.h"
#include "reference_table.h"
#include "world/CreateStage.h"
#include "world/stages/BlockStages.h"
#include "world/stages/ProceduralStages.h"
#include "world/stages/SpecialStages.h"
#include "world/stages/ThemedStages.h"

namespace {

// Each instantiation is a plain function with the signature of StageRow::isClass, so a row can
// hold its class check as data. The cast also succeeds for a class derived from T, which is why
// the tests compare the stage id as well.
template <typename T>
bool isA(Stage* stage) {
  // The cast gives null when the object is not a T, and also when the stage pointer itself is
  // null.
  return dynamic_cast<T*>(stage) != nullptr;
}

// One expected answer sheet per stage. The fields are filled by position in kRows, so a field
// added or moved here has to be added or moved in each row too.
struct StageRow {
  // Goes into makeStage and must come back from getStageId.
  int number;
  bool (*isClass)(Stage*);
  // Compared exactly with the stage's value. The table uses -10, -5 and -3.5, which a float holds
  // without rounding.
  float gravity;
  const char* ground;
  const char* surface;
  // Null stands for a stage without a sky texture. That is the case for 19 and 28, the two rows
  // that also carry "indoorDoors".
  const char* sky;
  const char* dirt;
  // Zero does not mean that liquidTexture is null: rows 8 and 15 have kind 0 and still name a
  // texture. The nonzero kinds are in rows 16, 17 and 18, the same three that have the "pits"
  // flag.
  int liquidKind;
  const char* liquidTexture;
  int climate;
  int terrainKind;
  int gripKind;
  const char* music;
  // The full set of switches that are on, in the spelling of flagsOf. A name left out is a claim
  // too: it says that the switch is off.
  std::set<std::string> flags;
};

// Shared by all rows but 15, 26 and 31, which name a track of their own.
const char* const kMusic = "audio/bgmusic01.ogg";

// A new stage needs a row here, and the counts and limits of 31 in the tests below have to move
// with it, as does the 32 that is used as a number outside the table.
const StageRow kRows[] = {
    {1, isA<StageCountrySide>, -10, "terrain-ground", "terrain-surface", "sky-bg", "dirt.plist", 0, nullptr, 1, 0, 0, kMusic, {"bridges"}},
    {2, isA<StageSeasons>, -10, "terrain-northpole", "terrain-seasons-spring-surface", "seasons-spring-sky", "dirt-grayscale.plist", 0, nullptr, 1, 0, 0, kMusic,
     {"blockBuilt", "noSurface", "ceilingBlocks", "speedZoom", "swapper", "oneSided", "customShading", "sectionCollectables"}},
    {3, isA<StageDesert>, -10, "desert-ground", "desert-surface", "sky-bg", "dirt.plist", 0, nullptr, 1, 0, 0, kMusic, {"bridges"}},
    {4, isA<StageArctic>, -10, "arctic-ground", "arctic-surface", "sky-bg", "snow.plist", 0, nullptr, 2, 6, 2, kMusic, {"bridges"}},
    {5, isA<StageHighway>, -10, "highway-ground", "highway-surface", "highway-sky-bg", "smoke.plist", 0, nullptr, 1, 2, 1, kMusic, {}},
    {6, isA<StageCave>, -10, "terrain-ground", "terrain-cave-surface", "sky-bg-cave", "rocks.plist", 0, nullptr, 1, 1, 1, kMusic, {"bridges", "ceiling"}},
    {7, isA<StageMoon>, -3.5f, "moon-ground", "moon-surface", "moon-bg", "snow.plist", 0, nullptr, 1, 0, 4, kMusic, {}},
    {8, isA<StageBootCamp>, -10, "terrain-bootcamp", "terrain-bootcamp-surface", "sky-bg-bootcamp", "dirt-grayscale.plist", 0, "bootcamp-mud", 1, 0, 0, kMusic,
     {"blockBuilt", "noSurface", "ceilingBlocks", "speedZoom", "parallax", "panorama", "oneSided", "customShading", "sectionCollectables"}},
    {9, isA<StageMars>, -5, "mars-ground", "terrain-mars-surface", "sky-bg-mars", "rocks-mars.plist", 0, nullptr, 2, 1, 4, kMusic, {"bridges", "ceiling"}},
    {10, isA<StageChristmas>, -10, "terrain-xmas", "terrain-xmas-surface", "sky-bg-xmas-fade", "snow.plist", 0, nullptr, 2, 0, 2, kMusic, {"trees", "packages"}},
    {11, isA<StageAlienPlanet>, -10, "terrain-alien", "terrain-alien-surface", "sky-bg-spacecraft", "alien-slime.plist", 0, nullptr, 1, 3, 4, kMusic, {}},
    {12, isA<StageArcticCave>, -10, "arctic-ground", "arctic-surface", "sky-bg-arctic-cave", "snow.plist", 0, nullptr, 2, 6, 2, kMusic, {"bridges", "ceiling", "iceShards"}},
    {13, isA<StageForest>, -10, "terrain-forest-ground", "terrain-forest-surface", "sky-bg-forest", "dirt.plist", 0, nullptr, 1, 0, 0, kMusic, {"bridges", "trees"}},
    {14, isA<StageMountain>, -10, "terrain-cliffs-ground", "terrain-cave-surface", "sky-bg-cliffs", "rocks.plist", 0, nullptr, 1, 1, 1, kMusic, {"bridges"}},
    {15, isA<StageRagnarok>, -10, "terrain-bootcamp", "terrain-troll-fur", "sky-bg-ragnarok", "dirt-grayscale.plist", 0, "water", 1, 0, 0, "audio/trollchorus.ogg",
     {"blockBuilt", "noSurface", "ceilingBlocks", "speedZoom", "oneSided", "customShading", "noFuel", "gameMode"}},
    {16, isA<StageMudPool>, -10, "terrain-mud", "terrain-mud-surface", "sky-bg-mud", "dirt-mud.plist", 1, "mud", 1, 4, 3, kMusic, {"pits"}},
    {17, isA<StageVolcano>, -10, "terrain-volcano", "terrain-volcano-surface", "sky-bg-volcano", "rocks.plist", 2, "lava", 0, 1, 0, kMusic, {"pits", "hotGround"}},
    {18, isA<StageBeach>, -10, "terrain-beach", "terrain-beach-surface", "sky-bg", "dirt-grayscale.plist", 3, "water", 1, 5, 0, kMusic, {"pits"}},
    {19, isA<StageFactory>, -10, "terrain-factory", "terrain-factory-surface", nullptr, "smoke.plist", 0, nullptr, 1, 2, 1, kMusic,
     {"blockBuilt", "noSurface", "ceiling", "speedZoom", "oneSided", "customShading", "sectionCollectables", "indoorDoors", "belts", "corrosive"}},
    {20, isA<StageRollercoaster>, -10, "terrain-rollercoaster", "terrain-rollercoaster-surface", "sky-bg-cliffs", "smoke.plist", 0, nullptr, 1, 2, 1, kMusic, {"loops"}},
    {21, isA<StageNight>, -10, "terrain-night", "terrain-night-surface", "sky-bg-night-fade", "dirt.plist", 0, nullptr, 1, 0, 0, kMusic, {"moon", "driverLight", "headlights"}},
    {22, isA<StageRoofTops>, -10, "highway-ground", "terrain-alien-surface", "sky-bg-rooftops", "smoke.plist", 0, nullptr, 1, 2, 1, kMusic,
     {"buildings", "noSurface", "floor", "clouds", "sectionCollectables"}},
    {23, isA<StageJunkyard>, -10, "terrain-junkyard", "terrain-junkyard-surface", "sky-bg-rooftops", "dirt-grayscale.plist", 0, nullptr, 1, 5, 0, kMusic, {"junkyard", "parallax"}},
    {24, isA<StageConstruction>, -10, "highway-ground", "terrain-alien-surface", "sky-bg-construction", "smoke.plist", 0, nullptr, 1, 2, 1, kMusic,
     {"buildings", "noSurface", "floor", "speedZoom", "parallax", "panorama", "sectionCollectables"}},
    {25, isA<StageRainbow>, -10, "terrain-rainbow", "terrain-rainbow-surface", "sky-bg-rainbow", "dirt-star.plist", 0, nullptr, 1, 1, 1, kMusic,
     {"blockBuilt", "noSurface", "speedZoom", "floor", "planet", "sun", "sectionCollectables"}},
    {26, isA<StageHaunted>, -10, "terrain-haunted", "terrain-haunted-surface", "sky-bg-haunted", "dirt-grayscale.plist", 0, nullptr, 1, 5, 0, "audio/bgmusic-halloween.ogg",
     {"moon", "parallax", "panorama", "zombies"}},
    {27, isA<StageNorthpole>, -10, "terrain-northpole", "terrain-xmas-surface", "sky-bg-northpole", "snow.plist", 0, nullptr, 2, 6, 2, kMusic,
     {"moon", "parallax", "panorama", "triggers"}},
    {28, isA<StageNuclear>, -10, "terrain-nuclear", "terrain-nuclear-surface", nullptr, "smoke.plist", 0, nullptr, 1, 2, 1, kMusic,
     {"blockBuilt", "noSurface", "ceiling", "speedZoom", "oneSided", "customShading", "sectionCollectables", "indoorDoors", "toxic", "hazardLights"}},
    {29, isA<StageTrickTrack>, -10, "terrain-arena", "terrain-arena-surface", "sky-bg-arena", "dirt-grayscale.plist", 0, nullptr, 1, 0, 0, kMusic,
     {"blockBuilt", "noSurface", "ceilingBlocks", "speedZoom", "oneSided", "customShading", "sectionCollectables", "hotGround"}},
    {30, isA<StageJungle>, -10, "terrain-jungle-ground", "terrain-jungle-surface", "sky-bg-jungle", "dirt-grayscale.plist", 0, nullptr, 1, 0, 0, kMusic,
     {"blockBuilt", "noSurface", "ceilingBlocks", "oneSided", "customShading", "sectionCollectables", "hotGround"}},
    {31, isA<StageNeon>, -10, "terrain-neon", "terrain-neon-surface", "sky-bg-synth", "dirt-grayscale.plist", 0, nullptr, 1, 0, 0, "audio/bgmusic-neon.ogg", {}},
};

// Turns the stage's yes/no getters into a set of names, so that one comparison with
// StageRow::flags covers them all and a failure prints the names that differ. A new switch must be
// listed here before a row can expect it.
std::set<std::string> flagsOf(Stage& s) {
  // Most entries pass the getter through. "noSurface" is the inverse of hasTerrainSurface, and
  // "noFuel" and "gameMode" are on just when their getter returns 1, so any other value counts as
  // off.
  const std::pair<const char*, bool> all[] = {
      {"bridges", s.hasBridges()},           {"pits", s.hasPits()},
      {"loops", s.hasLoops()},               {"buildings", s.hasBuildings()},
      {"trees", s.hasTrees()},               {"packages", s.hasPackages()},
      {"ceiling", s.hasCeiling()},           {"ceilingBlocks", s.hasCeilingBlocks()},
      {"blockBuilt", s.isBlockBuilt()},      {"noSurface", !s.hasTerrainSurface()},
      {"speedZoom", s.hasSpeedZoom()},       {"driverLight", s.hasDriverLight()},
      {"headlights", s.hasHeadlights()},     {"iceShards", s.hasIceShards()},
      {"floor", s.hasFloorFunction()},       {"moon", s.hasMoon()},
      {"planet", s.hasPlanet()},             {"sun", s.hasSun()},
      {"clouds", s.hasClouds()},             {"parallax", s.hasParallax()},
      {"panorama", s.isParallaxPanorama()},  {"swapper", s.hasBackgroundSwapper()},
      {"zombies", s.hasZombieContacts()},    {"triggers", s.hasTriggerContacts()},
      {"belts", s.hasConveyorBelts()},       {"hotGround", s.hasHotGround()},
      {"toxic", s.isToxic()},                {"corrosive", s.isCorrosive()},
      {"hazardLights", s.hasHazardLights()}, {"junkyard", s.hasJunkyardObjects()},
      {"indoorDoors", s.hasIndoorDoors()},   {"oneSided", s.hasOneSidedGround()},
      {"customShading", s.hasCustomTerrainShading()},
      {"sectionCollectables", s.usesSectionCollectables()},
      {"noFuel", s.hasNoFuel() == 1},        {"gameMode", s.getGameMode() == 1},
  };
  // A set has no order of insertion, so the rows may list their flags in any order.
  std::set<std::string> on;
  for (const auto& [name, value] : all)
    if (value) on.insert(name);
  return on;
}

// Makes two C strings comparable by content, where EXPECT_EQ on the pointers would compare
// addresses. Null becomes a visible marker because building a std::string from null is undefined.
std::string text(const char* value) { return value ? value : "(none)"; }

// Runs each row through the factory and compares the stage's answers with the row. The EXPECT
// checks let the other fields and rows go on after a mismatch; a null stage ends the test, since
// the lines after it dereference it.
TEST(StageClasses, EveryNumberMakesItsClassWithItsIdGravityAndSwitches) {
  for (const StageRow& row : kRows) {
    // Adds the stage number to each failure message of this pass, as the checks below don't name
    // the row themselves.
    SCOPED_TRACE("stage " + std::to_string(row.number));
    // The pointer owns the stage for one pass, so each stage is destroyed before the next is made.
    const std::unique_ptr<Stage> stage = makeStage(row.number);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(row.isClass(stage.get()));
    EXPECT_EQ(stage->getStageId(), row.number);
    EXPECT_EQ(stage->getGravity(), row.gravity);
    EXPECT_EQ(text(stage->getGroundTexture()), text(row.ground));
    EXPECT_EQ(text(stage->getSurfaceTexture()), text(row.surface));
    EXPECT_EQ(text(stage->getSkyTexture()), text(row.sky));
    EXPECT_EQ(text(stage->getDirtParticleFile()), text(row.dirt));
    EXPECT_EQ(stage->getLiquidKind(), row.liquidKind);
    EXPECT_EQ(text(stage->getLiquidTexture()), text(row.liquidTexture));
    EXPECT_EQ(stage->getClimate(), row.climate);
    EXPECT_EQ(stage->getTerrainKind(), row.terrainKind);
    EXPECT_EQ(stage->getGripKind(), row.gripKind);
    EXPECT_EQ(text(stage->getMusicFile()), text(row.music));
    // Equality works in both directions: a missing switch fails and so does an extra one. Stage 5
    // expects an empty set, so a single switch turned on there breaks the test.
    EXPECT_EQ(flagsOf(*stage), row.flags);
    // The answer is the same for all rows, so it is checked here and has no column in the table.
    EXPECT_TRUE(stage->hasCollectables());
  }
}

// Guards the other test's reach: a row dropped from kRows would otherwise just go unchecked. Whole
// numbers with 31 distinct values, a smallest of 1 and a largest of 31 leave no room for a gap.
TEST(StageClasses, TableCoversEveryStageNumberOnce) {
  std::set<int> numbers;
  // The set folds equal numbers together, so the size below counts distinct stage numbers.
  for (const StageRow& row : kRows) numbers.insert(row.number);
  EXPECT_EQ(numbers.size(), 31u);
  // The set is sorted, so begin gives the smallest number and rbegin the largest.
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 31);
}

TEST(StageFactory, NumbersOutsideTheTableGiveNoStageAndAreLogged) {
  // Stage 0 is made by the registered maker. Clearing it first makes 0 behave like the numbers
  // outside the table, whatever ran before this test.
  registerChallengeStageMaker(nullptr);
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it has to be removed before the test
  // returns.
  cocos2d::CCLogSetSink([&lines](const std::string& line) { lines.push_back(line); });
  for (int number : {-1, -100, 32, 1000, 0}) EXPECT_EQ(makeStage(number), nullptr) << number;
  cocos2d::CCLogSetSink(nullptr);
  // Five rejected numbers must give five lines, one for each. This has to be an ASSERT, because
  // the next checks index into the vector.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[0].find("-1"), std::string::npos);
  EXPECT_NE(lines[3].find("1000"), std::string::npos);
}

TEST(StageFactory, ChallengeStageComesFromTheRegisteredMaker) {
  // Counts the maker's calls, to show that one makeStage(0) runs it exactly once.
  int made = 0;
  // The maker returns a raw pointer from new, and makeStage hands the stage on in a unique_ptr, so
  // the caller ends up owning it. The lambda refers to the local counter and must not stay
  // registered after this test.
  registerChallengeStageMaker([&made]() -> Stage* {
    ++made;
    auto* stage = new StageCountrySide();
    stage->gravity = -10.0f;
    return stage;
  });
  const std::unique_ptr<Stage> stage = makeStage(0);
  EXPECT_NE(stage, nullptr);
  EXPECT_EQ(made, 1);
  // Ends the use of the lambda and its reference, and shows that 0 goes back to giving no stage
  // once the maker is gone.
  registerChallengeStageMaker(nullptr);
  EXPECT_EQ(makeStage(0), nullptr);
}

// Each getter is compared with a condition on the number, so one line checks both sides: at 20
// hasLoops must be true, at 19 and 21 it must be false.
TEST(StageFactory, LoopsOnlyOnTheRollercoasterAndNightLightsOnlyAtNight) {
  for (int number = 1; number <= 31; ++number) {
    const std::unique_ptr<Stage> stage = makeStage(number);
    EXPECT_EQ(stage->hasLoops(), number == 20) << number;
    EXPECT_EQ(stage->hasHeadlights(), number == 21) << number;
    // A nonzero tree kind belongs to stage 10 alone, although stage 13 also has the "trees" flag.
    // Having trees and having a tree kind are separate answers.
    EXPECT_EQ(stage->getTreeKind() != 0, number == 10) << number;
    EXPECT_EQ(stage->getSpeedScale(), 1.0f) << number;
  }
}

}  // namespace
