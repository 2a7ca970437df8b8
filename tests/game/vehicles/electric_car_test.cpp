// The electric car: tuning at both ends of its upgrades, its welded engine
// blocks and roof, the per-wheel motors, the charge's states (building,
// full, blow-off, recovery) with the glows and the heat warning, the sounds
// and the roof's health.
#include <algorithm>
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "foundation/Easing.h"
#include "roof_cage_support.h"
#include "vehicles/cars/PlayerCarElectricCar.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using roof_cage_test::tuned;
using vehicle_test::VehicleWorld;

namespace {

constexpr int kElectric = PlayerCarElectricCar::kIndex;
// One frame at 60 Hz, in seconds. The tests below pass it to the car's update and to the world's
// step alike, so expected growth and decay per update can be written as a rate times kStep.
constexpr float kStep = 1.0f / 60.0f;

// Holds the tests for the electric car on top of the shared roof and cage fixture, which supplies
// the level setters and the car builders used here.
class ElectricCarTest : public RoofCageTest {
 protected:
  // Builds the car through floatingCar and leaves the upgrade levels alone, so a test that depends
  // on given levels has to set them before this call.
  PlayerCarElectricCar& floating(VehicleWorld& w) { return floatingCar<PlayerCarElectricCar>(w); }
};

// Levels and stage are set first, then the car is built, and its figures are read with no update
// in between. The expected values are worked out again here from the four levels, so a change to a
// tuning formula in the car has to be repeated in this test.
TEST_F(ElectricCarTest, TuningAtTheFirstAndTheTopLevels) {
  struct Case {
    int rear, battery, tires, front;
    int stageIndex;
  };
  // The first two rows are the low and high ends. The uneven rows give the slots different levels,
  // so a formula that reads the wrong slot shows up. The last two rows use stage 16, where the
  // wheel friction is raised.
  const Case cases[] = {{1, 1, 1, 1, 1}, {18, 20, 16, 18, 1}, {18, 1, 1, 3, 1}, {1, 1, 1, 1, 16}, {5, 7, 9, 17, 16}};
  for (const Case& c : cases) {
    setLevel(kElectric, 0, c.rear);
    setLevel(kElectric, 1, c.battery);
    setLevel(kElectric, 2, c.tires);
    setLevel(kElectric, 3, c.front);
    selectedStageIndex = c.stageIndex;
    VehicleWorld w;
    PlayerCarElectricCar& car = make<PlayerCarElectricCar>(w);
    SCOPED_TRACE(testing::Message() << c.rear << "/" << c.battery << "/" << c.tires << "/" << c.front << " on "
                                    << c.stageIndex);
    // Worked in double and then narrowed, as the check is a tight one. Tires at 1 give 0.526, at
    // 16 give 0.916.
    const float r = static_cast<float>(0.5 + 0.026 * c.tires);
    EXPECT_FLOAT_EQ(car.rearWheelRadius, r);
    EXPECT_FLOAT_EQ(car.getWheelRadius(), r);
    // Small tires get a larger speed bonus. At tire level 1, t is 17/18 and the bonus is 20 x (1 -
    // cos 85°), about 18.26; at level 16, t is 1/9 and about 0.30 is left. From level 18 on, t is
    // held at 0 and the bonus is gone.
    const float t = std::clamp(1.0f - static_cast<float>(c.tires) / 18.0f, 0.0f, 1.0f);
    const float bonus = 20.0f * static_cast<float>(1.0 - std::cos(t * 3.14159265358979 / 2.0));
    EXPECT_NEAR(car.frontMotorSpeed, tuned(4.0f, 1.11f, c.front) + bonus, 1e-4f);
    EXPECT_NEAR(car.rearMotorSpeed, tuned(4.0f, 1.11f, c.rear) + bonus, 1e-4f);
    // The better of the two engines sets the friction, and the tire level has no part in it. Rear
    // 18 with front 3 gives 2.0; rear 5 with front 17 gives 1.889, which stage 16 raises by half
    // to 2.833.
    const float friction = 2.0f * static_cast<float>(std::max(c.rear, c.front)) / 18.0f;
    EXPECT_FLOAT_EQ(car.rearWheel->GetFixtureList()->GetFriction(), friction * (c.stageIndex == 16 ? 1.5f : 1.0f));
    // The rear level less one goes in here, so level 1 leaves the charge rate at its base of 0.8,
    // whereas the motor speeds above already count level 1 as a step.
    EXPECT_FLOAT_EQ(car.turboRate, tuned(0.8f, 1.08f, c.rear - 1));
    // Battery level 20 gives 1 - 0.35 x 20/21, about 0.667, so the car uses a third less fuel than
    // at a factor of 1.
    EXPECT_NEAR(car.getFuelConsumptionFactor(), 1.0f - 0.35f * static_cast<float>(c.battery) / 21.0f, 1e-6f);
    EXPECT_NEAR(car.getTuningA(), car.rearMotorSpeed * r, 1e-5f);
    // Engine blocks grow with their own engine's level.
    const b2Vec2 frontHalf = static_cast<b2PolygonShape*>(car.frontEngineBody->GetFixtureList()->GetShape())->m_vertices[2];
    // Box2D's SetAsBox puts the corner (+half width, +half height) at index 2, so that one vertex
    // gives both half sizes. Front level 18 makes them 0.68 and 0.38.
    EXPECT_NEAR(frontHalf.x, 0.5f + 0.01f * static_cast<float>(c.front), 1e-5f);
    EXPECT_NEAR(frontHalf.y, 0.2f + 0.01f * static_cast<float>(c.front), 1e-5f);
    // The rear block is checked by its density, from 0.15 at level 1 to 1.0 at level 18, so a
    // higher engine level also makes the car heavier.
    EXPECT_FLOAT_EQ(car.rearEngineBody->GetFixtureList()->GetDensity(), 0.1f + 0.05f * static_cast<float>(c.rear));
    w.car = nullptr;
  }
}

// Compares the chassis mass data of three cars that differ in the front engine alone. Level 17 has
// to match level 1 exactly, which shows that the shift comes in one jump at 18 and does not grow
// with the levels.
TEST_F(ElectricCarTest, WheelFrictionAtLevelOneAndTheCentreShiftOnlyAtTheTopEngineLevel) {
  b2MassData level1, level17, level18;
  for (auto [level, out] : {std::pair{1, &level1}, std::pair{17, &level17}, std::pair{18, &level18}}) {
    // Puts the other slots back to 1 on each pass, so a difference between the cars can come from
    // the front engine alone.
    setLevels(kElectric, 1);
    setLevel(kElectric, 3, level);  // the front engine
    VehicleWorld w;
    PlayerCarElectricCar& car = make<PlayerCarElectricCar>(w);
    // GetMassData copies the values out, so the comparison after the loop still holds once the
    // car's world is gone.
    car.chassisBody->GetMassData(out);
    if (level == 1) {
      EXPECT_NEAR(car.rearWheel->GetFixtureList()->GetFriction(), 2.0f / 18.0f, 1e-6f);
    }
    w.car = nullptr;
  }
  EXPECT_FLOAT_EQ(level17.center.x, level1.center.x);
  EXPECT_FLOAT_EQ(level17.center.y, level1.center.y);
  // At the top level the centre moves 0.13 forward and 0.4 down, while the mass stays as it was.
  EXPECT_NEAR(level18.center.x - level1.center.x, 0.13f, 1e-5f);
  EXPECT_NEAR(level18.center.y - level1.center.y, -0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(level18.mass, level1.mass);
  EXPECT_FLOAT_EQ(level18.I, level1.I) << "inertia kept about the body origin";
}

TEST_F(ElectricCarTest, BodiesWeldsAndTiltedWheelAxes) {
  VehicleWorld w;
  PlayerCarElectricCar& car = make<PlayerCarElectricCar>(w, 10.0f, 2.0f);
  // The point the car's parts are placed from lies 3 above the height handed to make: 2.0 becomes
  // 5.0.
  const b2Vec2 p(10.0f, 5.0f);
  EXPECT_NEAR(car.chassisBody->GetPosition().y, p.y + 1.0f, 1e-5f);
  EXPECT_NEAR(car.roofBody->GetPosition().x, p.x - 0.6f, 1e-5f);
  EXPECT_NEAR(car.roofBody->GetPosition().y, p.y + 1.8f, 1e-5f);
  EXPECT_NEAR(car.frontEngineBody->GetPosition().x, p.x + 1.4f - 0.004f, 1e-5f);
  EXPECT_NEAR(car.rearEngineBody->GetPosition().y, p.y + 0.56f, 1e-5f);
  EXPECT_NEAR(car.rearWheel->GetPosition().x, p.x - 1.35f, 1e-5f);
  EXPECT_NEAR(car.frontWheel->GetPosition().x, p.x + 1.2f, 1e-5f);
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 2.0f);
  EXPECT_EQ(car.frontEngineBody->GetFixtureList()->GetFilterData().maskBits, 0x3028);
  // The roof takes whatever mask the chassis reports, while the front engine block above has a
  // fixed mask of its own.
  EXPECT_EQ(car.roofBody->GetFixtureList()->GetFilterData().maskBits, car.getChassisMask());
  for (b2WeldJoint* weld : {car.roofWeld, car.frontEngineWeld, car.rearEngineWeld}) {
    ASSERT_NE(weld, nullptr);
    EXPECT_EQ(weld->GetBodyA(), car.chassisBody);
    EXPECT_EQ(weld->GetStiffness(), 0.0f) << "rigid";
    // The welds are anchored at the chassis's centre of mass rather than at the welded part, so
    // moving that centre before the welds are made moves their anchors too.
    EXPECT_NEAR(b2Distance(weld->GetAnchorA(), car.chassisBody->GetWorldCenter()), 0.0f, 1e-4f);
  }
  // The axes are stored as given, not as unit vectors.
  EXPECT_FLOAT_EQ(car.rearJoint->GetLocalAxisA().x, 0.3f);
  EXPECT_FLOAT_EQ(car.rearJoint->GetLocalAxisA().y, 1.0f);
  // The two axes lean towards each other going up, 0.3 sideways for each 1.0 of height. Their
  // length is about 1.044, so code that takes them for unit vectors would be out by that factor.
  EXPECT_FLOAT_EQ(car.frontJoint->GetLocalAxisA().x, -0.3f);
  for (b2WheelJoint* joint : {car.rearJoint, car.frontJoint}) {
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 8.0f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(joint), 2.0f);
  }
  const float all = car.chassisBody->GetMass() + car.rearWheel->GetMass() + car.frontWheel->GetMass() +
                    car.roofBody->GetMass() + car.frontEngineBody->GetMass() + car.rearEngineBody->GetMass();
  // Six bodies make up the total: chassis, two wheels, roof and two engine blocks. The driver is
  // not in the sum.
  EXPECT_FLOAT_EQ(car.getTotalMass(), all);
  EXPECT_FLOAT_EQ(car.airTorque, 100.0f);
  EXPECT_FLOAT_EQ(car.liquidDamping, 2.0f);
  EXPECT_EQ(car.dirtLimits[0], 4000);
  EXPECT_FALSE(car.allowsCape());
  car.setAngularDamping(9.0f);
  // A request for 9.0 leaves the damping at the 2.0 it was built with, so this car ignores
  // setAngularDamping.
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 2.0f);
  w.car = nullptr;
}

