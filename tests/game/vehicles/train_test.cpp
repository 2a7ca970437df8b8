// The kiddie train's locomotive: tuning at the edge levels, bodies and
// joints, heat with the pedal, in lava and in other liquids, the overheat's
// loop, HUD lamp, fuel-bar blink and fuel cost, the turbo, drive, brake and
// reverse, downforce, soot and its cap, the camera and the whistle, and the
// same mid-air turn at any frame rate.
#include <b2compat/b2compat.h>

#include <cmath>
#include <memory>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "conveyor_belt.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "special_test_support.h"
#include "special_vehicles_support.h"
#include "train_test_support.h"
#include "vehicles/core/VehicleFactory.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;
using vehicle_test::callsOf;

namespace {

using train_test::TrainFixture;
using train_test::kTrainStep;

TEST(TrainTuningTest, LevelsStageAndClimateGiveTheTableValues) {
  struct Case {
    const char* name;
    std::array<int, 4> levels;
    int stageId, climate;
    float damping, topSpeed, friction, heat, turboMax, turboRise, fuel;
  };
  const Case cases[] = {
      {"level 1", {1, 1, 1, 1}, 1, 1, 0.333f, 21.0f, 0.3345f, 0.0575f, 0.4945f, 0.3f, 1.46f},
      {"each maximum", {16, 14, 25, 25}, 1, 1, 1.2933f, 43.657f, 4.5597f, 0.17f, 4.0237f, 1.2532f, 0.5f},
      {"coaster tyres", {1, 1, 25, 1}, 20, 1, 0.333f, 21.0f, 19.001f, 0.0575f, 0.4945f, 0.3f, 1.46f},
      {"coaster level 1", {1, 1, 1, 1}, 20, 1, 0.333f, 21.0f, 1.3938f, 0.0575f, 0.4945f, 0.3f, 1.46f},
      {"hot stage", {16, 1, 1, 1}, 1, 0, 0.333f, 43.657f, 0.3345f, 0.17f * 1.25f, 4.0237f, 1.2532f, 1.46f},
      {"cold stage", {1, 1, 1, 1}, 1, 2, 0.333f, 21.0f, 0.3345f, 0.0575f * 0.5f, 0.4945f, 0.3f, 1.46f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TrainTuning t = TrainTuning::forLevels(c.levels, c.stageId, c.climate);
    EXPECT_FLOAT_EQ(t.springFrequency, 5.0f);
    EXPECT_NEAR(t.springDamping, c.damping, 1e-3f);
    EXPECT_NEAR(t.topSpeed, c.topSpeed, 1e-2f);
    EXPECT_NEAR(t.wheelFriction, c.friction, 2e-3f);
    EXPECT_NEAR(t.heatRate, c.heat, 1e-5f);
    EXPECT_NEAR(t.turboMax, c.turboMax, 1e-3f);
    EXPECT_NEAR(t.turboRise, c.turboRise, 1e-3f);
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-5f);
    EXPECT_FLOAT_EQ(t.driveTorque, 35.0f);
    EXPECT_FLOAT_EQ(t.frontShare, 0.4f);
    EXPECT_FLOAT_EQ(t.wheelRadius, 0.45f);
  }
}

TEST_F(TrainFixture, TheFactoryBuildsTheTrainAtIndex29) {
  EXPECT_TRUE(isVehicleAvailable(PlayerCarTrain::kIndex));
  selectedCarIndex = PlayerCarTrain::kIndex;
  std::unique_ptr<PlayerCar> car(
      createVehicle(PlayerCarTrain::kIndex, &vw.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 0), false));
  ASSERT_NE(dynamic_cast<PlayerCarTrain*>(car.get()), nullptr);
  EXPECT_EQ(selectedCarIndex, PlayerCarTrain::kIndex);  // no Jeep fallback
  EXPECT_EQ(car->vehicleIndex, 29);
}

