// What the world answers a vehicle about the liquid under it, and the zoom
// factor a vehicle sets.
#include "runworld_support.h"
#include "world/GameContentNode.h"

using namespace runworld_test;

namespace {

class VehicleQueriesTest : public BareWorld {
 protected:
  // A pit component spanning x0..x1 with its level at y.
  GameComponent* pitAt(float x0, float x1, float y) {
    ObjectPlacement p;
    p.start = cocos2d::CCPoint(x0, y);
    p.end = cocos2d::CCPoint(x1, y);
    GameComponent* pit = TestComponent::create(p);
    pit->retain();
    return pit;
  }
};

TEST_F(VehicleQueriesTest, ThePitNearTheCarGivesTheLiquidsLevel) {
  EXPECT_FALSE(layer->liquidSurfaceAt(0.0f).found);  // no pit spawner
  stage->pits = true;
  ComponentSpawner* pits = addSpawner(ComponentSpawner::kPit);
  EXPECT_FALSE(layer->liquidSurfaceAt(0.0f).found);  // nothing placed yet
  pits->previous = pitAt(100.0f, 120.0f, -3.0f);
  pits->current = pitAt(300.0f, 320.0f, 4.5f);
  struct Case {
    float x;
    float level;
  };
  for (const Case& c : {Case{110.0f, -3.0f}, Case{199.0f, -3.0f}, Case{301.0f, 4.5f}}) {
    const WorldQueries::LiquidSurface surface = layer->liquidSurfaceAt(c.x);
    EXPECT_TRUE(surface.found) << c.x;
    EXPECT_FLOAT_EQ(surface.y, c.level) << c.x;
  }
  pits->previous->release();
  pits->previous = nullptr;
  pits->current->release();
  pits->current = nullptr;
}

TEST_F(VehicleQueriesTest, OnBlockBuiltStagesAPlainSectionHasNoLiquid) {
  stage->blocks = true;
  stage->pits = true;
  ComponentSpawner* pits = addSpawner(ComponentSpawner::kPit);
  pits->current = pitAt(0.0f, 50.0f, 2.0f);  // pits of other spawners do not count there
  ComponentSpawner* blocks = addSpawner(ComponentSpawner::kBlockSection);
  layer->blockSpawner = blocks;
  blocks->window.push_back(pitAt(0.0f, 50.0f, 2.0f));  // a plain component, not a block section
  EXPECT_FALSE(layer->liquidSurfaceAt(10.0f).found);
  layer->blockSpawner = nullptr;
  EXPECT_FALSE(layer->liquidSurfaceAt(10.0f).found);
  pits->current->release();
  pits->current = nullptr;
}

TEST_F(VehicleQueriesTest, TheZoomFactorScalesTheContentAtOnceAndInEveryCameraFrame) {
  layer->contentNode = GameContentNode::create();
  layer->addChild(layer->contentNode);
  layer->shownZoom = 40.0f;
  layer->setZoomFactor(0.75f);
  EXPECT_FLOAT_EQ(layer->zoomScale, 0.75f);
  EXPECT_FLOAT_EQ(layer->contentNode->getScale(), 30.0f);
  layer->zoom = layer->prevZoom = 40.0f;
  layer->applyCamera(1.0f, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(layer->contentNode->getScale(), 30.0f);
  layer->setZoomFactor(1.0f);
  EXPECT_FLOAT_EQ(layer->contentNode->getScale(), 40.0f);
}

}  // namespace
