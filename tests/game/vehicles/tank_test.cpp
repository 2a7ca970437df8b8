// The tank: tuning at both ends of each upgrade, its hull, cannon and six
// road wheels, the per-wheel torques of the pedals (the hold torque always
// there, free rolling without a pedal, the belt threshold), the blow-off,
// the cannon breaking off, the press down its axis on and off the rails,
// and the chain track's scroll and mud.
#include <algorithm>
#include <cmath>

#include "audio_calls.h"
#include "roof_cage_support.h"
#include "special_test_support.h"
#include "vehicles/attachments/ChainTrack.h"
#include "vehicles/special/PlayerCarTank.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using special_test::momentumOfOneStep;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace tank_test {

constexpr int kTank = PlayerCarTank::kIndex;
constexpr float kStep = 1.0f / 60.0f;

// Fixture for the tank's tests, on top of the roof cage fixture. Cars are kept in its list `cars`,
// while a VehicleWorld holds a plain pointer in `w.car`. Tests set that pointer to null at the
// end, before the world leaves scope or the list is cleared, so it does not outlast the car.
class TankTest : public RoofCageTest {
 protected:
  PlayerCarTank& floating(VehicleWorld& w) { return floatingCar<PlayerCarTank>(w); }
  // Turns the cannon to `angle` from the hull about its hinge.
  static void bendCannon(PlayerCarTank& car, float angle) {
    // The hinge must still exist here, so bend before the cannon breaks off. The barrel's centre
    // swings on its 1 m arm about the anchor, which keeps the hinge points together and changes
    // only the joint angle. On a level hull, 0.7 puts the centre at the pivot plus (0.765, 0.644).
    const b2Vec2 pivot = car.cannonHinge->GetAnchorA();
    const b2Vec2 rest = car.chassisBody->GetWorldPoint(b2Vec2(1.6f, 0.8f));
    // `rest - pivot` already contains the hull's rotation, so it is turned by `angle` alone; the
    // body's own angle needs the hull's angle added.
    car.partBody->SetTransform(pivot + b2Mul(b2Rot(angle), rest - pivot), car.chassisBody->GetAngle() + angle);
  }
};

TEST_F(TankTest, TheFactoryBuildsIt) {
  EXPECT_TRUE(isVehicleAvailable(kTank));
  VehicleWorld w;
  PlayerCarTank& car = make<PlayerCarTank>(w);
  EXPECT_EQ(selectedCarIndex, kTank) << "no fall-back to the Jeep";
  EXPECT_EQ(car.vehicleIndex, kTank);
  EXPECT_FLOAT_EQ(car.airTorque, 3.5f);
  EXPECT_EQ(car.dirtWeights[0], 70);
  EXPECT_EQ(car.dirtLimits[0], 6000);
  EXPECT_EQ(car.dirtLimits[3], 50);
  EXPECT_FLOAT_EQ(car.fireOffsets[0].x, -1.45f);
  EXPECT_FLOAT_EQ(car.fireOffsets[4].y, -0.8f);
  EXPECT_FLOAT_EQ(car.fireStrengths[1], 5.0f);
  EXPECT_FLOAT_EQ(car.fireStrengths[3], 4.0f);
  EXPECT_FLOAT_EQ(car.fireMaxAlphas[3], 0.2f);
  EXPECT_FLOAT_EQ(car.getFactorA(), 0.6f);
  EXPECT_FLOAT_EQ(car.getLightningPushFactor(), 0.5f);
  EXPECT_FALSE(car.allowsCape());
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.35f);
  // Meter readings: revs of 2 give 2 * 1.25 * 3.3 - 3 = 5.25. Negative revs count as zero, so -1
  // reads -3 and not -7.125.
  car.rpm = 2.0f;
  car.boost = 3.0f;
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), static_cast<float>(2.0 * 1.25 * 3.3 - 3.0));
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 3.0f * 0.44f);
  car.rpm = -1.0f;
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), -3.0f);
  w.car = nullptr;
}

