// The rocket car: its tuning at both ends of each upgrade and which upgrade
// drives what, its bodies and joints, the rocket (ignition, burn budget,
// recharge, fuel, speed gate, weaker gravity), the lift and the flight
// time, the wing, the canopy's wear, ejection and removal, and the boost
// meter that keeps the heat lamp blinking.
#include <algorithm>
#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/Localization.h"
#include "foundation/SplashText.h"
#include "gameplay/Achievement.h"
#include "roof_cage_support.h"
#include "special_test_support.h"
#include "support/run_achievements.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/special/PlayerCarBubbleCar.h"
#include "world/AchievementIds.h"

using CocosDenshion::AudioTestSeam;
using roof_cage_test::ImpactWorld;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using roof_cage_test::spritesReading;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace rocket_car_test {

using Car = PlayerCarBubbleCar;
constexpr int kRocket = Car::kIndex;
constexpr float kStep = 1.0f / 60.0f;

// The bitmap label wins over the system one. A missing pop-up, text node or label gives an empty
// string, so a comparison fails instead of crashing.
std::string shownText(const SplashText* popup) {
  const DynamicFont* font = popup ? popup->textNode : nullptr;
  if (!font) return "";
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  return font->systemLabel ? font->systemLabel->getString() : "";
}

// A run whose pedal bytes the test sets, as the input handlers write them.
struct PedalRun : vehicle_test::RecordingRun {
  // The car asks the run for these while VehicleWorld::drive gets the pedal separately, so both
  // have to agree; hold() sets them together.
  bool gas = false;
  bool brake = false;
  bool outOfFuel = false;
  bool isGasPressed() const override { return gas; }
  bool isBrakePressed() const override { return brake; }
  bool isOutOfFuel() const override { return outOfFuel; }
};

class RocketCarTest : public RoofCageTest {
 protected:
  void SetUp() override {
    RoofCageTest::SetUp();
    // Comes after the base set-up and before any car is built. The rocket's thrust depends on it:
    // -5 halves it in a later test.
    stage.gravity = -10.0f;  // as a loaded stage has it
  }
  // Attaching the run is what lets the car see the pedal bytes and burn the run's fuel.
  Car& floating(VehicleWorld& w) {
    Car& car = floatingCar<Car>(w);
    car.gameLayer = &run;
    return car;
  }
  // Rendered frames at 60 fps with the pedal bytes set to match.
  void hold(VehicleWorld& w, Pedal pedal, double seconds) {
    run.gas = pedal == Pedal::gas || pedal == Pedal::both;
    run.brake = pedal == Pedal::brake || pedal == Pedal::both;
    w.drive(pedal, seconds);
  }
  // Steps (one frame each) on which the rocket pushed, over `steps` frames.
  std::vector<int> thrustSteps(VehicleWorld& w, Car& car, Pedal pedal, int steps) {
    // Step numbers count from 1, and lastThrust is read after each frame, so the list tells
    // exactly when the rocket began to push.
    std::vector<int> pushed;
    for (int i = 1; i <= steps; ++i) {
      hold(w, pedal, kStep);
      if (car.lastThrust.Length() > 0.0f) pushed.push_back(i);
    }
    return pushed;
  }
  PedalRun run;
};

TEST_F(RocketCarTest, TheFactoryBuildsItAtItsOwnIndex) {
  EXPECT_TRUE(isVehicleAvailable(kRocket));
  VehicleWorld w;
  Car& car = make<Car>(w);
  // Building the car could have changed the selection, so the index is read back after the build.
  EXPECT_EQ(selectedCarIndex, kRocket) << "no fall-back to the Jeep";
  EXPECT_EQ(car.vehicleIndex, kRocket);
  EXPECT_EQ(carCatalog[kRocket].id, "bubblecar");
  EXPECT_FLOAT_EQ(car.airTorque, 75.0f);
  EXPECT_FLOAT_EQ(car.getFuelConsumptionFactor(), 1.1f);
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.352827f);
  EXPECT_TRUE(car.hasHeatMeter());
  EXPECT_TRUE(car.wantsImpactCallbacks());
  EXPECT_FLOAT_EQ(car.getWarningBlinkScale(), 1.5f);
  EXPECT_EQ(car.dirtLimits[0], 2000);
  EXPECT_EQ(car.dirtLimits[1], 200);
  EXPECT_EQ(car.dirtLimits[2], 200);
  EXPECT_EQ(car.dirtLimits[3], 0);
  EXPECT_FLOAT_EQ(car.fireMaxAlphas[3], 0.2f);
  car.rpm = 2.0f;
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 1.72f);
  // The world goes away at the end of the test while the fixture may still hold the car, so the
  // world gives up its pointer first.
  w.car = nullptr;
}

