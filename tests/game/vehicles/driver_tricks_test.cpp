// The seated driver, the neck break, flip counting, loops, jumps and secrets.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioTestSeam.h"
#include "foundation/GameState.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "world/StageInfo.h"

using cocos2d::CCPoint;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::Pedal;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

// Feeds a Jeep made-up contacts, chassis angles and jump positions, calls the method that judges
// them, and reads the result from the car's fields or from the calls noted by vw.run and
// vw.queries. An obstacle is no more than a type and a subtype, which is what the contact rules
// look at. The car gets its gameLayer and contentLayer only in tests that need awards, secrets or
// loops. Selected car, sound and Halloween option are globals, so the fixture sets them again
// before each test.
struct Obstacle : PhysicsObject {
  Obstacle(int type, int subtype) : PhysicsObject(type, subtype) {}
};

class DriverTest : public testing::Test {
 protected:
  void SetUp() override {
    soundEnabled = false;
    selectedCarIndex = 1;
    halloweenContent = true;
    vw.addFlatGround();
    jeep = std::make_unique<PlayerCarJeep>(&vw.physics, nullptr, nullptr, &stage, CCPoint(0, 0.4f), false);
    vw.car = jeep.get();
  }
  // Stops a recording here, so that it ends even if the test that started it returned early.
  void TearDown() override { AudioTestSeam::stopRecording(); }
  // The Jeep builds in its own world: point it at ours.
  VehicleWorld vw;
  TestStage stage;
  // Declared last and so destroyed first, while the world and the stage it points to still exist.
  std::unique_ptr<PlayerCarJeep> jeep;
};

}  // namespace

TEST(DriverVariantTest, SleighAlwaysSantaAndNoVampireWithoutTheOption) {
  // Cases that hold whatever the remote switches say.
  struct Case {
    int selected;
    bool halloweenOption;
    PlayerCar::DriverVariant expected;
  };
  // Car 1 with the option on is left out, as its driver also depends on the remote switch.
  const Case cases[] = {
      {33, false, PlayerCar::DriverVariant::santa},
      {33, true, PlayerCar::DriverVariant::santa},
      {1, false, PlayerCar::DriverVariant::normal},
  };
  for (const Case& c : cases) {
    selectedCarIndex = c.selected;
    halloweenContent = c.halloweenOption;
    EXPECT_EQ(PlayerCar::chooseDriverVariant(), c.expected) << c.selected;
  }
  selectedCarIndex = 1;
}

TEST_F(DriverTest, SeatedDriverHasTorsoHeadAndFourAntennaLinks) {
  ASSERT_NE(jeep->torsoBody, nullptr);
  ASSERT_NE(jeep->headBody, nullptr);
  EXPECT_NE(jeep->neckJoint, nullptr);
  EXPECT_NE(jeep->torsoSpring, nullptr);
  EXPECT_NE(jeep->headSpring, nullptr);
  EXPECT_EQ(jeep->chainLinks.size(), 4u);  // the antenna
  EXPECT_GT(jeep->headBody->GetPosition().y, jeep->torsoBody->GetPosition().y);
  PlayerCarJeep festive(&vw.physics, nullptr, nullptr, &stage, CCPoint(20, 0.4f), true);
  EXPECT_TRUE(festive.chainLinks.empty());  // no antenna on the Christmas body
  selectedCarIndex = 33;  // the sleigh's driver is Santa: hat and beard hang on the head
  // The Christmas body has no antenna, as the car before showed, so these four links all belong to
  // Santa. The driver follows selectedCarIndex, not the class of car being built.
  PlayerCarJeep santa(&vw.physics, nullptr, nullptr, &stage, CCPoint(40, 0.4f), true);
  EXPECT_EQ(santa.chainLinks.size(), 4u);
}

