// A block-built section next to a procedural one, drawn headless with the
// custom shading: the fill reaches the bottom of the screen, the surface
// band lies over the ground line, and the join shows no gap or step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/ShaderPrograms.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/stages/BlockStages.h"

namespace {

class RenderCamp : public StageBootCamp {
 public:
  const char* getObjectsFile() override { return nullptr; }
};

std::string fixture(const char* name) {
  const char* root = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  return std::string(root ? root : "tests") + "/game/runworld/fixtures/" + name;
}

bool same(const cocos2d::ccColor4B& a, const cocos2d::ccColor4B& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(BlockSectionRender, FillSurfaceAndJoinOfABlockAndAProceduralSection) {
  cocos2d::PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  struct Programs {
    std::vector<cocos2d::CCGLProgram*> list;
    ~Programs() {
      for (LoadTask* task : shaderTaskList) delete task;
      shaderTaskList.clear();
      for (cocos2d::CCGLProgram* program : list) program->release();
    }
  } programs;
  registerGameShaders(programs.list);  // as start-up and the loading screen do
  for (LoadTask* task : shaderTaskList) task->run();
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  TerrainBlockProvider::getInstance()->load(fixture("blocks_small.json"));
  ASSERT_NE(TerrainBlockProvider::getInstance()->findBlock("ramp"), nullptr);
  PhysicsWorld physics(b2Vec2(0, -10), nullptr, nullptr);
  RenderCamp stage;

  constexpr float kPixelsPerUnit = 16.0f;
  cocos2d::CCNode* world = cocos2d::CCNode::create();
  world->setScale(kPixelsPerUnit);
  world->setPosition(cocos2d::CCPoint(-15.0f * kPixelsPerUnit, 200.0f));  // world x 15..45 on screen
  harness.scene()->addChild(world);
  // However the test ends, the sections leave before the physics world does.
  struct Cleanup {
    cocos2d::CCNode* world;
    ~Cleanup() {
      world->removeFromParentAndCleanup(true);
      cocos2d::CCPoolManager::sharedPoolManager()->pop();
      TerrainBlockProvider::destroyInstance();
    }
  } cleanup{world};
  JsonComponent* ramp = JsonComponent::create(world, &physics, 30.0f, nullptr, nullptr, 2, 3, &stage, 0.0f, 0.0f);
  ASSERT_NE(ramp, nullptr);
  world->addChild(ramp, 4);
  ramp->buildObjects();
  JsonComponent* hills = JsonComponent::create(world, &physics, stage.getSectionLength(3), nullptr, ramp, 3, 4, &stage,
                                               30.0f, 0.0f);
  world->addChild(hills, hills->groundMode() == 2 ? 3 : 4);
  hills->buildObjects();
  ASSERT_TRUE(ramp->isBlockBuilt());
  ASSERT_FALSE(hills->isBlockBuilt());
  ASSERT_TRUE(ramp->hasCustomShading());
  ASSERT_NE(ramp->getFillTexture(), nullptr);
  ASSERT_NE(hills->getSurfaceTextureObject(), nullptr);

  harness.drawFrame();
  if (const char* keep = std::getenv("VELTRAX_KEEP_FRAMES")) harness.saveFrame(std::string(keep) + "/block_render.png");

  // The picture is read bottom row first; nothing is drawn in the top row.
  const cocos2d::ccColor4B empty = harness.pixelAt(240, harness.height() - 1);
  const int joinX = static_cast<int>((30.0f - 15.0f) * kPixelsPerUnit);
  for (int x : {10, 120, joinX - 1, joinX, joinX + 1, 360, 470}) {
    // Filled from the bottom edge up to the ground line, without a hole.
    int top = 0;
    while (top < harness.height() && !same(harness.pixelAt(x, top), empty)) ++top;
    EXPECT_GT(top, 150) << "column " << x << " is not filled from the bottom up to the ground";
    EXPECT_LT(top, 220) << "column " << x;
  }
  // The surface band: the last rows under the line differ from the plain fill deep below.
  const cocos2d::ccColor4B deep = harness.pixelAt(120, 5);
  int line = 0;
  while (line < harness.height() && !same(harness.pixelAt(120, line), empty)) ++line;
  bool band = false;
  for (int y = line - 12; y < line; ++y) band = band || !same(harness.pixelAt(120, y), deep);
  EXPECT_TRUE(band);

  // Ground heights on both sides of the join meet within a pixel or two.
  auto groundTop = [&](int x) {
    int y = 0;
    while (y < harness.height() && !same(harness.pixelAt(x, y), empty)) ++y;
    return y;
  };
  EXPECT_NEAR(groundTop(joinX - 2), groundTop(joinX + 2), 3);
}

}  // namespace
