// A whole run's world on a headless GL context: CountrySide with the Jeep,
// built and torn down as a run and a restart do.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cocos2d.h"
#include "countryside_world.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "world/GameContentNode.h"
#include "objects/LevelGlobals.h"
#include "runworld_support.h"
#include "vehicles/core/PlayerCar.h"
#include "world/Stage.h"
#include "world/terrain/Terrain.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

class WorldSetUpTest : public CountrySideWorldTest {
 protected:
  // One run's world from creation to the end of its scene.
  void buildAndLeave() {
    CCScene* scene = CCScene::create();
    GameContentLayer* layer = GameContentLayer::create();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    harness->director()->replaceScene(scene);
    harness->drawFrame();
    harness->director()->replaceScene(CCScene::create());
    harness->drawFrame();
    harness->drawFrame();
  }
};

TEST_F(WorldSetUpTest, CountrySideWithTheJeepIsBuiltInOrder) {
  terrainFormulaOffset = 5.0f;
  backgroundSwapCount = 7;
  sandbagExtraRows = 3;
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  layer->retain();

  ASSERT_NE(layer->stage, nullptr);
  EXPECT_EQ(layer->stage->getStageId(), 1);
  ASSERT_NE(layer->car, nullptr);
  EXPECT_EQ(layer->physicsWorld->vehicle, layer->car);
  EXPECT_EQ(layer->car->contentLayer, layer);
  EXPECT_EQ(layer->world, layer->physicsWorld->world);
  EXPECT_EQ(layer->contentNode->getParent(), layer);

  // Terrain: 150 points from 40 units behind the start, in the content node at z 5.
  ASSERT_NE(layer->terrain, nullptr);
  EXPECT_EQ(layer->terrain->getParent(), layer->contentNode);
  EXPECT_EQ(layer->terrain->getZOrder(), 5);
  EXPECT_EQ(layer->terrain->getCapacity(), 200);
  EXPECT_NEAR(layer->terrain->getLastX(), -40.0f + 149 * 0.5f, 1e-3);
  EXPECT_FALSE(layer->terrain->isDirty());
  EXPECT_EQ(layer->ceilingTerrain, nullptr);

  // CountrySide has bridges and nothing else; without a bridge creator the
  // first placement is only counted.
  ASSERT_EQ(layer->spawners.size(), 1u);
  EXPECT_EQ(layer->bridgeSpawner, layer->spawners[0]);
  EXPECT_EQ(layer->bridgeSpawner->count, 1);
  EXPECT_FLOAT_EQ(layer->bridgeSpawner->lastX, 120.0f);
  EXPECT_FLOAT_EQ(terrainFormulaOffset, 0.0f);

  // The car stands on the ground at 0; the camera starts on it.
  const CCPoint carAt = layer->car->getPosition(true);
  EXPECT_TRUE(std::isfinite(carAt.x) && std::isfinite(carAt.y));
  EXPECT_EQ(layer->cameraTarget.x, layer->prevCameraTarget.x);
  EXPECT_FLOAT_EQ(layer->zoom, 40.0f);
  EXPECT_FLOAT_EQ(layer->prevZoom, 40.0f);
  EXPECT_EQ(layer->fuelEvery, layer->stage->getCollectableInterval(0));
  EXPECT_FLOAT_EQ(layer->nextPickupX, layer->stage->getFirstCollectableOffset());
  EXPECT_FLOAT_EQ(layer->nextShardX, 30.0f);
  EXPECT_EQ(backgroundSwapCount, 1);
  EXPECT_EQ(sandbagExtraRows, 0);
  ASSERT_NE(layer->sky, nullptr);  // the run's sky, behind everything
  EXPECT_EQ(layer->sky->getZOrder(), -1);

  layer->release();
}

TEST_F(WorldSetUpTest, AStageThatCannotBeBuiltFallsBackToCountrySide) {
  selectedStageIndex = 0;  // no daily challenge registered
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->stage->getStageId(), 1);
  EXPECT_EQ(selectedStageIndex, 1);
}

TEST_F(WorldSetUpTest, SleighOrNeonGetA300PointTerrain) {
  struct Case {
    int stage, car, capacity;
  };
  for (const Case& c : {Case{31, 1, 300}, Case{1, 33, 300}, Case{1, 1, 200}}) {
    selectedStageIndex = c.stage;
    selectedCarIndex = c.car;  // the sleigh is built as the Jeep for now; the selection still counts
    GameContentLayer* layer = GameContentLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->terrain->getCapacity(), c.capacity) << "stage " << c.stage << " car " << c.car;
  }
}

TEST_F(WorldSetUpTest, LeavingTwoRunsInARowFreesEveryObject) {
  buildAndLeave();  // warms the caches the run fills
  purgeCaches();
  CCPoolManager::sharedPoolManager()->pop();
  const long before = CCObject::liveObjectCount();
  buildAndLeave();
  buildAndLeave();
  CCPoolManager::sharedPoolManager()->pop();
  purgeCaches();
  EXPECT_EQ(CCObject::liveObjectCount(), before);
}

}  // namespace
