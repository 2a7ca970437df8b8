// The trophy truck: engine steps spread over the engine upgrade's range, the
// suspension's jump in frequency, the back-out drive torque and how little
// of it reaches the wheels in the air, the drawn swing arm, the roof that
// breaks at exactly 0, the flutter and the tail smoke.
#include <algorithm>
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "foundation/Easing.h"
#include "roof_cage_support.h"
#include "vehicles/cars/PlayerCarTrophyTruck.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using roof_cage_test::tuned;
using vehicle_test::VehicleWorld;

namespace {

constexpr int kTrophy = PlayerCarTrophyTruck::kIndex;
constexpr float kStep = 1.0f / 60.0f;

class TrophyTruckTest : public RoofCageTest {
 protected:
  PlayerCarTrophyTruck& floating(VehicleWorld& w) { return floatingCar<PlayerCarTrophyTruck>(w); }
};

TEST_F(TrophyTruckTest, EngineStepsSpreadOverTheUpgradesRange) {
  struct Case {
    int engine, speedSteps, boostSteps;
  };
  // With the catalogue's top engine level 16.
  for (const Case& c : {Case{1, 0, 0}, Case{4, 3, 2}, Case{5, 3, 3}, Case{8, 6, 5}, Case{16, 12, 10}}) {
    setLevel(kTrophy, 0, c.engine);
    VehicleWorld w;
    PlayerCarTrophyTruck& car = make<PlayerCarTrophyTruck>(w);
    SCOPED_TRACE(c.engine);
    EXPECT_EQ(car.speedSteps, c.speedSteps);
    EXPECT_EQ(car.boostSteps, c.boostSteps);
    EXPECT_FLOAT_EQ(car.motorSpeed, tuned(25.0f, 1.04f, c.speedSteps));
    EXPECT_FLOAT_EQ(car.maxBoost, tuned(1.0f, 1.15f, c.boostSteps));
    EXPECT_FLOAT_EQ(car.turboRate, tuned(2.8f, 1.1f, c.boostSteps));
    EXPECT_FLOAT_EQ(car.getTuningA(), car.motorSpeed * 0.55f);
    w.car = nullptr;
  }
  setLevel(kTrophy, 0, 16);
  VehicleWorld w;
  PlayerCarTrophyTruck& top = make<PlayerCarTrophyTruck>(w);
  EXPECT_NEAR(top.motorSpeed, 40.03f, 0.01f);
  EXPECT_NEAR(top.maxBoost, 4.046f, 0.001f);
  w.car = nullptr;
}

TEST_F(TrophyTruckTest, SuspensionTiresAndFuelAtTheirLevels) {
  struct Case {
    int suspension, tires, fuel;
    float frequency;
  };
  for (const Case& c : {Case{1, 1, 1, 3.8f}, Case{9, 5, 7, 3.8f}, Case{10, 25, 20, 4.8f}, Case{15, 12, 3, 4.8f}}) {
    setLevel(kTrophy, 1, c.suspension);
    setLevel(kTrophy, 2, c.tires);
    setLevel(kTrophy, 3, c.fuel);
    VehicleWorld w;
    PlayerCarTrophyTruck& car = make<PlayerCarTrophyTruck>(w);
    SCOPED_TRACE(c.suspension);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(car.rearJoint), c.frequency);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(car.frontJoint), tuned(0.19f, 1.11f, c.suspension));
    EXPECT_FLOAT_EQ(car.frontWheel->GetFixtureList()->GetFriction(), tuned(1.35f, 1.115f, c.tires));
    EXPECT_NEAR(car.getFuelConsumptionFactor(), 1.65f - 0.9f * static_cast<float>(c.fuel) / 21.0f, 1e-6f);
    w.car = nullptr;
  }
  // The centre moves back 0.1 and down 0.045 a level, the inertia about the
  // body origin stays.
  b2MassData low, high;
  for (auto [level, out] : {std::pair{1, &low}, std::pair{15, &high}}) {
    setLevel(kTrophy, 1, level);
    VehicleWorld w;
    make<PlayerCarTrophyTruck>(w).chassisBody->GetMassData(out);
    w.car = nullptr;
  }
  EXPECT_NEAR(low.center.y - high.center.y, 14 * 0.045f, 1e-5f);
  EXPECT_FLOAT_EQ(low.center.x, high.center.x);
  EXPECT_FLOAT_EQ(low.I, high.I);
}