TEST_F(ElectricCarTest, GasGivesEachMotorItsOwnTopSpeedAndAirControlRampsIn) {
  VehicleWorld w;
  PlayerCarElectricCar& car = floating(w);
  car.boost = 1.5f;
  car.airFrames = 0;
  // Forward rolling is a negative angular velocity, so this wheel turns forwards 0.25 short of its
  // motor's top speed.
  car.rearWheel->SetAngularVelocity(-(car.rearMotorSpeed - 0.25f));  // 0.25 headroom
  car.frontWheel->SetAngularVelocity(0.0f);
  car.beginFrameForces();
  car.onGas();
  // The torque shrinks with the headroom left below one unit: 0.5 x 50 x 0.25 x 2.0 = 12.5 at the
  // rear. The front wheel stands still, its headroom counts as 1, and it gets 50.
  EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), 0.5f * 50.0f * 0.25f * 2.0f, 1e-3f);
  EXPECT_NEAR(car.frontJoint->GetMaxMotorTorque(), 0.5f * 50.0f * 1.0f * 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), -car.rearMotorSpeed);
  EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), -car.frontMotorSpeed);
  EXPECT_EQ(car.throttleState, 1);
  // A single frame off the ground is enough to cut the front torque from 50 to 12.5.
  car.airFrames = 1;
  car.onGas();
  EXPECT_NEAR(car.frontJoint->GetMaxMotorTorque(), 0.25f * 50.0f, 1e-3f) << "a quarter in the air";

  w.car = nullptr;

  // The chassis's turn after one step of gas at a given air frame count; the
  // wheel motors' reaction is the same in each, the air torque is not.
  auto turn = [&](int frames) {
    // A fresh world and car for each call, so no spin is carried from one air frame count to the
    // next.
    VehicleWorld air;
    PlayerCarElectricCar& flying = floating(air);
    flying.airFrames = frames;
    // The order matters: the frame's forces are begun, the pedal adds to them, they are applied,
    // and the world step then turns them into the spin that is read.
    flying.beginFrameForces();
    flying.onGas();
    flying.applyFrameForces();
    air.box2d.step(kStep, 8, 3);
    const float w = flying.chassisBody->GetAngularVelocity();
    air.car = nullptr;
    return w;
  };
  // Five air frames give no air torque yet, so this run measures the wheel motors' reaction, which
  // is then taken off the other runs.
  const float motorsOnly = turn(5);
  const float first = turn(6) - motorsOnly;
  EXPECT_GT(first, 0.0f) << "from the sixth air frame";
  // The ramp counts frames beyond the fifth, up to 16: frame 6 gives 1 part, frame 13 gives 8,
  // frame 21 gives 16, and frame 40 is still at 16.
  EXPECT_NEAR(turn(13) - motorsOnly, 8.0f * first, 0.02f * first) << "half way up the ramp";
  EXPECT_NEAR(turn(21) - motorsOnly, 16.0f * first, 0.02f * first) << "full after a quarter second";
  EXPECT_NEAR(turn(40) - motorsOnly, 16.0f * first, 0.02f * first);
}

