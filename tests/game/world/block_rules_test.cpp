// The block-built stages' rules over the provider's block list: which
// sections are blocks and which block, indoor or outdoor, section lengths
// with growth, and a run without any blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reference_table.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/stages/BlockStages.h"

namespace {

struct BlockSpec {
  std::string name;
  float width = 40.0f;
  float growth = 0.0f;  // "enddx"
  int type = 0;
  int surface = 0;  // "surfaceTextureId"
};

// A block file whose blocks keep the given order (rows 0, 1, 2 ...).
std::string blockFile(const std::vector<BlockSpec>& blocks) {
  std::string bodies;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockSpec& b = blocks[i];
    if (!bodies.empty()) bodies += ",";
    bodies += R"({"name": ")" + b.name + R"(", "fixture": [{"name": "ground", "chain": {"vertices": {"x": [0, )" +
              std::to_string(b.width) + R"(], "y": [0, 0]}}, "customProperties": [{"name": "entry", "bool": true},
              {"name": "exit", "bool": true}, {"name": "enddx", "float": )" + std::to_string(b.growth) +
              R"(}]}], "customProperties": [{"name": "row", "int": )" + std::to_string(i) +
              R"(}, {"name": "type", "int": )" + std::to_string(b.type) + R"(}, {"name": "surfaceTextureId", "int": )" +
              std::to_string(b.surface) + "}]}";
  }
  return R"({"body": [)" + bodies + "]}";
}

class BlockRulesTest : public ::testing::Test {
 protected:
  void TearDown() override { TerrainBlockProvider::destroyInstance(); }
  void load(const std::vector<BlockSpec>& blocks) {
    TerrainBlockProvider::getInstance()->loadText(blockFile(blocks), "fixture-blocks");
    ASSERT_EQ(TerrainBlockProvider::getInstance()->getBlocks().size(), blocks.size());
  }
  // "-" for a procedural section, else the block's name.
  static std::string layout(Stage& stage, int from, int to) {
    std::string out;
    for (int n = from; n <= to; ++n) {
      if (!out.empty()) out += " ";
      out += stage.isBlockSection(n) ? stage.getSectionBlockName(n) : "-";
    }
    return out;
  }
};

