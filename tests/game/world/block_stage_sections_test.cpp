// The per-section answers of the block-built stages: the seasons by block
// row, the factory's festive block textures, the jungle's roadside scenery.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/AppDelegate.h"
#include "foundation/GameRandom.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/stages/BlockStages.h"

namespace {

// Blocks named b0, b1 ... with the given rows, in file order.
void loadRows(const std::vector<int>& rows) {
  // Only the row differs between blocks in a way the tests use. Each one gets the same flat 40
  // wide ground chain, marked as both entry and exit, and is shifted 10 to the right of the one
  // before.
  std::string bodies;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!bodies.empty()) bodies += ",";
    bodies += R"({"name": "b)" + std::to_string(i) + R"(", "position": {"x": )" + std::to_string(i * 10) +
              R"(, "y": 0}, "fixture": [{"name": "ground", "chain": {"vertices": {"x": [0, 40], "y": [0, 0]}},
              "customProperties": [{"name": "entry", "bool": true}, {"name": "exit", "bool": true}]}],
              "customProperties": [{"name": "row", "int": )" +
              std::to_string(rows[i]) + "}]}";
  }
  TerrainBlockProvider::getInstance()->loadText(R"({"body": [)" + bodies + "]}", "rows");
}

class BlockStageSections : public ::testing::Test {
 protected:
  // The provider is a shared instance, so blocks loaded by one test would otherwise stay for the
  // next. The test without blocks depends on this.
  void TearDown() override { TerrainBlockProvider::destroyInstance(); }
};

TEST_F(BlockStageSections, SeasonsFollowTheRowOfTheBlockNamedForTheSection) {
  // Rows sorted ascending: -3, 1, 4, 6, 11. Section n names block (n-1)/2.
  loadRows({-3, 1, 4, 6, 11});
  StageSeasons stage;
  struct Case {
    int section;
    int season;
    const char* surface;
    const char* sky;
    int sectionSeason;
  };
  // Section 2 names block (2 - 1) / 2 = 0 by integer division, which has row -3; section 7 names
  // block 3, row 6. The expected seasons fit row % 4 with 0 spring, 1 summer, 2 autumn and 3
  // winter. In C++ -3 % 4 is -3, not 1, which fits row -3 being spring and not summer. The last
  // column uses another numbering, from 4 for spring down to 1 for winter.
  const Case cases[] = {
      {2, StageSeasons::kSpring, "terrain-seasons-spring-surface", "seasons-spring-sky", 4},   // row -3
      {3, StageSeasons::kSummer, "terrain-seasons-summer-surface", "seasons-summer-sky", 3},   // row 1
      {5, StageSeasons::kSpring, "terrain-seasons-spring-surface", "seasons-spring-sky", 4},   // row 4
      {7, StageSeasons::kAutumn, "terrain-haunted-surface", "seasons-autumn-sky", 2},          // row 6
      {9, StageSeasons::kWinter, "terrain-xmas-surface", "seasons-winter-sky", 1},             // row 11
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(stage.seasonOf(c.section), c.season);
    EXPECT_STREQ(stage.getSurfaceTextureAt(c.section), c.surface);
    EXPECT_STREQ(stage.getBlockSurfaceTextureAt(c.section), c.surface);
    EXPECT_STREQ(stage.getGroundTextureAt(c.section), "terrain-northpole");
    EXPECT_STREQ(stage.getBlockGroundTextureAt(c.section), "arctic-ground");
    EXPECT_STREQ(stage.getSwapSkyTexture(c.section), c.sky);
    EXPECT_EQ(stage.getSectionSeason(c.section), c.sectionSeason);
    const cocos2d::ccColor4F ground = stage.getBlockGroundTint(c.section);
    const cocos2d::ccColor4F expected = StageSeasons::blockGroundTintFor(c.season);
    EXPECT_EQ(ground.r, expected.r);
    EXPECT_EQ(ground.g, expected.g);
  }
  // The tree and the backdrop of the season.
  EXPECT_STREQ(stage.getSceneryTexture(7, 1), "seasons-autumn-tree");
  EXPECT_STREQ(stage.getSceneryTexture(7, 0), "seasons-autumn-bg");
  // Winter's tints are white.
  EXPECT_EQ(stage.getBlockSurfaceTint(9).r, 1.0f);
}

TEST_F(BlockStageSections, SeasonsWithoutBlocksAreSpring) {
  StageSeasons stage;
  // Nothing is loaded in this test, so there is no block whose row could be read and spring is the
  // fallback.
  EXPECT_EQ(stage.seasonOf(4), StageSeasons::kSpring);
  EXPECT_STREQ(stage.getSwapSkyTexture(4), "seasons-spring-sky");
}

