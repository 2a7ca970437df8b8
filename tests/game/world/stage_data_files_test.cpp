// The shipped stage files of the block-built stages: the generator writes
// exactly what is committed, and every file keeps the rules the game relies
// on, read through the game's own readers.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/JsonText.h"
#include "world/BackgroundFile.h"
#include "world/scene/WorldSceneObjects.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/stages/BlockStages.h"

namespace {

namespace fs = std::filesystem;

// The variable names the tests directory, and its parent is the root. It must not end in a slash,
// or parent_path would strip just the slash. Without the variable the result is an empty path, so
// files are looked up from the working directory.
fs::path repoRoot() {
  const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  return fs::path(tests ? tests : "tests").parent_path();
}

fs::path shipped(const std::string& name) { return repoRoot() / "Resources" / "stage_data" / name; }

// Binary mode keeps the bytes as they are, which the comparison with the generator's output needs.
// A file that can't be opened gives an empty string and no error.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Text that doesn't parse gives a null value. The block and scene tests check isObject on the root
// before they rely on it.
Json::Value readJson(const fs::path& path) {
  std::optional<Json::Value> root = platform::parseJson(readText(path));
  return root ? *root : Json::Value();
}

// These names are file name stems and also the parameters of StageDataRules. A new name needs its
// own line in stageFor, which would otherwise hand back the rainbow stage.
const std::vector<std::string> kBlockStages = {"nuclear", "factory", "bootcamp", "seasons",
                                               "ragnarok", "tricktrack", "jungle", "rainbow"};
// Fewer than the block stages, because seasons uses bootcamp's scene and ragnarok and rainbow have
// none; sceneOf holds that mapping.
const std::vector<std::string> kSceneFiles = {"bootcamp", "factory", "jungle", "nuclear", "tricktrack"};
const std::vector<std::string> kBackgroundFiles = {"ragnarok", "seasons", "tricktrack", "jungle"};

// Lists what the generator is expected to write: 8 block files, 5 scene files and 4 background
// files, 17 in all.
std::vector<std::string> allFiles() {
  std::vector<std::string> files;
  for (const std::string& s : kBlockStages) files.push_back(s + ".json");
  for (const std::string& s : kSceneFiles) files.push_back(s + "_objects.json");
  for (const std::string& s : kBackgroundFiles) files.push_back(s + "_background.json");
  return files;
}

// The scene file a stage's blocks refer to ("" for none).
std::string sceneOf(const std::string& stage) {
  if (stage == "seasons") return "bootcamp";
  if (stage == "ragnarok" || stage == "rainbow") return "";
  return stage;
}

// Rainbow is the fallback for a name that isn't listed, and the rainbow checks below cast on the
// strength of it.
std::unique_ptr<Stage> stageFor(const std::string& name) {
  if (name == "nuclear") return std::make_unique<StageNuclear>();
  if (name == "factory") return std::make_unique<StageFactory>();
  if (name == "bootcamp") return std::make_unique<StageBootCamp>();
  if (name == "seasons") return std::make_unique<StageSeasons>();
  if (name == "ragnarok") return std::make_unique<StageRagnarok>();
  if (name == "tricktrack") return std::make_unique<StageTrickTrack>();
  if (name == "jungle") return std::make_unique<StageJungle>();
  return std::make_unique<StageRainbow>();
}

// The keys each named object reads from its settings, with their JSON types.
enum class Kind { number, integer, boolean, text };
// The outer name is searched for inside an object's script text, and the inner map holds the keys
// its settings may use. A key that isn't listed fails the block test, so a setting newly read by
// an object has to be added here. The table is built once, on the first call.
const std::map<std::string, std::map<std::string, Kind>>& objectKeys() {
  static const std::map<std::string, std::map<std::string, Kind>> keys = [] {
    std::map<std::string, std::map<std::string, Kind>> k;
    k["SandbagStack"] = {{"bagRows", Kind::integer},      {"bagColumns", Kind::integer}, {"bagWidth", Kind::number},
                         {"bagHeight", Kind::number},     {"friction", Kind::number},    {"restitution", Kind::number},
                         {"density", Kind::number},       {"textureFilename", Kind::text}, {"isBlack", Kind::boolean},
                         {"isSquare", Kind::boolean},     {"isCircle", Kind::boolean},   {"isEmitter", Kind::boolean},
                         {"emissionRate", Kind::number},  {"lifeTime", Kind::number},    {"isRandomPile", Kind::boolean},
                         {"hasTintColor", Kind::boolean}, {"addRows", Kind::integer},    {"maxAddRows", Kind::integer}};
    // These eight keys share one type, so a loop adds them to the entry made above.
    for (const char* c : {"colorTintR", "colorTintG", "colorTintB", "colorTintA", "colorVarR", "colorVarG",
                          "colorVarB", "colorVarA"})
      k["SandbagStack"][c] = Kind::number;
    k["LogObstacle"] = {{"obstacleWidth", Kind::number}, {"obstacleHeight", Kind::number}, {"logWidth", Kind::number},
                        {"baseDifficulty", Kind::number}, {"friction", Kind::number},     {"restitution", Kind::number},
                        {"density", Kind::number}};
    k["FactoryBelt"] = {{"beltSpeed", Kind::number}, {"friction", Kind::number}, {"restitution", Kind::number},
                        {"density", Kind::number}, {"increaseSpeed", Kind::boolean}};
    k["NuclearBarrelStack"] = {{"numberOfBarrels", Kind::integer}, {"barrelType", Kind::integer},
                               {"isEmitter", Kind::boolean}, {"emissionRate", Kind::number},
                               {"barrelLifeTime", Kind::number}};
    k["ParticleSensor"] = {{"type", Kind::integer}};
    k["TrapSensor"] = {{"force", Kind::number}};
    k["CameraControlSensor"] = {{"wideZoomArea", Kind::boolean}, {"yScale", Kind::number}};
    k["FlameTrap"] = {{"timePlay", Kind::number}, {"timePause", Kind::number}, {"startDelay", Kind::number}};
    k["NitroControlSensor"] = {{"enableNitro", Kind::boolean}};
    k["Girder"] = {{"length", Kind::number}};
    k["Idol"] = {{"numIdols", Kind::integer}};
    k["Gem"] = {{"value", Kind::integer}};
    // An empty map still makes the name known. Such an object may be placed, but any key in its
    // settings fails.
    for (const char* none : {"FuelCanister", "Carrot", "WreckedCar", "WreckedBus", "JumpDistanceSensor"}) k[none] = {};
    return k;
  }();
  return keys;
}

// The number kind also takes whole numbers, so both 3 and 3.5 pass as a friction. The integer kind
// turns 3.5 down.
bool hasKind(const Json::Value& v, Kind kind) {
  switch (kind) {
    case Kind::number: return v.isNumeric();
    case Kind::integer: return v.isInt();
    case Kind::boolean: return v.isBool();
    case Kind::text: return v.isString();
  }
  // The switch handles all four kinds, so this is reached just by a value outside the enum.
  return false;
}

// A custom property of a fixture or body, or null.
Json::Value property(const Json::Value& holder, const std::string& name) {
  // A holder without customProperties gives a null list, and the loop then runs zero times.
  for (const Json::Value& p : holder["customProperties"])
    if (p["name"].asString() == name) return p;
  // Callers may read straight through the null: its "string" comes out as an empty text and its
  // "bool" as false, so an absent property needs no check of its own.
  return Json::Value();
}

// The file keeps the coordinates in two parallel arrays, one for x and one for y. The length of x
// drives the loop, and y is read at the same index.
std::vector<b2Vec2> outline(const Json::Value& vertices) {
  std::vector<b2Vec2> out;
  for (Json::ArrayIndex i = 0; i < vertices["x"].size(); ++i)
    out.emplace_back(vertices["x"][i].asFloat(), vertices["y"][i].asFloat());
  return out;
}

// Without VELTRAX_RESOURCES the answer is false for any name, so the checks that expect a resource
// fail instead of being skipped.
bool resourceExists(const std::string& name) {
  const char* dir = std::getenv("VELTRAX_RESOURCES");
  return dir && fs::is_regular_file(fs::path(dir) / name);
}

TEST(StageDataFiles, TheGeneratorWritesExactlyTheShippedFiles) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path out = fs::temp_directory_path() / ("stage-data-" + std::to_string(::getpid()));
  // An earlier process with the same id may have left files behind, and a stale one could hide
  // that the generator no longer writes it.
  fs::remove_all(out);
  // The single quotes let the shell take paths with spaces as one argument. A path that itself
  // holds a single quote would end the quoting early.
  const std::string command = "/usr/bin/python3 '" + (repoRoot() / "tools/stage_data/generate.py").string() +
                              "' --out '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const std::string& name : allFiles()) {
    SCOPED_TRACE(name);
    // Checked first because readText can't tell a missing file from an empty one.
    ASSERT_TRUE(fs::is_regular_file(out / name));
    // The comparison sits inside EXPECT_TRUE so that a mismatch prints the hint and not two whole
    // files.
    EXPECT_TRUE(readText(out / name) == readText(shipped(name))) << "regenerate with tools/stage_data/generate.py";
  }
  fs::remove_all(out);
}

