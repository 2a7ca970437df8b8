// The Jeep's drive model: torque split and headroom, air control, braking
// and reversing, the boost and its flutter, tuning from the catalogue, the
// engine loops, and driving thirty seconds of CountrySide headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/AudioTestSeam.h"
#include "foundation/GameState.h"
#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/VehicleFactory.h"
#include "conveyor_belt.h"

using cocos2d::CCPoint;
using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::Pedal;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

// The ground a run builds on a stage: a point every 0.5 m, the stage's friction.
void addStageGround(VehicleWorld& world, Stage& stage) {
  world.addGround([&stage](float x) { return stage.getHeight(x); }, -40.0f, 1500.0f, 0.5f,
                  stage.getGroundFriction(0));
}

class JeepTest : public testing::Test {
 protected:
  void SetUp() override {
    foundation_test::privateHome();
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    std::remove(cocos2d::CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    soundEnabled = false;
    selectedCarIndex = 1;
    carCatalog.clear();
    CarCatalog::build();
  }
  void TearDown() override {
    AudioTestSeam::stopRecording();
    soundEnabled = false;
  }
  PlayerCarJeep& make(float x = 0.0f, float y = 0.4f) {
    jeeps.push_back(std::make_unique<PlayerCarJeep>(&vw.physics, nullptr, nullptr, &stage, CCPoint(x, y), false));
    vw.car = jeeps.back().get();
    return *jeeps.back();
  }
  // The Jeep on the ground a run builds on this stage, spawned as a run
  // spawns it: dropped from three metres above the ground at x = 0.
  PlayerCarJeep& spawnOnStageGround() {
    addStageGround(vw, stage);
    return make(0.0f, stage.getHeight(0.0f));
  }
  void setLevels(int engine, int suspension, int tires, int awd) {
    auto& upgrades = carCatalog[1].upgrades;
    upgrades[0].level = engine;
    upgrades[1].level = suspension;
    upgrades[2].level = tires;
    upgrades[3].level = awd;
  }
  VehicleWorld vw;
  TestStage stage;
  std::vector<std::unique_ptr<PlayerCarJeep>> jeeps;
};

TEST_F(JeepTest, TuningFollowsTheUpgradeLevels) {
  setLevels(1, 1, 1, 1);
  PlayerCarJeep& base = make();
  EXPECT_FLOAT_EQ(base.motorSpeed, 28.0f * 1.05f);
  EXPECT_FLOAT_EQ(base.maxBoost, 0.5f * 1.15f);
  EXPECT_FLOAT_EQ(base.turboRate, 1.0f);
  EXPECT_FLOAT_EQ(base.springDamping, 0.2f * 1.11f);
  EXPECT_FLOAT_EQ(base.wheelFriction, 0.5f * 1.115f);
  EXPECT_FLOAT_EQ(base.awdShare, 0.0f);
  EXPECT_FLOAT_EQ(base.getTuningA(), base.motorSpeed * 0.4f);
  setLevels(13, 14, 16, 10);
  PlayerCarJeep& full = make(20.0f);
  EXPECT_NEAR(full.awdShare, 9.0f / 18.0f, 1e-6f);
  EXPECT_NEAR(full.turboRate, std::pow(1.1f, 12.0f), 1e-4f);
  // A corrupt level tunes as the maximum; the suspension stops at 14 levels.
  setLevels(100000, 100000, 1, 1);
  PlayerCarJeep& corrupt = make(40.0f);
  EXPECT_FLOAT_EQ(corrupt.motorSpeed, full.motorSpeed);
  EXPECT_FLOAT_EQ(corrupt.springDamping, full.springDamping);
  EXPECT_TRUE(std::isfinite(corrupt.motorSpeed));
}

TEST_F(JeepTest, SuspensionLowersTheCentreAndKeepsInertiaAboutTheOrigin) {
  setLevels(1, 1, 1, 1);
  PlayerCarJeep& low = make();
  setLevels(1, 11, 1, 1);
  PlayerCarJeep& high = make(20.0f);
  b2MassData a, b;
  low.chassisBody->GetMassData(&a);
  high.chassisBody->GetMassData(&b);
  EXPECT_NEAR(b.center.y, a.center.y - 10 * 0.045f, 1e-5f);
  EXPECT_NEAR(b.center.x, a.center.x, 1e-6f);
  EXPECT_NEAR(b.I, a.I, 1e-3f);
  EXPECT_FLOAT_EQ(b.mass, a.mass);
}

TEST_F(JeepTest, GasSplitsTorqueByTheFourWheelShareWithHeadroom) {
  setLevels(1, 1, 1, 10);
  PlayerCarJeep& jeep = make();
  jeep.airFrames = 0;
  jeep.onGas();
  const float share = 0.5f;
  EXPECT_FLOAT_EQ(jeep.rearJoint->GetMaxMotorTorque(), (1 - share) * 10.0f * 0.5f);
  EXPECT_FLOAT_EQ(jeep.frontJoint->GetMaxMotorTorque(), share * 10.0f * 0.5f);
  EXPECT_FLOAT_EQ(jeep.rearJoint->GetMotorSpeed(), -jeep.motorSpeed);
  EXPECT_EQ(jeep.throttleState, 1);
  // A wheel spinning at top speed has no headroom; airborne: a quarter.
  jeep.rearWheel->SetAngularVelocity(-jeep.motorSpeed);
  jeep.frontWheel->SetAngularVelocity(jeep.motorSpeed - 0.5f);
  jeep.airFrames = 1;
  jeep.boost = 0.5f;
  jeep.onGas();
  EXPECT_FLOAT_EQ(jeep.rearJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(jeep.frontJoint->GetMaxMotorTorque(), share * 10.0f * 0.5f * 1.0f * 0.25f);
  jeep.onPedalsReleased();
  EXPECT_FLOAT_EQ(jeep.rearJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(jeep.frontJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_EQ(jeep.throttleState, 0);
}

TEST_F(JeepTest, FrontGetsNothingAtTheFirstFourWheelLevel) {
  PlayerCarJeep& jeep = make();
  jeep.airFrames = 0;
  jeep.onGas();
  EXPECT_FLOAT_EQ(jeep.frontJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(jeep.rearJoint->GetMaxMotorTorque(), 5.0f);
}

TEST_F(JeepTest, BrakeCutsLateInTheAirAndReversesWhenSlow) {
  PlayerCarJeep& jeep = make();
  struct Case {
    float speed;
    int airFrames;
    float rearTorque;
    float rearSpeedSign;
    int throttle;
  };
  const Case cases[] = {
      {5.0f, 0, 20.0f, 0.0f, 0},
      {5.0f, 5, 20.0f, 0.0f, 0},  // the brake keeps its grip for five air steps
      {5.0f, 6, 1.0f, 0.0f, 0},
      {2.0f, 0, 5.0f, 1.0f, 1},  // below 2.5 m/s: reverse at half torque
  };
  for (const Case& c : cases) {
    jeep.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0));
    jeep.airFrames = c.airFrames;
    jeep.onBrake();
    EXPECT_FLOAT_EQ(jeep.rearJoint->GetMaxMotorTorque(), c.rearTorque) << c.speed << "/" << c.airFrames;
    EXPECT_FLOAT_EQ(jeep.rearJoint->GetMotorSpeed(), c.rearSpeedSign * jeep.motorSpeed);
    EXPECT_EQ(jeep.throttleState, c.throttle);
  }
}

TEST_F(JeepTest, OnAFasterBeltTheBrakeReversesAtOnce) {
  vehicle_test::ConveyorBelt belt(5.0f, 128);
  b2BodyDef def;
  b2Body* beltBody = vw.world()->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(beltBody, &belt);
  b2PolygonShape box;
  box.SetAsBox(50.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.filter.categoryBits = 128;
  beltBody->CreateFixture(&fixture);
  PlayerCarJeep& jeep = make();
  vw.drive(Pedal::none, 2.0);
  float found = 0.0f;
  ASSERT_TRUE(jeep.findBeltSpeed(jeep.rearWheel, found));
  EXPECT_FLOAT_EQ(found, 5.0f);
  jeep.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
  jeep.onBrake();  // a stage without belts: 3 m/s is braking speed
  EXPECT_FLOAT_EQ(jeep.rearJoint->GetMotorSpeed(), 0.0f);
  stage.belts = true;
  jeep.onBrake();  // slower than the belt: reverse
  EXPECT_FLOAT_EQ(jeep.rearJoint->GetMotorSpeed(), jeep.motorSpeed);
  EXPECT_EQ(jeep.throttleState, 1);
}

TEST_F(JeepTest, LoopSpringsStiffenWithSpeedOnlyOnTheCoaster) {
  PlayerCarJeep& jeep = make();
  stage.loops = true;
  struct Case {
    int stageId, contacts;
    float speed, frequency;
  };
  const Case cases[] = {
      {20, 1024, 40.0f, 3.0f * 1.6f},  // capped at the maximum factor
      {20, 1024, 12.0f, 3.0f * 1.2f},
      {20, 1024, 5.0f, 3.0f},          // never softer than the base
      {20, 64, 40.0f, 3.0f},           // off the loop: back to the base
      {5, 1024, 40.0f, 7.0f},          // other stages leave it alone
  };
  for (const Case& c : cases) {
    stage.stageId = c.stageId;
    b2compat::setSpringFrequency(jeep.rearJoint, 7.0f);
    jeep.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    jeep.adjustSpringForLoop(c.contacts, jeep.rearJoint, 1.6f, 3.0f);
    EXPECT_NEAR(b2compat::springFrequency(jeep.rearJoint), c.frequency, 1e-4f) << c.stageId << "/" << c.speed;
  }
}

TEST_F(JeepTest, BoostGrowsWhileThrottlingAndFluttersOnlyAfterAQuarterSecond) {
  setLevels(5, 1, 1, 1);  // a ceiling above the flutter's 0.6
  PlayerCarJeep& jeep = make();
  soundEnabled = true;
  AudioTestSeam::startRecording();
  auto flutters = [] {
    int n = 0;
    for (const AudioCall& call : AudioTestSeam::recordedCalls())
      if (call.kind == AudioCallKind::PlayEffect && call.file == "audio/turbo-flutter.ogg") ++n;
    return n;
  };
  jeep.throttleState = 1;
  float previous = 0.0f;
  for (int i = 0; i < 10; ++i) {
    jeep.update(1.0f / 60.0f);
    jeep.throttleState = 1;
    EXPECT_GT(jeep.boost, previous);
    previous = jeep.boost;
  }
  EXPECT_NEAR(jeep.throttleTime, 10.0f / 60.0f, 1e-5f);
  for (int i = 0; i < 600; ++i) {
    jeep.update(1.0f / 60.0f);
    jeep.throttleState = 1;
  }
  EXPECT_FLOAT_EQ(jeep.boost, jeep.maxBoost);  // capped
  jeep.throttleState = 0;
  jeep.update(1.0f / 60.0f);
  EXPECT_EQ(flutters(), 1);
  EXPECT_FLOAT_EQ(jeep.throttleTime, 0.0f);
  EXPECT_LT(jeep.boost, jeep.maxBoost);
  // A short blip: boost high but held for under 0.25 s.
  jeep.boost = 0.7f;
  jeep.throttleState = 1;
  for (int i = 0; i < 10; ++i) {
    jeep.update(1.0f / 60.0f);
    jeep.throttleState = 1;
  }
  jeep.throttleState = 0;
  jeep.update(1.0f / 60.0f);
  EXPECT_EQ(flutters(), 1);
}

TEST_F(JeepTest, EngineAndTurboLoopsStartSilentAndFollowEveryStep) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  AudioTestSeam::clearRecordedCalls();
  PlayerCarJeep& jeep = make();
  auto calls = AudioTestSeam::recordedCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].file, "audio/engine.ogg");
  EXPECT_TRUE(calls[0].loop);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(calls[0].rate, 1.0f);
  EXPECT_EQ(calls[1].file, "audio/turbo.ogg");
  EXPECT_FLOAT_EQ(calls[1].volume, 0.0f);
  EXPECT_FLOAT_EQ(calls[1].rate, 1.001f);
  AudioTestSeam::clearRecordedCalls();
  jeep.update(1.0f / 60.0f);
  calls = AudioTestSeam::recordedCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, AudioCallKind::SetEffectVolume);
  EXPECT_EQ(calls[0].id, jeep.engineSoundId);
  EXPECT_EQ(calls[1].kind, AudioCallKind::SetEffectRate);
  EXPECT_EQ(calls[2].id, jeep.turboSoundId);
  EXPECT_FLOAT_EQ(calls[3].rate, 0.5f * jeep.boost + 0.5f);
  const unsigned engineId = jeep.engineSoundId;
  jeep.stopEngineSound();
  EXPECT_EQ(jeep.engineSoundId, PlayerCarJeep::kNoSound);
  EXPECT_FALSE(jeep.engineOn);
  calls = AudioTestSeam::recordedCalls();
  EXPECT_EQ(calls[calls.size() - 2].kind, AudioCallKind::StopEffect);
  EXPECT_EQ(calls[calls.size() - 2].id, engineId);
}