TEST_F(ElectricCarTest, BrakeHoldsAboveTheThresholdAndReversesGentlyBelowIt) {
  VehicleWorld w;
  PlayerCarElectricCar& car = floating(w);
  car.airFrames = 0;
  struct Case {
    float speed;
    int airFrames;
    float hold;  // 0: reverses
  };
  // The speed has to be above 2.5 for the brake to hold, so exactly 2.5 reverses. It is the signed
  // speed: rolling back at 3.0 also reverses. Six air frames cut the holding torque from 120 to 6.
  for (const Case& c : {Case{2.6f, 0, 120.0f}, Case{2.6f, 6, 6.0f}, Case{2.5f, 0, 0.0f}, Case{-3.0f, 0, 0.0f}}) {
    car.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    // Standing wheels have their full headroom in reverse, so the torque checked below is not
    // reduced by it.
    car.rearWheel->SetAngularVelocity(0.0f);
    car.frontWheel->SetAngularVelocity(0.0f);
    car.airFrames = c.airFrames;
    car.boost = 1.0f;
    car.onBrake();
    SCOPED_TRACE(c.speed);
    if (c.hold > 0.0f) {
      EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), c.hold);
      EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), c.hold);
      EXPECT_EQ(car.rearJoint->GetMotorSpeed(), 0.0f);
      EXPECT_EQ(car.throttleState, 0);
    } else {
      EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), 50.0f * 0.5f * 1.0f, 1e-3f);
      EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), car.rearMotorSpeed);
      EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), car.frontMotorSpeed);
      // Reversing sets the same throttle state as the gas, while a holding brake leaves it at 0.
      EXPECT_EQ(car.throttleState, 1);
    }
  }
  // Half a unit of headroom gives 0.5^4.05 of the reverse torque.
  car.chassisBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  // A positive angular velocity is backward rolling, so the rear wheel is 0.5 below its top
  // reverse speed.
  car.rearWheel->SetAngularVelocity(car.rearMotorSpeed - 0.5f);
  car.boost = 0.0f;
  car.onBrake();
  // 0.5^4.05 is about 0.060, so of the 12.5 this leaves about 0.75. The steep power makes the push
  // fade quickly near the top speed.
  EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), std::pow(0.5f, 4.05f) * 50.0f * 0.5f * 0.5f, 1e-4f);
  car.onPedalsReleased();
  // With no torque allowed, the motor speed left behind has no effect and the wheels roll freely.
  EXPECT_EQ(car.rearJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), car.rearMotorSpeed) << "speeds stay";
  EXPECT_EQ(car.throttleState, 0);
  w.car = nullptr;
}

