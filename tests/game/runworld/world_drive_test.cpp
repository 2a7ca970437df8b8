// The Jeep drives CountrySide headless for a minute with the gas held
// through the run-layer double, at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "runworld_support.h"
#include "vehicles/core/PlayerCar.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/terrain/Terrain.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

TEST(WorldDriveTest, JeepDrivesAMinuteWithTheWorldStreamingAhead) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  int made = 0;
  auto plainNode = [&made](const ObjectPlacement& p) {
    ++made;
    CCNode* node = CCNode::create();
    node->setPosition(p.position);
    return CreatedObject{.node = node};
  };
  ObjectFactory::shared().replace(object_names::kTrackFuelCanister, plainNode);

  DrivingRun drive(1, 1, harness.scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);

  const float startX = layer->car->getPosition(true).x;
  std::size_t mostQueued = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    // As the application's frame: the world tick, then the director's
    // frame, which runs the per-frame hooks and draws (sprites follow bodies).
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.drawFrame(1.0 / 60.0);
    const CCPoint at = layer->car->getPosition(true);
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << frame;
    ASSERT_GT(layer->terrain->getLastX(), at.x + 39.0f) << frame;
    ASSERT_TRUE(std::isfinite(layer->cameraTarget.x) && std::isfinite(layer->zoom)) << frame;
    mostQueued = std::max(mostQueued, layer->pendingPickups.size());
  }
  const float driven = layer->car->getPosition(true).x - startX;
  EXPECT_GT(driven, 100.0f);
  EXPECT_NEAR(layer->cameraTarget.x, layer->car->getPosition(false).x, 40.0f);
  EXPECT_GE(layer->bestDistance, static_cast<int>(driven) - 1);
  // A placement every 30 units, one request consumed per tick: the queue stays short.
  EXPECT_GT(layer->placementCount, static_cast<int>(driven / 30.0f) - 3);
  EXPECT_LT(mostQueued, 40u);
  EXPECT_GT(made, 0);

  ObjectFactory::shared().replace(object_names::kTrackFuelCanister, nullptr);
}

}  // namespace