TEST_F(TankTest, TuningAtTheFirstAndTheTopLevels) {
  // One row of expected tuning with all upgrades at the same level. `drop` is added to the
  // centroid's height, so a negative value lowers the centre of mass.
  struct Case {
    int level;  // every upgrade; -1 the top
    float topSpeed, maxPower, rise, friction, rearGrip, frontGrip, drop, fuel;
  };
  const Case cases[] = {{1, 19.5976f, 0.9918f, 3.33f, 0.5806f, 0.55640835f, 0.43545002f, 0.0f, 1.4571428f},
                        {-1, 39.593327f, 7.079405f, 13.910241f, 9.933697f, 9.519793f, 7.4502726f, -0.99f,
                         0.64285713f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    setLevels(kTank, c.level);
    VehicleWorld w;
    PlayerCarTank& car = make<PlayerCarTank>(w);
    EXPECT_NEAR(car.tuning.topSpeed, c.topSpeed, 2e-4f);
    EXPECT_NEAR(car.tuning.maxPower, c.maxPower, 1e-4f);
    EXPECT_NEAR(car.tuning.powerRise, c.rise, 1e-4f);
    EXPECT_NEAR(car.tuning.trackFriction, c.friction, 1e-4f);
    EXPECT_NEAR(car.tuning.centreDrop, c.drop, 1e-5f);
    EXPECT_NEAR(car.getFuelConsumptionFactor(), c.fuel, 1e-6f);
    // Spin times the wheel radius of 0.35 gives the speed at the rim: at the first level 0.35 *
    // 19.5976 is about 6.86.
    EXPECT_FLOAT_EQ(car.getTuningA(), 0.35f * car.tuning.topSpeed);
    EXPECT_FLOAT_EQ(car.power.max, car.tuning.maxPower);
    ASSERT_EQ(car.trackWheels.size(), 6u);
    // Wheel 0 is the rearmost and wheel 5 the foremost; the two ends carry different grip, so both
    // are checked.
    EXPECT_NEAR(car.trackWheels[0].body->GetFixtureList()->GetFriction(), c.rearGrip, 1e-4f);
    EXPECT_NEAR(car.trackWheels[5].body->GetFixtureList()->GetFriction(), c.frontGrip, 1e-4f);
    // Per wheel at rest on the ground, no power yet: 1.5 plus the hold share.
    car.airFrames = 0;
    // With airFrames at 0 the quarter torque used in the air does not apply. At rest the spin
    // factor is 1 and the power 0, so the rear wheel gets 1.5 + 1/3 and the front wheel 1.5 + 2 =
    // 3.5.
    car.onGas();
    for (int i = 0; i < 6; ++i) {
      const b2WheelJoint* joint = car.trackWheels[static_cast<std::size_t>(i)].joint;
      EXPECT_NEAR(joint->GetMaxMotorTorque(), 0.5f * 6.0f * 0.5f + static_cast<float>(i + 1) / 3.0f, 1e-5f);
      // Forward is a negative spin: the gas asks for minus the top speed, and reversing asks for
      // plus the top speed.
      EXPECT_NEAR(joint->GetMotorSpeed(), -c.topSpeed, 2e-4f);
    }
    // The hull's centre of mass lies below its polygon's centroid by the drop.
    const b2Vec2 hull[] = {{-1.2750001f, -0.4f}, {1.2750001f, -0.4f}, {2.0400002f, 0.5f},
                           {0.0f, 1.0f},          {-2.1675f, 0.5f},    {-2.0400002f, 0.2f}};
    const b2Vec2 centroid = b2compat::areaCentroid(hull);
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().x, centroid.x, 1e-4f);
    // At the first level the drop is 0 and the centre of mass is the polygon's own centroid; at
    // the top it lies 0.99 lower.
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().y, centroid.y + c.drop, 1e-4f);
    w.car = nullptr;
  }
}