TEST_F(DriverTest, DriverSpringsStretchUnderLoadAndHoldTheDriverUpright) {
  vw.drive(Pedal::none, 2.0);
  const auto* spring = static_cast<b2DistanceJoint*>(jeep->torsoSpring);
  // The gap between the two anchors is checked from both sides: a rigid joint would fail the lower
  // limit, a driver falling out of the seat the upper one.
  const b2Vec2 stretch = spring->GetAnchorA() - spring->GetAnchorB();
  EXPECT_GT(stretch.Length(), 1e-4f);  // soft: gravity pulls the anchors apart
  EXPECT_LT(stretch.Length(), 0.3f);
  // Upright: the bodies keep their upside-down build angle relative to the chassis.
  const float torsoTilt = jeep->torsoBody->GetAngle() - jeep->chassisBody->GetAngle() - 3.14159f;
  // No half turn to take off here, since torso and head are built at the same angle.
  const float headTilt = jeep->headBody->GetAngle() - jeep->torsoBody->GetAngle();
  EXPECT_LT(std::fabs(torsoTilt), 0.3f);
  EXPECT_LT(std::fabs(headTilt), 0.3f);
  EXPECT_GT(jeep->headBody->GetPosition().y, jeep->chassisBody->GetPosition().y + 0.5f);
}

TEST_F(DriverTest, NeckBreakDestroysSpringsWidensTheNeckAndCracksOnlyWithSound) {
  for (bool sound : {false, true}) {
    PlayerCarJeep car(&vw.physics, nullptr, nullptr, &stage, CCPoint(sound ? 30.0f : 60.0f, 0.4f), false);
    soundEnabled = sound;
    AudioTestSeam::startRecording();
    AudioTestSeam::clearRecordedCalls();
    // A contact only raises headHit, and checkNeckBreak acts on it later and clears it. The two
    // steps must stay apart, because Box2D forbids destroying joints inside a contact callback.
    car.headHit = true;
    car.checkNeckBreak();
    EXPECT_TRUE(car.isCrashed());
    EXPECT_FALSE(car.headHit);
    EXPECT_EQ(car.headSpring, nullptr);
    EXPECT_EQ(car.torsoSpring, nullptr);
    // The neck joint outlives the springs, so the head stays attached but loose, with limits of
    // -70 and +60 degrees.
    auto* neck = static_cast<b2RevoluteJoint*>(car.neckJoint);
    EXPECT_NEAR(neck->GetLowerLimit(), -1.2217305f, 1e-6f);
    EXPECT_NEAR(neck->GetUpperLimit(), 1.0471976f, 1e-6f);
    int cracks = 0;
    for (const auto& call : AudioTestSeam::recordedCalls())
      if (call.kind == AudioCallKind::PlayEffect && call.file == "audio/crack.ogg") ++cracks;
    EXPECT_EQ(cracks, sound ? 1 : 0);
    soundEnabled = false;
  }
}

TEST_F(DriverTest, HeadAndTorsoContactsByTypeAndSubtype) {
  struct Case {
    bool head;
    int type, subtype;
    bool breaks;
  };
  // The subtype can overrule the type: 8192 is harmless with subtype 0 and breaks the neck with 2,
  // and 256 does the same with 0 and 5. The torso ignores terrain but not a hazard.
  const Case cases[] = {
      {true, 64, 0, true},      // terrain
      {true, 256, 0, false},    // sensor
      {true, 512, 0, false},    // pit liquid
      {true, 8192, 0, false},   // breakable
      {true, 8192, 2, true},    // a wreck, though breakable
      {true, 256, 5, true},     // an animal or hazard
      {false, 64, 0, false},    // the torso on terrain
      {false, 1024, 5, true},   // the torso on a hazard
  };
  for (const Case& c : cases) {
    // One Jeep serves all cases, so a hit left from the case before would hide a contact that does
    // nothing.
    jeep->headHit = false;
    Obstacle other(c.type, c.subtype);
    jeep->onContact(&other, c.head ? jeep->headBody : jeep->torsoBody, nullptr);
    EXPECT_EQ(jeep->headHit, c.breaks) << c.type << "/" << c.subtype << (c.head ? " head" : " torso");
  }
  jeep->crashed = true;
  jeep->headHit = false;
  Obstacle rock(64, 0);
  jeep->onContact(&rock, jeep->headBody, nullptr);
  EXPECT_FALSE(jeep->headHit);  // nothing more once crashed
}