TEST_F(JeepTest, LevellingInTheAirKeepsItUprightThroughThirtySecondsOfCountrySide) {
  for (double fps : {30.0, 60.0, 144.0}) {
    VehicleWorld world;
    addStageGround(world, stage);
    PlayerCarJeep jeep(&world.physics, nullptr, nullptr, &stage, CCPoint(0.0f, stage.getHeight(0.0f)), false);
    world.car = &jeep;
    float steepest = 0.0f;
    float steepestAt = 0.0f;
    for (int frame = 0; frame < 30 * fps; ++frame) {
      world.drive(vehicle_test::levellingPedal(jeep, stage), 1.0 / fps, fps);
      const float angle = jeep.chassisBody->GetAngle();
      ASSERT_TRUE(std::isfinite(angle) && std::isfinite(jeep.chassisBody->GetPosition().x)) << fps;
      ASSERT_FALSE(jeep.isCrashed()) << fps << " fps, frame " << frame;
      if (std::fabs(angle) > steepest) {
        steepest = std::fabs(angle);
        steepestAt = jeep.chassisBody->GetPosition().x;
      }
    }
    // The spawn drop, the hills and the long jump past 160 m all land on the
    // wheels; a wheelie or a landing steeper than 52 degrees would not.
    EXPECT_LT(steepest, 0.9f) << fps << " fps, at x = " << steepestAt;
    EXPECT_GT(jeep.chassisBody->GetPosition().x, 250.0f) << fps;  // about 10 m/s on average
    EXPECT_NE(jeep.torsoSpring, nullptr) << fps;                  // the driver is still seated
    EXPECT_NE(jeep.headSpring, nullptr) << fps;
    const b2Vec2 seat = jeep.chassisBody->GetWorldPoint(b2Vec2(-0.1f, -0.2f));
    EXPECT_LT((jeep.torsoBody->GetPosition() - seat).Length(), 1.0f) << fps;
  }
}