TEST_F(TankTest, BodiesJointsAndWheelsAsBuilt) {
  VehicleWorld w;
  PlayerCarTank& car = make<PlayerCarTank>(w, 10.0f, 0.0f);
  // The car's reference point lies 3 above the ground height handed to make(). The hull sits 1
  // above this point, and the wheel offsets in the table below count from it, so wheel 1 stands at
  // (8.5, 3.1).
  const b2Vec2 p(10.0f, 3.0f);
  EXPECT_NEAR(car.chassisBody->GetPosition().x, p.x, 1e-5f);
  EXPECT_NEAR(car.chassisBody->GetPosition().y, p.y + 1.0f, 1e-5f);
  const b2Filter hull = car.chassisBody->GetFixtureList()->GetFilterData();
  EXPECT_EQ(hull.categoryBits, 8);
  // Box2D never lets two fixtures with the same negative group collide, so the cannon and the
  // wheels, all in group -1, pass through each other. The hull is in group 1, so against them the
  // category and mask bits decide.
  EXPECT_EQ(hull.groupIndex, 1);
  // The cannon: a thin box at the hull's point (1.6, 0.8), hinged 1 m behind
  // its centre and held raised by a spring 1.3 times its anchors' distance.
  const b2Vec2 cannonAt = car.chassisBody->GetWorldPoint(b2Vec2(1.6f, 0.8f));
  EXPECT_NEAR(car.partBody->GetPosition().x, cannonAt.x, 1e-5f);
  // Density 0.1 times the area of a box with half extents 1.05 and 0.08, which is 0.336, gives a
  // mass of 0.0336.
  EXPECT_NEAR(car.partBody->GetMass(), 0.1f * 4.0f * 1.05f * 0.08f, 1e-5f);
  EXPECT_EQ(car.partBody->GetFixtureList()->GetFilterData().groupIndex, -1);
  ASSERT_NE(car.cannonHinge, nullptr);
  EXPECT_TRUE(car.cannonHinge->IsLimitEnabled());
  // These are the limits the solver enforces, in radians from the hull. The angle at which the
  // cannon breaks off lies further out on both sides; see the breaking test below.
  EXPECT_FLOAT_EQ(car.cannonHinge->GetLowerLimit(), -0.1f);
  EXPECT_FLOAT_EQ(car.cannonHinge->GetUpperLimit(), 0.3f);
  EXPECT_FALSE(car.cannonHinge->IsMotorEnabled());
  EXPECT_NEAR(car.cannonHinge->GetAnchorA().x, car.partBody->GetWorldCenter().x - 1.0f, 1e-5f);
  ASSERT_NE(car.cannonSpring, nullptr);
  // The anchors are 0.5 apart and the spring's rest length is 1.3 times that, so it starts
  // compressed and pushes them apart.
  EXPECT_NEAR(car.cannonSpring->GetLength(), 0.65f, 1e-5f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.cannonSpring), 3.0f);
  EXPECT_FLOAT_EQ(b2compat::springDampingRatio(car.cannonSpring), 1.0f);
  struct Wheel {
    b2Vec2 offset, axis;
    float hz;
  };
  // The table runs from rear to front and mirrors about the hull's middle. The end wheels sit
  // about 1 m higher than the others on slanted axes with stiff 10.1 Hz springs, while the inner
  // four move straight up and down.
  const Wheel wheels[] = {{{-2.2f, 1.0f}, {0.8f, 0.2f}, 10.1f}, {{-1.5f, 0.1f}, {0.0f, 1.0f}, 3.0f},
                          {{-0.5f, 0.0f}, {0.0f, 1.0f}, 4.5f},  {{0.5f, 0.0f}, {0.0f, 1.0f}, 4.5f},
                          {{1.5f, 0.1f}, {0.0f, 1.0f}, 3.0f},   {{2.2f, 1.0f}, {-0.8f, 0.2f}, 10.1f}};
  float mass = car.chassisBody->GetMass() + car.partBody->GetMass();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const TrackWheel& wheel = car.trackWheels[static_cast<std::size_t>(i)];
    EXPECT_NEAR(wheel.body->GetPosition().x, p.x + wheels[i].offset.x, 1e-5f);
    EXPECT_NEAR(wheel.body->GetPosition().y, p.y + wheels[i].offset.y, 1e-5f);
    EXPECT_NEAR(wheel.body->GetMass(), 0.2f * b2_pi * 0.35f * 0.35f, 1e-5f);
    EXPECT_EQ(wheel.body->GetFixtureList()->GetFilterData().groupIndex, -1);
    EXPECT_EQ(wheel.joint->GetBodyA(), car.chassisBody);
    // The end wheels' slanted axes as given, not normalised.
    EXPECT_FLOAT_EQ(wheel.joint->GetLocalAxisA().x, wheels[i].axis.x);
    EXPECT_FLOAT_EQ(wheel.joint->GetLocalAxisA().y, wheels[i].axis.y);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(wheel.joint), wheels[i].hz);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(wheel.joint), 1.0f);
    // The torque cap as built, before a pedal has been handled; onGas() and onBrake() replace it
    // with their per-wheel values.
    EXPECT_FLOAT_EQ(wheel.joint->GetMaxMotorTorque(), 500.0f);
    mass += wheel.body->GetMass();
  }
  // The total covers the hull, the cannon and all six wheels, so a body added to the tank has to
  // be added to this sum too.
  EXPECT_NEAR(car.getTotalMass(), mass, 1e-4f);
  w.car = nullptr;
}