TEST_F(TrophyTruckTest, BodiesJointsAndTheSwingArm) {
  VehicleWorld w;
  PlayerCarTrophyTruck& car = make<PlayerCarTrophyTruck>(w, 10.0f, 2.0f);
  const b2Vec2 p(10.0f, 5.0f);
  EXPECT_NEAR(car.chassisBody->GetPosition().y, p.y + 1.45f, 1e-5f);
  EXPECT_NEAR(car.rearWheel->GetPosition().x, p.x - 2.1f, 1e-5f);
  EXPECT_NEAR(car.frontWheel->GetPosition().y, p.y + 0.15f, 1e-5f);
  EXPECT_NEAR(car.roofBody->GetPosition().x, p.x + 0.07f, 1e-5f);
  EXPECT_NEAR(car.roofBody->GetPosition().y, p.y + 1.7f, 1e-5f);
  EXPECT_EQ(car.swingArmBody->GetFixtureList()->GetFilterData().categoryBits, 0x2000);
  EXPECT_EQ(car.swingArmBody->GetJointList(), nullptr) << "the swing arm is placed, not jointed";
  EXPECT_FLOAT_EQ(car.rearJoint->GetLocalAxisA().x, 0.0f);
  EXPECT_EQ(car.roofWeld->GetStiffness(), 0.0f);
  EXPECT_FLOAT_EQ(car.airTorque, 50.0f);
  EXPECT_EQ(car.dirtLimits[1], 400);
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.55f);
  EXPECT_FLOAT_EQ(car.getTotalMass(), car.rearWheel->GetMass() + car.chassisBody->GetMass() +
                                          car.frontWheel->GetMass() + car.swingArmBody->GetMass() +
                                          car.roofBody->GetMass());
  // Every update lays the arm between the chassis origin and the rear
  // wheel, 20 degrees below that line.
  car.chassisBody->SetTransform(car.chassisBody->GetPosition(), 0.3f);
  car.update(kStep);
  const b2Vec2 origin = car.chassisBody->GetPosition(), wheel = car.rearWheel->GetPosition();
  const b2Vec2 mid = 0.5f * (origin + wheel);
  EXPECT_NEAR(car.swingArmBody->GetPosition().x, mid.x, 1e-5f);
  EXPECT_NEAR(car.swingArmBody->GetPosition().y, mid.y, 1e-5f);
  const b2Vec2 d = car.chassisBody->GetLocalVector(origin - wheel);
  EXPECT_NEAR(car.swingArmBody->GetAngle(), std::atan2(d.y, d.x) + 0.3f - 0.3490658f, 1e-5f);
  w.car = nullptr;
}

TEST_F(TrophyTruckTest, DriveTorqueFollowsTheBackOutCurveAndAlmostVanishesInTheAir) {
  VehicleWorld w;
  PlayerCarTrophyTruck& car = floating(w);
  car.boost = 0.5f;
  for (float speed : {0.0f, 5.0f, car.motorSpeed - 0.5f, car.motorSpeed + 1.0f}) {
    const float c = std::clamp(car.motorSpeed - speed, 0.0f, 1.0f);
    // The torque term as the car has it: top speed minus |w| / top speed.
    const float x = 0.008f * c * (car.motorSpeed - speed / car.motorSpeed);
    const float u = std::clamp(x, 0.0f, 1.0f) - 1.0f;
    const float expected = (1.0f + u * u * (2.7f * u + 1.7f)) * 0.5f * 38.0f * 1.0f;
    car.rearWheel->SetAngularVelocity(-speed);
    car.frontWheel->SetAngularVelocity(-speed);
    car.airFrames = 0;
    car.onGas();
    EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), expected, 1e-4f) << speed;
    EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), -car.motorSpeed);
    car.airFrames = 1;
    car.onGas();
    EXPECT_NEAR(car.frontJoint->GetMaxMotorTorque(), 0.008f * expected, 1e-5f) << "one frame in the air";
  }
  // Air control only after more than 6 frames: compare a step with and without.
  auto turn = [&](int frames) {
    VehicleWorld air;
    PlayerCarTrophyTruck& flying = floating(air);
    flying.airFrames = frames;
    flying.beginFrameForces();
    flying.onGas();
    flying.applyFrameForces();
    air.box2d.step(kStep, 8, 3);
    const float spin = flying.chassisBody->GetAngularVelocity();
    air.car = nullptr;
    return spin;
  };
  EXPECT_NEAR(turn(6), turn(5), 1e-6f);
  EXPECT_GT(turn(7), turn(6) + 0.01f);
  // The brake holds with 20 (1 after 5 air frames) and reverses below 2.5.
  car.chassisBody->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
  car.airFrames = 0;
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 20.0f);
  car.airFrames = 6;
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 1.0f);
  car.chassisBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), car.motorSpeed);
  EXPECT_EQ(car.throttleState, 1);
  car.onPedalsReleased();
  EXPECT_EQ(car.rearJoint->GetMaxMotorTorque(), 0.0f);
  w.car = nullptr;
}