// Full charge from 5.0 on: downforce, flicker and overheat; below it the
// overheat resets every frame.
TEST_F(ElectricCarTest, FullChargeStartsAtExactlyFive) {
  VehicleWorld w;
  PlayerCarElectricCar& car = floating(w);
  struct Case {
    float boost;
    bool full;
  };
  for (const Case& c : {Case{4.999f, false}, Case{5.0f, true}}) {
    car.overheat = 2.0f;
    car.flickerTime = 0.0f;
    car.boost = c.boost;
    car.throttleState = 0;
    car.airFrames = 0;
    car.chassisBody->SetTransform(car.chassisBody->GetPosition(), 0.0f);
    car.chassisBody->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
    // Keep the decay of the released pedal out: hold the gas.
    car.throttleState = 1;
    // With no charge rate the boost stays where the case put it. Otherwise 4.999 could reach 5.0
    // within this update.
    car.turboRate = 0.0f;
    car.update(kStep);
    SCOPED_TRACE(c.boost);
    // The overheat grows every frame; below full it starts again from 0.
    EXPECT_NEAR(car.overheat, (c.full ? 2.0f : 0.0f) + 1.6f * kStep, 1e-6f);
    EXPECT_EQ(car.flickerTime > 0.0f, c.full);
  }
  w.car = nullptr;
}

