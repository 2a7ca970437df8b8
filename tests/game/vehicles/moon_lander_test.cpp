// The moon lander: tuning at both ends of each upgrade, its rocker-bogie body
// held by point springs, the per-wheel torques of the pedals, the hull press
// and the bogie tilt, and the thrusters: which fire, how hard they push and
// turn, what they burn, the air time they hide, the fuel-bar warning, the
// sticky speed-limit damping and the exhaust.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "audio_calls.h"
#include "foundation/GameRandom.h"
#include "roof_cage_support.h"
#include "special_test_support.h"
#include "vehicles/special/PlayerCarMoonLander.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using roof_cage_test::tuned;
using special_test::Momentum;
using special_test::momentumOfOneStep;
using special_test::turnCar;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace moon_lander_test {

constexpr int kLander = PlayerCarMoonLander::kIndex;
// One physics step. The momentum checks below turn a force F into the impulse F × kStep, so it has
// to match the step length handed to update() and to the physics world.
constexpr float kStep = 1.0f / 60.0f;
using Slot = PlayerCarMoonLander::WheelSlot;

// Shoelace sum: half the total of the cross products of neighbouring corners, with the modulo
// closing the ring from the last corner to the first. The result is signed, so corners have to be
// listed counter-clockwise; clockwise ones would give a negative area and so a negative expected
// mass.
float polygonArea(const std::vector<b2Vec2>& points) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) twice += b2Cross(points[i], points[(i + 1) % points.size()]);
  return 0.5f * twice;
}

class MoonLanderTest : public RoofCageTest {
 protected:
  // Gravity enters the thruster force: one thruster at level 1 gives 21.85 at -10 but 16.3875 at
  // -5. It is set after the base SetUp so that nothing done there can replace it.
  void SetUp() override {
    RoofCageTest::SetUp();
    stage.gravity = -10.0f;  // as a loaded stage has it
  }
  // The run is attached as the game layer because the thrusters burn its fuel, which the fuel test
  // reads back from w.run. Tests that use this car set airFrames by hand to choose between ground
  // and flight behaviour.
  PlayerCarMoonLander& floating(VehicleWorld& w) {
    PlayerCarMoonLander& car = floatingCar<PlayerCarMoonLander>(w);
    car.gameLayer = &w.run;
    return car;
  }
  // Lander on flat ground at y 0, settled for a second.
  PlayerCarMoonLander& standing(VehicleWorld& w) {
    // The ground goes in before the car, so the lander has something to settle on during the
    // second without pedals.
    w.addFlatGround();
    PlayerCarMoonLander& car = make<PlayerCarMoonLander>(w);
    car.gameLayer = &w.run;
    w.drive(Pedal::none, 1.0);
    return car;
  }
};

TEST_F(MoonLanderTest, TheFactoryBuildsIt) {
  EXPECT_TRUE(isVehicleAvailable(kLander));
  VehicleWorld w;
  PlayerCarMoonLander& car = make<PlayerCarMoonLander>(w);
  EXPECT_EQ(selectedCarIndex, kLander) << "no fall-back to the Jeep";
  EXPECT_EQ(car.vehicleIndex, kLander);
  EXPECT_FLOAT_EQ(car.getNitroForceScale(), 63.25f);
  EXPECT_FLOAT_EQ(car.airTorque, 16.0f);
  EXPECT_FLOAT_EQ(car.liquidDamping, 10.0f);
  EXPECT_FALSE(car.allowsCape());
  EXPECT_FLOAT_EQ(car.getFactorA(), 0.6f);
  EXPECT_FLOAT_EQ(car.getLightningPushFactor(), 2.0f);
  EXPECT_EQ(car.dirtLimits[0], 3000);
  EXPECT_EQ(car.dirtLimits[1], 600);
  EXPECT_FLOAT_EQ(car.fireOffsets[0].x, -2.2f);
  EXPECT_FLOAT_EQ(car.fireOffsets[4].y, -1.3f);
  EXPECT_FLOAT_EQ(car.fireStrengths[1], 6.0f);
  EXPECT_FLOAT_EQ(car.fireStrengths[3], 5.0f);
  EXPECT_FLOAT_EQ(car.fireMaxAlphas[3], 0.2f);
  EXPECT_FALSE(car.airBrakeFlag);
  // 150 lies above the meter's cap: the expected value counts 100, giving 100 × 0.125 × 6.6 × 0.8
  // = 66.
  car.rpm = 150.0f;
  car.boost = 0.5f;
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 100.0f * 0.125f * 6.6f * 0.8f);
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 1.5f);
  // The world holds a plain pointer to a car that the fixture owns (the loop test destroys it
  // through cars.clear()). Each test clears that pointer before the world goes out of scope.
  w.car = nullptr;
}

