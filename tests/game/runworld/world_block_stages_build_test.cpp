// Each block-built stage builds every section of its first two kilometres
// from its shipped files, headless, and the road joins up: each section
// starts where the one before it ended.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsWorld.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/stages/BlockStages.h"

namespace {

// Any number without a case of its own gives the rainbow stage, which is how 25 in the list at the
// end gets there.
std::unique_ptr<Stage> blockStage(int number) {
  switch (number) {
    case 28: return std::make_unique<StageNuclear>();
    case 8: return std::make_unique<StageBootCamp>();
    case 15: return std::make_unique<StageRagnarok>();
    case 19: return std::make_unique<StageFactory>();
    case 2: return std::make_unique<StageSeasons>();
    case 29: return std::make_unique<StageTrickTrack>();
    case 30: return std::make_unique<StageJungle>();
    default: return std::make_unique<StageRainbow>();
  }
}

class ShippedStageBuild : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStageBuild, FirstTwoKilometresBuildAndJoin) {
  cocos2d::PixelHarness harness(320, 240);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  std::unique_ptr<Stage> stage = blockStage(GetParam());
  TerrainBlockProvider::getInstance()->load(stage->getBlockFile());
  ASSERT_GE(TerrainBlockProvider::getInstance()->getBlocks().size(), 12u);
  PhysicsWorld physics(b2Vec2(0, -10), nullptr, nullptr);
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  cocos2d::CCNode* world = cocos2d::CCNode::create();
  harness.scene()->addChild(world);
  JsonComponent* previous = nullptr;
  std::vector<JsonComponent*> live;
  float x = 0.0f;
  int blocks = 0;
  // x moves on by the width asked of the stage, so the section count depends on the stage: with
  // widths of 30 throughout, 67 sections would start before 2000.
  for (int n = 0; x < 2000.0f; ++n) {
    SCOPED_TRACE("section " + std::to_string(n));
    const float width = stage->getSectionLength(n);
    JsonComponent* section =
        JsonComponent::create(world, &physics, width, nullptr, previous, n, n + 1, stage.get(), x, 0.0f);
    ASSERT_NE(section, nullptr);
    world->addChild(section, section->groundMode() == 2 ? 3 : 4);
    section->buildObjects();
    ASSERT_TRUE(section->isBuilt());
    if (section->isBlockBuilt()) {
      ++blocks;
      ASSERT_NE(section->getBlock(), nullptr) << stage->getSectionBlockName(n);
    }
    ASSERT_FALSE(section->getRecords().empty());
    // The first ground point meets the previous section's ground end.
    if (previous && previous->getStrips().groundCap.valid && section->getStrips().groundCap.valid) {
      const SectionRecord* first = nullptr;
      // The road starts at the first record that is not a ceiling and is either procedural, with
      // no piece, or an entry piece.
      for (const SectionRecord& r : section->getRecords())
        if (!r.ceiling && (!r.piece || r.piece->entry)) {
          first = &r;
          break;
        }
      ASSERT_NE(first, nullptr);
      const cocos2d::CCPoint end = previous->getStrips().groundCap.position;
      // Fill vertex 0: x, y, z, u, v; with custom shading it lies on the line.
      if (section->hasCustomShading()) {
        EXPECT_NEAR(first->fill[0], end.x, 1e-3f);
        EXPECT_NEAR(first->fill[1], end.y, 1e-3f);
      }
      // And the second point is no step away: the road climbs no wall.
      const float rise = std::fabs(first->fill[11] - first->fill[1]);
      const float run = std::fabs(first->fill[10] - first->fill[0]);
      EXPECT_LT(rise, run + 0.05f) << "a step at the join";
    }
    // A few updates let queued edges reach the body, so sections are also retired after some real
    // use.
    for (int frame = 0; frame < 3; ++frame) section->preFrameUpdate(1.0 / 60.0);
    live.push_back(section);
    // At most six sections stay alive. The oldest goes first, so the one kept in previous, always
    // the newest, is still there when the next is joined to it.
    if (live.size() > 6) {
      live.front()->removeFromParentAndCleanup(true);
      live.erase(live.begin());
    }
    previous = section;
    x += width;
  }
  EXPECT_GT(blocks, 8);
  // The sections leave with the world node and the pool is emptied while physics, a local of this
  // test, still exists; their bodies must not outlive it.
  world->removeFromParentAndCleanup(true);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  TerrainBlockProvider::destroyInstance();
}

// Each number runs as a test of its own, with its own harness, physics world and freshly loaded
// blocks.
INSTANTIATE_TEST_SUITE_P(BlockStages, ShippedStageBuild, ::testing::Values(28, 8, 15, 19, 2, 29, 30, 25));

}  // namespace