TEST_F(TankTest, GasTorqueGrowsRearToFrontAndTheHoldTorqueAlwaysRemains) {
  VehicleWorld w;
  PlayerCarTank& car = floating(w);
  car.boost = 0.6f;
  // `spinBelowTop` drives the fade: the pull is full from 1 rad/s below the top speed downwards,
  // halved at 0.5 below and gone at the top speed. `air` above 0 quarters the whole torque, the
  // hold share included.
  struct Case {
    int air;
    float spinBelowTop;  // every wheel's speed this far below the top speed
  };
  const Case cases[] = {{0, 5.0f}, {0, 0.5f}, {0, 0.0f}, {1, 5.0f}, {6, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "air " << c.air << ", " << c.spinBelowTop << " below the top");
    for (const TrackWheel& wheel : car.trackWheels)
      wheel.body->SetAngularVelocity(-(car.tuning.topSpeed - c.spinBelowTop));
    car.airFrames = c.air;
    car.onGas();
    for (int i = 0; i < 6; ++i) {
      const TrackWheel& wheel = car.trackWheels[static_cast<std::size_t>(i)];
      const float s = std::clamp(car.tuning.topSpeed - std::fabs(wheel.body->GetAngularVelocity()), 0.0f, 1.0f);
      // The pull is shared evenly and scales with power, and the hold share grows from 1/3 at the
      // rear to 2 at the front. On the ground, 5 below the top speed, the rear wheel gets 3.3 +
      // 0.333 = 3.633 and the front wheel 5.3; in the air the front wheel gets 1.325.
      float expected = 0.5f * 6.0f * s * (0.6f + 0.5f) + static_cast<float>(i + 1) / 6.0f * 2.0f;
      if (c.air > 0) expected *= 0.25f;
      EXPECT_NEAR(wheel.joint->GetMaxMotorTorque(), expected, 1e-5f) << i;
      EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), -car.tuning.topSpeed);
    }
    EXPECT_EQ(car.throttleState, 1);
  }
  // At the top speed the front wheel keeps 2.0 and the rear wheel 1/3.
  EXPECT_NEAR(car.trackWheels[5].joint->GetMaxMotorTorque(), 0.25f * 2.0f, 1e-5f);
  w.car = nullptr;
}

TEST_F(TankTest, WithoutAPedalEveryWheelRollsFreely) {
  VehicleWorld w;
  w.addFlatGround();
  PlayerCarTank& car = make<PlayerCarTank>(w);
  w.drive(Pedal::gas, 1.5);
  w.drive(Pedal::none, kStep);
  for (const TrackWheel& wheel : car.trackWheels) {
    // A motor with a torque cap of 0 cannot push or brake, so the target speed left from the gas
    // has no effect. Leaving the cap above zero here would turn coasting into driving.
    EXPECT_FLOAT_EQ(wheel.joint->GetMaxMotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), -car.tuning.topSpeed) << "the last pedal's speed stays";
  }
  EXPECT_EQ(car.throttleState, 0);
  // Rolling on, it keeps most of its speed over a second on flat ground.
  const float speed = car.chassisBody->GetLinearVelocity().x;
  // Without some real speed to lose, the comparison after the coasting second would prove nothing.
  ASSERT_GT(speed, 1.0f);
  w.drive(Pedal::none, 1.0);
  EXPECT_GT(car.chassisBody->GetLinearVelocity().x, 0.6f * speed);
  w.car = nullptr;
}