// Builds the car afresh at both ends of the upgrades, because setLevels has to come before
// construction for the tuning to show it. Not every value grows with the level: the wheel springs
// soften from 8.73 to 5 Hz while the beam spring stiffens from 3 to 6 Hz, and the fuel factor
// falls from 1.464 to 0.6.
TEST_F(MoonLanderTest, TuningAtTheFirstAndTheTopLevels) {
  struct Case {
    int level;  // every upgrade; -1 the top
    float wheelSpeed, ceiling, rise, wheelHz, beamHz, shift, fuel;
    int thruster;
  };
  const Case cases[] = {{1, 22.008f, 0.87696f, 1.023f, 8.733334f, 3.0f, 0.0f, 1.464f, 1},
                        {-1, 53.63457f, 1.020305f, 2.585068f, 4.999998f, 6.0f, -0.7f, 0.6f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    setLevels(kLander, c.level);
    VehicleWorld w;
    PlayerCarMoonLander& car = make<PlayerCarMoonLander>(w);
    EXPECT_NEAR(car.tuning.wheelSpeed, c.wheelSpeed, 2e-4f);
    EXPECT_NEAR(car.tuning.turboCeiling, c.ceiling, 1e-5f);
    EXPECT_NEAR(car.tuning.turboRate, c.rise, 1e-5f);
    EXPECT_NEAR(car.tuning.wheelSpringHz, c.wheelHz, 1e-5f);
    EXPECT_FLOAT_EQ(car.tuning.beamSpringHz, c.beamHz);
    EXPECT_NEAR(car.tuning.hullCentreShift, c.shift, 1e-6f);
    EXPECT_EQ(car.tuning.thrusterLevel, c.thruster);
    EXPECT_NEAR(car.getFuelConsumptionFactor(), c.fuel, 1e-6f);
    // 0.6 is also the wheel radius checked next, so this value equals the rim speed at full wheel
    // speed: 22.008 × 0.6 = 13.2 at level 1 and 53.63 × 0.6 = 32.2 at the top.
    EXPECT_FLOAT_EQ(car.getTuningA(), 0.6f * car.tuning.wheelSpeed);
    EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.6f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(car.beamSpring), c.beamHz);
    ASSERT_EQ(car.wheels.size(), 3u);
    for (const TrackWheel& wheel : car.wheels) {
      // No tyre upgrade: the same grip at every level.
      EXPECT_NEAR(wheel.body->GetFixtureList()->GetFriction(), 19.8195f, 1e-3f);
      EXPECT_FLOAT_EQ(b2compat::springFrequency(wheel.joint), car.tuning.wheelSpringHz);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(wheel.joint), 1.0f);
      EXPECT_TRUE(wheel.joint->IsMotorEnabled());
      EXPECT_FLOAT_EQ(wheel.joint->GetMaxMotorTorque(), 500.0f) << "a braking motor until the first pedal";
      EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), 0.0f);
      // The suspension axis is (0, 1) in the holder's own frame, so the wheels travel straight up
      // and down relative to the part that carries them.
      EXPECT_NEAR(wheel.joint->GetLocalAxisA().x, 0.0f, 1e-6f);
      EXPECT_NEAR(wheel.joint->GetLocalAxisA().y, 1.0f, 1e-6f);
    }
    // Per wheel at rest on the ground: drive share plus the wheel's bonus.
    car.airFrames = 0;
    // With no boost and the wheels far below their top speed, the drive share is 0.5 × 19 × 0.5 =
    // 4.75. The bonus rises with the wheel index, 2/3, 4/3 and 2, so the three torques are 5.417,
    // 6.083 and 6.75. airFrames has to be 0 here, since the torque is quartered in the air.
    car.onGas();
    for (int k = 0; k < 3; ++k) {
      const b2WheelJoint* joint = car.wheels[static_cast<std::size_t>(k)].joint;
      EXPECT_NEAR(joint->GetMaxMotorTorque(), 0.5f * 19.0f * 0.5f + static_cast<float>(k + 1) / 3.0f * 2.0f, 1e-5f);
      // Gas means a negative motor speed: Box2D counts counter-clockwise as positive, and a wheel
      // rolling towards +x turns clockwise.
      EXPECT_NEAR(joint->GetMotorSpeed(), -c.wheelSpeed, 2e-4f);
    }
    car.onPedalsReleased();
    w.car = nullptr;
  }
}

// Recomputes mass and centre of each part from its outline and density instead of trusting stored
// numbers, then compares them with what Box2D derived. The car is built at x 10, away from the
// origin, so a position that ignored the start point would fail.
TEST_F(MoonLanderTest, BodiesWeighWhatTheirShapesAndDensitiesSayAndSitWhereBuilt) {
  setLevels(kLander, -1);  // the top suspension lowers the hull's centre by 0.7
  VehicleWorld w;
  PlayerCarMoonLander& car = make<PlayerCarMoonLander>(w, 10.0f, 0.0f);
  // The parts are placed relative to a point 3 above the start position; each offset in the table
  // is added to it.
  const b2Vec2 b(10.0f, 3.0f);
  const std::vector<b2Vec2> hull = {{1.36f, -1.1f},     {1.445f, 0.3f}, {-1.19f, 0.9f},
                                    {-1.66175f, 0.7f}, {-1.885f, 0.2f}, {-1.285f, -1.1f}};
  const b2Vec2 hullCentroid = b2compat::areaCentroid(hull);
  // "at" is the body's origin, not its centre of mass; the two differ for the hull, beam, bogie
  // and leg, whose local centres in the table are not zero.
  struct Case {
    const char* name;
    b2Body* body;
    b2Vec2 at;
    float mass;
    b2Vec2 localCentre;
    std::uint16_t category, mask;
    std::int16_t group;
  };
  // A triangle's centroid is the mean of its corners, which is where the expected centres come
  // from. The beam is 3.4 wide and 0.64 high: area 1.088, and its density of 1 makes that its mass
  // as well.
  const float beamArea = polygonArea({{-1.7f, 0.14f}, {1.7f, 0.14f}, {0.0f, 0.78f}});
  // The area is 0.297, so density 5 gives 1.485. That makes this small part the heaviest of the
  // car, ahead of the hull at 0.25 × 5.272 = 1.318.
  const float bogieArea = polygonArea({{-0.7f, 0.38f}, {1.0f, -0.28f}, {0.2f, 0.38f}});
  // 0.805 and 0.038 are half extents, hence the factor 4: a bar of 1.61 by 0.076 with area 0.1224.
  // The arm and the leg share this size and weigh 0.0612 each at density 0.5.
  const float barArea = 4.0f * 0.805f * 0.038f;
  const float wheelArea = b2_pi * 0.36f;
  const std::uint16_t chassisMask = car.getChassisMask();
  const std::uint16_t wheelMask = car.getWheelMask();
  // Parts with the shared group -1 do not collide with one another, because an equal negative
  // group overrules the masks in Box2D. The hull has group 1, so its contacts with them are
  // decided by category and mask. The bogie has category 0, mask 0 and a negative group, so it
  // touches nothing at all and the wheels carry it.
  const Case cases[] = {
      {"hull", car.chassisBody, b + b2Vec2(-0.58f, 1.53f), 0.25f * polygonArea(hull),
       hullCentroid + b2Vec2(0.0f, -0.7f), 8, chassisMask, 1},
      {"beam", car.beamBody, b + b2Vec2(0.0f, 0.5f), beamArea, b2Vec2(0.0f, (0.14f + 0.14f + 0.78f) / 3.0f), 8,
       chassisMask, -1},
      {"bogie", car.bogieBody, b + b2Vec2(-1.9f, 0.4f), 5.0f * bogieArea, b2Vec2(0.5f / 3.0f, 0.48f / 3.0f), 0, 0,
       -1},
      {"arm", car.armBody, b + b2Vec2(1.6f, 2.0f), 0.5f * barArea, b2Vec2(0.0f, 0.0f), 8, chassisMask, -1},
      {"leg", car.legBody, b + b2Vec2(2.2f, 1.65f), 0.5f * barArea, b2Vec2(0.0f, 0.2f), 8, chassisMask, -1},
      {"rear wheel", car.wheels[Slot::rearWheel].body, b + b2Vec2(-2.7f, -0.15f), 0.2f * wheelArea, {0, 0}, 8,
       wheelMask, -1},
      {"middle wheel", car.wheels[Slot::middleWheel].body, b + b2Vec2(-1.05f, -0.15f), 0.2f * wheelArea, {0, 0}, 8,
       wheelMask, -1},
      {"front wheel", car.wheels[Slot::frontWheel].body, b + b2Vec2(1.56f, -0.15f), 0.2f * wheelArea, {0, 0}, 8,
       wheelMask, -1},
  };
  float total = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.body->GetPosition().x, c.at.x, 1e-5f);
    EXPECT_NEAR(c.body->GetPosition().y, c.at.y, 1e-5f);
    // The tolerance is relative above a mass of 1 and absolute below it, so that the light arm and
    // leg are not held to a limit finer than float arithmetic allows.
    EXPECT_NEAR(c.body->GetMass(), c.mass, 1e-4f * std::max(1.0f, c.mass));
    EXPECT_NEAR(c.body->GetLocalCenter().x, c.localCentre.x, 1e-4f);
    EXPECT_NEAR(c.body->GetLocalCenter().y, c.localCentre.y, 1e-4f);
    EXPECT_TRUE(c.body->IsBullet());
    const b2Filter filter = c.body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(filter.categoryBits, c.category);
    EXPECT_EQ(filter.maskBits, c.mask);
    EXPECT_EQ(filter.groupIndex, c.group);
    EXPECT_FLOAT_EQ(c.body->GetFixtureList()->GetRestitution(), 0.0f);
    total += c.mass;
  }
  // Summing the table also guards its completeness: a body that the car counts but the table lacks
  // would push the total beyond about 4.69.
  EXPECT_NEAR(car.getTotalMass(), total, 1e-3f);
  w.car = nullptr;
}

