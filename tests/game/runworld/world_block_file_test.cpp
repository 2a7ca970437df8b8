// The block file of a block-built stage: block order, fixture roles, growth,
// entry and exit points, pits, duplicates, and what a missing or broken file
// leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cocos2d.h"
#include "world/scene/WorldTerrainBlocks.h"

namespace {

namespace fs = std::filesystem;

// Feeds small scene texts to the terrain block provider and checks which blocks it keeps and how
// it measures them. The JSON is pasted together from the inside out: chains and properties make
// fixtures, fixtures go into a body with a name, row and x, and bodies go into the root object. A
// test hands the text to loadText, or a path to load, and reads the outcome through getBlocks and
// findBlock. The provider is one shared instance holding the blocks of its latest load, so it is
// destroyed after each test.
std::string chain(const std::string& xs, const std::string& ys) {
  return R"({"vertices": {"x": [)" + xs + R"(], "y": [)" + ys + "]}}";
}

std::string boolProperty(const char* name, bool value) {
  return std::string(R"({"name": ")") + name + R"(", "bool": )" + (value ? "true" : "false") + "}";
}

// std::to_string writes six decimals, so 2.0f becomes 2.000000, which JSON accepts as a number.
std::string floatProperty(const char* name, float value) {
  return std::string(R"({"name": ")") + name + R"(", "float": )" + std::to_string(value) + "}";
}

// An entry piece at 0..1 and an exit piece at 9..10: a block 10 wide.
std::string ends() {
  // Returns two fixtures joined by a comma but with none before or after, so a caller adding its
  // own fixtures must supply the separator. Nearly every body needs them, as a block without both
  // an entry and an exit is left out.
  return R"({"name": "in", "chain": )" + chain("0, 1", "0, 0") + R"(, "customProperties": [)" +
         boolProperty("entry", true) + R"(]}, {"name": "out", "chain": )" + chain("9, 10", "0, 0") +
         R"(, "customProperties": [)" + boolProperty("exit", true) + "]}";
}

class BlockFileTest : public ::testing::Test {
 protected:
  // Without this, blocks and the remembered file name would carry over into the next test.
  void TearDown() override { TerrainBlockProvider::destroyInstance(); }
  TerrainBlockProvider* provider() { return TerrainBlockProvider::getInstance(); }
  // The row travels as a custom property of the body while x is part of its position; y stays 0.
  // The fixtures are pasted in as they are, so an empty string gives a body with an empty fixture
  // list.
  std::string body(const std::string& name, int row, float x, const std::string& fixtures) {
    return R"({"name": ")" + name + R"(", "position": {"x": )" + std::to_string(x) + R"(, "y": 0}, "fixture": [)" +
           fixtures + R"(], "customProperties": [{"name": "row", "int": )" + std::to_string(row) + "}]}";
  }
  std::string file(const std::string& bodies) { return R"({"body": [)" + bodies + "]}"; }
};

TEST_F(BlockFileTest, BlocksAreOrderedByRowThenX) {
  // B comes first in the text and has the smallest x, yet must end up last because its row is 1.
  // Within row 0, C at 10 goes before A at 50.
  provider()->loadText(file(body("B", 1, 0, ends()) + "," + body("A", 0, 50, ends()) + "," + body("C", 0, 10, ends())),
                       "order");
  const auto& blocks = provider()->getBlocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].name, "C");
  EXPECT_EQ(blocks[1].name, "A");
  EXPECT_EQ(blocks[2].name, "B");
  // findBlock returns the address of the element inside the provider's own list, not of a copy,
  // and names are matched with case.
  EXPECT_EQ(provider()->findBlock("A"), &blocks[1]);
  EXPECT_EQ(provider()->findBlock("a"), nullptr);
}

TEST_F(BlockFileTest, FixtureNamesSelectTheirRole) {
  // A rectangle 4 wide and 3 deep whose top edge lies on y = 0. Several fixtures share it, so only
  // their names can give them different roles.
  const std::string polygon = R"("polygon": {"vertices": {"x": [0, 4, 4, 0], "y": [0, 0, -3, -3]}})";
  const std::string fixtures =
      R"({"name": "o_Crate", "circle": {"center": {"x": 1, "y": 2}, "radius": 0.5},
          "customProperties": [{"name": "zOrder", "int": 4}, {"name": "params", "string": "p"}]},)"
      R"({"name": "o_NoCircle", )" + polygon + "}," +
      R"({"name": "pit2", "chain": )" + chain("0, 1", "0, 0") + "}," +
      R"({"name": "secret", )" + polygon + "}," +
      R"({"name": "pit", )" + polygon + R"(, "customProperties": [{"name": "type", "int": 2}]},)" +
      R"({"name": "s_Lamp", "circle": {"center": {"x": 3, "y": 1}, "radius": 1}},)" +
      R"({"name": "s_Sign", )" + polygon + "}," +
      R"({"name": "e_Box", )" + polygon + R"(, "customProperties": [{"name": "script", "string": "Swing"}]},)" +
      R"({"name": "e_Round", "circle": {"center": {"x": 0, "y": 0}, "radius": 1}})";
  // The two ends are added so that the block is kept; they account for two of the three pieces
  // counted below.
  provider()->loadText(file(body("roles", 0, 0, fixtures + "," + ends())), "roles");
  const TerrainBlock* b = provider()->findBlock("roles");
  ASSERT_NE(b, nullptr);

  ASSERT_EQ(b->sceneRefs.size(), 1u);  // a scene reference needs a circle
  EXPECT_EQ(b->sceneRefs[0].name, "o_Crate");
  EXPECT_EQ(b->sceneRefs[0].zOrder, 4);
  EXPECT_EQ(b->sceneRefs[0].params, "p");
  EXPECT_FLOAT_EQ(b->sceneRefs[0].radius, 0.5f);

  ASSERT_EQ(b->pieces.size(), 3u);  // "pit2" is ground, before the two ends
  ASSERT_EQ(b->secrets.size(), 1u);
  EXPECT_EQ(b->secrets[0].size(), 4u);

  ASSERT_EQ(b->pits.size(), 1u);
  const TerrainBlockPit& pit = b->pits[0];
  // The centre is the middle of the rectangle: x from 0 to 4 gives 2, y from -3 to 0 gives -1.5.
  // The corners are the two ends of the top edge, and the height is a positive 3 although the
  // shape reaches downwards.
  EXPECT_FLOAT_EQ(pit.centre.x, 2.0f);
  EXPECT_FLOAT_EQ(pit.centre.y, -1.5f);
  EXPECT_FLOAT_EQ(pit.cornerA.x, 0.0f);
  EXPECT_FLOAT_EQ(pit.cornerA.y, 0.0f);
  EXPECT_FLOAT_EQ(pit.cornerB.x, 4.0f);
  EXPECT_FLOAT_EQ(pit.cornerB.y, 0.0f);
  EXPECT_FLOAT_EQ(pit.width, 4.0f);
  EXPECT_FLOAT_EQ(pit.height, 3.0f);
  EXPECT_EQ(pit.liquidKind, 2);

  // Both forms are accepted for these objects, unlike scene references: s_Lamp comes from its
  // circle and s_Sign from its polygon, in file order.
  ASSERT_EQ(b->objects.size(), 2u);
  EXPECT_FLOAT_EQ(b->objects[0].position.x, 3.0f);  // a circle gives the position
  EXPECT_TRUE(b->objects[0].vertices.empty());
  EXPECT_EQ(b->objects[1].vertices.size(), 4u);

  ASSERT_EQ(b->embedded.size(), 1u);  // an embedded body needs a polygon
  EXPECT_EQ(b->embedded[0].script, "Swing");
  // The position is the middle of the polygon, found as for the pit. e_Round, which has only a
  // circle, leaves no entry.
  EXPECT_FLOAT_EQ(b->embedded[0].position.x, 2.0f);
  EXPECT_FLOAT_EQ(b->embedded[0].position.y, -1.5f);
}