TEST_F(TrainFixture, LocomotiveBodiesJointsAndFieldsAsSpecified) {
  for (bool top : {false, true}) {
    SCOPED_TRACE(top);
    if (top) setLevels(PlayerCarTrain::kIndex, 16, 14, 25, 25);
    VehicleWorld own;
    PlayerCarTrain& car = build(own, stage);
    // p = spawn + (0, 3.5).
    EXPECT_NEAR(car.chassisBody->GetPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(car.chassisBody->GetPosition().y, 4.5f, 1e-5f);
    EXPECT_TRUE(car.chassisBody->IsBullet());
    // The hull's area 2.12345 at density 0.8; its centroid moved 0.2 forward, y to -0.3.
    b2MassData hull;
    car.chassisBody->GetFixtureList()->GetShape()->ComputeMass(&hull, 0.8f);
    EXPECT_NEAR(car.chassisBody->GetMass(), hull.mass, 1e-5f);
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().x, hull.center.x + 0.2f, 1e-5f);
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().y, -0.3f, 1e-5f);
    // The inertia about the body origin is kept.
    EXPECT_NEAR(car.chassisBody->GetInertia(), hull.I, 1e-3f);
    EXPECT_EQ(car.chassisBody->GetFixtureList()->GetFilterData().categoryBits, 8);
    EXPECT_EQ(car.chassisBody->GetFixtureList()->GetFilterData().maskBits, car.getChassisMask() | 0x800);
    EXPECT_NEAR(car.rearWheel->GetPosition().x, -0.82f, 1e-5f);
    EXPECT_NEAR(car.frontWheel->GetPosition().x, 0.93f, 1e-5f);
    for (b2Body* wheel : {car.rearWheel, car.frontWheel}) {
      EXPECT_NEAR(wheel->GetPosition().y, 3.6f, 1e-5f);
      EXPECT_NEAR(wheel->GetMass(), 0.5f * b2_pi * 0.45f * 0.45f, 1e-5f);
      EXPECT_FLOAT_EQ(wheel->GetFixtureList()->GetFriction(), car.tuning.wheelFriction);
      EXPECT_EQ(wheel->GetFixtureList()->GetFilterData().maskBits, car.getWheelMask());
    }
    for (b2WheelJoint* joint : {car.rearJoint, car.frontJoint}) {
      EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 5.0f);
      EXPECT_NEAR(b2compat::springDampingRatio(joint), car.tuning.springDamping, 1e-6f);
      EXPECT_TRUE(joint->IsMotorEnabled());
      EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
      EXPECT_EQ(joint->GetBodyA(), car.chassisBody);
    }
    EXPECT_FLOAT_EQ(car.airTorque, 60.0f);
    EXPECT_FLOAT_EQ(car.liquidDamping, 6.0f);
    EXPECT_FLOAT_EQ(car.buoyancyForce, 0.0f);
    EXPECT_FLOAT_EQ(car.fireOffsets[0].x, -1.0f);
    EXPECT_FLOAT_EQ(car.fireOffsets[4].x, 1.0f);
    EXPECT_FLOAT_EQ(car.fireStrengths[1], 4.0f);
    EXPECT_FLOAT_EQ(car.fireMaxAlphas[3], 0.2f);
    EXPECT_EQ(car.dirtLimits[0], 2600);
    EXPECT_FLOAT_EQ(car.cameraOffsetX, -200.0f);
    EXPECT_EQ(car.attachedCarriages, 2);
    EXPECT_FLOAT_EQ(car.getNitroForceScale(), 63.25f);
    EXPECT_FLOAT_EQ(car.getTuningA(), 0.45f * 0.7f * car.tuning.topSpeed);
    EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.45f);
    EXPECT_FLOAT_EQ(car.getFuelConsumptionFactor(), car.tuning.fuelFactor);
    EXPECT_FLOAT_EQ(car.getFactorA(), 0.35f);
    EXPECT_STREQ(car.getRefuelSound(), "audio/train-whistle.ogg");
    EXPECT_TRUE(car.hasHeatMeter());
    EXPECT_FLOAT_EQ(car.getHeatWarningLevel(), 2.7f);
    EXPECT_NE(car.headBody, nullptr);
    own.car = nullptr;
    trains.clear();
  }
}

// Holds the gas pedal state (no world steps) for the given updates.
void holdTrainPedal(PlayerCarTrain& car, int updates, int throttle = 1, int contacts = 0) {
  for (int i = 0; i < updates; ++i) {
    car.throttleState = throttle;
    car.frontContacts |= contacts;
    car.update(kTrainStep);
  }
}