TEST(FactoryBlockTextures, FollowTheRemoteFestiveSettingAtEveryCall) {
  AppDelegate delegate;
  int festive = 0;
  // The lambda holds festive by reference, so changing the local below changes the next answer
  // without a new factory. Any other key gets its fallback, as if it had not been set remotely.
  delegate.remoteInt = [&festive](const std::string& key, int fallback) {
    return key == "xmas_mode" ? festive : fallback;
  };
  StageFactory factory;
  EXPECT_STREQ(factory.getBlockGroundTexture(), "terrain-bootcamp");
  EXPECT_STREQ(factory.getBlockSurfaceTexture(), "terrain-beach-surface");
  festive = 1;
  EXPECT_STREQ(factory.getBlockGroundTexture(), "terrain-northpole");
  EXPECT_STREQ(factory.getBlockSurfaceTexture(), "terrain-xmas-surface");
  // Only the value 1 is shown to switch the textures. 2 goes back to the ordinary ones, so the
  // setting must not be treated as a plain true or false.
  festive = 2;
  EXPECT_STREQ(factory.getBlockGroundTexture(), "terrain-bootcamp");
}

struct Placed {
  std::string name;
  float x, y;
  int z;
};

// Builds one section's scenery from a fixed seed and copies out what the tests compare, so they
// hold no sprite pointers after the stage is gone. The seed is set after the stage is constructed
// and right before the build, so the random draws start from the same point on every call.
std::vector<Placed> jungleScenery(unsigned seed, int section, cocos2d::CCPoint p) {
  StageJungle jungle;
  gameSrand(seed);
  std::vector<Placed> out;
  for (cocos2d::CCSprite* sprite : jungle.buildSectionScenery(p, 0.0f, true, section)) {
    out.push_back({sprite->getTextureFilename(), sprite->getPosition().x, sprite->getPosition().y,
                   sprite->getZOrder()});
  }
  return out;
}

TEST(JungleScenery, PlantsAndTreesStandBehindTheSectionEnd) {
  const cocos2d::CCPoint end(200.0f, 3.0f);
  const std::set<std::string> plants = {"jungle-bush", "jungle-plant_flower", "jungle-mushroom", "jungle-rafflesia",
                                        "jungle-leafplant"};
  bool sawTree = false;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<Placed> placed = jungleScenery(seed, 5, end);
    // Four plants come first, and a tree adds four more sprites after them, so no other size is
    // valid. The fixed indices used below rely on this.
    ASSERT_TRUE(placed.size() == 4 || placed.size() == 8) << placed.size();
    // The same seed plants the same scenery.
    const std::vector<Placed> again = jungleScenery(seed, 5, end);
    ASSERT_EQ(again.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(again[i].x, placed[i].x);
    // Distances are chained from plant to plant. With the end at 200 the first stands between 190
    // and 197.5, and the fourth no further back than 160.
    float previousX = end.x;
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(plants.count(placed[i].name)) << placed[i].name;
      // Each plant stands 2.5 to a fifth of the section (50) behind the last.
      EXPECT_LE(placed[i].x, previousX - 2.5f + 1e-3f);
      EXPECT_GE(placed[i].x, previousX - 10.0f - 1e-3f);
      previousX = placed[i].x;
      EXPECT_TRUE(placed[i].z == -2 || placed[i].z == 2);
    }
    if (placed.size() == 8) {
      sawTree = true;
      EXPECT_EQ(placed[4].name, "jungle-tree_lowertrunk");
      EXPECT_EQ(placed[7].name, "jungle-tree_leaves");
      // The second tree part sits 2.6 above the lower trunk. A changed offset would leave a gap or
      // an overlap between the parts.
      EXPECT_NEAR(placed[5].y - placed[4].y, 2.6f, 1e-4f);
      EXPECT_EQ(placed[5].z, -4);
      EXPECT_GE(placed[4].x, end.x - 50.0f);
    }
  }
  // The tree checks run only for seeds that grow one, so without this the test could pass without
  // ever looking at a tree.
  EXPECT_TRUE(sawTree) << "about every second section grows a tree";
}

TEST(JungleScenery, TheFirstSectionHasTheRoadSign) {
  const std::vector<Placed> placed = jungleScenery(3, 0, cocos2d::CCPoint(30.0f, 0.0f));
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed[0].name, "jungle-roadsign");
  // The sign stands 10 to the right of the given point, 30 + 10 = 40, whereas the plants go to the
  // left of it.
  EXPECT_EQ(placed[0].x, 40.0f);
  EXPECT_EQ(placed[0].z, -1);
  // Same seed and same point as above, so the section number alone decides that the sign is
  // missing.
  const std::vector<Placed> later = jungleScenery(3, 4, cocos2d::CCPoint(30.0f, 0.0f));
  for (const Placed& p : later) EXPECT_NE(p.name, "jungle-roadsign");
}

}  // namespace