TEST_F(BlockFileTest, EntryAndExitPiecesMeasureTheBlockAndItsGrowth) {
  struct Case {
    const char* name;
    std::string exitProperties;
    float widthGrowth;
  };
  // Properties are read in the order they are written. A dx counts only once the piece is known to
  // be an exit, so dx before exit gives 0, and a later enddx of 5 replaces the 2 set by dx.
  const Case cases[] = {
      {"dx after exit", boolProperty("exit", true) + "," + floatProperty("dx", 2.0f), 2.0f},
      {"dx before exit", floatProperty("dx", 2.0f) + "," + boolProperty("exit", true), 0.0f},
      {"enddx wins when later", boolProperty("exit", true) + "," + floatProperty("dx", 2.0f) + "," +
                                    floatProperty("enddx", 5.0f),
       5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The points are out of order on purpose: sorted they are 1, 3, 5, which makes 1 the entry x
    // and not the 5 written first.
    const std::string entry = R"({"name": "ground", "chain": )" + chain("5, 1, 3", "0, 0, 0") +
                              R"(, "customProperties": [)" + boolProperty("entry", true) + "]}";
    const std::string exit = R"({"name": "ground", "chain": )" + chain("20, 40", "1, -2") +
                             R"(, "customProperties": [)" + c.exitProperties + "]}";
    // Every round uses the same block name, which works because a load replaces the blocks of the
    // one before.
    provider()->loadText(file(body("block", 0, 0, entry + "," + exit)), c.name);
    const TerrainBlock* b = provider()->findBlock("block");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->pieces.size(), 2u);
    // The entry piece is sorted by x; its first point is the entry point.
    EXPECT_FLOAT_EQ(b->pieces[0].points[0].x, 1.0f);
    EXPECT_FLOAT_EQ(b->pieces[0].points[2].x, 5.0f);
    EXPECT_FLOAT_EQ(provider()->getEntryPoint().x, 1.0f);
    // Measured from the entry point (1, 0) to the exit's last point (40, -2): 40 - 1 = 39 and -2 -
    // 0 = -2. The height keeps its sign, so a block that ends lower has a negative one. The growth
    // is held apart and leaves the width at 39 in every case.
    EXPECT_FLOAT_EQ(b->width, 39.0f);
    EXPECT_FLOAT_EQ(b->height, -2.0f);
    EXPECT_FLOAT_EQ(b->widthGrowth, c.widthGrowth);
  }
}