TEST_F(RocketCarTest, TuningAtTheFirstAndTheTopLevels) {
  struct Case {
    int level;  // every upgrade; -1 the top
    float wheelSpeed, ceiling, rise, damping, friction, tyres, rocket, meter, thrust;
  };
  const Case cases[] = {{1, 34.6f, 0.57f, 2.5f, 0.22f, 1.4f, 0.0f, 0.0f, 2.22f, 30.0f},
                        {-1, 56.4f, 2.32f, 6.5f, 0.63f, 4.1f, 1.0f, 1.0f, 2.94f, 50.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Levels are stored before the car is built, because the car takes its tuning from them at
    // that moment.
    setLevels(kRocket, c.level);
    VehicleWorld w;
    Car& car = make<Car>(w);
    EXPECT_NEAR(car.tuning.wheelSpeed, c.wheelSpeed, 2e-4f);
    EXPECT_NEAR(car.tuning.turboCeiling, c.ceiling, 2e-5f);
    EXPECT_NEAR(car.tuning.turboRate, c.rise, 2e-5f);
    EXPECT_NEAR(car.tuning.springDamping, c.damping, 2e-6f);
    EXPECT_NEAR(car.tuning.wheelFriction, c.friction, 2e-5f);
    EXPECT_FLOAT_EQ(car.tuning.tyreFraction, c.tyres);
    EXPECT_FLOAT_EQ(car.tuning.rocketFraction, c.rocket);
    EXPECT_NEAR(car.getHeatWarningLevel(), c.meter, 1e-6f);
    EXPECT_NEAR(car.tuning.thrust(), c.thrust, 1e-5f);
    // The rim speed: radius times wheel speed, about 0.352827 * 34.6 = 12.2 at level 1.
    EXPECT_FLOAT_EQ(car.getTuningA(), 0.352827f * car.tuning.wheelSpeed);
    for (b2WheelJoint* joint : {car.rearJoint, car.frontJoint}) {
      EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 5.0f);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(joint), car.tuning.springDamping);
      EXPECT_TRUE(joint->IsMotorEnabled());
      // The suspension moves along the chassis's own vertical, so it tilts with the car.
      EXPECT_NEAR(joint->GetLocalAxisA().x, 0.0f, 1e-6f);
      EXPECT_NEAR(joint->GetLocalAxisA().y, 1.0f, 1e-6f);
    }
    // Before any pedal is handled only the rear motor has torque; onGas below replaces both
    // values.
    EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 500.0f);
    EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.0f);
    for (b2Body* wheel : {car.rearWheel, car.frontWheel})
      EXPECT_NEAR(wheel->GetFixtureList()->GetFriction(), c.friction, 2e-5f);
    // Standing still on the ground: each wheel its half of the drive.
    car.airFrames = 0;
    car.onGas();
    for (b2WheelJoint* joint : {car.rearJoint, car.frontJoint}) {
      // 0.5 * 20 * 0.5 = 5 for each wheel, at both ends of the tuning: the upgrades raise the
      // wheel speed here, not the torque.
      EXPECT_NEAR(joint->GetMaxMotorTorque(), 0.5f * 20.0f * 0.5f, 1e-5f);
      // Negative turns the wheel clockwise, which drives the car to the right.
      EXPECT_NEAR(joint->GetMotorSpeed(), -c.wheelSpeed, 2e-4f);
    }
    w.car = nullptr;
  }
}

TEST_F(RocketCarTest, EachUpgradeDrivesItsOwnValues) {
  // Upgrade order: engine, tyres, suspension, rocket.
  struct Case {
    int upgrade;
    // Which values must differ from the all-ones tuning. The wheelSpeed flag also stands for the
    // turbo ceiling and rate, which move with the same upgrade.
    bool wheelSpeed, damping, friction, tyres, rocket;
  };
  const Case cases[] = {{0, true, false, false, false, false},
                        {1, false, true, false, true, false},
                        {2, false, false, true, false, false},
                        {3, false, false, false, false, true}};
  setLevels(kRocket, 1);
  const BubbleCarTuning base = BubbleCarTuning::forLevels({1, 1, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upgrade);
    setLevels(kRocket, 1);
    // Only one upgrade leaves level 1. The others go through the same arithmetic as the base, so
    // exact comparison of the floats is sound.
    setLevel(kRocket, c.upgrade, 5);
    VehicleWorld w;
    Car& car = make<Car>(w);
    const BubbleCarTuning& t = car.tuning;
    EXPECT_EQ(t.wheelSpeed != base.wheelSpeed, c.wheelSpeed);
    EXPECT_EQ(t.turboCeiling != base.turboCeiling, c.wheelSpeed);
    EXPECT_EQ(t.turboRate != base.turboRate, c.wheelSpeed);
    EXPECT_EQ(t.springDamping != base.springDamping, c.damping);
    EXPECT_EQ(t.wheelFriction != base.wheelFriction, c.friction);
    EXPECT_EQ(t.tyreFraction != base.tyreFraction, c.tyres);
    EXPECT_EQ(t.rocketFraction != base.rocketFraction, c.rocket);
    w.car = nullptr;
  }
  // A stored level above the top tunes as the top.
  setLevels(kRocket, 99);
  // 99 has to be brought down to the top level; the wheel speed and rocket fraction match the top
  // row of the previous test.
  const BubbleCarTuning over = BubbleCarTuning::forLevels(catalogueUpgradeLevels(kRocket));
  EXPECT_FLOAT_EQ(over.rocketFraction, 1.0f);
  EXPECT_NEAR(over.wheelSpeed, 56.4f, 2e-4f);
}