TEST_F(TrainFixture, HeatReachesTheThresholdAfterTheSpecifiedTimes) {
  struct Case {
    const char* name;
    int engine, climate;
    float seconds;
  };
  const Case cases[] = {{"engine 1", 1, 1, 15.65f}, {"engine 16", 16, 1, 5.29f}, {"engine 16, hot", 16, 0, 4.24f},
                        {"engine 1, cold", 1, 2, 31.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setLevels(PlayerCarTrain::kIndex, c.engine, 1, 1, 1);
    train_test::ClimateStage on;
    on.climate = c.climate;
    VehicleWorld own;
    PlayerCarTrain& car = build(own, on);
    int updates = 0;
    while (!car.isWarningLightOn() && updates < 5000) holdTrainPedal(car, 1), ++updates;
    EXPECT_NEAR(static_cast<float>(updates) * kTrainStep, c.seconds, 0.03f);
    own.car = nullptr;
    trains.clear();
  }
}

TEST_F(TrainFixture, HeatCoolsWhenReleasedStaysInLavaAndFallsInOtherLiquids) {
  struct Case {
    const char* name;
    int liquidKind;
    int throttle;
    float perSecond;
  };
  const float rate = TrainTuning::forLevels({1, 1, 1, 1}, 1, 1).heatRate;
  const Case cases[] = {{"released", 0, 0, -0.8f},
                        {"released in lava", 2, 0, 0.0f},
                        {"released in water", 1, 0, -1.8f},
                        {"gas in water", 1, 1, rate - 1.0f},
                        {"gas in lava", 2, 1, rate + 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    train_test::ClimateStage on;
    on.liquid = c.liquidKind;
    VehicleWorld own;
    PlayerCarTrain& car = build(own, on);
    car.heatLevel = 0.5f;
    holdTrainPedal(car, 15, c.throttle, c.name[0] == 'r' && c.liquidKind == 0 ? 0 : PlayerCar::kLiquidBit);
    EXPECT_NEAR(car.heatLevel, 0.5f + c.perSecond * 0.25f, 1e-4f);
    own.car = nullptr;
    trains.clear();
  }
}

TEST_F(TrainFixture, OverheatLightsTheLampBlinksTheFuelBarAndCostsStepsOfFuel) {
  struct Case {
    float heat;
    bool lamp, blink;
    float fuelCost;
  };
  const Case cases[] = {{0.89f, false, false, 0.0f}, {0.9f, true, false, 0.0f},  {0.91f, true, true, 0.0f},
                        {0.93f, true, true, 0.02f},  {0.95f, true, true, 0.04f}, {0.99f, true, true, 0.08f},
                        {1.0f, true, true, 0.08f}};
  PlayerCarTrain& car = build(vw, stage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heat);
    car.heatLevel = c.heat;
    vw.run.fuel = 50.0f;
    EXPECT_EQ(car.getBoostMeterValue() >= car.getHeatWarningLevel(), c.lamp);
    EXPECT_EQ(car.isWarningLightOn(), c.blink);
    car.updateOverheatFire();
    EXPECT_NEAR(vw.run.fuel, 50.0f - c.fuelCost, 1e-5f);
  }
  // Without a run the overheat costs nothing; with the engine off nothing either.
  car.heatLevel = 1.0f;
  car.gameLayer = nullptr;
  car.updateOverheatFire();
  car.gameLayer = &vw.run;
  car.stopEngineSound();
  vw.run.fuel = 50.0f;
  car.updateOverheatFire();
  EXPECT_FLOAT_EQ(vw.run.fuel, 50.0f);
}

TEST_F(TrainFixture, TheOverheatLoopFollowsTheThresholdWithSoundOnAndNeverPlaysWithSoundOff) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    soundEnabled = sound;
    AudioTestSeam::startRecording();
    AudioTestSeam::clearRecordedCalls();
    VehicleWorld own;
    PlayerCarTrain& car = build(own, stage);
    const auto plays = [] {
      std::vector<std::string> files;
      for (const auto& call : callsOf(AudioCallKind::PlayEffect)) files.push_back(call.file);
      return files;
    };
    if (sound) {
      ASSERT_EQ(plays(), (std::vector<std::string>{"audio/engine-train.ogg", "audio/engine-train-turbo.ogg"}));
      EXPECT_FLOAT_EQ(callsOf(AudioCallKind::PlayEffect)[1].rate, 1.001f);
    } else {
      EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
    }
    AudioTestSeam::clearRecordedCalls();
    car.heatLevel = 0.95f;
    holdTrainPedal(car, 3);
    EXPECT_EQ(car.overheatLoop().playing(), sound);
    if (sound) {
      ASSERT_EQ(plays(), (std::vector<std::string>{"audio/engine-overheat.ogg"}));
      const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
      const unsigned id = car.overheatLoop().id();
      float last = -1.0f;
      for (const auto& v : volumes)
        if (v.id == id) last = v.volume;
      EXPECT_NEAR(last, std::clamp((car.heatLevel - 0.9f) * 7.5f, 0.0f, 1.0f), 1e-4f);
    }
    // Let go: it cools under the line within 0.125 s and the loop stops.
    AudioTestSeam::clearRecordedCalls();
    holdTrainPedal(car, 12, 0);
    EXPECT_FALSE(car.overheatLoop().playing());
    EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), sound ? 1u : 0u);
    car.stopEngineSound();
    AudioTestSeam::stopRecording();
    own.car = nullptr;
    trains.clear();
  }
}