// Walks one car through the whole cycle, each stage starting from the state the last one left, so
// the blocks cannot be reordered.
TEST_F(ElectricCarTest, ChargeBuildsOverheatsBlowsOffRecoversAndBuildsAgain) {
  if (!withSprites()) GTEST_SKIP() << "no GL context for the glows";
  VehicleWorld w;
  PlayerCarElectricCar& car = floating(w);
  AudioTestSeam::startRecording();
  soundEnabled = true;
  car.startEngineSound();
  // Drops the calls made by starting the engine loops, so the blow-off is counted from an empty
  // record.
  AudioTestSeam::clearRecordedCalls();
  // Building: gas held (the state the pedal leaves) until full.
  int frames = 0;
  // The limit of a minute's frames ends the loop if the charge stops short of 5.
  for (; car.boost < 5.0f && frames < 60 * 60; ++frames) {
    car.throttleState = 1;
    car.update(kStep);
  }
  ASSERT_GE(car.boost, 5.0f) << "never full";
  EXPECT_LT(car.boost, 5.0f + 0.1f);
  EXPECT_GE(car.getBoostMeterValue() / car.getHeatWarningLevel(), 1.0f) << "the warning light blinks at full";
  // Full: the overheat grows 1.6 a second and the glow flickers near 245.
  float fullTime = 0.0f;
  while (!car.blowOffActive && fullTime < 10.0f) {
    car.throttleState = 1;
    car.update(kStep);
    fullTime += kStep;
    // On the frame that blows off, the charge is already back at 0, so the glow and charge checks
    // are left out there.
    if (!car.blowOffActive) {
      EXPECT_NEAR(car.wheelGlow[0]->getOpacity(), 245, 10);
      EXPECT_GE(car.boost, 5.0f) << "passes the limit while overheating";
    }
  }
  ASSERT_TRUE(car.blowOffActive);
  // The limit of 5.0 at 1.6 a second takes 3.125 s. Two frames of slack cover the frame that
  // reaches full and the one that passes the limit.
  EXPECT_NEAR(fullTime, 3.125f, 2.0f * kStep);
  EXPECT_EQ(car.boost, 0.0f);
  EXPECT_EQ(car.overheat, 0.0f);
  int blowOffs = 0;
  for (const AudioCall& call : AudioTestSeam::recordedCalls())
    if (call.kind == AudioCallKind::PlayEffect && call.file == "audio/turbo-blowoff.ogg") {
      ++blowOffs;
      EXPECT_FLOAT_EQ(call.volume, 1.0f);
      EXPECT_FLOAT_EQ(call.rate, 1.5f);
    }
  EXPECT_EQ(blowOffs, 1);
  // The flash: 0.2 s of a growing, fading soft glow, then recovery.
  const float scaleBefore = car.flashScale;
  car.throttleState = 1;
  car.update(kStep);
  EXPECT_GT(car.flashScale, scaleBefore);
  while (car.blowOffActive) {
    car.throttleState = 1;
    car.update(kStep);
  }
  ASSERT_TRUE(car.recovering);
  EXPECT_FLOAT_EQ(car.flashScale, 2.0f);
  ASSERT_NE(car.wheelSoftGlow[0], nullptr);
  EXPECT_FLOAT_EQ(car.wheelSoftGlow[0]->getScale(), 2.0f);
  EXPECT_EQ(car.wheelSoftGlow[0]->getOpacity(), 0);
  // Recovery: 5 s with the charge held at 0.1, the engines smoking, the rpm
  // halved, no overheat building.
  float recovery = 0.0f;
  while (car.recovering && recovery < 10.0f) {
    car.throttleState = 1;
    car.update(kStep);
    recovery += kStep;
    if (car.recovering) {
      // The held gas adds nothing here: the charge is pinned at 0.1 until recovery ends.
      EXPECT_FLOAT_EQ(car.boost, 0.1f);
      EXPECT_EQ(car.overheat, 0.0f);
      // The glows keep the flash's last frame; the engines smoke.
      EXPECT_EQ(car.wheelSoftGlow[1]->getOpacity(), 0);
      if (car.recoveryTime < 4.9f) {
        EXPECT_GT(car.frontSmoke->getEmissionRate(), 0.0f) << car.recoveryTime;
      }
    }
  }
  EXPECT_NEAR(recovery, 5.0f, 2.0f * kStep);
  EXPECT_EQ(car.rearSmoke->getEmissionRate(), 0.0f);
  // Building again.
  for (int i = 0; i < 30; ++i) {
    car.throttleState = 1;
    car.update(kStep);
  }
  EXPECT_GT(car.boost, 0.1f);
  EXPECT_FALSE(car.blowOffActive);
  soundEnabled = false;
  w.car = nullptr;
}

