// The Jeep drives CountrySide headless for a minute with the gas held
// through the run-layer double, at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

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

// The ground streams 40 ahead of the car, 60 on the neon stage and for the
// sleigh, which outrun 40; both run on a longer terrain.
struct LookAheadCase {
  int stage;
  int car;
  float ahead;
  int capacity;
};

std::ostream& operator<<(std::ostream& out, const LookAheadCase& c) {
  return out << "stage " << c.stage << ", vehicle " << c.car;
}

class GroundLookAheadTest : public ::testing::TestWithParam<LookAheadCase> {};

TEST_P(GroundLookAheadTest, TheGroundStreamsToTheLookAhead) {
  const LookAheadCase c = GetParam();
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  DrivingRun drive(c.stage, c.car, harness.scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->terrain->getCapacity(), c.capacity);
  // A vehicle the factory cannot build yet is driven by the Jeep, which
  // resets the selection; the rule reads the selection.
  selectedCarIndex = c.car;
  EXPECT_FLOAT_EQ(layer->getLookAhead(), c.ahead);
  for (int frame = 0; frame < 30; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.drawFrame(1.0 / 60.0);
  }
  // The car creeps a little between frames; the ground never goes back.
  const float ahead = layer->terrain->getLastX() - layer->car->getPosition(true).x;
  EXPECT_GE(ahead, c.ahead - 0.01f);
  EXPECT_LT(ahead, c.ahead + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(StagesAndVehicles, GroundLookAheadTest,
                         ::testing::Values(LookAheadCase{1, 1, 40.0f, 200},    // CountrySide, Jeep
                                           LookAheadCase{30, 1, 40.0f, 200},   // a block-built stage
                                           LookAheadCase{31, 1, 60.0f, 300},   // Neon
                                           LookAheadCase{1, 33, 60.0f, 300},   // the sleigh
                                           LookAheadCase{31, 33, 60.0f, 300}));

}  // namespace