TEST_F(TankTest, BrakeHoldsOrReversesPerWheelWithTheBeltThreshold) {
  struct Case {
    float forward;
    int air;
    bool belts;
    bool brakes;  // the wheels on the ground
  };
  // The wheels brake above 2.5 m/s on plain ground and above 4 m/s on a belt; at or below that
  // they reverse. The two cases at 3 m/s differ only in the belts: without them the wheels hold,
  // with them the inner four reverse.
  const Case cases[] = {{5.0f, 0, false, true},  {2.0f, 0, false, false}, {3.0f, 0, false, true},
                        {3.0f, 0, true, false},  {5.0f, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward << " m/s, belts " << c.belts);
    stage.belts = c.belts;
    VehicleWorld w;
    vehicle_test::ConveyorBelt belt(4.0f);
    b2Body* ground = w.addFlatGround();
    b2compat::setUserData<PhysicsObject>(ground, &belt);
    PlayerCarTank& car = make<PlayerCarTank>(w);
    // The car has to settle first so that the inner wheels really touch the ground, since the belt
    // threshold depends on what a wheel rests on. Power and speed are set afterwards, so the
    // settling steps cannot change them.
    w.drive(Pedal::none, 1.5);
    car.boost = 0.3f;
    special_test::setCarVelocity(w.world(), car, b2Vec2(c.forward, 0.0f));
    car.airFrames = c.air;
    car.onBrake();
    for (int i = 0; i < 6; ++i) {
      const TrackWheel& wheel = car.trackWheels[static_cast<std::size_t>(i)];
      // The raised end wheels never touch the belt: their threshold stays 2.5.
      const bool onBelt = c.belts && i != 0 && i != 5;
      const bool brakes = onBelt ? c.forward > 4.0f : c.forward > 2.5f;
      // Only the inner wheels match the case's `brakes`. At 3 m/s on belts the end wheels still
      // hold, because 3 is above their 2.5, while the inner ones reverse.
      if (i > 0 && i < 5) {
        EXPECT_EQ(brakes, c.brakes) << i;
      }
      const float k = static_cast<float>(i + 1) / 6.0f * 2.0f;
      if (brakes) {
        // Holding aims for zero spin with 20 added to the hold share, then halves the sum: about
        // 10.17 for the rear wheel and 11 for the front one.
        EXPECT_NEAR(wheel.joint->GetMaxMotorTorque(), (k + 20.0f) * 0.5f, 1e-5f) << i;
        EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), 0.0f);
      } else {
        const float s = std::clamp(car.tuning.topSpeed - std::fabs(wheel.body->GetAngularVelocity()), 0.0f, 1.0f);
        // Reversing fades far more steeply than the gas near the top speed: at 0.5 rad/s below it,
        // only about 0.06 of the pull is left instead of half. Power also counts half here, so 0.3
        // gives a factor of 0.65.
        const float fall = static_cast<float>(std::pow(static_cast<double>(s), static_cast<double>(4.05f)));
        EXPECT_NEAR(wheel.joint->GetMaxMotorTorque(), (fall * 0.5f * 6.0f * (0.3f * 0.5f + 0.5f) + k) * 0.5f, 1e-5f)
            << i;
        EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), car.tuning.topSpeed);
      }
    }
    // One reversing wheel is enough to report throttle: in the 3 m/s belt case the end wheels
    // brake, yet the state is 1.
    EXPECT_EQ(car.throttleState, c.brakes ? 0 : 1) << "reversing spools the power like the gas";
    w.car = nullptr;
    cars.clear();
  }
  stage.belts = false;
}

TEST_F(TankTest, HighInTheAirTheBrakeHoldsWithOneAndTurnsTheNoseDown) {
  VehicleWorld w;
  PlayerCarTank& car = floating(w);
  special_test::setCarVelocity(w.world(), car, b2Vec2(5.0f, 0.0f));
  // High in the air the brake adds 1 to the hold share in place of the 20 used on the ground; the
  // halving stays. The rear wheel gets 0.667 and the front wheel 1.5. The speed of 5 m/s is above
  // the brake threshold, so this is the holding branch and not the reversing one.
  car.airFrames = 6;
  car.onBrake();
  EXPECT_TRUE(car.airBrakeFlag);
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(car.trackWheels[static_cast<std::size_t>(i)].joint->GetMaxMotorTorque(),
                (static_cast<float>(i + 1) / 3.0f + 1.0f) * 0.5f, 1e-5f);
  w.car = nullptr;
}