TEST_F(DriverTest, ASecretPaysOnceHoweverOftenItIsTouched) {
  jeep->gameLayer = &vw.run;
  jeep->contentLayer = &vw.queries;
  vw.queries.component.componentFound = true;
  Obstacle secret(256, 8);
  for (int i = 0; i < 5; ++i) {
    jeep->onContact(&secret, jeep->chassisBody, nullptr);
    jeep->onContact(&secret, jeep->rearWheel, nullptr);
  }
  // Five rounds with two bodies make ten claims, yet only a single award reaches the run.
  EXPECT_EQ(vw.queries.secretClaims, 10);
  EXPECT_EQ(std::count(vw.run.calls.begin(), vw.run.calls.end(), "secret"), 1);
}

class FlipTest : public DriverTest {
 protected:
  // Sets the angle directly, with no physics step, so countFlips sees just the angles listed and
  // may see a jump of several turns.
  void turnTo(float degrees) {
    jeep->chassisBody->SetTransform(jeep->chassisBody->GetPosition(), degrees / 57.29578f);
    jeep->countFlips();
  }
};

TEST_F(FlipTest, OneAwardPerChangeOfTheNearestTurn) {
  jeep->gameLayer = &vw.run;
  // Clockwise angles are negative. Going from turn 0 to -360 gives a flip, and coming back to 0
  // gives a backflip, so the sign of the change decides the award and not the angle itself.
  for (float a : {-90.0f, -180.0f, -270.0f, -350.0f}) turnTo(a);  // clockwise in the air
  EXPECT_EQ(vw.run.calls, std::vector<std::string>{"flip"});
  EXPECT_EQ(jeep->lastFlipTurn, -360);
  for (float a : {-200.0f, -90.0f, 10.0f}) turnTo(a);  // back counter-clockwise
  EXPECT_EQ(vw.run.calls, (std::vector<std::string>{"flip", "backflip"}));
  turnTo(180.0f);  // on the roof: nothing
  turnTo(-180.0f);
  EXPECT_EQ(vw.run.calls.size(), 2u);
  // Half a turn either way leaves the last turn at 0, so rocking on the roof earns nothing.
  EXPECT_EQ(jeep->lastFlipTurn, 0);
  turnTo(725.0f);  // two turns at once: one award
  EXPECT_EQ(vw.run.calls.size(), 3u);
  EXPECT_EQ(jeep->lastFlipTurn, 720);
}

TEST_F(FlipTest, WithoutARunFlipsAreTrackedButNotAwarded) {
  // gameLayer is not set in this test, yet lastFlipTurn must still move on.
  turnTo(-355.0f);
  EXPECT_EQ(jeep->lastFlipTurn, -360);
  EXPECT_TRUE(vw.run.calls.empty());
}

TEST_F(FlipTest, NeckBreakDuringAFlipGivesOneNeckFlip) {
  jeep->gameLayer = &vw.run;
  turnTo(-180.0f);
  // The crash comes halfway through the first turn. That turn pays as a neck flip and disarms it,
  // so the second turn, at -715, is a plain flip again.
  jeep->crashed = true;
  turnTo(-355.0f);
  turnTo(-715.0f);
  EXPECT_EQ(vw.run.calls, (std::vector<std::string>{"neckflip", "flip"}));
  EXPECT_FALSE(jeep->neckFlipArmed);
}

TEST_F(FlipTest, LoopStagesAwardLoopsOnTheLoop) {
  jeep->gameLayer = &vw.run;
  jeep->contentLayer = &vw.queries;
  stage.loops = true;
  const b2Vec2 at = jeep->chassisBody->GetPosition();
  // The centre is 3 above the chassis with a radius of 4, which counts as on the loop, so the turn
  // pays as a loop in place of a flip.
  vw.queries.loop = {true, CCPoint(at.x, at.y + 3.0f), 4.0f};
  turnTo(-350.0f);
  EXPECT_EQ(vw.run.calls, std::vector<std::string>{"loop"});
}