TEST_F(TrainFixture, TurboBuildsOncePerUpdateDecaysWithTimeAndStaysUnderItsMaximum) {
  PlayerCarTrain& car = build(vw, stage);
  const float rise = car.tuning.turboRise;
  holdTrainPedal(car, 1);
  EXPECT_NEAR(car.turboLevel, 0.35f * rise / 60.0f, 1e-6f);
  // Not scaled by the step time: a long step builds as much.
  car.throttleState = 1;
  const float t = car.turboLevel;
  car.update(0.5f);
  EXPECT_NEAR(car.turboLevel, t + (0.75f * t + 0.35f) * rise / 60.0f, 1e-6f);
  holdTrainPedal(car, 20000);
  EXPECT_FLOAT_EQ(car.turboLevel, car.tuning.turboMax);
  const float full = car.turboLevel;
  holdTrainPedal(car, 1, 0);
  EXPECT_NEAR(car.turboLevel, full - (1.45f * full * kTrainStep + 0.05f * kTrainStep), 1e-5f);
  holdTrainPedal(car, 2000, 0);
  EXPECT_FLOAT_EQ(car.turboLevel, 0.0f);
}

TEST_F(TrainFixture, GasBrakeAndReverseSetTheMotorsWithTheBeltThreshold) {
  PlayerCarTrain& car = build(vw, stage);
  car.turboLevel = 0.5f;
  car.locoAirFrames = 0;
  car.airFrames = 0;
  car.onGas();
  const float top = car.tuning.topSpeed;
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 35.0f * 0.6f * 1.0f * (2.0f * 0.5f + 0.25f));
  EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 35.0f * 0.4f * 1.0f * (2.0f * 0.5f + 0.5f));
  EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), -top);
  EXPECT_EQ(car.throttleState, 1);
  // A wheel within 1 rad/s of the top speed gets less; one in the air a quarter.
  car.rearWheel->SetAngularVelocity(-(top - 0.5f));
  car.locoAirFrames = 1;
  car.onGas();
  EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), 0.25f * 35.0f * 0.6f * 0.5f * 1.25f, 1e-4f);
  car.rearWheel->SetAngularVelocity(0.0f);
  car.locoAirFrames = 0;
  // Brake above 2.5 m/s holds with 20 (1 after five loco air frames).
  special_test::setCarVelocity(vw.world(), car, b2Vec2(3.0f, 0.0f));
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 20.0f);
  EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), 0.0f);
  EXPECT_EQ(car.throttleState, 0);
  car.locoAirFrames = 6;
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 1.0f);
  car.locoAirFrames = 0;
  // Below it the train reverses.
  special_test::setCarVelocity(vw.world(), car, b2Vec2(2.0f, 0.0f));
  car.frontWheel->SetAngularVelocity(top - 0.5f);
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 35.0f * 0.6f * 1.0f * (0.7f * 0.5f + 0.3f));
  EXPECT_NEAR(car.frontJoint->GetMaxMotorTorque(), 35.0f * 0.4f * std::pow(0.5f, 4.05f) * (0.5f * 0.5f + 0.5f),
              1e-5f);
  EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), top);
  EXPECT_EQ(car.throttleState, 1);
  // A belt touching the front wheel sets the threshold to its speed.
  stage.belts = true;
  vehicle_test::ConveyorBelt belt(5.0f);
  b2BodyDef def;
  def.position = car.frontWheel->GetPosition() - b2Vec2(0.0f, 0.94f);
  b2Body* beltBody = vw.world()->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(beltBody, &belt);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2FixtureDef beltFixture;
  beltFixture.shape = &box;
  beltFixture.filter.categoryBits = 64;
  beltBody->CreateFixture(&beltFixture);
  vw.box2d.step(kTrainStep, 8, 3);
  float speed = 0.0f;
  ASSERT_TRUE(car.findBeltSpeed(car.frontWheel, speed));
  special_test::setCarVelocity(vw.world(), car, b2Vec2(4.0f, 0.0f));
  car.onBrake();
  EXPECT_EQ(car.throttleState, 1);  // 4 m/s is under the belt's 5
  stage.belts = false;
  car.onBrake();
  EXPECT_EQ(car.throttleState, 0);  // and over the plain 2.5
  // A brake in the air marks the air brake; the ground clears it.
  car.airFrames = 1;
  car.onBrake();
  EXPECT_TRUE(car.airBrakeFlag);
  car.rearContacts = 64;
  car.update(kTrainStep);
  EXPECT_FALSE(car.airBrakeFlag);
  EXPECT_EQ(car.airFrames, 0);
  car.setAngularDamping(0.5f);
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 5.0f);
  car.onPedalsReleased();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_EQ(car.throttleState, 0);
}