// Runs its tests once per stage name. The provider and the parser are single shared instances, so
// they are destroyed after each test to keep one stage's data from reaching the next.
class StageDataRules : public ::testing::TestWithParam<std::string> {
 protected:
  void TearDown() override {
    TerrainBlockProvider::destroyInstance();
    JsonObjectParser::destroyInstance();
  }
};

// Reads the file twice, as raw JSON and through the game's provider. The JSON gives the names and
// their order in the file, and the provider gives the blocks whose geometry, objects and
// references are checked.
TEST_P(StageDataRules, BlockFileKeepsItsRules) {
  const std::string stageName = GetParam();
  const std::string file = stageName + ".json";
  const Json::Value root = readJson(shipped(file));
  ASSERT_TRUE(root.isObject()) << file;
  const Json::Value& bodies = root["body"];
  ASSERT_GE(bodies.size(), stageName == "rainbow" ? 19u : 12u);

  TerrainBlockProvider* provider = TerrainBlockProvider::getInstance();
  provider->loadText(readText(shipped(file)), file);
  // Equal counts show that the provider dropped no body and added none.
  ASSERT_EQ(provider->getBlocks().size(), bodies.size());

  // Stays empty for ragnarok and rainbow, so any scene reference in their blocks fails further
  // down.
  std::set<std::string> sceneBodies;
  if (!sceneOf(stageName).empty()) {
    const Json::Value scene = readJson(shipped(sceneOf(stageName) + "_objects.json"));
    for (const Json::Value& b : scene["body"]) sceneBodies.insert(b["name"].asString());
  }
  const std::set<std::string> modeThree = {"bootcamp", "ragnarok", "seasons", "tricktrack", "jungle"};
  // Starts below any order a real block has, so the first one passes. Pairs compare by row first
  // and by x within a row: (0, 40) comes before (1, 0), which comes before (1, 25).
  std::pair<int, float> lastOrder{-1 << 30, -1e9f};
  // The names go into a set and the placements into a counter. Ten of each at the end means ten
  // idols with ten different names.
  std::set<std::string> idols;
  int idolsCounted = 0;
  for (const Json::Value& body : bodies) {
    const std::string name = body["name"].asString();
    SCOPED_TRACE(name);
    const TerrainBlock* block = provider->findBlock(name);
    ASSERT_NE(block, nullptr);
    // (row, x) order, no two alike.
    const std::pair<int, float> order{block->row, block->position.x};
    EXPECT_LT(lastOrder, order);
    lastOrder = order;

    int entries = 0, exits = 0, roofs = 0;
    std::vector<const TerrainBlockPiece*> ground;
    for (const TerrainBlockPiece& piece : block->pieces) {
      ASSERT_GE(piece.points.size(), 2u);
      // The points of a piece must run strictly from left to right. A piece with a loop centre is
      // exempt, since a loop turns back on itself.
      if (!piece.hasLoopCentre)
        for (std::size_t i = 1; i < piece.points.size(); ++i) {
          EXPECT_LT(piece.points[i - 1].x, piece.points[i].x);
        }
      // Roof pieces are counted and then left out, so the entry, exit and road checks see the
      // ground alone.
      if (piece.ceiling) {
        ++roofs;
        continue;
      }
      // The flags add up as 0 or 1, so the totals show a missing entry or exit as well as a
      // doubled one.
      entries += piece.entry;
      exits += piece.exit;
      ground.push_back(&piece);
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 1);
    // The road starts at the block origin and its pieces follow on without
    // overlapping; touching pieces share their end point exactly.
    std::sort(ground.begin(), ground.end(),
              [](const TerrainBlockPiece* a, const TerrainBlockPiece* b) { return a->points[0].x < b->points[0].x; });
    // Has to stop the test here, because front and back of an empty vector are undefined.
    ASSERT_FALSE(ground.empty());
    EXPECT_TRUE(ground.front()->entry);
    EXPECT_EQ(ground.front()->points.front().x, 0.0f);
    EXPECT_EQ(ground.front()->points.front().y, 0.0f);
    EXPECT_TRUE(ground.back()->exit);
    for (std::size_t i = 1; i < ground.size(); ++i) {
      const cocos2d::CCPoint end = ground[i - 1]->points.back();
      const cocos2d::CCPoint start = ground[i]->points.front();
      // A gap between pieces is allowed, an overlap is not. Below 0.01 the pieces count as
      // touching and their heights must be equal: after an end at x 12, a start at 12.005 needs
      // the same y, while a start at 15 may lie higher or lower.
      EXPECT_GE(start.x, end.x);
      if (start.x - end.x < 0.01f) {
        EXPECT_EQ(start.y, end.y) << "a step between pieces";
      }
    }
    EXPECT_GT(block->width, 20.0f);

    if (modeThree.count(stageName)) {
      const bool open = block->type == 4 || block->type == 5;
      // Compares two booleans, so both mistakes fail: a roof on a block of type 4 or 5, and a
      // block of another type without one.
      EXPECT_EQ(roofs > 0, !open) << "closed blocks have a roof, open ones none";
    }
    if (stageName == "ragnarok") {
      const std::set<int> allowed = {0, 1, 2, 3, 4, 5, 1000};
      EXPECT_TRUE(allowed.count(block->surfaceTextureId));
    }
    for (const TerrainBlockSceneRef& ref : block->sceneRefs) {
      EXPECT_TRUE(sceneBodies.count(ref.name)) << ref.name;
    }
    // A scrapped car in a ravine under a vine bridge stays clear of the deck:
    // the tallest wreck, the tractor, reaches 3.05 above where it is placed
    // (its exhaust), and the bridge sags under the car.
    constexpr float kTallestWreck = 3.05f;
    // Added to the wreck's height this asks for 3.8 of clearance. With the bridge placed at y 10,
    // a wreck may stand no higher than y 6.2.
    constexpr float kBridgeSag = 0.75f;
    for (const TerrainBlockObject& object : block->objects) {
      if (object.script.find("Wrecked") == std::string::npos) continue;
      for (const TerrainBlockSceneRef& ref : block->sceneRefs) {
        if (ref.name != "o_vinebridge") continue;
        std::optional<Json::Value> params = platform::parseJson(ref.params);
        // A bridge without a numeric endOffsetX gets a span of 0, and then just a wreck at exactly
        // the bridge's own x is measured.
        const float span = params && (*params)["endOffsetX"].isNumeric() ? (*params)["endOffsetX"].asFloat() : 0.0f;
        // Wrecks to the left or right of the bridge have nothing above them to clear.
        if (object.position.x < ref.centre.x || object.position.x > ref.centre.x + span) continue;
        EXPECT_GE(ref.centre.y - object.position.y, kTallestWreck + kBridgeSag) << object.script << " under the bridge";
      }
    }
    for (const TerrainBlockObject& object : block->objects) {
      // A script must contain at least one known object name. If it contains several, its settings
      // are checked against the keys of each.
      int matches = 0;
      for (const auto& [objectName, keys] : objectKeys()) {
        if (object.script.find(objectName) == std::string::npos) continue;
        ++matches;
        // Settings are optional, but the name has already been counted as a match. An Idol without
        // settings is skipped before the idol count, so the total of ten at the end would fail.
        if (object.params.empty()) continue;
        std::optional<Json::Value> params = platform::parseJson(object.params);
        ASSERT_TRUE(params && params->isObject()) << object.params;
        for (const std::string& key : params->getMemberNames()) {
          auto it = keys.find(key);
          // Ends the test on an unknown key, since the next line reads through the iterator.
          ASSERT_NE(it, keys.end()) << objectName << " does not read " << key;
          EXPECT_TRUE(hasKind((*params)[key], it->second)) << objectName << " " << key;
        }
        if (objectName == "Idol") {
          idols.insert(object.name);
          ++idolsCounted;
          // Each idol carries the total, which has to agree with the ten placements counted for
          // jungle.
          EXPECT_EQ((*params)["numIdols"].asInt(), 10);
        }
      }
      EXPECT_GE(matches, 1) << object.script;
    }
    for (const TerrainBlockEmbedded& e : block->embedded) {
      std::vector<b2Vec2> points;
      // The vertices are stored in block coordinates and the polygon check gets them relative to
      // the piece's position: with the position at (5, 2), a vertex at (6, 3) becomes (1, 1).
      for (const cocos2d::CCPoint& p : e.vertices) points.emplace_back(p.x - e.position.x, p.y - e.position.y);
      EXPECT_EQ(b2compat::checkPolygon(points), b2compat::Error::none) << e.name;
      std::optional<Json::Value> params = platform::parseJson(e.params);
      // Unlike the objects above, embedded pieces must have settings that parse to an object.
      ASSERT_TRUE(params && params->isObject());
      // Both textures are optional, but one that is named must exist. The setting holds the name
      // without its extension, and the audio keys below work the same way with .ogg.
      for (const char* key : {"terrainTextureName", "surfaceTextureName"})
        if (params->isMember(key)) {
          EXPECT_TRUE(resourceExists((*params)[key].asString() + ".png")) << key;
        }
      for (const char* key : {"xUpAudio", "xDownAudio", "yUpAudio", "yDownAudio"})
        if (params->isMember(key)) {
          EXPECT_TRUE(resourceExists((*params)[key].asString() + ".ogg")) << key;
        }
    }
  }
  if (stageName == "jungle") {
    EXPECT_EQ(idolsCounted, 10);
    EXPECT_EQ(idols.size(), 10u);
  }
}

