// The nitro, camera and jump sensors: each fires once at the first car
// contact and never again; the nitro sign, the camera area's stretch and the
// jump record post placed after a second by a ray cast.
#include <memory>
#include <string>

#include "foundation/QZSprite.h"
#include "foundation/RayCaster.h"
#include "gameplay/sensors/CameraControlSensor.h"
#include "gameplay/sensors/JumpDistanceSensor.h"
#include "gameplay/sensors/NitroControlSensor.h"
#include "sensor_support.h"
#include "world/StageInfo.h"

using namespace cocos2d;
using sensors_test::SensorWorld;

namespace {

// Checks that three area sensors act once, on the first touch of a car part, and stay spent
// afterwards. Sensors are entered by placing a body inside them and stepping the world, and the
// effect is read from objects that record the calls: the run for nitro, the stage for zoom and the
// car for jumps. The jump tests also replace the global stage list and car choice, and drive the
// sensor's own update to bring up the record post.
const std::vector<CCPoint> kArea{{0, 0}, {6, 0}, {6, 4}, {0, 4}};

class ControlSensorTest : public SensorWorld {
 protected:
  // Drives the chassis into the area at `at`, out again and back in.
  void enterTwice(b2Vec2 at) {
    place(chassis, at);
    // Placing only moves the body; the contact begins or ends during a step, so each move needs
    // its steps before the next one or the visit goes unnoticed.
    step(2);
    place(chassis, b2Vec2(-50, 0));
    step(2);
    place(chassis, at);
    step(2);
  }
};

using NitroSensorTest = ControlSensorTest;

TEST_F(NitroSensorTest, SwitchesNitroOffOnceWithTheNoNitroSignOnTheBottomEdge) {
  NitroControlSensor* s = NitroControlSensor::create(CCPoint(30, 1), kArea, physics.get(), layer, "");
  ASSERT_NE(s, nullptr);
  contentNode()->addChild(s, -2);
  EXPECT_TRUE(sensors_test::near(s->getPosition(), CCPoint(33, 3)));
  EXPECT_FALSE(s->enablesNitro());
  EXPECT_STREQ(s->getSignImage(), "nonitro-disabled-warning");
  CCSprite* sign = s->getSign();
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->getParent(), s);
  EXPECT_TRUE(sign->getAnchorPoint().equals(CCPoint(0.5f, 0.0f)));
  EXPECT_TRUE(sensors_test::near(sign->getPosition(), CCPoint(0.0f, -2.0f))) << "half the area's height down";
  auto* picture = dynamic_cast<QZSprite*>(sign);
  ASSERT_NE(picture, nullptr);
  // The stored scale includes the picture's resolution factor; dividing by it gives the size set
  // for the sign, whichever picture resolution was loaded.
  EXPECT_FLOAT_EQ(picture->getScale() / picture->resolutionFactor, 0.03f);

  EXPECT_TRUE(run.nitro.empty());
  enterTwice(b2Vec2(33, 3));
  ASSERT_EQ(run.nitro.size(), 1u) << "entering again changes nothing";
  EXPECT_FALSE(run.nitro[0]);
  EXPECT_TRUE(s->isTriggered());
  // The car's own contact list stays empty: the sensor acts itself and does not pass the touch on.
  EXPECT_TRUE(car->contacts.empty());
}

TEST_F(NitroSensorTest, EnableNitroShowsTheNitroSignAndSwitchesItOn) {
  NitroControlSensor* s =
      NitroControlSensor::create(CCPoint(30, 1), kArea, physics.get(), layer, R"({"enableNitro":true})");
  ASSERT_NE(s, nullptr);
  root->addChild(s);
  EXPECT_STREQ(s->getSignImage(), "nitro-enabled-warning");
  EXPECT_NE(s->getSign(), nullptr);
  place(wheel, b2Vec2(31, 2));
  step(2);
  ASSERT_EQ(run.nitro.size(), 1u);
  EXPECT_TRUE(run.nitro[0]);
  // A wrong type keeps the default.
  NitroControlSensor* odd = NitroControlSensor::create(CCPoint(0, 1), kArea, physics.get(), layer, R"({"enableNitro":1})");
  ASSERT_NE(odd, nullptr);
  root->addChild(odd);
  EXPECT_FALSE(odd->enablesNitro());
}

TEST_F(NitroSensorTest, WithoutARunLayerTheEntryIsStillLatched) {
  // Taken away before the sensor is made, so the entry has nothing to switch; the sensor must
  // count as spent all the same.
  layer->gameLayer = nullptr;
  NitroControlSensor* s = NitroControlSensor::create(CCPoint(30, 1), kArea, physics.get(), layer, "");
  ASSERT_NE(s, nullptr);
  root->addChild(s);
  place(chassis, b2Vec2(33, 3));
  step(2);
  EXPECT_TRUE(s->isTriggered());
  EXPECT_TRUE(run.nitro.empty());
}