// No upgrade level is set here, and the 3 Hz expected of the beam spring is the level 1 value from
// the tuning test. A changed base level would show up as a failure in this table.
TEST_F(MoonLanderTest, JointsHingeAndSpringEveryPart) {
  VehicleWorld w;
  PlayerCarMoonLander& car = make<PlayerCarMoonLander>(w);
  EXPECT_EQ(car.beamPivot->GetBodyA(), car.chassisBody);
  EXPECT_EQ(car.beamPivot->GetBodyB(), car.beamBody);
  EXPECT_FALSE(car.beamPivot->IsLimitEnabled());
  EXPECT_TRUE(car.bogiePivot->IsLimitEnabled());
  // The range is lopsided: the bogie can turn twice as far one way (0.8 rad) as the other (0.4
  // rad). The weak motor on the same joint is what pulls it back to the middle.
  EXPECT_FLOAT_EQ(car.bogiePivot->GetLowerLimit(), -0.8f);
  EXPECT_FLOAT_EQ(car.bogiePivot->GetUpperLimit(), 0.4f);
  EXPECT_TRUE(car.bogiePivot->IsMotorEnabled());
  EXPECT_FLOAT_EQ(car.bogiePivot->GetMaxMotorTorque(), 3.5f);
  struct Spring {
    const char* name;
    b2DistanceJoint* joint;
    b2Body *a, *b;
    float hz, length;
  };
  // Three of the springs have no length: both anchors start at one point, and turning the part
  // pulls them apart. The leg spring is an ordinary one, 2.732 long, and runs from the hull
  // straight to the leg, past the arm in between.
  const Spring springs[] = {{"beam", car.beamSpring, car.chassisBody, car.beamBody, 3.0f, 0.0f},
                            {"bogie", car.bogieSpring, car.beamBody, car.bogieBody, 2.1f, 0.0f},
                            {"arm", car.armSpring, car.chassisBody, car.armBody, 6.0f, 0.0f},
                            {"leg", car.legSpring, car.chassisBody, car.legBody, 3.75f, 2.732f}};
  for (const Spring& s : springs) {
    SCOPED_TRACE(s.name);
    ASSERT_NE(s.joint, nullptr);
    EXPECT_EQ(s.joint->GetBodyA(), s.a);
    EXPECT_EQ(s.joint->GetBodyB(), s.b);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(s.joint), s.hz);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(s.joint), 1.0f);
    // Box2D does not let a distance joint become shorter than its linear slop of 0.005, so a
    // spring asked for length 0 reports that much. The tolerance has to cover it.
    EXPECT_NEAR(s.joint->GetLength(), s.length, 5e-3f);
  }
  // The point springs sit 2.5 behind the part they hold.
  const b2Vec2 beamSpringAt = car.beamBody->GetWorldCenter() + b2Vec2(-2.5f, 0.0f);
  // The offset gives the spring its lever: a zero-length spring right at the hinge could not
  // resist turning. One coordinate is read from each anchor, which is enough because the two
  // coincide.
  EXPECT_NEAR(car.beamSpring->GetAnchorA().x, beamSpringAt.x, 1e-4f);
  EXPECT_NEAR(car.beamSpring->GetAnchorB().y, beamSpringAt.y, 1e-4f);
  // The load path is a rocker-bogie: the rear and middle wheels hang on the bogie, while the front
  // wheel and the bogie itself hang on the beam, which pivots on the hull.
  EXPECT_EQ(car.wheels[Slot::rearWheel].joint->GetBodyA(), car.bogieBody);
  EXPECT_EQ(car.wheels[Slot::middleWheel].joint->GetBodyA(), car.bogieBody);
  EXPECT_EQ(car.wheels[Slot::frontWheel].joint->GetBodyA(), car.beamBody);
  EXPECT_EQ(car.legPivot->GetBodyA(), car.armBody);
  EXPECT_EQ(car.legPivot->GetBodyB(), car.legBody);
  w.car = nullptr;
}