TEST_F(JeepTest, GasHeldThroughLongJumpsLiftsTheNoseAtTheAirControlRate) {
  PlayerCarJeep& jeep = spawnOnStageGround();
  float slowestTurn = 10.0f;
  float fastestTurn = -10.0f;
  float longJumpFrom = -1.0f;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    vw.drive(Pedal::gas, 1.0 / 60.0);
    for (b2Body* body = vw.world()->GetBodyList(); body; body = body->GetNext()) {
      ASSERT_TRUE(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetPosition().y));
      ASSERT_TRUE(std::isfinite(body->GetAngularVelocity()));
    }
    if (jeep.airFrames < 30) continue;  // half a second up: the turn has settled
    const float turn = jeep.chassisBody->GetAngularVelocity();
    slowestTurn = std::min(slowestTurn, turn);
    fastestTurn = std::max(fastestTurn, turn);
    if (longJumpFrom < 0.0f && jeep.takeOffX > 20.0f) longJumpFrom = jeep.takeOffX;
  }
  // Holding the gas in the air turns the nose up toward 1 rad/s and no
  // faster (the rear wheel spinning up adds a little); a jump of more than
  // a second therefore lands steep unless the player lets go, as designed.
  EXPECT_GT(slowestTurn, 0.9f);
  EXPECT_LT(fastestTurn, 1.15f);
  EXPECT_GT(longJumpFrom, 150.0f);  // the long jump comes after a sound stretch of road
}