using CameraSensorTest = ControlSensorTest;

TEST_F(CameraSensorTest, ATwoUnitHighOutlineCoversTwentyUnitsAboutItsCentre) {
  const std::vector<CCPoint> low{{0, 0}, {14, 0}, {14, 2}, {0, 2}};
  CameraControlSensor* s = CameraControlSensor::create(CCPoint(40, 5), low, physics.get(), layer, "");
  ASSERT_NE(s, nullptr);
  root->addChild(s);
  // The factor is 20 / 2 = 10. About the centre at y 6 that reaches from -4 to 16, while x keeps
  // its 40 to 54.
  EXPECT_FLOAT_EQ(s->getYScale(), 10.0f);
  EXPECT_TRUE(sensors_test::near(s->getPosition(), CCPoint(47, 6))) << "the stretch keeps the centroid";
  const b2AABB box = sensors_test::bodyBox(s->getBody());
  EXPECT_NEAR(box.lowerBound.y, -4.0f, 0.02f);
  EXPECT_NEAR(box.upperBound.y, 16.0f, 0.02f);
  EXPECT_NEAR(box.lowerBound.x, 40.0f, 0.02f);
  EXPECT_NEAR(box.upperBound.x, 54.0f, 0.02f);
  // A car high above the outline still enters the area.
  place(chassis, b2Vec2(47, 14));
  step(2);
  ASSERT_EQ(stage->wideZoom.size(), 1u);
  EXPECT_FALSE(stage->wideZoom[0]) << "wideZoomArea defaults to false";
}

TEST_F(CameraSensorTest, SwitchesWideZoomOnceByItsSetting) {
  struct Case {
    const char* params;
    float height;  // of the stretched 4-high area
  };
  // A yScale in the settings is used as it stands: 1.2 on the 4-high area gives 4.8.
  for (const Case& c : {Case{R"({"wideZoomArea":true,"yScale":1.0})", 4.0f},
                        Case{R"({"wideZoomArea":true,"yScale":1.2})", 4.8f}}) {
    stage->wideZoom.clear();
    CameraControlSensor* s = CameraControlSensor::create(CCPoint(60, 0), kArea, physics.get(), layer, c.params);
    ASSERT_NE(s, nullptr) << c.params;
    root->addChild(s);
    const b2AABB box = sensors_test::bodyBox(s->getBody());
    EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, c.height, 0.03f) << c.params;
    enterTwice(b2Vec2(63, 2));
    ASSERT_EQ(stage->wideZoom.size(), 1u) << c.params;
    EXPECT_TRUE(stage->wideZoom[0]);
    s->removeFromParentAndCleanup(true);
  }
}

TEST_F(CameraSensorTest, AStretchThatLeavesNoAreaMakesNoSensor) {
  const int bodies = physics->world->GetBodyCount();
  // A factor of 0 flattens the outline and a negative one would turn it over; both must be refused
  // with no body left in the world.
  for (const char* params : {R"({"yScale":0})", R"({"yScale":-2})"})
    EXPECT_EQ(CameraControlSensor::create(CCPoint(0, 0), kArea, physics.get(), layer, params), nullptr) << params;
  EXPECT_EQ(physics->world->GetBodyCount(), bodies);
}

class JumpSensorTest : public ControlSensorTest {
 protected:
  // Swaps in a list with one stage and picks car 3, so that records can be set freely while the
  // real list waits in savedList. Without a working harness nothing is swapped, and TearDown makes
  // the same check so that it puts back only what was taken.
  void SetUp() override {
    ControlSensorTest::SetUp();
    if (!harness || !harness->ok()) return;
    savedStage = selectedStageIndex;
    savedCar = selectedCarIndex;
    savedList.swap(stageInfoList);
    stageInfoList.push_back(std::make_unique<StageInfo>(1, "test", "TEST", "TEST", "", 0, "", 100, 100, 1));
    selectedStageIndex = 0;
    selectedCarIndex = 3;
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The base goes first, so whatever it takes down still finds the one-stage list and index 0.
    ControlSensorTest::TearDown();
    stageInfoList.swap(savedList);
    selectedStageIndex = savedStage;
    selectedCarIndex = savedCar;
  }
  // Owned by the root alone, so removing it ends it.
  JumpDistanceSensor* jump() {
    // A sensor from create is autoreleased. The inner pool drops that reference at the pop, by
    // which time the root holds its own; without this the sensor would outlive its removal until a
    // later pool drain.
    CCPoolManager::sharedPoolManager()->push();
    JumpDistanceSensor* s = JumpDistanceSensor::create(CCPoint(100, 0), kArea, physics.get(), layer, "{}");
    if (s) root->addChild(s);
    CCPoolManager::sharedPoolManager()->pop();
    return s;
  }
  // Sizes are half extents. A box without an owner serves as plain ground; with one, its body
  // points at a game object.
  b2Body* staticBox(b2Vec2 centre, float halfWidth, float halfHeight, PhysicsObject* owner = nullptr) {
    b2BodyDef def;
    def.position = centre;
    b2Body* body = physics->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    body->CreateFixture(&box, 0.0f);
    if (owner) b2compat::setUserData(body, owner);
    return body;
  }