TEST_F(TankTest, MidAirRotationPerSecondIsTheSameAtEveryFrameRate) {
  for (Pedal pedal : {Pedal::gas, Pedal::brake}) {
    const auto angles =
        special_test::airRotationAtFrameRates(pedal, [this](VehicleWorld& w) -> PlayerCar& { return floating(w); });
    SCOPED_TRACE(static_cast<int>(pedal));
    // A car that did not turn at all would pass the two comparisons below with zeros, so a real
    // rotation is required first. angles[1] is the reference for the other two rates.
    EXPECT_GT(std::fabs(angles[1]), 0.1f) << "six air torques per pedal call turn it";
    // The air torques are recorded once per frame with the hull's spin of
    // that frame, so at 30 fps their fade near 1 rad/s lags a step: 2 %.
    EXPECT_NEAR(angles[0], angles[1], 0.02f * std::fabs(angles[1]));
    EXPECT_NEAR(angles[2], angles[1], 0.02f * std::fabs(angles[1]));
  }
}

TEST_F(TankTest, BlowOffOnlyAfterALongEnoughHighPowerGas) {
  struct Case {
    float boost;
    int gasSteps;
    bool blowOff;
  };
  // Both conditions are needed: 30 steps are 0.5 s of gas and suffice at power 1.2, 10 steps are
  // about 0.17 s and too short, and power 0.5 is too low even for the long press.
  const Case cases[] = {{1.2f, 30, true}, {1.2f, 10, false}, {0.5f, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "power " << c.boost << ", " << c.gasSteps << " steps");
    soundEnabled = true;
    AudioTestSeam::startRecording();
    VehicleWorld w;
    PlayerCarTank& car = floating(w);
    car.power.max = 2.0f;
    car.power.rate = 0.0f;  // hold the power where the case puts it
    car.boost = c.boost;
    for (int i = 0; i < c.gasSteps; ++i) {
      // The throttle state is written directly, without a pedal call, and the power is put back
      // after each update, so only the length of the press varies between cases of equal power.
      car.throttleState = 1;
      car.update(kStep);
      car.boost = c.boost;
    }
    // Drops the sounds recorded so far, the engine loops among them, so only the release of the
    // gas is counted.
    AudioTestSeam::clearRecordedCalls();
    car.throttleState = 0;
    car.update(kStep);
    EXPECT_EQ(plays("audio/turbo-flutter.ogg"), c.blowOff ? 1 : 0);
    if (c.blowOff) {
      const auto played = vehicle_test::callsOf(AudioCallKind::PlayEffect);
      ASSERT_EQ(played.size(), 1u);
      EXPECT_FALSE(played[0].loop);
      // The volume follows the power at the release: (1.2 - 0.3) / 1.5 = 0.6, times 1.1 * 0.45 *
      // 0.5, is about 0.1485.
      EXPECT_NEAR(played[0].volume, std::clamp((c.boost - 0.3f) / 1.5f, 0.0f, 1.0f) * 1.1f * 0.45000002f * 0.5f,
                  1e-6f);
      EXPECT_FLOAT_EQ(played[0].rate, 2.0f);
    }
    // The release resets the hold time whether or not the sound played, so short presses do not
    // add up to a blow-off.
    EXPECT_FLOAT_EQ(car.power.holdTime, 0.0f);
    w.car = nullptr;
    cars.clear();
    AudioTestSeam::stopRecording();
    soundEnabled = false;
  }
}

TEST_F(TankTest, LoopsStartSilentlyOnlyWithSoundAndFollowTheRevs) {
  for (bool sound : {false, true}) {
    SCOPED_TRACE(sound);
    soundEnabled = sound;
    AudioTestSeam::startRecording();
    VehicleWorld w;
    PlayerCarTank& car = floating(w);
    EXPECT_EQ(plays("audio/supercharger.ogg"), sound ? 1 : 0);
    EXPECT_EQ(plays("audio/engine-rallycar.ogg"), sound ? 1 : 0);
    for (const auto& call : vehicle_test::callsOf(AudioCallKind::PlayEffect)) {
      EXPECT_TRUE(call.loop);
      EXPECT_FLOAT_EQ(call.volume, 0.0f);
      EXPECT_FLOAT_EQ(call.rate, 0.501f);
    }
    // Clears the two starts, so the calls recorded afterwards come from the update and from the
    // car's end.
    AudioTestSeam::clearRecordedCalls();
    car.rpm = 3.0f;
    car.boost = 0.5f;
    car.update(kStep);
    const auto rates = vehicle_test::callsOf(AudioCallKind::SetEffectRate);
    EXPECT_EQ(rates.size(), sound ? 2u : 0u);
    if (sound) {
      // Read after the update, because the update may move the revs away from the 3 set above and
      // the pitch follows the new value. Revs of exactly 3 would give 2 * 0.225 + 0.65 = 1.1.
      const float rpm = car.rpm;
      EXPECT_NEAR(rates[0].rate, std::clamp((rpm - 1.0f) * 0.225f + 0.65f, 0.5f, 2.0f), 1e-5f);
    }
    // Clearing `cars` destroys the car, which must stop both of its loops. The recording has to
    // run until that is counted, so it is stopped last.
    w.car = nullptr;
    cars.clear();
    EXPECT_EQ(vehicle_test::callsOf(AudioCallKind::StopEffect).size(), sound ? 2u : 0u);
    AudioTestSeam::stopRecording();
  }
  soundEnabled = false;
}