TEST_F(DriverTest, OnLoopByDistanceFromTheCentre) {
  jeep->contentLayer = &vw.queries;
  stage.loops = true;
  const b2Vec2 at = jeep->chassisBody->GetPosition();
  struct Case {
    float dx, dy;
    bool on;
  };
  // The straight distance counts, not dx and dy one by one: 2.7 and 2.7 make 3.82, inside the
  // radius of 4, while 2.9 and 2.9 make 4.10 and are off although each is below 4.
  const Case cases[] = {{1, 1, true}, {3, 0.5f, true}, {2.7f, 2.7f, true}, {2.9f, 2.9f, false}, {4.5f, 0, false}};
  for (const Case& c : cases) {
    vw.queries.loop = {true, CCPoint(at.x + c.dx, at.y + c.dy), 4.0f};
    EXPECT_EQ(jeep->isOnLoop(), c.on) << c.dx << "," << c.dy;
  }
  stage.loops = false;
  // Right on the centre, so only the stage's answer can make this false.
  vw.queries.loop = {true, CCPoint(at.x, at.y), 4.0f};
  EXPECT_FALSE(jeep->isOnLoop());
}

// Keeps every landing in order, so a test can see how often it was told as well as what.
struct CountingListener : PlayerCar::PlayerCarTrickListener {
  std::vector<std::pair<int, bool>> landings;
  void onJumpLanded(int metres, bool newRecord) override { landings.emplace_back(metres, newRecord); }
};

TEST_F(DriverTest, JumpRecordsOnlyWhenStrictlyGreaterAndEveryListenerIsTold) {
  buildStageInfoList();
  selectedStageIndex = 1;
  selectedCarIndex = 1;
  StageInfo& record = *stageInfoList[1];
  record.setVehicleJumpRecord(1, 12);
  jeep->gameLayer = &vw.run;
  CountingListener a, b;
  jeep->listeners.insert(&a);
  jeep->listeners.insert(&b);
  const b2Vec2 start = jeep->chassisBody->GetPosition();
  // Moves the chassis relative to the start and reports once. A landing needs both a contact and a
  // drop of at least 1 m, and the first two jumps each lack one of them.
  auto jump = [&](float dx, float dy, int contacts) {
    jeep->chassisBody->SetTransform(start + b2Vec2(dx, dy), 0.0f);
    jeep->reportJumpDistance(contacts, 0);
  };
  jeep->chassisBody->SetTransform(start, 0.0f);
  // The chassis must be back at the start before this call, as the distance is measured from where
  // it stands now. Downforce stays off until the landing.
  jeep->startJumpMeasure();
  EXPECT_FALSE(jeep->downforceEnabled);
  jump(6.0f, -0.5f, 64);  // touching but not 1 m below: keeps measuring
  jump(12.0f, -3.0f, 0);  // low enough but in the air
  EXPECT_TRUE(jeep->jumpMeasuring);
  // 12.4 rounds to 12, which does not beat the stored 12, so the listeners hear of a landing
  // without a record.
  jump(12.4f, -3.0f, 64);  // lands at 12: equals the record
  EXPECT_FALSE(jeep->jumpMeasuring);
  EXPECT_TRUE(jeep->downforceEnabled);
  // Each report passes its distance to the run, the two before the landing included.
  EXPECT_EQ(vw.run.jumpDistances.size(), 3u);
  EXPECT_EQ(a.landings, (std::vector<std::pair<int, bool>>{{12, false}}));
  EXPECT_EQ(b.landings, a.landings);
  jeep->chassisBody->SetTransform(start, 0.0f);
  jeep->startJumpMeasure();
  jump(12.5f, -2.0f, 64);  // halves round away from zero
  EXPECT_EQ(a.landings.back(), std::make_pair(13, true));
  EXPECT_EQ(record.getVehicleJumpRecord(1), 13);
  // Comes last because record refers to an entry of this global list.
  clearStageInfoList();
}