TEST_F(JeepTest, AirControlTurnsTowardOneRadianPerSecondEachWay) {
  struct Case {
    Pedal pedal;
    float settledSpin;
  };
  // Gas lifts the nose, brake drops it, each toward 1 rad/s; no pedal, no turn.
  const Case cases[] = {{Pedal::gas, 1.0f}, {Pedal::brake, -1.0f}, {Pedal::none, 0.0f}};
  float x = 0.0f;
  for (const Case& c : cases) {
    PlayerCarJeep& jeep = make(x);
    x += 50.0f;
    for (b2Body* body = vw.world()->GetBodyList(); body; body = body->GetNext()) body->SetGravityScale(0.0f);
    vw.drive(Pedal::none, 0.1);  // let the wheels and driver settle on their joints
    jeep.airFrames = 10;
    vw.drive(c.pedal, 1.0);
    EXPECT_NEAR(jeep.chassisBody->GetAngularVelocity(), c.settledSpin, 0.15f) << static_cast<int>(c.pedal);
    vw.world()->DestroyBody(jeep.chassisBody);  // out of the next case's way
    jeep.chassisBody = nullptr;
  }
}

TEST_F(JeepTest, BrakeStopsTheCarAndThenReversesIt) {
  vw.addFlatGround();
  PlayerCarJeep& jeep = make(0.0f);
  vw.drive(Pedal::gas, 5.0);
  const float cruising = jeep.chassisBody->GetLinearVelocity().x;
  EXPECT_GT(cruising, 8.0f);
  float slowest = cruising;
  bool reversed = false;
  for (int i = 0; i < 8 * 60 && !reversed; ++i) {
    vw.drive(Pedal::brake, 1.0 / 60.0);
    const float vx = jeep.chassisBody->GetLinearVelocity().x;
    EXPECT_LE(vx, slowest + 0.05f);  // never speeds up forwards while braking
    slowest = std::min(slowest, vx);
    reversed = vx < -1.0f;
  }
  EXPECT_TRUE(reversed);
}