// Three seconds on flat ground in all, one in standing() and two here. Each part is measured
// against the body it hinges on, so a tilt of the whole car does not count as sag.
TEST_F(MoonLanderTest, PointSpringsHoldBeamBogieArmAndLegOnTheGround) {
  VehicleWorld w;
  PlayerCarMoonLander& car = standing(w);
  w.drive(Pedal::none, 2.0);
  const b2Body* parts[] = {car.beamBody, car.bogieBody, car.armBody, car.legBody};
  // The leg is compared with the arm, to which it is hinged, although its spring is fixed to the
  // hull.
  const b2Body* holders[] = {car.chassisBody, car.beamBody, car.chassisBody, car.armBody};
  const float rests[] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 4; ++i) {
    const float bend = parts[i]->GetAngle() - holders[i]->GetAngle() - rests[i];
    EXPECT_LT(std::fabs(bend), 0.35f) << "part " << i << " sags under its own spring";
  }
  // The bogie stays inside its limits and its motor centres it.
  const float angle = car.bogiePivot->GetJointAngle();
  EXPECT_GE(angle, -0.8f - 0.02f);
  EXPECT_LE(angle, 0.4f + 0.02f);
  // The motor speed is the negative joint angle, a proportional pull to the centre: at an angle of
  // 0.2 it asks for -0.2 rad/s, and at 0 it holds still.
  EXPECT_FLOAT_EQ(car.bogiePivot->GetMotorSpeed(), -angle);
  EXPECT_EQ(car.airFrames, 0);
  EXPECT_NEAR(std::fabs(car.chassisBody->GetAngle()), 0.0f, 0.3f);
  w.car = nullptr;
}

TEST_F(MoonLanderTest, WithoutTheSpringsThePartsFlopAbout) {
  // The same body with the point springs taken out: the parts turn freely.
  VehicleWorld w;
  w.addFlatGround();
  PlayerCarMoonLander& car = make<PlayerCarMoonLander>(w);
  // The loop takes the addresses of the car's own members so that each pointer can be cleared once
  // its joint is gone. DestroyJoint frees the joint, and the car goes on being updated during the
  // drive below. The beam and bogie springs stay in place.
  for (b2DistanceJoint** spring : {&car.armSpring, &car.legSpring}) {
    w.world()->DestroyJoint(*spring);
    *spring = nullptr;
  }
  w.drive(Pedal::none, 3.0);
  // 0.35 is the same bound that the arm has to stay under with its spring, after the same three
  // seconds on the ground. This proves that the bound can tell the two cases apart.
  EXPECT_GT(std::fabs(car.armBody->GetAngle() - car.chassisBody->GetAngle()), 0.35f)
      << "the arm test above would not see a missing spring";
  w.car = nullptr;
}

TEST_F(MoonLanderTest, GasTorquePerWheelAndAQuarterInTheAir) {
  VehicleWorld w;
  PlayerCarMoonLander& car = floating(w);
  car.boost = 0.4f;
  for (int air : {0, 1, 6}) {
    SCOPED_TRACE(air);
    car.airFrames = air;
    car.onGas();
    for (int k = 0; k < 3; ++k) {
      const TrackWheel& wheel = car.wheels[static_cast<std::size_t>(k)];
      // The drive share stays full until the wheel is within 1 rad/s of its top speed, then falls
      // linearly to zero. The absolute value makes a wheel spinning backwards count the same.
      const float c = std::clamp(car.tuning.wheelSpeed - std::fabs(wheel.body->GetAngularVelocity()), 0.0f, 1.0f);
      float expected = 0.5f * 19.0f * c * (0.4f + 0.5f) + static_cast<float>(k + 1) / 3.0f * 2.0f;
      if (air > 0) expected *= 0.25f;
      EXPECT_FLOAT_EQ(wheel.joint->GetMaxMotorTorque(), expected) << "wheel " << k;
      EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), -car.tuning.wheelSpeed);
    }
    EXPECT_EQ(car.throttleState, 1);
  }
  // A wheel at the top speed keeps only its bonus share.
  car.airFrames = 0;
  // Gas turns the wheel in the negative direction, so this is its top speed forwards. The drive
  // share becomes 0 and the bonus of index 2, 3/3 × 2, is what remains.
  car.wheels[2].body->SetAngularVelocity(-car.tuning.wheelSpeed);
  car.onGas();
  EXPECT_FLOAT_EQ(car.wheels[2].joint->GetMaxMotorTorque(), 2.0f);
  w.car = nullptr;
}