TEST_F(ElectricCarTest, ReleasingTheGasLetsTheChargeDecayAndResetsTheOverheat) {
  VehicleWorld w;
  PlayerCarElectricCar& car = floating(w);
  car.boost = 5.0f;
  car.overheat = 3.0f;
  car.throttleState = 0;
  car.update(kStep);
  // From a charge of 5 one frame takes 4 x 5/60 and a further 1/60, 0.35 together, which leaves
  // 4.65.
  EXPECT_NEAR(car.boost, 5.0f - (4.0f * 5.0f * kStep + kStep), 1e-4f);
  // Reset, then one frame's growth: it never builds below full.
  EXPECT_FLOAT_EQ(car.overheat, 1.6f * kStep);
  EXPECT_EQ(car.flickerTime, 0.0f);
  EXPECT_FLOAT_EQ(car.getWarningBlinkValue(), car.overheat);
  EXPECT_TRUE(car.hasHeatMeter());
  EXPECT_FLOAT_EQ(car.getWarningBlinkScale(), 5.0f);
  w.car = nullptr;
}

TEST_F(ElectricCarTest, DownforceOnlyAtFullChargeNearTheGround) {
  // The chassis's sink in one step: with the car's own press, or with none
  // and a press of `byHand` added at the centre.
  auto sink = [&](float boost, int airFrames, bool enabled, float byHand) {
    VehicleWorld w;
    PlayerCarElectricCar& car = floating(w);
    car.setDownforceEnabled(enabled);
    // Giving the whole car the same speed keeps the joints from pulling the parts against one
    // another, which would disturb the sink being measured.
    for (b2Body* b = w.world()->GetBodyList(); b; b = b->GetNext()) b->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
    car.boost = boost;
    car.airFrames = airFrames - 1;  // the update adds one in the air
    car.throttleState = 1;
    // Holds the charge at the given value, so 4.9 stays below full through the update.
    car.turboRate = 0.0f;
    car.update(kStep);
    if (byHand != 0.0f) car.chassisBody->ApplyForce(b2Vec2(0.0f, -byHand), car.chassisBody->GetWorldCenter(), true);
    w.box2d.step(kStep, 8, 3);
    const float vy = car.chassisBody->GetLinearVelocity().y;
    w.car = nullptr;
    return vy;
  };
  const float none = sink(4.9f, 0, true, 0.0f);
  EXPECT_FLOAT_EQ(sink(5.0f, 7, true, 0.0f), none) << "not far in the air";
  EXPECT_FLOAT_EQ(sink(5.0f, 0, false, 0.0f), none) << "switched off";
  // forward 1 × scale 10 × downforceFactor 1 × (5/5)^3 × 5 × 0.5
  EXPECT_LT(sink(5.0f, 0, true, 0.0f), none - 1e-3f);
  // The formula gives a force of 25. Pressing by hand with 25 at the chassis's centre, with the
  // car's own press switched off, has to sink it by the same amount.
  EXPECT_NEAR(sink(5.0f, 0, true, 0.0f), sink(5.0f, 0, false, 10.0f * 2.5f), 1e-5f);
}