TEST_F(JeepTest, AirControlTurnsTheSameAtAnyFrameRate) {
  std::vector<float> spins;
  for (double fps : {30.0, 60.0, 144.0}) {
    PlayerCarJeep& jeep = make(static_cast<float>(spins.size()) * 50.0f);
    for (b2Body* body = vw.world()->GetBodyList(); body; body = body->GetNext()) body->SetGravityScale(0.0f);
    jeep.airFrames = 10;
    const float before = jeep.chassisBody->GetAngle();
    vw.drive(Pedal::gas, 1.0, fps);
    spins.push_back(jeep.chassisBody->GetAngle() - before);
    vw.world()->DestroyBody(jeep.chassisBody);  // out of the next run's way
    jeep.chassisBody = nullptr;
  }
  EXPECT_GT(spins[0], 0.1f);  // nose up
  EXPECT_NEAR(spins[1], spins[0], 0.02f * spins[0]);
  EXPECT_NEAR(spins[2], spins[0], 0.02f * spins[0]);
}

TEST_F(JeepTest, FactoryBuildsTheJeepAndFallsBackToIt) {
  EXPECT_TRUE(isVehicleAvailable(1));
  EXPECT_FALSE(isVehicleAvailable(0));
  EXPECT_FALSE(isVehicleAvailable(34));
  EXPECT_FALSE(isVehicleAvailable(-1));
  std::vector<std::string> log;
  cocos2d::CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
  for (int index : {1, 34, -3}) {
    selectedCarIndex = index;
    log.clear();
    std::unique_ptr<PlayerCar> car(
        createVehicle(index, &vw.physics, nullptr, nullptr, &stage, CCPoint(index * 10.0f, 0.0f), false));
    ASSERT_NE(dynamic_cast<PlayerCarJeep*>(car.get()), nullptr) << index;
    EXPECT_EQ(selectedCarIndex, 1);
    EXPECT_EQ(car->vehicleIndex, 1);
    if (index == 1) {
      EXPECT_TRUE(log.empty());
    } else {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find(std::to_string(index)), std::string::npos) << log[0];
    }
  }
  cocos2d::CCLogSetSink(nullptr);
}

TEST_F(JeepTest, ACorruptStoredLevelBuildsAndDrivesWithoutACrash) {
  auto* store = cocos2d::CCUserDefault::sharedUserDefault();
  for (const char* key : {"jeep_engine", "jeep_suspension", "jeep_tires", "jeep_awd"})
    store->setIntegerForKey(key, 2147483647);
  carCatalog.clear();
  CarCatalog::build();
  EXPECT_EQ(carCatalog[1].upgrades[0].level, 2147483647);  // kept as stored
  vw.addFlatGround();
  PlayerCarJeep& jeep = make();
  vw.drive(Pedal::gas, 3.0);
  EXPECT_TRUE(std::isfinite(jeep.chassisBody->GetPosition().x));
  EXPECT_TRUE(std::isfinite(jeep.motorSpeed));
  EXPECT_GT(jeep.chassisBody->GetPosition().x, 5.0f);
}

}  // namespace