// A scene export that is no block file (bodies without entry or exit
// pieces, or of no width) once gave blocks that laid their ground at the
// section's start and stopped the car. Such blocks are left out, by name.
TEST_F(BlockFileTest, ABlockWithoutEntryAndExitOrOfNoWidthIsLeftOut) {
  const std::string entry = R"({"name": "g", "chain": )" + chain("0, 2", "0, 0") + R"(, "customProperties": [)" +
                            boolProperty("entry", true) + "]}";
  const std::string exit = R"({"name": "g", "chain": )" + chain("8, 10", "0, 3") + R"(, "customProperties": [)" +
                           boolProperty("exit", true) + "]}";
  // Reaches x = 60, so \"first\" would measure 60 instead of 10 if a ceiling piece could set the
  // exit point.
  const std::string ceilingExit = R"({"name": "g", "chain": )" + chain("50, 60", "0, 0") +
                                  R"(, "customProperties": [)" + boolProperty("exit", true) + "," +
                                  boolProperty("ceiling", true) + "]}";
  // Ends at x = -2, left of the entry at 0, for a width of -2: a negative width is refused just
  // like a zero one.
  const std::string backwards = R"({"name": "g", "chain": )" + chain("-4, -2", "0, 0") + R"(, "customProperties": [)" +
                                boolProperty("exit", true) + "]}";
  std::vector<std::string> log;
  // The sink writes into the local `log` by reference, so it has to be taken off again before this
  // test returns.
  cocos2d::CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
  // One good block and five that must go: no ends, no exit, only a ceiling exit, an exit ending at
  // the entry's own x (0 - 0 = 0), and an exit to the left of the entry.
  provider()->loadText(file(body("first", 0, 0, entry + "," + exit + "," + ceilingExit) + "," +
                            body("plain", 0, 1, R"({"name": "g", "chain": )" + chain("0, 1", "0, 0") + "}") + "," +
                            body("entryOnly", 0, 2, entry) + "," + body("ceilingOnly", 0, 3, entry + "," + ceilingExit) +
                            "," + body("flat", 0, 4, entry + "," + entry + "," +
                                                      R"({"name": "g", "chain": )" + chain("-1, 0", "0, 0") +
                                                      R"(, "customProperties": [)" + boolProperty("exit", true) + "]}") +
                            "," + body("backwards", 0, 5, entry + "," + backwards)),
                       "stage_data/other_objects.json");
  cocos2d::CCLogSetSink(nullptr);
  ASSERT_EQ(provider()->getBlocks().size(), 1u);
  // A ceiling exit does not move the exit point.
  EXPECT_FLOAT_EQ(provider()->findBlock("first")->width, 10.0f);
  EXPECT_FLOAT_EQ(provider()->findBlock("first")->height, 3.0f);
  for (const char* name : {"plain", "entryOnly", "ceilingOnly", "flat", "backwards"}) {
    EXPECT_EQ(provider()->findBlock(name), nullptr) << name;
    const std::string named = std::string("stage_data/other_objects.json: block \"") + name + "\"";
    // A position of 0 means the line starts with the file and block name, and the count of 1 means
    // each dropped block is reported once.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(named) == 0; }), 1)
        << name;
  }

  // Nothing usable at all: the whole file is named.
  log.clear();
  cocos2d::CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
  // \"a\" has no fixtures and \"b\" only an entry, which makes the 2 in the message. The block
  // kept from the load above must be gone as well.
  provider()->loadText(file(body("a", 0, 0, "") + "," + body("b", 0, 1, entry)), "garage/garage_physics.json");
  cocos2d::CCLogSetSink(nullptr);
  EXPECT_TRUE(provider()->getBlocks().empty());
  EXPECT_EQ(std::count(log.begin(), log.end(),
                       "garage/garage_physics.json holds no usable block (2 left out); the stage has no blocks"),
            1);
}