TEST_F(ElectricCarTest, RoofBreaksOnlyBelowZeroAndNoLongerCountsOnceRemoved) {
  VehicleWorld w;
  PlayerCarElectricCar& car = floating(w);
  AudioTestSeam::startRecording();
  soundEnabled = true;
  car.onImpact(64, car.chassisBody, 50.0f);
  EXPECT_FLOAT_EQ(car.roofHealth, 10.0f) << "impacts elsewhere change nothing";
  // An impulse equal to the whole health of 10 brings it to exactly 0, and the break needs less
  // than 0.
  car.onImpact(64, car.roofBody, 10.0f);
  EXPECT_EQ(car.roofHealth, 0.0f);
  car.update(kStep);
  EXPECT_NE(car.roofWeld, nullptr) << "exactly 0 stays on";
  car.onImpact(64, car.roofBody, 5.0f);
  EXPECT_EQ(car.roofHealth, 0.0f) << "and takes no more";

  // The first roof is stuck at 0 and takes no more damage, so the break is tried on a second car
  // in its own world.
  VehicleWorld w2;
  PlayerCarElectricCar& other = floating(w2);
  const float withRoof = other.getTotalMass();
  const int bodies = w2.world()->GetBodyCount();
  AudioTestSeam::clearRecordedCalls();
  // 10 - 10.5 is -0.5, below zero, so the next update breaks the weld.
  other.onImpact(64, other.roofBody, 10.5f);
  other.update(kStep);
  EXPECT_EQ(other.roofWeld, nullptr);
  EXPECT_EQ(other.roofBody->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  EXPECT_FLOAT_EQ(other.roofRemoveTimer, 6.0f);
  int crashes = 0;
  for (const AudioCall& call : AudioTestSeam::recordedCalls())
    if (call.kind == AudioCallKind::PlayEffect && call.file == "audio/crash02.ogg") ++crashes;
  EXPECT_EQ(crashes, 1);
  EXPECT_FLOAT_EQ(other.getTotalMass(), withRoof) << "still counted while it lies loose";
  // Six seconds of updates with two to spare for rounding in the timer.
  for (int i = 0; i < 6 * 60 + 2 && other.roofBody; ++i) other.update(kStep);
  EXPECT_EQ(other.roofBody, nullptr);
  EXPECT_EQ(w2.world()->GetBodyCount(), bodies - 1);
  EXPECT_LT(other.getTotalMass(), withRoof);
  other.onImpact(64, nullptr, 100.0f);  // nothing left to hit
  soundEnabled = false;
  w.car = nullptr;
  w2.car = nullptr;
}

TEST_F(ElectricCarTest, WithSoundOffNoLoopStartsButTheBlowOffAndTheBreakStillHappen) {
  AudioTestSeam::startRecording();
  AudioTestSeam::clearRecordedCalls();
  VehicleWorld w;
  PlayerCarElectricCar& car = floating(w);
  EXPECT_EQ(car.engineSoundId, PlayerCarFourWheeler::kNoSound);
  car.boost = 5.0f;
  // Already at the limit with a full charge, so a single update is enough to blow off.
  car.overheat = 5.0f;
  car.throttleState = 1;
  car.update(kStep);
  EXPECT_TRUE(car.blowOffActive);
  car.onImpact(64, car.roofBody, 11.0f);
  car.update(kStep);
  EXPECT_EQ(car.roofWeld, nullptr);
  // The blow-off and the break would each play an effect. With sound off, not one call of any kind
  // may reach the audio engine.
  EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
  w.car = nullptr;
}

TEST_F(ElectricCarTest, EngineLoopsFollowTheChargeAndTheRevs) {
  // Set before the car is built, because building it already starts the loops, as the check on
  // engineSoundId shows.
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  PlayerCarElectricCar& car = floating(w);
  ASSERT_NE(car.engineSoundId, PlayerCarFourWheeler::kNoSound);
  AudioTestSeam::clearRecordedCalls();
  car.boost = 2.5f;
  car.throttleState = 0;
  car.rpm = 3.0f;
  car.engineSoundLevel = 1.0f;
  car.update(kStep);
  // -1 stands for a call that was not made, so a missing volume or rate fails the checks below.
  // With several matching calls the last one counts.
  float engineVolume = -1.0f, turboVolume = -1.0f, turboRate = -1.0f;
  for (const AudioCall& call : AudioTestSeam::recordedCalls()) {
    if (call.kind == AudioCallKind::SetEffectVolume && call.id == car.engineSoundId) engineVolume = call.volume;
    if (call.kind == AudioCallKind::SetEffectVolume && call.id == car.turboSoundId) turboVolume = call.volume;
    if (call.kind == AudioCallKind::SetEffectRate && call.id == car.turboSoundId) turboRate = call.rate;
  }
  // With the gas released the level falls by 10 a second, from 1.0 to 0.833 in this frame: 0.833 x
  // 0.15 + 0.37 = 0.495.
  EXPECT_NEAR(engineVolume, (1.0f - 10.0f * kStep) * 0.15f + 0.37f, 1e-5f);
  // Read after the update, since the charge has decayed in it. At a half charge the volume would
  // be 0.125 x 0.4 = 0.05 and the rate 1.5.
  const float b = car.boost / 5.0f;
  EXPECT_NEAR(turboVolume, b * b * b * 0.4f, 1e-5f);
  EXPECT_NEAR(turboRate, 1.0f + b, 1e-5f);
  EXPECT_NEAR(car.getRpmMeterValue(), car.rpm * 0.6f, 1e-6f);
  car.stopEngineSound();
  EXPECT_FALSE(car.engineOn);
  soundEnabled = false;
  w.car = nullptr;
}

}  // namespace