// The forward speed chooses the branch: at 5 the brake holds the wheels, at 2.5 and below it
// drives them backwards. The hold torque is 20 up to five air steps and drops to 1 at the sixth,
// so a flying lander barely brakes its wheels.
TEST_F(MoonLanderTest, BrakeHoldsAboveTheThresholdWithTheMiddleWheelsShareAndReversesBelowIt) {
  VehicleWorld w;
  PlayerCarMoonLander& car = floating(w);
  struct Case {
    float forward;
    int air;
    float hold;  // the rear and front wheels' brake torque; -1: reverse
  };
  const Case cases[] = {{5.0f, 0, 20.0f}, {5.0f, 6, 1.0f}, {5.0f, 5, 20.0f}, {2.5f, 0, -1.0f}, {-3.0f, 6, -1.0f}};
  car.boost = 0.2f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward << " m/s, air " << c.air);
    special_test::setCarVelocity(w.world(), car, b2Vec2(c.forward, 0.0f));
    car.airFrames = c.air;
    car.onBrake();
    for (int k = 0; k < 3; ++k) {
      const TrackWheel& wheel = car.wheels[static_cast<std::size_t>(k)];
      if (c.hold > 0.0f) {
        // Index 1 gets 0.4 of the hold torque: 8 instead of 20 on the ground, 0.4 instead of 1 in
        // the air.
        EXPECT_FLOAT_EQ(wheel.joint->GetMaxMotorTorque(), k == 1 ? 0.4f * c.hold : c.hold) << k;
        EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), 0.0f);
      } else {
        const float s = std::clamp(car.tuning.wheelSpeed - std::fabs(wheel.body->GetAngularVelocity()), 0.0f, 1.0f);
        // Reverse differs from gas in three ways: the speed share is raised to the power 4.05, the
        // boost counts half, and there is no quarter in the air, as the case at -3 with six air
        // steps shows. At boost 0.2 and a slow wheel, index 0 gets 9.5 × 0.6 + 0.667 = 6.367.
        const float expected = static_cast<float>(std::pow(s, 4.05)) * 0.5f * 19.0f * (0.5f * 0.2f + 0.5f) +
                               static_cast<float>(k + 1) / 3.0f * 2.0f;
        EXPECT_NEAR(wheel.joint->GetMaxMotorTorque(), expected, 1e-5f) << k;
        EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), car.tuning.wheelSpeed);
      }
    }
    // Reversing counts as throttle while holding does not, so state 1 goes with the reverse
    // branch.
    EXPECT_EQ(car.throttleState, c.forward <= 2.5f ? 1 : 0);
  }
  // Reverse torque falls steeply (power 4.05) near the top speed.
  special_test::setCarVelocity(w.world(), car, b2Vec2(0.0f, 0.0f));
  // Half a rad/s below top speed the share is 0.5 ^ 4.05 = 0.0604, so the drive part shrinks from
  // 5.7 to 0.344 and the torque is 1.011 with the bonus.
  car.wheels[0].body->SetAngularVelocity(car.tuning.wheelSpeed - 0.5f);
  car.onBrake();
  EXPECT_NEAR(car.wheels[0].joint->GetMaxMotorTorque(), std::pow(0.5, 4.05) * 0.5 * 19.0 * 0.6 + 2.0 / 3.0, 1e-4);
  w.car = nullptr;
}

// Ten air steps are enough for gas to fire the front thruster, so the release has a flag to clear.
// The motor speed may stay as it was, because a motor with a maximum torque of 0 exerts nothing.
TEST_F(MoonLanderTest, ReleasingDropsTheTorquesKeepsTheSpeedsAndTheLastPedal) {
  VehicleWorld w;
  PlayerCarMoonLander& car = floating(w);
  car.airFrames = 10;
  car.onGas();
  EXPECT_TRUE(car.thrusters.front);
  car.onPedalsReleased();
  EXPECT_EQ(car.throttleState, 0);
  EXPECT_FALSE(car.thrusters.front);
  EXPECT_FALSE(car.thrusters.rear);
  EXPECT_TRUE(car.lastPedalGas) << "the last pedal is never cleared";
  for (const TrackWheel& wheel : car.wheels) {
    EXPECT_FLOAT_EQ(wheel.joint->GetMaxMotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), -car.tuning.wheelSpeed);
  }
  w.car = nullptr;
}

// One step of a floating car at rest: the momentum it gains is the hull press
// (5.5 along the hull's own downward axis) and the bogie's tilt after the
// last pedal, which goes on after release while the car is low in the air.
TEST_F(MoonLanderTest, HullPressAndBogieTiltAfterRelease) {
  struct Case {
    Pedal last;
    float hullAngle;
    float tilt;  // torque on the bogie
  };
  const Case cases[] = {{Pedal::none, 0.0f, 0.0f}, {Pedal::gas, 0.0f, -8.0f}, {Pedal::brake, 0.6f, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.last));
    VehicleWorld w;
    PlayerCarMoonLander& car = floating(w);
    // The pedal is pressed and released at once: the release clears the wheel torques and thruster
    // flags, so the remembered last pedal alone is left to cause a tilt.
    if (c.last == Pedal::gas) car.onGas();
    if (c.last == Pedal::brake) car.onBrake();
    car.onPedalsReleased();
    turnCar(w.world(), car, c.hullAngle);
    car.airFrames = 0;
    car.update(kStep);  // forces of this update act in the next step
    const Momentum gained = momentumOfOneStep(w.box2d, car);
    // The hull's downward axis at angle a is (sin a, -cos a). At 0.6 rad the press of 5.5 gives a
    // force of (3.106, -4.539), and a sixtieth of that as momentum. The expectation has no weight
    // term, so the car has to float without gravity.
    EXPECT_NEAR(gained.linear.x, 5.5f * std::sin(c.hullAngle) * kStep, 2e-4f);
    EXPECT_NEAR(gained.linear.y, -5.5f * std::cos(c.hullAngle) * kStep, 2e-4f);
    EXPECT_NEAR(gained.angular, c.tilt * kStep, 2e-3f);
    w.car = nullptr;
  }
}

// The thresholds sit between five and six air steps for gas and brake, while both pedals together
// fire even on the ground.
TEST_F(MoonLanderTest, ThrusterFlagsFollowEachPedalCall) {
  struct Case {
    const char* call;
    int air;
    bool front, rear, airBrake;
  };
  const Case cases[] = {{"gas", 5, false, false, false},   {"gas", 6, true, false, false},
                        {"brake", 5, false, false, false}, {"brake", 6, false, true, true},
                        {"both", 0, true, true, false},    {"released", 6, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.call << " after " << c.air << " air steps");
    VehicleWorld w;
    PlayerCarMoonLander& car = floating(w);
    // The flags start opposite to what matters: true here, so a false result proves that the call
    // cleared them, and false before onBothPedals, so a true result proves that it set them.
    car.thrusters.front = car.thrusters.rear = true;
    car.airFrames = c.air;
    const std::string call = c.call;
    if (call == "gas") car.onGas();
    if (call == "brake") car.onBrake();
    if (call == "both") {
      car.thrusters.front = car.thrusters.rear = false;
      car.onBothPedals();
    }
    if (call == "released") car.onPedalsReleased();
    EXPECT_EQ(car.thrusters.front, c.front);
    EXPECT_EQ(car.thrusters.rear, c.rear);
    EXPECT_EQ(car.airBrakeFlag, c.airBrake);
    w.car = nullptr;
  }
}

