/*
 * Checks where the run layer's camera settles: its zoom, its lead over the car, the sky centred on
 * it and its drop after a crash. The zoom and lead tests set fields of the stub car or stage and
 * call updateCameraTarget many times with a fixed step, so a gradually approached value can be
 * compared with its target. The sky and crash tests go through applyCamera instead, with a
 * contentNode in place, and read the resulting centre back from the layer's own camera.
 */
#include "world/GameContentNode.h"
#include "world/backdrops/Sky.h"
#include "runworld_support.h"

using namespace runworld_test;

namespace {

class WorldCameraTest : public BareWorld {
 protected:
  // The zoom after many fixed steps: where the follower settles.
  float settledZoom() {
    // 2000 steps of 1/60 are about 33 seconds, long enough for the remaining gap to drop below the
    // 1e-3 the tests allow.
    for (int i = 0; i < 2000; ++i) layer->updateCameraTarget(1.0f / 60.0f);
    return layer->zoom;
  }
};

struct ZoomCase {
  const char* name;
  float speed;
  bool crashed;
  int vehicleIndex;
  float expected;
};

class ZoomTest : public WorldCameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, ZoomSettlesOnItsTarget) {
  const ZoomCase& c = GetParam();
  car->velocity = b2Vec2(c.speed, 0.0f);
  car->crashedState = c.crashed;
  car->vehicleIndex = c.vehicleIndex;
  EXPECT_NEAR(settledZoom(), c.expected, 1e-3);
}

// At speed 20 the target has dropped from 40 to 25, and 35 gives 25 again, so more speed changes
// nothing there. After a crash 40 - 0.375 * 20 = 32.5 is scaled by 1.5 to 48.75, or by 1.3 to
// 42.25 for vehicle 33. Vehicle 19 has its own slope: 40 - 22.5 = 17.5.
INSTANTIATE_TEST_SUITE_P(Table, ZoomTest,
                         ::testing::Values(ZoomCase{"rest", 0.0f, false, 1, 40.0f},
                                           ZoomCase{"fast", 20.0f, false, 1, 25.0f},
                                           ZoomCase{"faster", 35.0f, false, 1, 25.0f},
                                           ZoomCase{"crashed", 20.0f, true, 1, 1.5f * (40.0f - 0.375f * 20.0f)},
                                           ZoomCase{"crashedChopper", 20.0f, true, 19, 40.0f - 1.125f * 20.0f},
                                           ZoomCase{"crashedSleigh", 20.0f, true, 33, 1.3f * (40.0f - 0.375f * 20.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldCameraTest, SpeedZoomStagesStayWideFromTheFirstSecond) {
  stage->speedZoom = true;
  layer->runTime = 0.0f;
  layer->updateCameraTarget(1.0f / 60.0f);
  EXPECT_NEAR(layer->zoom, 40.0f, 1e-4);  // target 40 at the very start
  // The car's velocity is left alone, so runTime alone moves the target from 40 to 28.75.
  layer->runTime = 1.0f;
  EXPECT_NEAR(settledZoom(), 28.75f, 1e-3);
}

TEST_F(WorldCameraTest, LeadIsCappedInTheTarget) {
  car->x = 0.0f;
  car->velocity = b2Vec2(100.0f, 0.0f);
  for (int i = 0; i < 2000; ++i) layer->updateCameraTarget(1.0f / 60.0f);
  // At speed 100 the lead still ends at 16, and with the car at 0 the target's x is the lead
  // itself.
  EXPECT_NEAR(layer->cameraTarget.x, 0.5f * 32.0f, 1e-3);
  EXPECT_FLOAT_EQ(layer->prevCameraTarget.x, layer->cameraTarget.x);
}

TEST_F(WorldCameraTest, EveryCameraStepCentresTheSkyAndGivesItTheCar) {
  layer->contentNode = GameContentNode::create();
  layer->addChild(layer->contentNode);
  layer->createSky();
  ASSERT_NE(layer->sky, nullptr);
  const cocos2d::CCSize win = cocos2d::CCDirector::sharedDirector()->getWinSize();
  // Two car positions, so a sky placed once and then left behind fails on the second.
  for (float x : {30.0f, 75.0f}) {
    car->x = x;
    layer->applyCamera(1.0f, 1.0f / 60.0f);
    float cx = 0, cy = 0, cz = 0;
    layer->getCamera()->getCenterXYZ(&cx, &cy, &cz);
    EXPECT_FLOAT_EQ(layer->sky->getPositionX(), cx + win.width * 0.5f) << x;
    EXPECT_FLOAT_EQ(layer->sky->getPositionY(), cy + win.height * 0.5f) << x;
    EXPECT_FLOAT_EQ(layer->sky->focus.x, x);
  }
}

// A wreck whose sprite has fallen far below its body's last place.
class FallingWreck : public StubCar {
 public:
  cocos2d::CCPoint getPosition(bool spriteSource) override {
    return cocos2d::CCPoint(0.0f, spriteSource ? -50.0f : 0.0f);
  }
};

class FloorStage : public StubStage {
 public:
  bool floor = false;
  bool hasFloorFunction() override { return floor; }
};

// The camera centre's height after following a crashed car for a while.
float cameraHeightAfterCrash(bool worldFloor, float& crashFollow) {
  // A pool of its own frees the objects autoreleased in here before the function returns, so
  // nothing carries over into the next call.
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  auto* layer = new GameContentLayer();
  layer->init();
  auto* stage = new FloorStage();
  stage->floor = worldFloor;
  auto* wreck = new FallingWreck();
  wreck->crashedState = true;
  layer->stage = stage;
  layer->car = wreck;
  layer->contentNode = GameContentNode::create();
  layer->addChild(layer->contentNode);
  for (int i = 0; i < 120; ++i) layer->applyCamera(1.0f, 1.0f / 60.0f);
  float cx = 0, cy = 0, cz = 0;
  layer->getCamera()->getCenterXYZ(&cx, &cy, &cz);
  // Must be read before the release below, which gives up the layer.
  crashFollow = layer->crashFollow;
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  return cy;
}

TEST(WorldCameraCrashTest, OnlyStagesWithAWorldFloorFollowAFallingWreckDown) {
  float followWithFloor = 0.0f, followWithout = 0.0f;
  const float withFloor = cameraHeightAfterCrash(true, followWithFloor);
  const float without = cameraHeightAfterCrash(false, followWithout);
  EXPECT_FLOAT_EQ(followWithout, 0.0f);
  // 120 steps of 1/60 are two seconds, and 1 - e^-2 is about 0.86, just above the bound.
  EXPECT_GT(followWithFloor, 0.8f);  // two seconds of 1 - e^-t
  EXPECT_LT(followWithFloor, 1.0f);
  // 40 points per unit: the view slid most of the 50 units down.
  EXPECT_LT(withFloor, without - 40.0f * 50.0f * 0.8f);
}

}  // namespace