TEST_F(TankTest, TheCannonBreaksOffOnceOutsideTheWidenedRangeWithItsSound) {
  struct Case {
    float bend;
    bool breaks;
  };
  // The hinge limits are -0.1 and 0.3. A bend of 0.3 beyond either one still holds (0.6 and -0.4),
  // and 0.4 beyond breaks it (0.7 and -0.5).
  const Case cases[] = {{0.6f, false}, {-0.4f, false}, {0.7f, true}, {-0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bend);
    soundEnabled = true;
    AudioTestSeam::startRecording();
    VehicleWorld w;
    w.addFlatGround();
    PlayerCarTank& car = make<PlayerCarTank>(w);
    const float massBefore = car.getTotalMass();
    bendCannon(car, c.bend);
    // Called directly, with no physics step after the bend, because the solver would start pulling
    // the barrel back towards its limits before the angle is checked.
    car.updateTracks(kStep);
    // Hinge, spring and `partJoint` must become null together; a pointer left behind would refer
    // to a joint that is gone from the world.
    EXPECT_EQ(car.cannonHinge == nullptr, c.breaks);
    EXPECT_EQ(car.cannonSpring == nullptr, c.breaks);
    EXPECT_EQ(car.partJoint == nullptr, c.breaks);
    EXPECT_EQ(plays("audio/splash.ogg"), c.breaks ? 1 : 0);
    // The loose barrel falls away; nothing of it is touched again.
    w.drive(Pedal::gas, 2.0);
    car.updateTracks(kStep);
    EXPECT_EQ(plays("audio/splash.ogg"), c.breaks ? 1 : 0) << "once";
    EXPECT_NE(car.partBody, nullptr);
    EXPECT_FLOAT_EQ(car.getTotalMass(), massBefore) << "the cannon counts after breaking off";
    if (c.breaks) {
      // Any entry in the body's joint list fails the test, so the loop body is reached only when a
      // joint was left behind.
      for (b2JointEdge* e = car.partBody->GetJointList(); e; e = e->next) ADD_FAILURE() << "a joint left on it";
    }
    w.car = nullptr;
    cars.clear();
    AudioTestSeam::stopRecording();
  }
  soundEnabled = false;
}

TEST_F(TankTest, PressedDownItsOwnAxisHarderOnTheCoastersRails) {
  struct Case {
    int stageId;
    int rearBits, frontBits;
    float angle;
    float press;
  };
  // The press is 4.5 only on stage 20 with bit 0x400 set among the rear or the front contacts, and
  // 1.5 otherwise. Bit 64 alone does not count, and neither does 0x400 on stage 1.
  const Case cases[] = {{1, 0, 0, 0.0f, 1.5f},       {20, 0, 0, 0.0f, 1.5f},    {20, 0x400, 0, 0.0f, 4.5f},
                        {20, 0, 0x400 | 64, 0.4f, 4.5f}, {1, 0x400, 0, 0.0f, 1.5f}, {20, 64, 64, 0.0f, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stageId << " bits " << c.rearBits << "/" << c.frontBits);
    stage.stageId = c.stageId;
    VehicleWorld w;
    PlayerCarTank& car = floating(w);
    special_test::turnCar(w.world(), car, c.angle);
    // The floating car touches nothing, so the contact bits are set by hand just before the update
    // that reads them.
    car.rearContacts = c.rearBits;
    car.frontContacts = c.frontBits;
    car.update(kStep);
    EXPECT_EQ(car.onRails, c.press > 2.0f);
    const b2Vec2 dp = momentumOfOneStep(w.box2d, car).linear;
    // The force points down the hull's own axis, so a tilted car is also pushed sideways. With 4.5
    // at 0.4 rad, one step of 1/60 s gives about (0.0292, -0.0691).
    EXPECT_NEAR(dp.x, c.press * std::sin(c.angle) * kStep, 1e-4f);
    EXPECT_NEAR(dp.y, -c.press * std::cos(c.angle) * kStep, 1e-4f);
    w.car = nullptr;
    cars.clear();
  }
  stage.stageId = 1;
}