TEST_F(TrainFixture, DownforcePressesTheLocomotiveAndEveryCarriageWithABody) {
  PlayerCarTrain& car = build(vw, stage);
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  const auto press = [&] {
    special_test::setCarVelocity(vw.world(), car, b2Vec2(20.0f, 0.0f));
    const b2Vec2 before = vehicle_test::totalMomentum(vw.world());
    car.applyDownforce();
    vw.box2d.step(kTrainStep, 8, 3);
    return (vehicle_test::totalMomentum(vw.world()) - before).y / kTrainStep;
  };
  // At 20 m/s straight ahead: heading term 0.75, speed term 17.
  const float loco = 0.75f * 17.0f * 1.5f;
  const float carriage = 0.75f * 17.0f * 0.65f * 3.5f;
  EXPECT_NEAR(press(), -(loco + 2.0f * carriage), 0.05f);
  // A detached carriage still gets it; a removed one does not.
  car.detachCarriage(*car.carriages[1]);
  EXPECT_NEAR(press(), -(loco + 2.0f * carriage), 0.05f);
  car.removeCarriage(*car.carriages[1]);
  EXPECT_NEAR(press(), -(loco + carriage), 0.05f);
  // Sliding sideways: nothing.
  special_test::setCarVelocity(vw.world(), car, b2Vec2(0.0f, 20.0f));
  const b2Vec2 before = vehicle_test::totalMomentum(vw.world());
  car.applyDownforce();
  vw.box2d.step(kTrainStep, 8, 3);
  EXPECT_NEAR((vehicle_test::totalMomentum(vw.world()) - before).x, 0.0f, 1e-4f);
}

TEST_F(TrainFixture, SootSettlesAtFullPowerAndSpeedUpToTheStagesCap) {
  struct Case {
    bool night;
    int cap;
  };
  for (const Case c : {Case{false, 300}, Case{true, 150}}) {
    SCOPED_TRACE(c.night);
    train_test::ClimateStage on;
    on.night = c.night;
    train_test::DirtScreen dirt;
    VehicleWorld own;
    PlayerCarTrain& car = build(own, on);
    ASSERT_TRUE(car.trainDirtEnabled);
    EXPECT_EQ(car.sootCap, c.cap);
    PlayerCarTrain::resetSootTicksForTests();
    car.enginePower = 1.0f;
    special_test::setCarVelocity(own.world(), car, b2Vec2(11.0f, 0.0f));
    for (int i = 0; i < 40; ++i) car.updateSmoke();
    EXPECT_EQ(car.trainSootAmount, 2);  // ticks 0 and 20
    EXPECT_EQ(PlayerCarTrain::sootTicks(), 40);
    car.heatLevel = 0.95f;
    car.updateSmoke();  // tick 40: one speck, and one for the heat
    EXPECT_EQ(car.trainSootAmount, 4);
    for (int i = 0; i < 2000; ++i) car.updateSmoke();
    EXPECT_EQ(car.trainSootAmount, c.cap);
    // Not at 10 m/s or below, nor under full power.
    car.trainSootAmount = 0;
    special_test::setCarVelocity(own.world(), car, b2Vec2(10.0f, 0.0f));
    car.updateSmoke();
    car.enginePower = 0.9f;
    special_test::setCarVelocity(own.world(), car, b2Vec2(11.0f, 0.0f));
    car.updateSmoke();
    EXPECT_EQ(car.trainSootAmount, 0);
    own.car = nullptr;
    trains.clear();
  }
}