TEST_F(RocketCarTest, BodiesWeighAndSitAsBuilt) {
  setLevels(kRocket, -1);  // the top tyres lower the chassis centre
  VehicleWorld w;
  Car& car = make<Car>(w, 10.0f, 0.0f);
  // The car is built at (10, 0) and its chassis is expected 4 above that. The other bodies are
  // given as offsets from this point.
  const b2Vec2 b(10.0f, 4.0f);
  const std::vector<b2Vec2> wing = {{-0.836722f, -0.25053406f}, {0.730244f, 0.0272601f}, {-0.26426f, 0.127864f}};
  float wingArea = 0.0f;
  // Half the sum of the edge cross products is the area of a counter-clockwise polygon, here about
  // 0.217. At density 0.046 the wing weighs about 0.01.
  for (std::size_t i = 0; i < wing.size(); ++i) wingArea += 0.5f * b2Cross(wing[i], wing[(i + 1) % wing.size()]);
  struct Case {
    const char* name;
    b2Body* body;
    b2Vec2 at;
    float mass;
    // Zero in both fields, as for the wing, means that the body collides with nothing.
    std::uint16_t category, mask;
  };
  const Case cases[] = {
      {"chassis", car.chassisBody, b, 1.5f, 8, car.getChassisMask()},
      {"canopy", car.roofBody, b + b2Vec2(0.0218725f, 0.842213f), 0.05f, 8, car.getChassisMask()},
      {"wing", car.wingBody, b + b2Vec2(-0.889968f, -0.384227f), 0.046f * wingArea, 0, 0},
      {"rear wheel", car.rearWheel, b + b2Vec2(-1.42672f, -0.730496f), 0.133312f, 8, car.getWheelMask()},
      {"front wheel", car.frontWheel, b + b2Vec2(1.01693f, -0.730496f), 0.15f, 8, car.getWheelMask()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.body->GetPosition().x, c.at.x, 1e-5f);
    EXPECT_NEAR(c.body->GetPosition().y, c.at.y, 1e-5f);
    EXPECT_NEAR(c.body->GetMass(), c.mass, 1e-5f);
    // Bullet bodies get continuous collision against other moving bodies too, so a fast car does
    // not pass through them between steps.
    EXPECT_TRUE(c.body->IsBullet());
    EXPECT_FLOAT_EQ(c.body->GetGravityScale(), 1.25f);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(c.body), &car);
    const b2Filter filter = c.body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(filter.categoryBits, c.category);
    EXPECT_EQ(filter.maskBits, c.mask);
    EXPECT_EQ(filter.groupIndex, 0);
    EXPECT_FLOAT_EQ(c.body->GetFixtureList()->GetRestitution(), 0.0f);
  }
  // The chassis: centre between the wheels, lowered by the top tyres, and
  // the rotational inertia about its origin as given.
  EXPECT_NEAR(car.chassisBody->GetLocalCenter().x, -0.0680530f, 2e-5f);
  // About -0.196, so the centre of mass lies below the chassis origin.
  EXPECT_NEAR(car.chassisBody->GetLocalCenter().y, 0.37122467f - 0.5674975f, 2e-5f);
  EXPECT_NEAR(car.chassisBody->GetInertia(), 4.7991853f, 1e-5f);
  // Chassis and wheels only, 1.783312. The canopy's 0.05 and the wing are left out, and the lift
  // is scaled by this same total.
  EXPECT_NEAR(car.getTotalMass(), 1.5f + 0.133312f + 0.15f, 1e-5f);
  // The driver's torso touches nothing.
  ASSERT_NE(car.torsoBody, nullptr);
  EXPECT_EQ(car.torsoBody->GetFixtureList()->GetFilterData().categoryBits, 0);
  EXPECT_EQ(car.torsoBody->GetFixtureList()->GetFilterData().maskBits, 0);
  // Joints: the canopy's slide held shut, the wing's hinge, the rear anchor raised.
  EXPECT_EQ(car.roofJoint->GetBodyA(), car.chassisBody);
  EXPECT_TRUE(car.roofJoint->IsLimitEnabled());
  // Equal limits leave the slide no travel, which holds the canopy shut. Wear later moves them
  // apart.
  EXPECT_FLOAT_EQ(car.roofJoint->GetLowerLimit(), 0.0f);
  EXPECT_FLOAT_EQ(car.roofJoint->GetUpperLimit(), 0.0f);
  EXPECT_NEAR(car.roofJoint->GetLocalAxisA().x, 1.0f, 1e-6f);
  EXPECT_TRUE(car.wingJoint->IsLimitEnabled());
  EXPECT_NEAR(car.wingJoint->GetLocalAnchorA().x, -0.756626f, 1e-5f);
  EXPECT_NEAR(car.wingJoint->GetLocalAnchorA().y, -0.287873f, 1e-5f);
  // Only the anchor is raised. The wheel itself still sits at -0.730496, so it starts 0.08 below
  // its anchor.
  EXPECT_NEAR(car.rearJoint->GetLocalAnchorA().y, -0.730496f + 0.08f, 1e-5f);
  EXPECT_NEAR(car.frontJoint->GetLocalAnchorA().y, -0.730496f, 1e-5f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, BothPedalsIgniteOnlyAfterTheHoldTimeWithOneBoostSound) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  Car& car = floating(w);
  // 0.05 s: three steps, no thrust, no sound, no fuel.
  EXPECT_TRUE(thrustSteps(w, car, Pedal::both, 3).empty());
  // Letting go must forget the three steps already held. If they counted, the next burn would
  // begin before its fifth step.
  hold(w, Pedal::none, 0.5);
  EXPECT_EQ(plays("audio/sfx_boost-turbo.ogg"), 0);
  EXPECT_FLOAT_EQ(run.fuel, 100.0f);
  EXPECT_FLOAT_EQ(car.burnUsed, 0.0f);
  // 0.1 s: thrust from the fifth step on, one boost sound.
  const std::vector<int> pushed = thrustSteps(w, car, Pedal::both, 6);
  // Four steps of holding, about 0.067 s, pass before the first push.
  EXPECT_EQ(pushed, (std::vector<int>{5, 6}));
  EXPECT_EQ(plays("audio/sfx_boost-turbo.ogg"), 1);
  // The first burning step sees f = 1 and costs 40 * 0.02 = 0.8. The second sees f = 1 - 1/90 =
  // 0.989, and 39.6 truncates to 39, costing 0.78. That leaves 98.42.
  EXPECT_NEAR(run.fuel, 100.0f - 0.8f - 0.02f * 39.0f, 1e-3f) << "trunc(40 f) steps of 0.02, f before the burn";
  // Pushed along the car's own axis at the full thrust of level 1.
  const float angle = car.chassisBody->GetAngle();
  // The second push, with 1/60 s of the 1.5 s budget gone: 30 * 0.989 = 29.67.
  EXPECT_NEAR(car.lastThrust.Length(), 30.0f * (1.0f - kStep / 1.5f), 1e-3f);
  // A cross product of zero means the push is parallel to the chassis axis.
  EXPECT_NEAR(b2Cross(car.lastThrust, b2Vec2(std::cos(angle), std::sin(angle))), 0.0f, 1e-4f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, TheBurnBudgetRunsOutAndRechargesAtAnEighth) {
  VehicleWorld w;
  Car& car = floating(w);
  int strong = 0;
  // Two seconds, more than ignition and the full 1.5 s of burn need, so the budget is sure to run
  // out inside the loop.
  for (int i = 0; i < 120; ++i) {
    hold(w, Pedal::both, kStep);
    // Thrust falls in step with the share left. 0.5 of 30 is a share of 1/60, so only the last one
    // or two of the 90 burning steps are not counted.
    if (car.lastThrust.Length() > 0.5f) ++strong;
  }
  // Ignition takes 4 steps; then 1.5 s of burn (its last steps weak as the share runs out).
  EXPECT_NEAR(static_cast<float>(strong), 88.0f, 2.0f);
  // The budget may stand one step of recharge below full use: 1/60 * 0.125 is about 0.002 s.
  EXPECT_GE(car.burnUsed, 1.5f - kStep * 0.125f - 1e-5f);
  // Held on with an empty budget: nothing worth a push.
  for (int i = 0; i < 30; ++i) {
    hold(w, Pedal::both, kStep);
    // One step of recharge gives back about 0.002 of 1.5 s, a share that pushes with about 30 *
    // 0.0014 = 0.04, just under this limit.
    EXPECT_LT(car.lastThrust.Length(), 0.05f);
  }
  // Six seconds off give back 0.75 s of burn, and that allows 0.75 s of thrust.
  hold(w, Pedal::none, 6.0);
  // 6 s * 0.125 = 0.75 s returned, so 1.5 - 0.75 is still used.
  EXPECT_NEAR(car.burnUsed, 0.75f, 0.02f);
  int burning = 0;
  // 70 steps cover the 4 of ignition and the 45 that 0.75 s of burn lasts, with room to see it
  // stop.
  for (int i = 0; i < 70; ++i) {
    hold(w, Pedal::both, kStep);
    if (car.lastThrust.Length() > 0.5f) ++burning;
  }
  EXPECT_NEAR(static_cast<float>(burning), 45.0f, 2.0f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, BothPedalsSilenceTheWheelMotorsAndTheAirControl) {
  VehicleWorld w;
  Car& car = floating(w);
  // Well off the ground, so that air control would act if the pedals allowed it.
  car.airFrames = 50;
  run.gas = run.brake = true;
  // Forces are recorded between beginFrameForces and applyFrameForces; starting a frame drops what
  // the last one recorded.
  car.beginFrameForces();
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.0f);
  car.onGas();  // gas alone but the bytes still say both: no air control
  car.applyFrameForces();
  EXPECT_NEAR(special_test::momentumOfOneStep(w.box2d, car).angular, 0.0f, 1e-6f);
  // Gas alone turns the car.
  run.brake = false;
  car.beginFrameForces();
  car.onGas();
  car.applyFrameForces();
  // The counterpart to the zero above: it shows that the missing turn came from the two pedals and
  // not from the set-up.
  EXPECT_GT(special_test::momentumOfOneStep(w.box2d, car).angular, 0.01f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, AboveThirtyTheRocketBurnsAndUsesFuelWithoutPushing) {
  VehicleWorld w;
  Car& car = floating(w);
  // Just over the gate at 30. Five steps of both pedals are enough for the rocket to ignite.
  special_test::setCarVelocity(w.world(), car, b2Vec2(31.0f, 0.0f));
  hold(w, Pedal::both, 5 * kStep);
  EXPECT_GT(car.burnUsed, 0.0f);
  EXPECT_LT(run.fuel, 100.0f);
  EXPECT_FLOAT_EQ(car.lastThrust.Length(), 0.0f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, AWeakerGravityHalvesTheThrustTakesTheLiftAndHidesMoreAirFrames) {
  stage.gravity = -5.0f;
  VehicleWorld w;
  Car& car = floating(w);
  hold(w, Pedal::both, 5 * kStep);
  // Gravity of half the usual strength gives half of 30. The nose is level, so the whole push lies
  // in x.
  EXPECT_NEAR(car.lastThrust.x, 15.0f * (1.0f - kStep / 1.5f), 1e-3f);
  hold(w, Pedal::none, 0.1);
  special_test::turnCar(w.world(), car, 0.3f);
  special_test::setCarVelocity(w.world(), car, b2Vec2(30.0f, 0.0f));
  car.airFrames = 200;
  w.step();
  EXPECT_FLOAT_EQ(car.lastLift.Length(), 0.0f);
  // The step counts one more frame, 201, and 180 of them are hidden.
  EXPECT_EQ(car.getAirFrames(), 201 - 180);
  car.airFrames = 100;
  w.step();
  // 101 - 180 would be negative; the reported count stops at 0.
  EXPECT_EQ(car.getAirFrames(), 0);
  w.car = nullptr;
}

TEST_F(RocketCarTest, LiftFadesInOverASecondAndOutInTheThird) {
  VehicleWorld w;
  Car& car = floating(w);
  special_test::turnCar(w.world(), car, 0.3f);
  struct Case {
    int airFramesAfterStep;
    float k;
  };
  // The strength is n / 60 up to frame 60, 1 up to frame 120, then (180 - n) / 60, so frame 150
  // gives 0.5 and frame 180 nothing.
  const Case cases[] = {{30, 0.5f}, {60, 1.0f}, {119, 1.0f}, {150, 0.5f}, {180, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.airFramesAfterStep);
    special_test::setCarVelocity(w.world(), car, b2Vec2(20.0f, 0.0f));
    car.chassisBody->SetAngularVelocity(0.0f);
    // The step itself counts one frame up before the strength is judged.
    car.airFrames = c.airFramesAfterStep - 1;
    w.step();
    const b2Vec2 v = car.chassisBody->GetLinearVelocity();
    const float angle = car.chassisBody->GetAngle();
    const b2Vec2 a(std::cos(angle), std::sin(angle));
    const b2Vec2 u = (1.0f / v.Length()) * v;
    // Mass * k * 0.035 * cos * |sin| * speed squared, with the angle between nose and path. At 0.3
    // rad, speed 20 and k = 1 this is roughly 7.
    const float expected = car.getTotalMass() * c.k * 0.035f * b2Dot(a, u) * std::fabs(b2Cross(a, u)) *
                           v.LengthSquared();
    // One part in a thousand for larger lifts, but never tighter than 1e-3, so the faded-out case
    // can be compared too.
    EXPECT_NEAR(car.lastLift.Length(), expected, 1e-3f * std::max(1.0f, expected));
    if (c.k > 0.0f) {
      EXPECT_GT(car.lastLift.y, 0.0f) << "a nose above the flight path lifts";
    }
  }
  // The ground takes it.
  car.airFrames = 0;
  car.chassisContacts = 64;
  w.step();
  EXPECT_FLOAT_EQ(car.lastLift.Length(), 0.0f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, FlightTimeRunsWhileTheLiftCarriesAClimbAndUnlocksLiftoffOnce) {
  test_support::RunAchievementReports reports;
  achievementTable[AchievementIds::LIFTOFF].id = "LIFTOFF";
  // Locked by hand, so that an unlock seen later can only come from this flight.
  achievementTable[AchievementIds::LIFTOFF].unlocked = false;
  VehicleWorld w;
  w.world()->SetGravity(b2Vec2(0.0f, -10.0f));
  // High enough that the car stays clear of the ground throughout the test.
  Car& car = make<Car>(w, 0.0f, 200.0f);
  car.gameLayer = &run;
  // Steady flight, nose 0.35 rad above a slight climb, held by the test.
  auto fly = [&](b2Vec2 velocity) {
    // turnCar takes a change of angle, so the current angle is subtracted to reach an absolute
    // one: the path's direction plus 0.35. For (40, 3) the path is 0.075 and the nose 0.425.
    special_test::turnCar(w.world(), car, std::atan2(velocity.y, velocity.x) + 0.35f - car.chassisBody->GetAngle());
    special_test::setCarVelocity(w.world(), car, velocity);
    car.chassisBody->SetAngularVelocity(0.0f);
    w.step();
  };
  float longest = 0.0f;
  bool unlockedEarly = false;
  for (int i = 0; i < 90; ++i) {
    fly(b2Vec2(40.0f, 3.0f));
    longest = std::max(longest, car.flightTime);
    // Checked on each frame, because the final state alone could not tell a timely unlock from an
    // early one.
    if (car.flightTime < 1.5f && achievementTable[AchievementIds::LIFTOFF].unlocked) unlockedEarly = true;
  }
  EXPECT_GT(car.flightTime, 0.5f);
  // This first flight counts only part of its 90 frames and so stays short of 1.5 s.
  EXPECT_FALSE(achievementTable[AchievementIds::LIFTOFF].unlocked);
  // Falling: the count starts again.
  fly(b2Vec2(40.0f, -3.0f));
  EXPECT_FLOAT_EQ(car.flightTime, 0.0f);
  // Falling clears the running count but keeps the best one.
  EXPECT_GT(car.bestFlightTime, 0.5f);
  // Starts the second flight with the lift half faded in, so that the count gets past 1.5 s, or 90
  // frames, before the lift fades out again.
  car.airFrames = 30;
  for (int i = 0; i < 110; ++i) {
    fly(b2Vec2(40.0f, 3.0f));
    longest = std::max(longest, car.flightTime);
    if (car.flightTime < 1.5f && achievementTable[AchievementIds::LIFTOFF].unlocked) unlockedEarly = true;
  }
  EXPECT_GE(longest, 1.5f);
  EXPECT_FALSE(unlockedEarly);
  EXPECT_TRUE(achievementTable[AchievementIds::LIFTOFF].unlocked);
  // The best time is kept up to date during the flight, not only when it ends.
  EXPECT_FLOAT_EQ(car.bestFlightTime, longest);
  w.car = nullptr;
}

TEST_F(RocketCarTest, TheFlightTimePopUpShowsTheTranslatedSeconds) {
  ASSERT_TRUE(withSprites());
  textMap.clear();
  // The key is the whole format string, and the translation must keep the same %.2f because the
  // seconds are filled in afterwards.
  Localization::addTranslation("FLIGHT TIME %.2f s", "FLUGZEIT %.2f s", nullptr);
  VehicleWorld w;
  w.world()->SetGravity(b2Vec2(0.0f, -10.0f));
  Car& car = make<Car>(w, 0.0f, 200.0f);
  car.gameLayer = &run;
  car.contentLayer = &w.queries;
  // The lift is at full strength from the first frame, so the twelve short frames are enough to
  // bring up the pop-up.
  car.airFrames = 60;
  for (int i = 0; i < 12; ++i) {
    special_test::turnCar(w.world(), car, std::atan2(3.0f, 40.0f) + 0.35f - car.chassisBody->GetAngle());
    special_test::setCarVelocity(w.world(), car, b2Vec2(40.0f, 3.0f));
    w.step();
  }
  ASSERT_NE(car.flightPopup, nullptr);
  EXPECT_EQ(car.flightPopup->getParent(), layer);
  EXPECT_FLOAT_EQ(car.flightPopup->holdLength, 18.0f);
  char expected[64];
  std::snprintf(expected, sizeof expected, "FLUGZEIT %.2f s", static_cast<double>(car.flightTime));
  EXPECT_EQ(shownText(car.flightPopup), expected);
  // The text table is shared by the whole process; emptying it keeps this translation out of later
  // tests.
  textMap.clear();
  w.car = nullptr;
}

TEST_F(RocketCarTest, TheWingTurnsTowardsTheFlightPathAtItsRate) {
  VehicleWorld w;
  Car& car = floating(w);
  // Nose 0.5 rad above a level path: the target is the path, at most -45 degrees.
  special_test::turnCar(w.world(), car, 0.5f);
  special_test::setCarVelocity(w.world(), car, b2Vec2(10.0f, 0.0f));
  w.step();
  EXPECT_NEAR(car.wingTarget, -0.5f, 1e-2f);
  // The wing turns at 2.0943952 rad/s, or 120 degrees a second, so one step covers about 0.035 of
  // the 0.5 rad asked for.
  EXPECT_NEAR(car.wingAngle, -2.0943952f * kStep, 1e-5f);
  // Both limits are set to the same angle: that is how the hinge is steered, with no motor
  // involved.
  EXPECT_FLOAT_EQ(car.wingJoint->GetLowerLimit(), car.wingAngle);
  EXPECT_FLOAT_EQ(car.wingJoint->GetUpperLimit(), car.wingAngle);
  // Adds to the earlier turn, so the nose is now about 1.5 rad above the path and the target is
  // cut off at -45 degrees.
  special_test::turnCar(w.world(), car, 1.0f);
  special_test::setCarVelocity(w.world(), car, b2Vec2(10.0f, 0.0f));
  w.step();
  EXPECT_NEAR(car.wingTarget, -b2_pi / 4.0f, 1e-5f);
  // Rolling backwards: the wing goes back to 0.
  special_test::setCarVelocity(w.world(), car, b2Vec2(-10.0f, 0.0f));
  w.step();
  EXPECT_FLOAT_EQ(car.wingTarget, 0.0f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, CanopyWearWidensItsSlideAndTheBreakingImpulseEjectsItAtTheNextStep) {
  VehicleWorld w;
  Car& car = floating(w);
  car.onImpact(64, car.chassisBody, 10.0f);  // not the canopy
  EXPECT_FLOAT_EQ(car.roofStrength, 30.0f);
  car.onImpact(64, car.roofBody, 29.0f);
  // The slide opens with the worn share, 29/30: 0.1 * 0.9667 one way and 0.2 * 0.9667 the other.
  EXPECT_NEAR(car.roofJoint->GetLowerLimit(), -0.0966667f, 1e-5f);
  EXPECT_NEAR(car.roofJoint->GetUpperLimit(), 0.1933333f, 1e-5f);
  w.step();
  ASSERT_NE(car.roofJoint, nullptr) << "29 of 30 leaves it on";
  car.onImpact(64, car.roofBody, 1.0f);
  EXPECT_FLOAT_EQ(car.roofStrength, 0.0f);
  // Box2D does not let a joint be destroyed from inside a contact callback, so the impact only
  // uses up the strength and the next step removes the joint.
  EXPECT_NE(car.roofJoint, nullptr);
  const b2Vec2 before = car.roofBody->GetLinearVelocity();
  w.step();
  EXPECT_EQ(car.roofJoint, nullptr);
  EXPECT_GT((car.roofBody->GetLinearVelocity() - before).Length(), 0.0f);
  // The canopy was built with no bounce; it gets some once it is loose.
  EXPECT_FLOAT_EQ(car.roofBody->GetFixtureList()->GetRestitution(), 0.3f);
  // Still the full 6 s: the step that ejects the canopy does not count down yet.
  EXPECT_FLOAT_EQ(car.roofFadeTimer, 6.0f);
  car.onImpact(64, car.roofBody, 5.0f);  // a broken canopy wears no further
  EXPECT_FLOAT_EQ(car.roofStrength, 0.0f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, ImpactsReachTheCanopyThroughTheSharedRouter) {
  ImpactWorld w;
  w.addFlatGround();
  Car& car = make<Car>(w);
  roof_cage_test::turnOverAbove(car, w.world(), 1.5f);
  w.drive(Pedal::none, 2.0);
  // Tells a router that delivered nothing apart from a canopy that took no wear.
  EXPECT_GT(w.impacts.impacts, 0);
  EXPECT_LT(car.roofStrength, 30.0f) << "landing on its canopy wore it";
  w.car = nullptr;
}

TEST_F(RocketCarTest, ACrashBlowsTheCanopyOff) {
  VehicleWorld w;
  Car& car = floating(w);
  // The strength is still full, so the crash alone has to be the reason for the ejection.
  car.crashed = true;
  w.step();
  EXPECT_EQ(car.roofJoint, nullptr);
  w.car = nullptr;
}

TEST_F(RocketCarTest, TheCanopyShieldsTheHeadUntilItIsGone) {
  VehicleWorld w;
  Car& car = floating(w);
  ASSERT_NE(car.headBody, nullptr);
  car.onContact(&w.ground, car.headBody, nullptr);
  EXPECT_FALSE(car.headHit);
  car.crashed = true;
  w.step();
  // The flag served only to eject the canopy. It is cleared so that the head contact below is
  // judged on a car that is not crashed.
  car.crashed = false;
  ASSERT_EQ(car.roofJoint, nullptr);
  car.onContact(&w.ground, car.headBody, nullptr);
  EXPECT_TRUE(car.headHit);
  w.car = nullptr;
}

TEST_F(RocketCarTest, TheFadedCanopyIsRemovedCleanlyWhileTheWorldStepsOn) {
  ASSERT_TRUE(withSprites());
  VehicleWorld w;
  Car& car = floating(w);
  ASSERT_NE(car.roofSprite, nullptr);
  // Skips the impacts: a step that finds no strength left ejects the canopy.
  car.roofStrength = 0.0f;
  w.step();
  ASSERT_EQ(car.roofJoint, nullptr);
  EXPECT_EQ(car.roofSprite->getZOrder(), -1);
  const int bodies = w.world()->GetBodyCount();
  // The car clears its own pointer on removal, so the old address is kept to look for sprites that
  // still refer to it.
  b2Body* roof = car.roofBody;
  // The 6 s fade takes 360 steps; 400 leaves a margin and still ends the loop if the canopy never
  // goes.
  for (int i = 0; i < 400 && car.roofBody; ++i) {
    w.step();
    // Walks the scene as a drawn frame would, so a sprite still reading its body would do so here.
    layer->visit();
    if (car.roofBody && car.roofFadeTimer < 1.0f) {
      // Over the last second the opacity follows the timer, truncated to a byte: 0.5 s left gives
      // 63.
      EXPECT_EQ(car.roofSprite->getOpacity(), static_cast<GLubyte>(car.roofFadeTimer * 127.0f));
    }
  }
  EXPECT_EQ(car.roofBody, nullptr);
  EXPECT_EQ(w.world()->GetBodyCount(), bodies - 1);
  EXPECT_EQ(spritesReading(w.physics, roof), 0) << "no sprite left reading the freed body";
  EXPECT_EQ(car.roofSprite->body, nullptr);
  EXPECT_FALSE(car.roofSprite->isVisible());
  // Stepping and drawing on reads nothing freed.
  for (int i = 0; i < 60; ++i) {
    w.step();
    layer->visit();
  }
  w.car = nullptr;
}

TEST_F(RocketCarTest, AFullRocketsNeedleJittersAboveTheHeatLevelSoTheLampBlinks) {
  // A fixed seed makes the jitter the same on each run.
  gameSrand(7);
  VehicleWorld w;
  Car& car = floating(w);
  const float level = car.getHeatWarningLevel();
  // The stored value climbs by 0.1 a call up to the full meter.
  EXPECT_LT(car.getBoostMeterValue(), 0.1f + 0.035f + 1e-6f);
  float highest = 0.0f;
  bool alwaysAtLevel = true;
  // Sixty calls at 0.1 each could climb 6, well past the top meter of 2.94, so the needle is full
  // before the measuring starts.
  for (int i = 0; i < 60; ++i) car.getBoostMeterValue();
  for (int i = 0; i < 40; ++i) {
    const float v = car.getBoostMeterValue();
    // Each reading has to stay at or above the level, so the jitter may only add to it; a single
    // dip would turn this false.
    alwaysAtLevel = alwaysAtLevel && v >= level;
    highest = std::max(highest, v);
    EXPECT_LE(v, level + 0.035f + 1e-5f);
  }
  EXPECT_TRUE(alwaysAtLevel) << "a full rocket reaches the heat level: the HUD lamp blinks";
  EXPECT_GT(highest, level) << "jitter";
  // During a burn it shows the remaining share exactly.
  hold(w, Pedal::both, 0.5);
  // No jitter is added while burning, so the value can be compared directly.
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), car.rocketShare() * level);
  EXPECT_LT(car.getBoostMeterValue(), level);
  w.car = nullptr;
}

TEST_F(RocketCarTest, SpritesSitAtTheirImageOffsetsHalvedOnTheLowTier) {
  ASSERT_TRUE(withSprites());
  struct Case {
    int tier;
    float scale;
  };
  for (const Case& c : {Case{1, 1.0f}, Case{0, 0.5f}}) {
    SCOPED_TRACE(c.tier);
    // Set before the car is built, since the offsets are fixed from the tier as the sprites are
    // made. The value is global, so the test puts 1 back at the end.
    displayFacts().resolutionTier = c.tier;
    VehicleWorld w;
    Car& car = make<Car>(w);
    ASSERT_NE(car.chassisSprite, nullptr);
    EXPECT_FLOAT_EQ(car.chassisSprite->offset.x, -2.3324814f * c.scale);
    EXPECT_FLOAT_EQ(car.chassisSprite->offset.y, 14.376532f * c.scale);
    EXPECT_FLOAT_EQ(car.roofSprite->offset.x, 4.6312623f * c.scale);
    EXPECT_FLOAT_EQ(car.wingSprite->offset.y, -2.6360223f * c.scale);
    EXPECT_FLOAT_EQ(car.frontTireSprite->offset.x, 0.0f);
    // Sprites and emitters go to the sprite layer at their depths.
    EXPECT_EQ(car.chassisSprite->getZOrder(), 1);
    EXPECT_EQ(car.roofSprite->getZOrder(), 2);
    EXPECT_EQ(car.wingSprite->getZOrder(), 2);
    EXPECT_EQ(car.rearTireSprite->getZOrder(), 0);
    for (auto* emitter : {car.flame, car.outerFlame, car.smoke, car.wind}) {
      ASSERT_NE(emitter, nullptr);
      EXPECT_EQ(emitter->getParent(), layer);
      EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 0.0f) << "silent until the rocket fires";
    }
    EXPECT_EQ(car.outerFlame->getZOrder(), -1);
    EXPECT_EQ(car.wind->getZOrder(), 2);
    w.car = nullptr;
    // Each tier gets its own car. The world drops its pointer first, and the car goes while its
    // world still exists.
    cars.clear();
  }
  displayFacts().resolutionTier = 1;
}

TEST_F(RocketCarTest, TheExhaustFollowsTheNozzleAndBurnsBrighterWithTheShareLeft) {
  ASSERT_TRUE(withSprites());
  setLevels(kRocket, -1);  // rocket fraction 1
  VehicleWorld w;
  Car& car = floating(w);
  special_test::turnCar(w.world(), car, 0.4f);
  // Called directly with a full share, so neither ignition nor the burn budget plays a part.
  car.updateRocketEmitters(1.0f, kStep);
  const float a = car.chassisBody->GetAngle();
  // The nozzle is a fixed point behind the chassis origin, turned with the car.
  const b2Vec2 nozzle = car.chassisBody->GetPosition() + b2Mul(b2Rot(a), b2Vec2(-2.4f, -0.2f));
  EXPECT_NEAR(car.flame->getSourcePosition().x, nozzle.x, 1e-4f);
  EXPECT_NEAR(car.flame->getSourcePosition().y, nozzle.y, 1e-4f);
  // Box2D angles are radians counter-clockwise, cocos2d's are degrees clockwise, hence the sign:
  // 0.4 rad becomes about -22.9.
  EXPECT_NEAR(car.flame->getStartSpin(), -a * 57.29578f, 1e-3f);
  EXPECT_FLOAT_EQ(car.flame->getStartSize(), 1.2f * 1.2f);
  EXPECT_FLOAT_EQ(car.outerFlame->getStartSize(), 1.4f * 1.2f);
  EXPECT_FLOAT_EQ(car.flame->getEmissionRate(), 50.0f * 0.99f);
  // A nearly spent rocket only smokes.
  car.updateRocketEmitters(0.1f, kStep);
  EXPECT_FLOAT_EQ(car.flame->getEmissionRate(), 0.0f);
  EXPECT_FLOAT_EQ(car.outerFlame->getEmissionRate(), 0.0f);
  // The smoke's rate follows the share, 50 * 0.1 * 0.99 = 4.95, while both flames are already off.
  EXPECT_FLOAT_EQ(car.smoke->getEmissionRate(), 50.0f * 0.1f * 0.99f);
  // The airflow's rate is the one asked for.
  car.updateWindEmitter(12.0f, kStep);
  EXPECT_FLOAT_EQ(car.wind->getEmissionRate(), 12.0f);
  w.car = nullptr;
}

TEST_F(RocketCarTest, AirControlTurnsAlikeAtEveryFrameRate) {
  for (Pedal pedal : {Pedal::gas, Pedal::brake}) {
    const auto angles = special_test::airRotationAtFrameRates(
        pedal, [&](VehicleWorld& w) -> PlayerCar& { return floatingCar<Car>(w); });
    // A turn this large gives the relative tolerances below something to measure against.
    EXPECT_GT(std::fabs(angles[1]), 0.5f);
    // The air torques are recorded once per frame with the chassis's spin of
    // that frame, so at 30 fps their fade near 1 rad/s lags a step; the
    // brake's is steeper (it reaches -1.5).
    EXPECT_NEAR(angles[0], angles[1], 0.05f * std::fabs(angles[1]));
    EXPECT_NEAR(angles[2], angles[1], 0.02f * std::fabs(angles[1]));
  }
}

TEST_F(RocketCarTest, TheLoopsPlayOnlyWithSoundOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    soundEnabled = on;
    AudioTestSeam::startRecording();
    {
      // The inner scope ends the world and the car before the plays are counted.
      VehicleWorld w;
      Car& car = make<Car>(w);
      w.step();
      car.stopEngineSound();
      // Each loop has started once by now; stopping and starting again makes the second play that
      // is counted below.
      car.startEngineSound();
      w.car = nullptr;
      cars.clear();
    }
    EXPECT_EQ(plays("audio/engine-rallycar.ogg"), on ? 2 : 0);
    EXPECT_EQ(plays("audio/turbo.ogg"), on ? 2 : 0);
    // Ends this pass's recording so the next pass starts its own.
    AudioTestSeam::stopRecording();
  }
}

}  // namespace rocket_car_test