TEST_F(TankTest, ChainTrackScrollsWithTheInnerWheelsWrapsAndCapsItsMud) {
  if (!withSprites()) GTEST_SKIP() << "no GL context";
  VehicleWorld w;
  PlayerCarTank& car = floating(w);
  ASSERT_NE(car.chainTrack, nullptr);
  EXPECT_EQ(car.chainTrack->linkCount, 6);
  EXPECT_EQ(car.chainTrack->referenceNode, car.chassisSprite);
  EXPECT_FALSE(car.trackCarrier->drawEnabled);
  // Only wheels 1 to 4 turn the track.
  const float spins[6] = {50.0f, -2.0f, -2.0f, -3.0f, -1.0f, 50.0f};
  special_test::setWheelSpins(car.trackWheels, spins);
  car.chainTrack->textureScroll = 0.5f;
  car.chainTrack->mudTravel = 0.0f;
  car.updateTracks(0.1f);
  EXPECT_FLOAT_EQ(car.meanWheelSpin, -2.0f);
  // Mean spin 2 for 0.1 s at 0.776 per radian moves the track by 0.1552. The scroll goes from 0.5
  // to 0.6552, and the mud travel grows by twice that, 0.3104.
  const float travel = 2.0f * 0.1f * 0.776f;
  EXPECT_NEAR(car.chainTrack->textureScroll, 0.5f + travel, 1e-6f);
  EXPECT_NEAR(car.chainTrack->mudTravel, 2.0f * travel, 1e-6f);
  car.chainTrack->textureScroll = 0.95f;
  // 0.95 + 0.1552 passes 1, and the scroll is set to exactly -1; the overshoot of 0.1052 is
  // dropped and not carried over.
  car.updateTracks(0.1f);
  EXPECT_FLOAT_EQ(car.chainTrack->textureScroll, -1.0f) << "past 1 it jumps to -1";
  for (TrackWheel& wheel : car.trackWheels) wheel.body->SetAngularVelocity(4.0f);
  car.chainTrack->textureScroll = -0.95f;
  car.updateTracks(0.1f);
  EXPECT_FLOAT_EQ(car.chainTrack->textureScroll, 1.0f) << "past -1 it jumps to 1";
  // The limit is tested before adding, so one step may carry the sum past 1000: 999.9 + 0.6208 =
  // 1000.5208, after which it stays. The wheels are running backwards here, so mud travel grows in
  // both directions.
  car.chainTrack->mudTravel = 999.9f;
  car.updateTracks(0.1f);
  const float capped = car.chainTrack->mudTravel;
  EXPECT_GT(capped, 1000.0f);
  car.updateTracks(0.1f);
  EXPECT_FLOAT_EQ(car.chainTrack->mudTravel, capped) << "no more mud once at 1000";
  w.car = nullptr;
}

TEST_F(TankTest, DrivesCountrySideWithTheLevellingPilot) {
  VehicleWorld w;
  // The ground is built from the stage's own height function, which the pilot is also given, so
  // both work from the same hills. It begins at -40 to leave room behind the start at 0.
  w.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 1500.0f, 0.5f, stage.getGroundFriction(0));
  PlayerCarTank& car = make<PlayerCarTank>(w, 0.0f, stage.getHeight(0.0f));
  for (int frame = 0; frame < 60 * 20; ++frame) w.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
  // 1200 frames are 20 s, so passing 60 m needs an average of just over 3 m/s, and the tank must
  // get there without crashing.
  EXPECT_GT(car.chassisBody->GetPosition().x, 60.0f);
  EXPECT_TRUE(std::isfinite(car.chassisBody->GetPosition().y));
  EXPECT_FALSE(car.isCrashed());
  w.car = nullptr;
}

}  // namespace tank_test