TEST_F(MoonLanderTest, AirBrakeFlagClearsOnLanding) {
  VehicleWorld w;
  PlayerCarMoonLander& car = standing(w);
  // The car stands on the ground; ten air steps are faked so that the brake raises the flag. The
  // next step finds the ground again, which resets the count and the flag together.
  car.airFrames = 10;
  car.onBrake();
  EXPECT_TRUE(car.airBrakeFlag);
  w.step();
  EXPECT_EQ(car.airFrames, 0);
  EXPECT_FALSE(car.airBrakeFlag);
  w.car = nullptr;
}

// Asks the thruster state alone, without car or world. Level 1 gives the same force after 1 and
// 200 steps; level 8 gives the same after 70 and 500, so its ramp has ended by 70. Two thrusters
// double the force, and halving gravity takes a quarter off it.
TEST_F(MoonLanderTest, ThrustRampsByThrusterLevelAndGravity) {
  struct Case {
    int level;
    float gravity;
    bool both;
    int steps;
    float k;
  };
  const Case cases[] = {{1, -10.0f, false, 1, 21.85f},    {1, -10.0f, false, 200, 21.85f},
                        {1, -10.0f, true, 1, 43.7f},      {8, -10.0f, false, 70, 44.01667f},
                        {8, -10.0f, false, 500, 44.01667f}, {8, -10.0f, true, 70, 88.03333f},
                        {4, -10.0f, false, 10, 25.016666f}, {1, -5.0f, false, 1, 16.3875f}};
  for (const Case& c : cases) {
    MoonLanderThrusters t;
    t.front = true;
    t.rear = c.both;
    t.thrustCount = c.steps;
    EXPECT_NEAR(t.force(c.level, c.gravity), c.k, 1e-4f) << c.level << " " << c.steps;
  }
}

TEST_F(MoonLanderTest, AFiringStepPushesTheHullUpwardsLeaningForwards) {
  for (bool both : {false, true}) {
    SCOPED_TRACE(both);
    VehicleWorld w;
    PlayerCarMoonLander& car = floating(w);
    // Well beyond the six air steps that gas needs to fire. The motor torques set by the pedal act
    // between parts of the car and cancel out of its linear momentum, which is why the angular
    // part is not compared here.
    car.airFrames = 50;
    if (both)
      car.onBothPedals();
    else
      car.onGas();
    car.update(kStep);
    const b2Vec2 dp = momentumOfOneStep(w.box2d, car).linear;
    // Upright the thrust leans forwards by 0.1 rad; the hull press points down.
    const float k = both ? 43.7f : 21.85f;
    const float theta = 0.5f * b2_pi - 0.1f;
    // One thruster: 21.85 × cos(1.4708) = 2.181 forwards and 21.741 upwards, less the press of
    // 5.5, leaves 16.241. Over one step that is a momentum of (0.0364, 0.2707).
    EXPECT_NEAR(dp.x, k * std::cos(theta) * kStep, 1e-3f);
    EXPECT_NEAR(dp.y, (k * std::sin(theta) - 5.5f) * kStep, 1e-3f);
    w.car = nullptr;
  }
}

TEST_F(MoonLanderTest, ThrustersTurnTheHullUprightAndUpsideDown) {
  struct Case {
    float angle;
    bool front, rear;
    float omega;
    float torque;  // K × the factor, K = 48
  };
  const float K = 48.0f;
  // Upright, the front torque fades with spin in its own direction: full at 0, half at 0.5 rad/s,
  // none at 1.2. The rear one mirrors it. In the upside-down cases the torque works against the
  // spin of 3 rad/s at half strength, and with both thrusters on the two cancel.
  const Case cases[] = {{0.0f, true, false, 0.0f, K},        {0.0f, true, false, 0.5f, 0.5f * K},
                        {0.0f, true, false, 1.2f, 0.0f},     {0.0f, false, true, 0.0f, -K},
                        {0.0f, false, true, -0.75f, -0.25f * K}, {b2_pi, true, false, 3.0f, -0.5f * K},
                        {b2_pi, false, true, -3.0f, 0.5f * K}, {0.0f, true, true, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " " << c.front << c.rear << " w " << c.omega);
    VehicleWorld w;
    PlayerCarMoonLander& car = floating(w);
    turnCar(w.world(), car, c.angle);
    car.chassisBody->SetAngularVelocity(c.omega);
    car.airFrames = 50;
    // The flags are set directly rather than through a pedal call, which would also put torque on
    // the wheel motors.
    car.thrusters.front = c.front;
    car.thrusters.rear = c.rear;
    car.updateThrusters(kStep);
    // The torques act on the hull alone: step it without its joints and parts.
    const float inertia = car.chassisBody->GetInertia() -
                          car.chassisBody->GetMass() * car.chassisBody->GetLocalCenter().LengthSquared();
    const float omegaBefore = car.chassisBody->GetAngularVelocity();
    // Changing a body's type clears the forces on that body alone, so the torque already stored on
    // the hull survives until the step below. The user data tells the car's own bodies from others
    // in the world.
    for (b2Body* b = w.world()->GetBodyList(); b; b = b->GetNext())
      if (b != car.chassisBody && b2compat::getUserData<PhysicsObject>(b) == &car) b->SetType(b2_staticBody);
    // The edge is a part of the joint it belongs to, so the loop has to move on before the joint
    // is destroyed.
    for (b2JointEdge* e = car.chassisBody->GetJointList(); e;) {
      b2Joint* joint = e->joint;
      e = e->next;
      w.world()->DestroyJoint(joint);
    }
    w.box2d.step(kStep, 8, 3);
    // Compares angular momentum about the centre of mass. GetInertia is about the body's origin,
    // so mass times squared distance was taken off above. At full torque the expected change is 48
    // / 60 = 0.8.
    EXPECT_NEAR((car.chassisBody->GetAngularVelocity() - omegaBefore) * inertia, c.torque * kStep, 2e-3f);
    w.car = nullptr;
  }
}