// Lays sections end to end from number 0, asking the stage for each block name and length, until
// they cover 1000 units. The checks after the loop look at the block list as a whole.
TEST_P(StageDataRules, StageRulesHoldOverTheFirstKilometre) {
  const std::string stageName = GetParam();
  const std::string file = stageName + ".json";
  TerrainBlockProvider::getInstance()->loadText(readText(shipped(file)), file);
  const std::vector<TerrainBlock>& blocks = TerrainBlockProvider::getInstance()->getBlocks();
  std::unique_ptr<Stage> stage = stageFor(stageName);

  // The cycle of blocks does not come round again within the first kilometre.
  float x = 0.0f;
  // Maps a block name to the first section that used it. emplace leaves an existing entry alone,
  // so the stored number stays the first one.
  std::map<std::string, int> firstUse;
  bool levelStart = false;
  int n = 0;
  for (; x < 1000.0f; ++n) {
    if (stage->isBlockSection(n)) {
      const std::string name = stage->getSectionBlockName(n);
      auto [it, fresh] = firstUse.emplace(name, n);
      if (stageName != "rainbow") {
        // A block may fill two neighbouring sections but not come back later: first used at 7, it
        // passes again at 8 and fails at 9. Rainbow is exempt and may repeat its blocks.
        EXPECT_TRUE(fresh || it->second == n - 1 || it->second == n) << name << " at " << n;
      }
    }
    // Sections 0 to 10 are left out, so a level start at the very beginning doesn't count; a later
    // one must turn up.
    if (n > 10 && std::string(stage->getSectionBlockName(n)).find("levelStart") != std::string::npos)
      levelStart = true;
    const float length = stage->getSectionLength(n);
    // Must stop the test: with a length of zero x would never reach 1000 and the loop would not
    // end.
    ASSERT_GT(length, 0.0f);
    if (stage->isBlockSection(n)) {
      ASSERT_NE(TerrainBlockProvider::getInstance()->findBlock(stage->getSectionBlockName(n)), nullptr) << n;
    }
    x += length;
  }
  if (stageName == "ragnarok" || stageName == "jungle") {
    EXPECT_TRUE(levelStart);
  }

  if (stageName == "nuclear" || stageName == "factory") {
    int withExit = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const bool exit = blocks[i].name.find("exit") != std::string::npos;
      withExit += exit;
      if (exit && i + 1 < blocks.size()) {
        // Two blocks with "exit" in their name may not follow each other in the list. A last block
        // has no successor to compare.
        EXPECT_EQ(blocks[i + 1].name.find("exit"), std::string::npos);
      }
    }
    EXPECT_GE(withExit, 2);
    // The division drops the remainder, so 12 and 13 blocks both allow 6 exits at most, and at
    // least 2 are required.
    EXPECT_LE(withExit, static_cast<int>(blocks.size()) / 2);
  }
  if (stageName == "seasons") {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // Each block has a row to itself, and the row equals its index in the list, from 0 to 19.
      EXPECT_EQ(blocks[i].row, static_cast<int>(i));
    }
    EXPECT_EQ(blocks.size(), 20u);
  }
  if (stageName == "ragnarok") {
    std::set<int> kinds;
    for (const TerrainBlock& b : blocks) kinds.insert(b.surfaceTextureId);
    // Asks for at least four different surface ids in use; the block test limits which ids are
    // allowed.
    EXPECT_GE(kinds.size(), 4u);
  }
  if (stageName == "rainbow") {
    // Valid because stageFor makes a StageRainbow for this name.
    auto* rainbow = static_cast<StageRainbow*>(stage.get());
    // A multiset keeps repeated names, so a block listed twice shows up as a count of 2.
    std::multiset<std::string> names;
    for (const TerrainBlock& b : blocks) names.insert(b.name);
    for (const char* name : rainbow->blockNames) {
      EXPECT_EQ(names.count(name), 1u) << name;
    }
    // With each of the stage's names found once, equal sizes mean that the file holds no further
    // blocks.
    EXPECT_EQ(names.size(), rainbow->blockNames.size());
  }
  // For these stages at least four blocks must remain after leaving out jumper12 and the names
  // that contain "exit" or "entry".
  const std::set<std::string> challenge = {"factory", "bootcamp", "nuclear", "tricktrack", "ragnarok"};
  if (challenge.count(stageName)) {
    int usable = 0;
    for (const TerrainBlock& b : blocks)
      usable += b.name != "jumper12" && b.name.find("exit") == std::string::npos &&
                b.name.find("entry") == std::string::npos;
    EXPECT_GE(usable, 4);
  }
}