TEST_F(TrophyTruckTest, RoofBreaksAtExactlyZeroAndTheCrashSoundOnlyPastIt) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  struct Case {
    float blow;
    bool breaks;
    int crash01;
  };
  for (const Case& c : {Case{29.0f, false, 0}, Case{30.0f, true, 0}, Case{31.0f, true, 1}}) {
    AudioTestSeam::clearRecordedCalls();
    VehicleWorld w;
    PlayerCarTrophyTruck& car = floating(w);
    car.onImpact(64, car.roofBody, c.blow);
    SCOPED_TRACE(c.blow);
    EXPECT_GE(car.roofHealth, 0.0f);
    car.update(kStep);
    EXPECT_EQ(car.roofWeld == nullptr, c.breaks);
    EXPECT_EQ(plays("audio/crash01.ogg"), c.crash01);
    EXPECT_EQ(plays("audio/crash02.ogg"), c.breaks ? 1 : 0);
    if (c.breaks) {
      EXPECT_FLOAT_EQ(car.roofRemoveTimer, 6.0f);
      car.onImpact(64, car.roofBody, 5.0f);
      EXPECT_EQ(car.roofHealth, 0.0f) << "a broken roof takes no more";
    }
    w.car = nullptr;
  }
  soundEnabled = false;
}

TEST_F(TrophyTruckTest, FlutterOnTheFirstFrameOffTheGasAfterABoostedPull) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  setLevel(kTrophy, 0, 16);
  VehicleWorld w;
  PlayerCarTrophyTruck& car = floating(w);
  car.boost = 1.0f;
  car.throttleTime = 0.3f;
  AudioTestSeam::clearRecordedCalls();
  car.throttleState = 0;
  car.update(kStep);
  car.update(kStep);
  EXPECT_EQ(plays("audio/turbo-flutter.ogg"), 1) << "only the first frame";
  // Letting go and pressing again within a frame resets the timer.
  car.throttleState = 1;
  car.throttleTime = 0.2f;
  car.update(kStep);
  car.throttleState = 0;
  car.update(kStep);
  car.throttleState = 1;
  car.update(kStep);
  car.throttleState = 0;
  AudioTestSeam::clearRecordedCalls();
  car.update(kStep);
  EXPECT_EQ(plays("audio/turbo-flutter.ogg"), 0);
  EXPECT_NEAR(car.getRpmMeterValue(), car.rpm * 1.09f, 1e-5f);
  soundEnabled = false;
  w.car = nullptr;
}

TEST_F(TrophyTruckTest, TailSmokeFollowsTheBoostAndStopsWithTheEngine) {
  if (!withSprites()) GTEST_SKIP() << "no GL context";
  VehicleWorld w;
  PlayerCarTrophyTruck& car = floating(w);
  ASSERT_NE(car.smokeEmitter, nullptr);
  car.boost = car.maxBoost;
  car.throttleState = 1;
  car.update(kStep);
  EXPECT_NEAR(car.smokeEmitter->getEmissionRate(), 125.0f, 1e-3f);
  const b2Vec2 tail = car.chassisBody->GetWorldPoint(b2Vec2(-3.5f, -0.3f));
  EXPECT_NEAR(car.smokeEmitter->getSourcePosition().x, tail.x, 1e-4f);
  car.stopEngineSound();
  car.boost = 2.0f;
  car.update(kStep);
  EXPECT_EQ(car.smokeEmitter->getEmissionRate(), 0.0f);
  EXPECT_NEAR(car.smokeEmitter->getEndSize(), 0.85f + 0.3f * std::clamp(0.1f * car.boost, 0.0f, 1.0f), 1e-5f)
      << "the size still follows the boost";
  w.car = nullptr;
}

}  // namespace