TEST_F(MoonLanderTest, AFlightsFirstThrustIsFreeThenItBurnsFuel) {
  for (bool both : {false, true}) {
    SCOPED_TRACE(both);
    VehicleWorld w;
    PlayerCarMoonLander& car = floating(w);
    w.run.fuel = 100.0f;
    car.thrusters.front = true;
    car.thrusters.rear = both;
    car.airFrames = 50;
    float expected = 100.0f;
    for (int step = 1; step <= 80; ++step) {
      car.updateThrusters(kStep);
      // Integer division makes the cost climb in stages: 0 up to step 24, 1 portion of 0.02 from
      // step 25, 2 from 35, and 5 from 65 on. Early steps give zero or a negative count, and the
      // loop then takes nothing. Over 80 steps one thruster burns 2.0 + 1.6 = 3.6, two burn 7.2.
      const int m = std::min((step - 15) / 10, 5);
      for (int i = 0; i < (both ? 2 * m : m); ++i) expected -= 0.02f;
      if (step == 24) {
        EXPECT_FLOAT_EQ(w.run.fuel, 100.0f) << "24 free steps";
      }
      if (step == 34) {
        EXPECT_NEAR(w.run.fuel, 100.0f - (both ? 0.4f : 0.2f), 1e-4f);
      }
    }
    EXPECT_NEAR(w.run.fuel, expected, 1e-4f);
    // From the 65th step on every step costs 0.1 (0.2 with both).
    const float before = w.run.fuel;
    car.updateThrusters(kStep);
    EXPECT_NEAR(before - w.run.fuel, both ? 0.2f : 0.1f, 1e-4f);
    w.car = nullptr;
  }
}

// Two counters with different lives: thrustCount ends with the burst, flightThrustCount goes back
// to zero only when the car is on the ground and not firing. A touchdown with the thrusters on
// therefore does not start a new flight.
TEST_F(MoonLanderTest, FlightCountCarriesOverLandingsWhileFiringAndRestartsOnTheGroundWithout) {
  VehicleWorld w;
  PlayerCarMoonLander& car = floating(w);
  car.thrusters.front = true;
  for (int i = 0; i < 20; ++i) car.updateThrusters(kStep);
  car.airFrames = 0;  // landed, still firing
  car.updateThrusters(kStep);
  EXPECT_EQ(car.thrusters.flightThrustCount, 21);
  car.thrusters.front = false;
  car.airFrames = 3;  // a pause in the air keeps the count
  car.updateThrusters(kStep);
  EXPECT_EQ(car.thrusters.flightThrustCount, 21);
  EXPECT_EQ(car.thrusters.thrustCount, 0);
  car.airFrames = 0;
  car.updateThrusters(kStep);
  EXPECT_EQ(car.thrusters.flightThrustCount, 0);
  w.car = nullptr;
}

TEST_F(MoonLanderTest, AirTimeIsHiddenDuringThrustAndShortlyAfterAndTheFuelBarBlinksOnSustainedThrust) {
  VehicleWorld w;
  PlayerCarMoonLander& car = floating(w);
  EXPECT_EQ(car.getAirFrames(), 0) << "the first 0.2 s of the run";
  car.airFrames = 40;
  // Moves past the 0.2 s window that otherwise hides the air time of a fresh car, so the change
  // below is due to thrust.
  car.thrusters.timeSinceThrust = 1.0f;
  EXPECT_EQ(car.getAirFrames(), 40);
  car.thrusters.front = true;
  // The count is hidden from the first firing step, but the warning light waits for the eleventh,
  // so a short burst does not make it blink.
  for (int step = 1; step <= 11; ++step) {
    car.updateThrusters(kStep);
    EXPECT_EQ(car.getAirFrames(), 0);
    EXPECT_EQ(car.isWarningLightOn(), step >= 11) << step;
  }
  car.thrusters.front = false;
  int hiddenSteps = 0;
  for (int step = 0; step < 30; ++step) {
    car.updateThrusters(kStep);
    EXPECT_FALSE(car.isWarningLightOn());
    if (car.getAirFrames() == 0) ++hiddenSteps;
  }
  // 0.2 s is 12 steps of a sixtieth: the twelfth reaches the limit and shows the air time again,
  // which leaves 11 hidden ones. airFrames itself was kept all along.
  EXPECT_EQ(hiddenSteps, 11) << "0.2 s after the last thrust step";
  EXPECT_EQ(car.getAirFrames(), car.airFrames);
  w.car = nullptr;
}

// Damping is a tenth of the excess over 18: velocity (24, 8) has length 25.298 and gives 0.730. No
// thruster fires here, so the limit works regardless of thrust.
TEST_F(MoonLanderTest, SpeedLimitDampingStaysUntilTheSpeedExceedsTheLimitAgain) {
  VehicleWorld w;
  PlayerCarMoonLander& car = floating(w);
  EXPECT_FLOAT_EQ(car.dryDamping, 0.0f);
  car.chassisBody->SetLinearVelocity(b2Vec2(18.0f, 0.0f));
  car.updateThrusters(kStep);
  EXPECT_FLOAT_EQ(car.dryDamping, 0.0f) << "18 is not above the limit";
  car.chassisBody->SetLinearVelocity(b2Vec2(24.0f, 8.0f));
  car.updateThrusters(kStep);
  const float damping = 0.1f * (b2Vec2(24.0f, 8.0f).Length() - 18.0f);
  EXPECT_FLOAT_EQ(car.dryDamping, damping);
  car.chassisBody->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
  car.update(kStep);
  EXPECT_FLOAT_EQ(car.dryDamping, damping) << "sticky below the limit";
  // The hull's own damping is read after this further update, once the stored value has been
  // handed to the body.
  car.update(kStep);
  EXPECT_FLOAT_EQ(car.chassisBody->GetLinearDamping(), damping);
  // A speed of 20 gives 0.1 × 2 = 0.2, less than the stored 0.730: each new excess replaces the
  // value, so it is not a running maximum.
  car.chassisBody->SetLinearVelocity(b2Vec2(20.0f, 0.0f));
  car.updateThrusters(kStep);
  EXPECT_NEAR(car.dryDamping, 0.2f, 1e-5f);
  w.car = nullptr;
}

