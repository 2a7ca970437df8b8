// The Jeep on CountrySide with the gas held, headless, meets the sensors
// through the real run: a trap throws it up, a burning flame lifts it, a
// paused flame lets it drive over the pipe untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/sensors/FlameTrap.h"
#include "gameplay/sensors/TrapSensor.h"
#include "runworld/runworld_support.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "world/GameContentNode.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

// Both maxima start at zero, so a chassis that only falls or stays below the ground line reads as
// 0, not as a negative value.
struct Crossing {
  bool reached = false;  // the chassis passed the object's x
  float fastestRise = 0.0f;  // the chassis's highest upward speed near the object
  float highestAboveGround = 0.0f;
};

// Each test begins with a Jeep already rolling. A failed assertion or a skip in SetUp keeps the
// test body from running, so the tests use drive and jeep without checking them again.
class SensorDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    drive = std::make_unique<DrivingRun>(1, 1, harness->scene());
    ASSERT_NE(drive->layer, nullptr);
    jeep = dynamic_cast<PlayerCarJeep*>(drive->layer->car);
    ASSERT_NE(jeep, nullptr);
    for (int i = 0; i < 240; ++i) frame();  // lands and gets going
  }
  // The run goes first because its layer was built into the harness's scene, and the caches are
  // emptied while the harness still exists. After a skipped SetUp the run is null, and resetting
  // it does nothing.
  void TearDown() override {
    drive.reset();
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    harness.reset();
  }
  // Physics first, then the picture. The drawn frame also moves the scene's running actions on, so
  // a test that only stepped the world would leave them standing.
  void frame() {
    drive->layer->stepWorld(false, 1.0f / 60.0f);
    harness->drawFrame(1.0 / 60.0);
  }
  float chassisX() const { return jeep->chassisBody->GetPosition().x; }
  float groundAt(float x) const { return drive->layer->getGroundHeight(x); }
  // Drives on until the chassis is `past` units beyond x (at most 20 s).
  Crossing driveThrough(float x, float past, const std::function<void()>& each = nullptr) {
    Crossing seen;
    // The loop ends by distance or after 1200 frames. Running out of time is no failure in itself;
    // the caller learns of it from `reached`.
    for (int i = 0; i < 60 * 20 && chassisX() < x + past; ++i) {
      frame();
      if (each) each();
      const b2Vec2 at = jeep->chassisBody->GetPosition();
      // Only the stretch near the object counts, so bumps on the way there stay out of the maxima.
      // With `past` at 4 the window runs from 6 units before x to about 4 beyond it.
      if (std::fabs(at.x - x) < 6.0f) {
        seen.fastestRise = std::max(seen.fastestRise, jeep->chassisBody->GetLinearVelocity().y);
        seen.highestAboveGround = std::max(seen.highestAboveGround, at.y - groundAt(at.x));
      }
    }
    seen.reached = chassisX() >= x + past;
    return seen;
  }

  std::unique_ptr<PixelHarness> harness;
  std::unique_ptr<DrivingRun> drive;
  // Borrowed from the run's layer; it points at nothing once the run is reset.
  PlayerCarJeep* jeep = nullptr;
};

TEST_F(SensorDriveTest, AJeepDrivingIntoATrapIsThrownUpAndDrivesAgainAfterwards) {
  const float x = chassisX() + 40.0f;
  const float ground = groundAt(x);
  TrapSensor* trap = TrapSensor::create(CCPoint(x, ground), {{-2, -1}, {2, -1}, {2, 3}, {-2, 3}},
                                        drive->layer->physicsWorld, drive->layer, "");
  ASSERT_NE(trap, nullptr);
  drive->layer->contentNode->addChild(trap);
  bool fired = false;
  float riseAfterFiring = 0.0f;
  // `fired` latches because the trap re-arms by itself after its delay. The rise is taken only
  // from the firing on, so a hop before the trap cannot pass for its push.
  const Crossing seen = driveThrough(x, 4.0f, [&] {
    if (trap->isTriggered()) fired = true;
    if (fired) riseAfterFiring = std::max(riseAfterFiring, jeep->chassisBody->GetLinearVelocity().y);
  });
  ASSERT_TRUE(fired);
  // One push lasting a sixtieth of a second gives 20 x 100 / 60, about 33 units per second, if the
  // whole mass shares it evenly. The bound of 10 leaves room for gravity and the suspension.
  EXPECT_GT(riseAfterFiring, 10.0f) << "one push of 20 x 100 x the Jeep's mass";
  EXPECT_GT(seen.highestAboveGround, 4.0f);
  // Three seconds on the trap re-arms and the Jeep has its drive back.
  for (int i = 0; i < 60 * 4; ++i) frame();
  EXPECT_FALSE(trap->isTriggered());
  EXPECT_TRUE(trap->getElevator()->getPosition().equals(trap->getElevatorStart()));
}

TEST_F(SensorDriveTest, ABurningFlameLiftsTheJeep) {
  // The flame burns from the start until startDelay has run out. A delay of 100 s outlasts the 20
  // s that driveThrough allows, so it cannot go out on the way.
  const float x = chassisX() + 40.0f;
  FlameTrap* flame = FlameTrap::create(CCPoint(x, groundAt(x)), {}, drive->layer->physicsWorld, drive->layer,
                                       R"({"startDelay":100})");
  ASSERT_NE(flame, nullptr);
  drive->layer->contentNode->addChild(flame);
  const Crossing seen = driveThrough(x, 4.0f);
  ASSERT_TRUE(seen.reached);
  EXPECT_TRUE(flame->isBurning());
  EXPECT_GT(seen.fastestRise, 6.0f);
  EXPECT_GT(seen.highestAboveGround, 3.0f);
}

TEST_F(SensorDriveTest, APausedFlameLetsTheJeepDriveOverThePipe) {
  const float x = chassisX() + 40.0f;
  FlameTrap* flame = FlameTrap::create(CCPoint(x, groundAt(x)), {}, drive->layer->physicsWorld, drive->layer,
                                       R"({"startDelay":0.01,"timePause":100})");
  ASSERT_NE(flame, nullptr);
  drive->layer->contentNode->addChild(flame);
  // One frame is about 0.0167 s, longer than the start delay of 0.01, so the flame is already in
  // its pause. That pause of 100 s then outlasts the whole drive.
  frame();
  ASSERT_FALSE(flame->isBurning());
  const Crossing seen = driveThrough(x, 4.0f);
  ASSERT_TRUE(seen.reached) << "the pipe is no wall";
  EXPECT_FALSE(flame->isBurning());
  // Both limits lie below those the burning flame has to beat, 6 and 3, so the same ride cannot
  // satisfy both tests.
  EXPECT_LT(seen.fastestRise, 4.0f);
  EXPECT_LT(seen.highestAboveGround, 2.5f);
}

}  // namespace