TEST_F(TrainFixture, TheSootCounterLivesAcrossTrains) {
  PlayerCarTrain::resetSootTicksForTests();
  train_test::DirtScreen dirt;
  for (int run = 0; run < 2; ++run) {
    VehicleWorld own;
    PlayerCarTrain& car = build(own, stage);
    car.enginePower = 1.0f;
    special_test::setCarVelocity(own.world(), car, b2Vec2(11.0f, 0.0f));
    for (int i = 0; i < 10; ++i) car.updateSmoke();
    // Ten ticks each: the first train gets tick 0, the second none (10..19).
    EXPECT_EQ(car.trainSootAmount, run == 0 ? 1 : 0);
    own.car = nullptr;
    trains.clear();
  }
  EXPECT_EQ(PlayerCarTrain::sootTicks(), 20);
}

TEST_F(TrainFixture, TheCameraStandsBackPerCarriageAndEasesForwardAsTheyGo) {
  PlayerCarTrain& car = build(vw, stage);
  EXPECT_FLOAT_EQ(car.getCameraOffsetX(), -200.0f);
  car.detachCarriage(*car.carriages[1]);
  EXPECT_FLOAT_EQ(car.getCameraOffsetX(), -200.0f + 100.0f * 0.01f);
  car.detachCarriage(*car.carriages[0]);
  float x = car.cameraOffsetX;
  for (int i = 0; i < 3; ++i) {
    const float next = car.getCameraOffsetX();
    EXPECT_NEAR(next, x + (0.0f - x) * 0.01f, 1e-4f);
    x = next;
  }
  for (int i = 0; i < 2000; ++i) car.getCameraOffsetX();
  EXPECT_NEAR(car.cameraOffsetX, 0.0f, 1e-3f);
}

TEST_F(TrainFixture, RpmFollowsTheRearWheelAndTheLoopsFollowPowerAndTurbo) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  PlayerCarTrain& car = build(vw, stage);
  car.rearWheel->SetAngularVelocity(-20.0f);
  AudioTestSeam::clearRecordedCalls();
  holdTrainPedal(car, 1);
  const float target = 20.0f * 2.0f / 10.0f * 1.15f * 0.6f + 1.0f;
  EXPECT_NEAR(car.rpm, target * kTrainStep, 1e-3f);
  EXPECT_NEAR(car.getRpmMeterValue(), car.rpm * 1.6f, 1e-6f);
  EXPECT_NEAR(car.enginePower, 10.0f * kTrainStep, 1e-6f);
  bool engineVolume = false;
  for (const auto& v : callsOf(AudioCallKind::SetEffectVolume))
    if (v.id == car.engineLoop().id()) engineVolume = std::fabs(v.volume - (car.enginePower * 0.55f + 0.45f)) < 1e-5f;
  EXPECT_TRUE(engineVolume);
  // Engine off: the turbo loop ends once the turbo is under 0.25.
  car.turboLevel = 0.2f;
  car.stopEngineSound();
  car.startEngineSound();
  car.stopEngineSound();
  EXPECT_FALSE(car.turboLoop().playing());
  AudioTestSeam::stopRecording();
}

TEST_F(TrainFixture, TheSameMidAirTurnPerSecondAtEveryFrameRate) {
  const auto turns = vehicle_test::midAirTurns(
      [this](VehicleWorld& w) -> PlayerCar& {
        PlayerCarTrain& car = build(w, stage, 0.0f, 100.0f);
        car.airFrames = 50;
        car.locoAirFrames = 50;
        return car;
      },
      [this] { trains.clear(); });
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_GT(std::fabs(turns[1]), 0.05f);
  EXPECT_NEAR(turns[0], turns[1], std::fabs(turns[1]) * 0.05f);
  EXPECT_NEAR(turns[2], turns[1], std::fabs(turns[1]) * 0.05f);
}

TEST_F(TrainFixture, DrivesThirtySecondsWithTheLevellingDriver) {
  vw.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 1500.0f, 0.5f, stage.getGroundFriction(0));
  PlayerCarTrain& car = build(vw, stage, 0.0f, stage.getHeight(0.0f));
  for (int frame = 0; frame < 30 * 60; ++frame) vw.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
  EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
  EXPECT_TRUE(std::isfinite(car.chassisBody->GetPosition().y));
}

}  // namespace