// Scene exports write zero vectors compactly ("position": 0); they read as
// (0, 0), as they always have.
TEST_F(BlockFileTest, CompactZeroVectorsReadAsTheOrigin) {
  // Here position is the bare number 0 where an object with x and y is usual. The body must still
  // be read to the end, which the width of 10 shows.
  provider()->loadText(R"({"gravity": 0, "body": [{"name": "z", "position": 0, "fixture": [)" + ends() +
                           R"(, {"name": "secret", "polygon": {"vertices": {"x": [0, 1, 1], "y": [0, 0, 1]}}}]}]})",
                       "compact");
  const TerrainBlock* z = provider()->findBlock("z");
  ASSERT_NE(z, nullptr);
  EXPECT_FLOAT_EQ(z->position.x, 0.0f);
  EXPECT_FLOAT_EQ(z->position.y, 0.0f);
  EXPECT_FLOAT_EQ(z->width, 10.0f);
}

TEST_F(BlockFileTest, MissingBrokenAndRepeatedFiles) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("blocks-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string good = (dir / "good.json").string();
  const std::string broken = (dir / "broken.json").string();
  // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
  // file closed before load opens it.
  std::ofstream(good) << file(body("only", 0, 0, ends()));
  std::ofstream(broken) << "{\"body\": [";

  provider()->load("");  // a stage without blocks: nothing is read
  EXPECT_TRUE(provider()->getBlocks().empty());
  EXPECT_EQ(provider()->getLoadedName(), "");

  provider()->load(good);
  ASSERT_NE(provider()->findBlock("only"), nullptr);
  const TerrainBlock* kept = provider()->findBlock("only");
  provider()->load(good);  // the same name is not read again
  EXPECT_EQ(provider()->findBlock("only"), kept);

  // This empties the block list, so `kept` must not be used from here on.
  provider()->load(broken);  // no blocks, the name kept
  EXPECT_TRUE(provider()->getBlocks().empty());
  EXPECT_EQ(provider()->getLoadedName(), broken);

  // The two failures differ in what getLoadedName gives afterwards: the path for a file that
  // exists but does not parse, an empty string for one that is not there.
  provider()->load((dir / "missing.json").string());  // no blocks, the name forgotten
  EXPECT_TRUE(provider()->getBlocks().empty());
  EXPECT_EQ(provider()->getLoadedName(), "");
  fs::remove_all(dir);
}