TEST_F(MoonLanderTest, ExhaustLeavesAgainstTheThrustAndDriftsWithTheCar) {
  VehicleWorld w;
  PlayerCarMoonLander& car = floating(w);
  auto* front = cocos2d::CCParticleSystemQuad::createWithTotalParticles(10);
  auto* rear = cocos2d::CCParticleSystemQuad::createWithTotalParticles(10);
  car.frontExhaust = front;
  car.rearExhaust = rear;
  car.effectLevel = 10;
  car.chassisBody->SetLinearVelocity(b2Vec2(5.0f, 1.0f));
  car.thrusters.front = true;
  // The generator is seeded alike before the update and before the test's own draws, so both see
  // the same sequence. This holds while the update draws the start spin first and the end spin
  // second; another draw ahead of them would break the comparison.
  gameSrand(7);
  car.updateThrusters(kStep);
  gameSrand(7);
  const float spin = static_cast<float>(gameRand() % 1000);
  const float endSpin = spin - 10.0f + static_cast<float>(gameRand() % 20);
  // The rotation is in degrees and clockwise, the angle in radians and counter-clockwise, hence
  // the minus. For a level hull and a rotation of 0 this is pi / 2, straight up, and the exhaust
  // would leave at (4, 0.8 - 6) = (4, -5.2).
  const float theta = car.chassisBody->GetAngle() - (car.thrusterRotation - 90.0f) * 0.017453292f;
  EXPECT_NEAR(front->getBaseVelocity().x, 0.8f * 5.0f - 6.0f * std::cos(theta), 1e-4f);
  EXPECT_NEAR(front->getBaseVelocity().y, 0.8f * 1.0f - 6.0f * std::sin(theta), 1e-4f);
  EXPECT_LT(front->getBaseVelocity().y, 0.0f) << "downwards, against the upward thrust";
  EXPECT_FLOAT_EQ(front->getStartSpin(), spin);
  EXPECT_FLOAT_EQ(front->getEndSpin(), endSpin);
  EXPECT_FLOAT_EQ(front->getEmissionRate(), 1.0f * 10.0f) << "min(6, level 1) × effect level";
  EXPECT_FLOAT_EQ(rear->getEmissionRate(), 0.0f);
  car.setEffectsPaused(true);
  EXPECT_TRUE(front->isPaused());
  EXPECT_TRUE(rear->isPaused());
  car.setEffectsPaused(false);
  EXPECT_FALSE(front->isPaused());
  // The test supplied these particle systems, so the car lets go of them before it is torn down.
  car.frontExhaust = car.rearExhaust = nullptr;
  w.car = nullptr;
}

TEST_F(MoonLanderTest, MidAirRotationPerSecondIsTheSameAtEveryFrameRate) {
  // The middle entry serves as the reference. It has to show a real turn first, since three cars
  // that did not rotate would agree just as well.
  const auto angles =
      special_test::airRotationAtFrameRates(Pedal::gas, [this](VehicleWorld& w) -> PlayerCar& { return floating(w); });
  EXPECT_GT(angles[1], 0.05f) << "the front thruster lifts the nose";
  // The thrust acts per fixed step; only the wheel motors' reaction, whose
  // torque the pedal sets once per frame, differs a little (0.2 %).
  EXPECT_NEAR(angles[0], angles[1], 2e-3f);
  EXPECT_NEAR(angles[2], angles[1], 2e-3f);
}

TEST_F(MoonLanderTest, LoopsStartSilentlyOnlyWithSoundAndFollowTheThrust) {
  for (bool sound : {false, true}) {
    SCOPED_TRACE(sound);
    soundEnabled = sound;
    // Recording has to begin before the car exists, because the loops start while it is being
    // built.
    AudioTestSeam::startRecording();
    VehicleWorld w;
    PlayerCarMoonLander& car = floating(w);
    EXPECT_EQ(plays("audio/engine-moonlander2.ogg"), sound ? 1 : 0);
    EXPECT_EQ(plays("audio/thruster.ogg"), sound ? 1 : 0);
    for (const auto& call : vehicle_test::callsOf(AudioCallKind::PlayEffect)) {
      EXPECT_TRUE(call.loop);
      EXPECT_FLOAT_EQ(call.volume, 0.0f);
      EXPECT_FLOAT_EQ(call.rate, call.file == "audio/thruster.ogg" ? 0.301f : 0.501f);
    }
    // Drops the calls made at construction, so the volume changes found below come from this one
    // update.
    AudioTestSeam::clearRecordedCalls();
    car.onBothPedals();
    car.update(kStep);
    const auto volumes = vehicle_test::callsOf(AudioCallKind::SetEffectVolume);
    if (sound) {
      ASSERT_FALSE(volumes.empty());
      EXPECT_TRUE(std::any_of(volumes.begin(), volumes.end(), [&](const auto& call) {
        return call.id == car.thrustLoop.id() && call.volume == 0.8f;
      }));
    } else {
      EXPECT_TRUE(volumes.empty()) << "nothing adjusted while no loop plays";
    }
    AudioTestSeam::clearRecordedCalls();
    w.car = nullptr;
    // Destroying the car is what stops its two loops. The world's pointer is cleared first, so it
    // does not refer to a dead car.
    cars.clear();
    EXPECT_EQ(vehicle_test::callsOf(AudioCallKind::StopEffect).size(), sound ? 2u : 0u);
    AudioTestSeam::stopRecording();
  }
}

TEST_F(MoonLanderTest, DrivesCountrySideWithTheLevellingPilot) {
  VehicleWorld w;
  // The physical ground is sampled from the same stage that the pilot reads, so his choice of
  // pedal fits the slope under the car.
  w.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 1500.0f, 0.5f, stage.getGroundFriction(0));
  PlayerCarMoonLander& car = make<PlayerCarMoonLander>(w, 0.0f, stage.getHeight(0.0f));
  car.gameLayer = &w.run;
  // Twenty seconds at 60 frames a second, with the pedal chosen anew in each frame from the car's
  // current state.
  for (int frame = 0; frame < 60 * 20; ++frame) w.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
  EXPECT_GT(car.chassisBody->GetPosition().x, 40.0f);
  EXPECT_TRUE(std::isfinite(car.chassisBody->GetPosition().y));
  EXPECT_FALSE(car.isCrashed());
  w.car = nullptr;
}

}  // namespace moon_lander_test