TEST_F(BlockRulesTest, WhichSectionsAreBlocksAndWhichBlockInTurn) {
  load({{"A"}, {"B"}, {"C"}});
  struct Case {
    int stage;
    const char* sections0to10;
  };
  const Case cases[] = {
      {28, "- - A - B - C - A - B"},  // Nuclear: even n > 0, the list starts over
      {19, "- A - - B - C - A - B"},  // Factory: 1, then even n >= 4
      {8, "- - A - B - C - A - B"},   // BootCamp and the other four: even n > 1
      {15, "- - A - B - C - A - B"},
      {2, "- - A - B - C - A - B"},
      {29, "- - A - B - C - A - B"},
      {30, "- - A - B - C - A - B"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<Stage> stage = makeStage(c.stage);
    EXPECT_EQ(layout(*stage, 0, 10), c.sections0to10) << "stage " << c.stage;
    EXPECT_FALSE(stage->isBlockSection(-1)) << "stage " << c.stage;
  }
}

TEST_F(BlockRulesTest, TheLeadInsBlockIsChosenWithQReadAsUnsigned) {
  // q = -1 read as 2^32 - 1: 4294967295 mod 7 = 3, a block and not a crash.
  load({{"b0"}, {"b1"}, {"b2"}, {"b3"}, {"b4"}, {"b5"}, {"b6"}});
  EXPECT_STREQ(makeStage(28)->getSectionBlockName(-1), "b3");
  EXPECT_EQ(makeStage(28)->getSectionLength(-1), 50.0f);
}

TEST_F(BlockRulesTest, BlockLengthsGrowWithEnddxAndAnUnknownNameIsHundredLong) {
  load({{"flat", 30.0f, 0.0f}, {"growing", 30.0f, 2.0f}});
  const std::unique_ptr<Stage> nuclear = makeStage(28);
  EXPECT_EQ(nuclear->getSectionLength(2), 30.0f);  // "flat"
  EXPECT_EQ(nuclear->getSectionLength(6), 30.0f);  // "flat" again
  EXPECT_EQ(nuclear->getSectionLength(4), 38.0f);  // "growing": 4 x 2 + 30
  EXPECT_EQ(nuclear->getSectionLength(8), 46.0f);
  EXPECT_EQ(nuclear->getSectionGap(5), 38.0f);  // a gap is the previous length

  // Rainbow names its blocks itself; a name the file lacks measures 100.
  const std::unique_ptr<Stage> rainbow = makeStage(25);
  EXPECT_TRUE(rainbow->isBlockSection(2));
  EXPECT_EQ(rainbow->getSectionLength(2), 100.0f);
  EXPECT_EQ(rainbow->getSectionLength(3), 30.0f);
}

TEST_F(BlockRulesTest, NuclearAndFactoryGoIndoorsUnlessTheBlockBeforeIsAnExit) {
  load({{"hall"}, {"exit-ramp"}});
  const std::unique_ptr<Stage> nuclear = makeStage(28);
  // Section 3 follows "hall" (indoor), 5 follows "exit-ramp" (outdoor).
  EXPECT_TRUE(nuclear->hasSectionCeiling(2));  // a block section
  EXPECT_TRUE(nuclear->hasSectionCeiling(3));
  EXPECT_EQ(nuclear->getSectionLength(3), 10.0f);
  EXPECT_FALSE(nuclear->hasSectionCeiling(5));
  EXPECT_EQ(nuclear->getSectionLength(5), 60.0f);
  EXPECT_EQ(nuclear->getSectionLength(0), 60.0f);

  const std::unique_ptr<Stage> factory = makeStage(19);
  EXPECT_FALSE(factory->hasSectionCeiling(0));  // before section 1 counts as an exit
  EXPECT_EQ(factory->getSectionLength(0), 70.0f);
  EXPECT_TRUE(factory->hasSectionCeiling(2));  // after "hall"
  EXPECT_EQ(factory->getSectionLength(2), 6.0f);
  EXPECT_TRUE(factory->hasSectionCeiling(1));  // block "hall"
  EXPECT_EQ(factory->getSectionLength(5), 200.0f);  // after block 4, "exit-ramp"
  EXPECT_FALSE(factory->hasSectionCeiling(5));
}

TEST_F(BlockRulesTest, ProceduralLengthsAfterOpenAndClosedBlocks) {
  struct Case {
    int stage;
    int blockType;
    std::vector<int> sections;
    std::vector<float> lengths;
  };
  const std::vector<int> odd = {0, 1, 3, 5, 7, 15, 17, 21};
  const Case cases[] = {
      {8, 4, odd, {60, 20, 25, 35, 40, 40, 70, 70}},   // BootCamp after open blocks
      {8, 5, odd, {60, 20, 25, 35, 40, 40, 70, 70}},   // type 5 is open too
      {8, 0, odd, {60, 20, 10, 10, 10, 10, 10, 10}},   // closed: indoor, 10
      {15, 4, odd, {100, 20, 25, 35, 40, 40, 70, 70}}, // Ragnarok starts longer
      {2, 4, odd, {60, 20, 25, 35, 40, 40, 50, 50}},   // Seasons ends at 50
      {29, 4, odd, {60, 20, 30, 30, 30, 30, 30, 30}},  // TrickTrack
      {30, 4, odd, {30, 20, 50, 50, 50, 50, 50, 50}},  // Jungle
      {30, 3, odd, {30, 20, 10, 10, 10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    load({{"only", 40.0f, 0.0f, c.blockType}});
    const std::unique_ptr<Stage> stage = makeStage(c.stage);
    for (std::size_t i = 0; i < c.sections.size(); ++i) {
      const int n = c.sections[i];
      EXPECT_EQ(stage->getSectionLength(n), c.lengths[i]) << "stage " << c.stage << " type " << c.blockType
                                                           << " section " << n;
      const bool open = n < 2 || c.blockType == 4 || c.blockType == 5;
      EXPECT_EQ(stage->hasSectionCeiling(n), !open) << "stage " << c.stage << " section " << n;
    }
    EXPECT_EQ(stage->getSectionLength(-1), 50.0f);
    TerrainBlockProvider::destroyInstance();
  }
}

TEST_F(BlockRulesTest, AClosedBlockMakesTheNextSectionFlat) {
  load({{"closed", 40.0f, 0.0f, 1}});
  const std::unique_ptr<Stage> bootCamp = makeStage(8);
  ASSERT_TRUE(bootCamp->hasSectionCeiling(3));
  for (float x : {0.0f, 3.0f, 9.5f}) EXPECT_EQ(bootCamp->getProceduralHeight(x, !bootCamp->hasSectionCeiling(3), 3), 0.0f);
  EXPECT_NE(bootCamp->getProceduralHeight(3.0f, !bootCamp->hasSectionCeiling(1), 1), 0.0f);
}

TEST_F(BlockRulesTest, KindAndVariantComeFromTheBlockInTurn) {
  load({{"a", 40.0f, 0.0f, 4, 2}, {"b", 40.0f, 0.0f, 7, 1000}});
  const std::unique_ptr<Stage> ragnarok = makeStage(15);
  EXPECT_EQ(ragnarok->getSectionKind(2), 4);
  EXPECT_EQ(ragnarok->getSectionVariant(2), 2);
  EXPECT_EQ(ragnarok->getSectionKind(4), 7);
  EXPECT_EQ(ragnarok->getSectionVariant(4), 1000);
  EXPECT_EQ(ragnarok->getSectionKind(3), 7);  // 3 and 4 share q = 1
  EXPECT_EQ(makeStage(8)->getSectionKind(4), 7);
  EXPECT_EQ(makeStage(8)->getSectionVariant(4), 0);  // only Ragnarok has surface variants
  EXPECT_EQ(makeStage(28)->getSectionKind(4), 0);    // nor kinds for Nuclear
}

TEST_F(BlockRulesTest, WithoutBlocksEverySectionIsProceduralAndFinite) {
  TerrainBlockProvider::getInstance()->loadText("{\"body\": [", "broken");
  ASSERT_TRUE(TerrainBlockProvider::getInstance()->getBlocks().empty());
  for (int number : {28, 8, 15, 19, 2, 29, 30, 25}) {
    const std::unique_ptr<Stage> stage = makeStage(number);
    for (int n = -1; n < 40; ++n) {
      EXPECT_FALSE(stage->isBlockSection(n)) << number << " section " << n;
      if (number != 25) {  // Rainbow keeps its own names
        EXPECT_STREQ(stage->getSectionBlockName(n), "") << number << " section " << n;
      }
      const float length = stage->getSectionLength(n);
      EXPECT_TRUE(std::isfinite(length) && length > 0.0f) << number << " section " << n;
      // No halls without blocks: the stretches join up outdoors.
      EXPECT_FALSE(stage->hasSectionCeiling(n)) << number << " section " << n;
      EXPECT_EQ(stage->getSectionKind(n), 0);
      EXPECT_EQ(stage->getSectionVariant(n), 0);
    }
  }
}

}  // namespace