// Two tests for each of the eight names give 16 separate results.
INSTANTIATE_TEST_SUITE_P(BlockStages, StageDataRules, ::testing::ValuesIn(kBlockStages));

TEST(StageDataFiles, SceneFilesKeepTheirRules) {
  const std::vector<std::string> kinds = {"BouncingBall", "MovingPlatform", "ScoreBoard", "CompoundObject",
                                          "Crocodile",    "Snake",          "Spider",     "VineBridge"};
  // Object kinds a scene must contain at least once. Factory and nuclear have no entry, so nothing
  // is demanded of them.
  const std::map<std::string, std::set<std::string>> required = {
      {"jungle", {"Crocodile", "Snake", "Spider", "VineBridge"}}, {"bootcamp", {"BouncingBall"}},
      {"tricktrack", {"ScoreBoard"}}};
  for (const std::string& scene : kSceneFiles) {
    SCOPED_TRACE(scene);
    const std::string file = scene + "_objects.json";
    const Json::Value root = readJson(shipped(file));
    ASSERT_TRUE(root.isObject());
    const Json::Value& bodies = root["body"];
    std::set<std::string> used;
    // One counter per body, at the body's index, which is how the images refer to their body.
    std::vector<int> bases(bodies.size(), 0);
    for (const Json::Value& body : bodies) {
      // A body without a script gives an empty text, matches no kind and passes, since the limit
      // below is one kind at most.
      const std::string script = property(body, "script")["string"].asString();
      int kindsFound = 0;
      for (const std::string& kind : kinds)
        if (script.find(kind) != std::string::npos) {
          ++kindsFound;
          used.insert(kind);
        }
      EXPECT_LE(kindsFound, 1) << script;
      // rfind with position 0 tries the start of the name alone, so this is a prefix test:
      // "o_vinebridge" gives 0.
      EXPECT_EQ(body["name"].asString().rfind("o_", 0), 0u);
      for (const Json::Value& fixture : body["fixture"]) {
        if (fixture.isMember("polygon")) {
          const std::vector<b2Vec2> points = outline(fixture["polygon"]["vertices"]);
          // Eight is Box2D's default limit for the vertices of one polygon.
          EXPECT_LE(points.size(), 8u);
          EXPECT_EQ(b2compat::checkPolygon(points), b2compat::Error::none);
        } else if (fixture.isMember("chain")) {
          EXPECT_GE(fixture["chain"]["vertices"]["x"].size(), 2u);
        } else {
          // A fixture that is neither a polygon nor a chain has to be a circle; no other shape is
          // accepted.
          EXPECT_TRUE(fixture.isMember("circle"));
        }
      }
    }
    for (const Json::Value& image : root["image"]) {
      const int index = image["body"].asInt();
      // Both limits end the test, because the index is used on the counters right after.
      ASSERT_GE(index, 0);
      ASSERT_LT(index, static_cast<int>(bodies.size()));
      // An image without the "base" property reads as false and isn't counted.
      if (property(image, "base")["bool"].asBool()) ++bases[static_cast<std::size_t>(index)];
      const std::string base = sceneImageBaseName(image["file"].asString());
      EXPECT_TRUE(resourceExists(base + ".png")) << base;
      // The plain picture must exist and no variant with the _HD suffix may lie beside it.
      EXPECT_FALSE(resourceExists(base + "_HD.png")) << base;
    }
    for (int count : bases) {
      // Exactly one base image per body: a body without an image fails here, as does one with two.
      EXPECT_EQ(count, 1);
    }
    if (auto it = required.find(scene); it != required.end())
      for (const std::string& kind : it->second) {
        EXPECT_TRUE(used.count(kind)) << kind;
      }
    // The game's own reader takes every body.
    JsonObjectParser::getInstance()->loadText(readText(shipped(file)), file);
    EXPECT_EQ(JsonObjectParser::getInstance()->getBodies().size(), bodies.size());
    // This is a plain test without the TearDown of StageDataRules, so the parser is dropped here
    // and the next scene starts with a fresh one.
    JsonObjectParser::destroyInstance();
  }
}

TEST(StageDataFiles, BackgroundFilesGiveTexturedLayers) {
  for (const std::string& name : kBackgroundFiles) {
    SCOPED_TRACE(name);
    const std::string file = name + "_background.json";
    std::vector<BackgroundLayer> layers;
    parseBackgroundFile(readText(shipped(file)), file.c_str(), layers);
    // Ends the test when fewer than two layers were read, so front and back below exist and are
    // different layers.
    ASSERT_GE(layers.size(), 2u);
    for (const BackgroundLayer& layer : layers) {
      EXPECT_TRUE(resourceExists(layer.texture + ".png")) << layer.texture;
    }
    // Compares just the first layer with the last; the order of those in between is left open.
    EXPECT_LT(layers.front().zOrder, layers.back().zOrder);
  }
}

}  // namespace