  std::vector<std::unique_ptr<StageInfo>> savedList;
  int savedStage = 0, savedCar = 0;
};

TEST_F(JumpSensorTest, StartsTheJumpMeasureOnceAtTheFirstContact) {
  JumpDistanceSensor* s = jump();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(sensors_test::near(s->getPosition(), CCPoint(103, 2)));
  enterTwice(b2Vec2(103, 2));
  EXPECT_EQ(car->jumpStarts, 1);
  EXPECT_TRUE(s->isTriggered());
  EXPECT_TRUE(car->contacts.empty());
}

TEST_F(JumpSensorTest, WithoutARecordNoSignIsMade) {
  JumpDistanceSensor* s = jump();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getSign(), nullptr);
  EXPECT_EQ(contentNode()->getChildrenCount(), 0u);
  s->preFrameUpdate(2.0);
  EXPECT_FALSE(s->isSignPending());
  EXPECT_EQ(s->getSign(), nullptr);
}

TEST_F(JumpSensorTest, TheRecordPostStandsOnTheHighestGroundAtTheRecordAfterOneSecond) {
  // Set before the sensor is created, because the sign is made then only if there is a record.
  // From the centre at x 103 a record of 40 leads to x 143.
  stageInfoList[0]->setVehicleJumpRecord(3, 40);
  // The ground at the record, and a coin above it, which the cast skips.
  staticBox(b2Vec2(143, 2), 3.0f, 1.5f);
  PhysicsObject coin(2, 0);
  staticBox(b2Vec2(143, 6), 0.5f, 0.5f, &coin);
  JumpDistanceSensor* s = jump();
  ASSERT_NE(s, nullptr);
  CCSprite* sign = s->getSign();
  ASSERT_NE(sign, nullptr);
  EXPECT_FLOAT_EQ(s->getRecordDistance(), 40.0f);
  EXPECT_EQ(sign->getParent(), contentNode());
  EXPECT_EQ(sign->getZOrder(), -2);
  EXPECT_FALSE(sign->isVisible());
  EXPECT_EQ(sign->getOpacity(), 130);
  auto* post = dynamic_cast<QZSprite*>(sign);
  ASSERT_NE(post, nullptr);
  EXPECT_FLOAT_EQ(post->getScaleX() / post->resolutionFactor, 0.014f);
  EXPECT_FLOAT_EQ(post->getScaleY() / post->resolutionFactor, 10.0f);

  s->preFrameUpdate(0.6);
  s->preFrameUpdate(0.4);
  EXPECT_TRUE(s->isSignPending()) << "one second is not past one second";
  EXPECT_FALSE(sign->isVisible());
  // The 0.6 + 0.4 only reaches the limit; these 0.05 pass it, and the post is placed and shown in
  // the same update.
  s->preFrameUpdate(0.05);
  EXPECT_FALSE(s->isSignPending());
  EXPECT_TRUE(sign->isVisible());
  EXPECT_FLOAT_EQ(sign->getPositionX(), 143.0f);
  // The ground box is centred at y 2 with a half height of 1.5, so its top is 3.5; stopping at the
  // coin would have given 6.5.
  EXPECT_NEAR(sign->getPositionY(), 3.5f, 0.02f);
  // Leaving with its section, the sensor hands the post to the world node's queue.
  root->removeChild(s, true);
  EXPECT_EQ(contentNode()->queuedRemovals(), 1u);
}

TEST_F(JumpSensorTest, NothingAtTheRecordPutsThePostAtZero) {
  stageInfoList[0]->setVehicleJumpRecord(3, 25);
  JumpDistanceSensor* s = jump();
  ASSERT_NE(s, nullptr);
  s->preFrameUpdate(1.5);
  ASSERT_NE(s->getSign(), nullptr);
  // Across, 103 + 25 = 128; with no body there the cast meets nothing and the height is 0.
  EXPECT_TRUE(sensors_test::near(s->getSign()->getPosition(), CCPoint(128, 0)));
}

}  // namespace