TEST_F(BlockFileTest, EachDuplicateNameIsReportedPerEarlierBlockAndKept) {
  std::vector<std::string> shown;
  // The handler takes the place of a real message box and writes into the local `shown`, so it is
  // removed straight after the load.
  cocos2d::CCSetMessageBoxHandler([&shown](const std::string& text, const std::string& title) {
    shown.push_back(title + ": " + text);
  });
  provider()->loadText(
      file(body("twin", 0, 0, ends()) + "," + body("twin", 0, 1, ends()) + "," + body("twin", 0, 2, ends())), "twins");
  cocos2d::CCSetMessageBoxHandler(nullptr);
  EXPECT_EQ(provider()->getBlocks().size(), 3u);
  // Each block is compared with all earlier ones, so n equal names give n(n - 1) / 2 messages: 3
  // here, and 6 for four. The repeats are reported but none is dropped.
  EXPECT_EQ(shown, std::vector<std::string>(3, "Duplicate block: twin"));  // 1 for the second, 2 for the third
}

TEST_F(BlockFileTest, WrongTypesKeepTheDefaults) {
  // Wrong types at every level: a number as name, text as vertices, text and null as coordinates,
  // text as row, a type without a value, and bare numbers among the properties and the bodies.
  // Each must cost only its own value, as the ends keep the block usable.
  const std::string odd = R"({"body": [{"name": 7, "fixture": [{"name": "ground", "chain": {"vertices": "no"}},
      {"name": "pit", "polygon": {"vertices": {"x": ["a"], "y": [null]}}}, )" + ends() + R"(], "customProperties": [
      {"name": "row", "int": "three"}, {"name": "type"}, 5]}, 3]})";
  provider()->loadText(odd, "odd");
  // The bare 3 in the body list makes no block.
  ASSERT_EQ(provider()->getBlocks().size(), 1u);
  const TerrainBlock& b = provider()->getBlocks()[0];
  EXPECT_EQ(b.name, "");
  EXPECT_EQ(b.row, 0);
  EXPECT_EQ(b.type, 0);
  EXPECT_EQ(b.pieces.size(), 2u);  // a chain without points lays no ground; the ends do
  // The pit stays in the list although its coordinates are unusable; it merely has no width.
  ASSERT_EQ(b.pits.size(), 1u);
  EXPECT_FLOAT_EQ(b.pits[0].width, 0.0f);
}

TEST_F(BlockFileTest, DeepNestingAndHugeNumbersReadAsBrokenOrMissing) {
  // Nesting far past any scene file is refused as a whole, without a crash.
  provider()->loadText(R"({"body": [)" + std::string(5000, '[') + std::string(5000, ']') + "]}", "deep");
  EXPECT_TRUE(provider()->getBlocks().empty());

  // A number no world could hold reads as absent, so it never reaches the physics.
  const std::string huge = R"({"body": [{"name": "far", "position": {"x": 1e300, "y": -1e39},
      "fixture": [{"name": "ground", "chain": {"vertices": {"x": [0, 1e308], "y": [0, 2]}}}, )" + ends() + "]}]}";
  // A float ends near 3.4e38, so 1e300, 1e308 and -1e39 all fit a double but would turn infinite
  // when narrowed.
  provider()->loadText(huge, "huge");
  const TerrainBlock* far = provider()->findBlock("far");
  ASSERT_NE(far, nullptr);
  EXPECT_FLOAT_EQ(far->position.x, 0.0f);
  EXPECT_FLOAT_EQ(far->position.y, 0.0f);
  ASSERT_EQ(far->pieces.size(), 3u);
  // The point with the unusable x is kept with a finite value rather than removed, so the chain
  // still has two points.
  ASSERT_EQ(far->pieces[0].points.size(), 2u);
  for (const cocos2d::CCPoint& p : far->pieces[0].points) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }

  // A vertex list longer than any shape is cut short.
  std::string xs = "0";
  for (int i = 1; i < 5000; ++i) xs += "," + std::to_string(i);
  // The x list has 5000 entries and the y list one, so the number of points follows x and a short
  // y list does not shorten the chain.
  provider()->loadText(file(body("long", 0, 0, R"({"name": "ground", "chain": )" + chain(xs, "0") + "}," + ends())),
                       "long");
  ASSERT_EQ(provider()->getBlocks().size(), 1u);
  // The long chain is written before the ends, which makes it piece 0. Its 5000 points are cut to
  // the limit of 4096, and the block itself is kept.
  EXPECT_EQ(provider()->getBlocks()[0].pieces[0].points.size(), 4096u);
}

}  // namespace
