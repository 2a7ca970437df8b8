// The super offroad: tuning at both ends of each upgrade, its chassis, wing
// and six tracked wheels, the wing breaking off and the downforce it gives,
// engine braking while coasting, the gas and reverse torque rules (bounded
// and never negative), the blow-off, the loops and the exhaust.
#include <algorithm>
#include <cmath>

#include "audio_calls.h"
#include "foundation/GameRandom.h"
#include "roof_cage_support.h"
#include "special_test_support.h"
#include "vehicles/special/PlayerCarSuperOffroad.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using roof_cage_test::tuned;
using special_test::momentumOfOneStep;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace super_offroad_test {

// Checks a six-wheeled vehicle with a rear wing: the values its upgrades give, the bodies it
// builds, and the torques, forces, smoke and sounds that follow from its state. Tests build the
// car above ground or floating without gravity, set fields such as the power, the air frames or
// the contacts directly, and call a pedal method or update. Results are read off the wheel joints,
// off the momentum gained in one Box2D step, or from recorded audio calls. Expected values are
// mostly recomputed from the rule in the test. A world must drop its car pointer before the car or
// the world goes.
constexpr int kOffroad = PlayerCarSuperOffroad::kIndex;
// The momentum helper steps Box2D by the same amount, so a steady force shows up as force times
// kStep.
constexpr float kStep = 1.0f / 60.0f;
using Spins = std::array<float, PlayerCarTracked::kWheelCount>;

class SuperOffroadTest : public RoofCageTest {
 protected:
  PlayerCarSuperOffroad& floating(VehicleWorld& w) { return floatingCar<PlayerCarSuperOffroad>(w); }
  // Turns the wing to `angle` from the chassis about its mount.
  static void bendWing(PlayerCarSuperOffroad& car, float angle) {
    // The anchor is a world point on the chassis. Turning the wing's rest position about it, and
    // the wing's angle by the same amount, keeps the two anchors of the joint together, so only
    // the angle is disturbed.
    const b2Vec2 pivot = car.wingJoint->GetAnchorA();
    const b2Vec2 rest = car.chassisBody->GetWorldPoint(b2Vec2(-1.83f, 0.915f));
    car.partBody->SetTransform(pivot + b2Mul(b2Rot(angle), rest - pivot), car.chassisBody->GetAngle() + angle);
  }
};

// The old gas factor, before the bound: |1 − ω_i / S|.
float unboundedShare(const Spins& spins, int i) {
  float sum = 0.0f;
  for (float s : spins) sum += s;
  if (sum == 0.0f) sum = 1e-06f;
  // Six wheels at -30 sum to -180 and give 1 - 1/6 = 0.833 each. If the sum shrinks to 0.001 while
  // one wheel turns at 10, the result is about 9999.
  return std::fabs(1.0f - spins[static_cast<std::size_t>(i)] / sum);
}

float gasScale(const Spins& spins, float top, float power) {
  float sum = 0.0f;
  for (float s : spins) sum += s;
  if (sum == 0.0f) sum = 1e-06f;
  const float mean = std::fabs(sum / 6.0f);
  // The bracket falls from 1.05 at rest to 0.05 at top speed. With top 40, mean 30 and power 1.5
  // the scale is 0.3 * 1.5 * 0.5 * 4.5 = 1.0125. Above 1.05 times the top speed the bracket turns
  // negative, and the outer fabs keeps the scale positive.
  return std::fabs(((top - mean) / top + 0.05f) * power * 0.5f * (0.9f * 5.0f));
}

TEST_F(SuperOffroadTest, TheFactoryBuildsIt) {
  EXPECT_TRUE(isVehicleAvailable(kOffroad));
  VehicleWorld w;
  PlayerCarSuperOffroad& car = make<PlayerCarSuperOffroad>(w);
  EXPECT_EQ(selectedCarIndex, kOffroad) << "no fall-back to the Jeep";
  EXPECT_EQ(car.vehicleIndex, kOffroad);
  EXPECT_FLOAT_EQ(car.airTorque, 3.5f);
  EXPECT_EQ(car.dirtLimits[1], 800);
  EXPECT_FLOAT_EQ(car.fireOffsets[4].x, 1.45f);
  EXPECT_FLOAT_EQ(car.getFactorA(), 0.6f);
  EXPECT_FLOAT_EQ(car.getLightningPushFactor(), 0.5f);
  EXPECT_FALSE(car.allowsCape());
  car.rpm = 120.0f;
  car.boost = 10.0f;
  // An rpm of 120 is shown as 100, so the meter reads 169.2 and goes no higher for faster engines.
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 100.0f * 1.7f - 0.8f);
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 1.95f);
  w.car = nullptr;
}

TEST_F(SuperOffroadTest, TuningAtTheFirstAndTheTopLevels) {
  struct Case {
    int level;  // every upgrade; -1 the top
    int engine, tracks, downforce, fuel;
  };
  // The top is not the same for each upgrade: 20 for engine and tracks, 15 for downforce and fuel.
  const Case cases[] = {{1, 1, 1, 1, 1}, {-1, 20, 20, 15, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    setLevels(kOffroad, c.level);
    VehicleWorld w;
    PlayerCarSuperOffroad& car = make<PlayerCarSuperOffroad>(w);
    const SuperOffroadTuning& t = car.tuning;
    EXPECT_FLOAT_EQ(t.topSpeed, tuned(55.0f, 1.048f, c.engine + 5) * 0.55f);
    // The literals pin the growth rule independently of the helper: 55 * 0.55 * 1.048^6 is 40.08
    // and with the exponent 25 it is 97.67.
    EXPECT_NEAR(t.topSpeed, c.level == 1 ? 40.08f : 97.67f, 0.01f);
    EXPECT_NEAR(t.maxPower, c.level == 1 ? 2.19f : 15.89f, 0.01f);
    EXPECT_NEAR(t.powerRise, c.level == 1 ? 2.14f : 13.10f, 0.01f);
    EXPECT_NEAR(t.trackFriction, c.level == 1 ? 0.995f : 44.34f, 0.01f);
    // Both values fit 7 * level / 15, so the first level gives 7/15 and the fifteenth 7.
    EXPECT_NEAR(t.downforceFactor, c.level == 1 ? 0.4666667f : 7.0f, 1e-5f);
    EXPECT_NEAR(t.centreDrop, c.level == 1 ? 0.0f : -0.99f, 1e-5f);
    EXPECT_NEAR(car.getFuelConsumptionFactor(), c.level == 1 ? 1.4571428f : 0.85714287f, 1e-6f);
    EXPECT_FLOAT_EQ(car.getTuningA(), 0.35f * t.topSpeed);
    const b2Vec2 chassis[] = {{-1.275f, -0.4f}, {1.275f, -0.4f},  {2.04f, 0.0f},
                              {-1.7f, 0.4f},    {-2.9325f, 0.2f}, {-2.6775f, -0.2f}};
    const b2Vec2 centroid = b2compat::areaCentroid(chassis);
    // The centre of mass is the outline's centroid moved down by the tuning, by nothing at the
    // first level and by 0.99 at the top.
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().y, centroid.y + t.centreDrop, 1e-4f);
    // Grip falls from the rear wheel to the front one: wheel 0 keeps 0.958 of the track friction,
    // wheel 5 only 0.75.
    for (int i = 0; i < 6; ++i)
      EXPECT_FLOAT_EQ(car.trackWheels[static_cast<std::size_t>(i)].body->GetFixtureList()->GetFriction(),
                      t.trackFriction * (1.0f - 0.25f * static_cast<float>(i + 1) / 6.0f));
    // Per wheel at rest with the power at its top: the sum is 0, so each
    // wheel's share is 1 and its torque the whole scale.
    car.airFrames = 0;
    car.boost = t.maxPower;
    car.onGas();
    const float k = ((t.topSpeed - 1e-06f / 6.0f) / t.topSpeed + 0.05f) * t.maxPower * 0.5f * 4.5f;
    for (const TrackWheel& wheel : car.trackWheels) {
      EXPECT_NEAR(wheel.joint->GetMaxMotorTorque(), k, 1e-4f * k);
      // A negative spin is clockwise and rolls the car towards +x, so the gas asks for minus the
      // top speed.
      EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), -t.topSpeed);
    }
    w.car = nullptr;
  }
}

TEST_F(SuperOffroadTest, BodiesJointsAndWheelsAsBuilt) {
  VehicleWorld w;
  PlayerCarSuperOffroad& car = make<PlayerCarSuperOffroad>(w, 10.0f, 0.0f);
  // Wheel offsets and the chassis height are measured from this point, which lies 3 above the
  // height passed to make().
  const b2Vec2 p(10.0f, 3.0f);
  EXPECT_NEAR(car.chassisBody->GetPosition().y, p.y + 1.0f, 1e-5f);
  const b2Vec2 wingAt = car.chassisBody->GetWorldPoint(b2Vec2(-1.83f, 0.915f));
  EXPECT_NEAR(car.partBody->GetPosition().x, wingAt.x, 1e-5f);
  EXPECT_NEAR(car.partBody->GetPosition().y, wingAt.y, 1e-5f);
  EXPECT_NEAR(car.partBody->GetMass(), 0.065f * 4.0f * 0.7320001f * 1.0065f, 1e-5f);
  EXPECT_NEAR(car.partBody->GetLocalCenter().x, -0.35f, 1e-5f);
  ASSERT_NE(car.wingJoint, nullptr);
  EXPECT_TRUE(car.wingJoint->IsLimitEnabled());
  EXPECT_FLOAT_EQ(car.wingJoint->GetLowerLimit(), 0.0f);
  // With both limits at 0 the joint holds the wing stiff, so any lasting angle means it was
  // forced.
  EXPECT_FLOAT_EQ(car.wingJoint->GetUpperLimit(), 0.0f);
  EXPECT_NEAR(car.wingJoint->GetAnchorA().y, car.partBody->GetWorldCenter().y - 1.0f, 1e-5f);
  struct Wheel {
    b2Vec2 offset, axis;
    float hz;
  };
  // The front wheel's axis is not of unit length, and the checks below want it back exactly as
  // given here. Normalising it would change the joint and fail them.
  const Wheel wheels[] = {{{-2.5f, 0.35f}, {0.0f, 1.0f}, 3.5f}, {{-1.5f, 0.1f}, {0.0f, 1.0f}, 3.5f},
                          {{-0.5f, 0.0f}, {0.0f, 1.0f}, 5.25f}, {{0.5f, 0.0f}, {0.0f, 1.0f}, 5.25f},
                          {{1.5f, 0.1f}, {0.0f, 1.0f}, 3.5f},   {{2.2f, 1.0f}, {-0.8f, 0.2f}, 10.1f}};
  float mass = car.chassisBody->GetMass() + car.partBody->GetMass();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const TrackWheel& wheel = car.trackWheels[static_cast<std::size_t>(i)];
    EXPECT_NEAR(wheel.body->GetPosition().x, p.x + wheels[i].offset.x, 1e-5f);
    EXPECT_NEAR(wheel.body->GetPosition().y, p.y + wheels[i].offset.y, 1e-5f);
    EXPECT_FLOAT_EQ(wheel.joint->GetLocalAxisA().x, wheels[i].axis.x);
    EXPECT_FLOAT_EQ(wheel.joint->GetLocalAxisA().y, wheels[i].axis.y);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(wheel.joint), wheels[i].hz);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(wheel.joint), 1.0f);
    mass += wheel.body->GetMass();
  }
  // The total must include the wing and all six wheels, not just the chassis.
  EXPECT_NEAR(car.getTotalMass(), mass, 1e-4f);
  w.car = nullptr;
}

TEST_F(SuperOffroadTest, TheWingBreaksOffBeyondItsAngleAndTheCarStepsOn) {
  struct Case {
    float bend;
    bool breaks;
  };
  // The breaking angle lies between 0.15 and 0.17 rad and works in both directions.
  const Case cases[] = {{0.15f, false}, {-0.15f, false}, {0.17f, true}, {-0.2f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bend);
    VehicleWorld w;
    w.addFlatGround();
    PlayerCarSuperOffroad& car = make<PlayerCarSuperOffroad>(w);
    w.drive(Pedal::none, 1.0);
    bendWing(car, c.bend);
    // The update has to see the bend before Box2D steps, because the joint's limit would start
    // pulling the wing straight again.
    car.update(kStep);
    EXPECT_EQ(car.wingJoint == nullptr, c.breaks);
    // Two members point to the one joint. Both must be cleared when it breaks, or the other would
    // dangle.
    EXPECT_EQ(car.partJoint == nullptr, c.breaks);
    // The loose wing falls; the car drives on and never counts it as ground.
    w.drive(Pedal::gas, 2.0);
    EXPECT_NE(car.partBody, nullptr);
    EXPECT_EQ(car.wingJoint == nullptr, c.breaks);
    if (c.breaks) {
      EXPECT_FLOAT_EQ(car.downforce(), 0.0f);
      // The loop body runs only if a joint is still attached, so a single pass is already a
      // failure.
      for (b2JointEdge* e = car.partBody->GetJointList(); e; e = e->next) ADD_FAILURE() << "a joint left on it";
    }
    w.car = nullptr;
    // The world is local to this round, so the car has to be destroyed here, while its bodies
    // still exist.
    cars.clear();
  }
}

TEST_F(SuperOffroadTest, DownforceOnlyWithTheWingEnabledFastAndHeadingForward) {
  struct Case {
    const char* name;
    b2Vec2 velocity;
    float angle;
    bool wing, enabled;
  };
  const Case cases[] = {{"fast ahead", {20.0f, 0.0f}, 0.0f, true, true},
                        {"slow", {6.5f, 0.0f}, 0.0f, true, true},
                        {"reversing", {-20.0f, 0.0f}, 0.0f, true, true},
                        {"45 degrees off", {14.0f, 14.0f}, 0.0f, true, true},
                        {"30 degrees off, nose up", {17.0f, 10.0f}, 0.2f, true, true},
                        {"switched off", {20.0f, 0.0f}, 0.0f, true, false},
                        {"wing gone", {20.0f, 0.0f}, 0.0f, false, true}};
  // At the top level the downforce factor is 7, the number used in the expected value below.
  setLevels(kOffroad, -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    PlayerCarSuperOffroad& car = floating(w);
    special_test::turnCar(w.world(), car, c.angle);
    special_test::setCarVelocity(w.world(), car, c.velocity);
    car.setDownforceEnabled(c.enabled);
    if (!c.wing) {
      car.world->DestroyJoint(car.wingJoint);
      car.wingJoint = nullptr;
      car.partJoint = nullptr;
    }
    const float s = c.velocity.Length();
    const b2Vec2 forward(std::cos(c.angle), std::sin(c.angle));
    // This is the cosine between travel and nose, less 0.75, times 3. Straight ahead gives 0.75,
    // so the full 1 is not reached. At 45 degrees the cosine is 0.707 and the result 0, as it is
    // for reversing.
    const float heading = std::clamp((b2Dot((1.0f / s) * c.velocity, forward) - 0.75f) * 3.0f, 0.0f, 1.0f);
    // The speed part starts above 6.67: at 6.5 it is 2.925 - 3 and clamps to 0. At 20 straight
    // ahead the force is 0.75 * 6 * 7 = 31.5.
    const float expected = c.wing && c.enabled ? heading * std::clamp(s * 0.45f - 3.0f, 0.0f, 100.0f) * 7.0f : 0.0f;
    EXPECT_NEAR(car.downforce(), expected, 1e-3f);
    // Applied along the chassis's own downward axis.
    car.update(kStep);
    // update() only applies the force; the step turns it into momentum. Without gravity nothing
    // else adds to it, so 31.5 becomes 0.525 downwards.
    const b2Vec2 dp = momentumOfOneStep(w.box2d, car).linear;
    EXPECT_NEAR(dp.x, expected * std::sin(c.angle) * kStep, 2e-3f);
    EXPECT_NEAR(dp.y, -expected * std::cos(c.angle) * kStep, 2e-3f);
    w.car = nullptr;
    cars.clear();
  }
}

TEST_F(SuperOffroadTest, CoastingOnTheGroundBrakesTheTrackUpToTen) {
  VehicleWorld w;
  PlayerCarSuperOffroad& car = floating(w);
  // One speed below the cap and one above: 4 gives a torque of 1.8, while 30 would give 13.5 and
  // is held to 10.
  for (float speed : {4.0f, 30.0f}) {
    special_test::setCarVelocity(w.world(), car, b2Vec2(speed, 0.0f));
    car.onPedalsReleased();
    // Set anew before each update that should find ground, since an update without it counts as
    // airborne, as the end of this test shows.
    car.chassisContacts = 64;  // on the ground
    car.update(kStep);
    ASSERT_EQ(car.airFrames, 0);
    for (const TrackWheel& wheel : car.trackWheels) {
      EXPECT_NEAR(wheel.joint->GetMaxMotorTorque(), std::min(speed * 0.45f, 10.0f), 1e-4f) << speed;
      // A motor aiming at speed 0 with a limited torque acts as a brake in either direction of
      // spin.
      EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), 0.0f);
    }
  }
  // In the air, or with the gas, the track turns free of it.
  car.onGas();
  const float gasTorque = car.trackWheels[2].joint->GetMaxMotorTorque();
  car.chassisContacts = 64;
  car.update(kStep);
  EXPECT_FLOAT_EQ(car.trackWheels[2].joint->GetMaxMotorTorque(), gasTorque);
  car.onPedalsReleased();
  car.update(kStep);  // nothing touched: airborne
  EXPECT_GT(car.airFrames, 0);
  // Neither releasing the pedals nor the airborne update touches the torque limit, so the value
  // from the gas stays.
  EXPECT_FLOAT_EQ(car.trackWheels[2].joint->GetMaxMotorTorque(), gasTorque);
  w.car = nullptr;
}

// Wheel speeds that nearly cancel on rough ground asked an unbounded torque
// of the old rule; the share is held to 2, which changes nothing while
// every wheel turns the same way.
TEST_F(SuperOffroadTest, GasTorquesAreBoundedWhenWheelSpeedsCancel) {
  VehicleWorld w;
  PlayerCarSuperOffroad& car = floating(w);
  const SuperOffroadTuning& t = car.tuning;
  struct Case {
    const char* name;
    Spins spins;
    bool sameWay;
  };
  // The fourth wheel set of a kind matters less than its sum: the third row sums to 0.001 and the
  // fourth to 0, which both drive the unbounded share far past 2. In the last row the sum is -75,
  // so the odd wheel gets 1.33 and stays under the bound.
  const Case cases[] = {{"all forward", {-30.0f, -32.0f, -31.0f, -29.0f, -30.0f, -35.0f}, true},
                        {"at rest", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true},
                        {"nearly cancelling", {10.0f, -10.0f, 10.0f, -10.0f, 10.0f, -9.999f}, false},
                        {"cancelling exactly", {5.0f, -5.0f, 3.0f, -3.0f, 1.0f, -1.0f}, false},
                        {"one wheel backwards", {-20.0f, -20.0f, 25.0f, -20.0f, -20.0f, -20.0f}, false}};
  const float power = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto torques = PlayerCarSuperOffroad::gasTorques(c.spins, t.topSpeed, power, t);
    // The scale depends on the mean speed, so cancelling wheels count as standing still: 1.05 *
    // 1.5 * 2.25 = 3.54, and no wheel may get more than 7.09.
    const float k = gasScale(c.spins, t.topSpeed, power);
    for (int i = 0; i < 6; ++i) {
      const float torque = torques[static_cast<std::size_t>(i)];
      EXPECT_TRUE(std::isfinite(torque));
      EXPECT_GE(torque, 0.0f);
      EXPECT_LE(torque, 2.0f * k + 1e-5f) << "wheel " << i;
      if (c.sameWay) {
        EXPECT_NEAR(torque, unboundedShare(c.spins, i) * k, 1e-4f) << "unchanged while the wheels agree";
      } else {
        EXPECT_NEAR(torque, std::min(unboundedShare(c.spins, i), 2.0f) * k, 1e-4f);
      }
    }
  }
  // The pedal applies them, a quarter in the air.
  special_test::setWheelSpins(car.trackWheels, cases[2].spins);
  car.boost = power;
  // Zero air frames means grounded, so the torques are applied in full.
  car.airFrames = 0;
  car.onGas();
  for (const TrackWheel& wheel : car.trackWheels) {
    EXPECT_LE(wheel.joint->GetMaxMotorTorque(), 2.0f * gasScale(cases[2].spins, t.topSpeed, power) + 1e-4f);
    EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), -t.topSpeed);
  }
  w.car = nullptr;
}

// Reversing at low power, a wheel spinning forward near the fastest one got
// a negative maximum motor torque from the old rule, which Box2D takes as
// a push one way whatever the wheel's speed; it counts as 0.
TEST_F(SuperOffroadTest, ReverseTorquesAreNeverNegative) {
  VehicleWorld w;
  PlayerCarSuperOffroad& car = floating(w);
  const SuperOffroadTuning& t = car.tuning;
  struct Case {
    const char* name;
    Spins spins;
    float power;
  };
  // The first row makes the rule negative for wheel 0. With fastest 30 it is (-2 + 0.05 + 0.5) *
  // 0.45 + 0.333 = -0.319, halved to -0.16, and has to come out as 0.
  const Case cases[] = {{"a fast forward wheel, no power", {-30.0f, -2.0f, -2.0f, -2.0f, -2.0f, -2.0f}, 0.0f},
                        {"all forward", {-30.0f, -30.0f, -30.0f, -30.0f, -30.0f, -30.0f}, 0.2f},
                        {"reversing already", {20.0f, 20.0f, 18.0f, 20.0f, 20.0f, 21.0f}, 0.0f},
                        {"strong power", {-30.0f, -2.0f, -2.0f, -2.0f, -2.0f, -2.0f}, 5.0f}};
  bool sawNegativeRule = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float fastest = 0.0f;
    // The fastest spin is taken by size, so (spin - fastest) / fastest stays between -2 and 0.
    // Each row has a turning wheel, which keeps the divisor above zero.
    for (float s : c.spins) fastest = std::max(fastest, std::fabs(s));
    for (int i = 0; i < 6; ++i) {
      const float spin = c.spins[static_cast<std::size_t>(i)];
      // The last term grows towards the front, from 0.333 for wheel 0 to 2 for wheel 5, so the
      // rear wheels are the first to fall below zero.
      const float rule = (((spin - fastest) / fastest + 0.05f + c.power + 0.5f) * 0.5f * 0.9f +
                          static_cast<float>(i + 1) / 6.0f * 2.0f) *
                         0.5f;
      if (rule < 0.0f) sawNegativeRule = true;
      const float torque = PlayerCarSuperOffroad::reverseTorque(i, spin, fastest, c.power, t);
      EXPECT_FLOAT_EQ(torque, std::max(rule, 0.0f)) << "wheel " << i;
    }
  }
  EXPECT_TRUE(sawNegativeRule) << "the table holds a case the old rule gets wrong";
  // Through the pedal, standing still: every wheel reverses, none below 0.
  special_test::setWheelSpins(car.trackWheels, cases[0].spins);
  car.boost = 0.0f;
  car.onBrake();
  for (const TrackWheel& wheel : car.trackWheels) {
    EXPECT_GE(wheel.joint->GetMaxMotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(wheel.joint->GetMotorSpeed(), t.topSpeed);
  }
  EXPECT_FLOAT_EQ(car.trackWheels[0].joint->GetMaxMotorTorque(), 0.0f);
  // Reversing counts as throttle on, whereas braking at speed, checked below, sets the state to 0.
  EXPECT_EQ(car.throttleState, 1);
  // Above the threshold the track holds with the brake torque.
  special_test::setCarVelocity(w.world(), car, b2Vec2(6.0f, 0.0f));
  car.airFrames = 0;
  car.onBrake();
  // For wheel 5 the position term is 6/6 * 2 = 2. Adding the brake torque of 20 and halving gives
  // 11.
  EXPECT_NEAR(car.trackWheels[5].joint->GetMaxMotorTorque(), (2.0f + 20.0f) * 0.5f, 1e-5f);
  EXPECT_EQ(car.throttleState, 0);
  w.car = nullptr;
}

TEST_F(SuperOffroadTest, ExhaustColourSizeAndRateFollowThePower) {
  VehicleWorld w;
  PlayerCarSuperOffroad& car = floating(w);
  auto* smoke = cocos2d::CCParticleSystemQuad::createWithTotalParticles(10);
  car.exhaust = smoke;
  // With a rate of 0 the power does not build up by itself during the update.
  car.power.rate = 0.0f;
  car.power.max = 20.0f;
  struct Case {
    float power;
    bool engine;
  };
  const Case cases[] = {{0.0f, true}, {1.5f, true}, {6.0f, true}, {60.0f, true}, {2.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    car.engineRunning = c.engine;
    car.boost = c.power;
    car.throttleState = 1;  // keeps the power
    special_test::setCarVelocity(w.world(), car, b2Vec2(3.0f, 1.0f));
    gameSrand(11);
    car.update(kStep);
    // Read back after the update instead of using the table's value, because the update may change
    // the power, and 60 is above the maximum set here.
    const float b = car.boost;
    // The same seed replays the numbers the update drew. The draws below must keep the update's
    // order, x, y, spin, end spin, or every expected value shifts.
    gameSrand(11);
    const float rx = static_cast<float>(gameRand() % 200 - 100) * 0.01f;
    const float ry = static_cast<float>(gameRand() % 400 - 100) * 0.35f;
    const float spin = static_cast<float>(gameRand() % 1000);
    const float endSpin = spin - 10.0f + static_cast<float>(gameRand() % 20);
    const b2Vec2 v = car.chassisBody->GetLinearVelocity();
    // More power blows the smoke backwards faster: at 1.5 the fixed part is (8.7 + 5.5) * 5.75 =
    // 81.65. The smoke also carries 0.55 of the chassis velocity.
    EXPECT_NEAR(smoke->getBaseVelocity().x, rx - (b * 5.8f + 5.5f) * 5.75f + 0.55f * v.x, 1e-3f);
    EXPECT_NEAR(smoke->getBaseVelocity().y, ry + 0.55f * v.y, 1e-3f);
    EXPECT_FLOAT_EQ(smoke->getStartSpin(), spin);
    EXPECT_FLOAT_EQ(smoke->getEndSpin(), endSpin);
    // The rate follows the power from 30 upwards, so 6 gives 33. A stopped engine emits nothing,
    // whatever the power.
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), c.engine ? 30.0f + 20.0f * std::clamp(b * 0.025f, 0.0f, 1.25f) : 0.0f);
    EXPECT_FLOAT_EQ(smoke->getEndSize(), std::clamp(b * 0.35f, 0.0f, 1.0f) * 3.25f + 1.75f);
    // Smoke is at its darkest and fully opaque from a power of 3.5, where red has dropped to 0.2.
    // At power 0 the alpha is still 0.125.
    const float dark = std::clamp((b + 0.5f) * 0.25f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(smoke->getStartColor().r, 1.0f - 0.8f * dark);
    EXPECT_FLOAT_EQ(smoke->getStartColor().a, dark);
  }
  // The test made this particle system, so the car must not hold on to it when it is destroyed.
  car.exhaust = nullptr;
  w.car = nullptr;
}

TEST_F(SuperOffroadTest, BlowOffAfterAGasOfMoreThanAQuarterSecondAndLoops) {
  for (bool sound : {false, true}) {
    SCOPED_TRACE(sound);
    soundEnabled = sound;
    // Recording starts before the car is built, because the two loops begin playing during
    // construction.
    AudioTestSeam::startRecording();
    VehicleWorld w;
    PlayerCarSuperOffroad& car = floating(w);
    EXPECT_EQ(plays("audio/engine-roar.ogg"), sound ? 1 : 0);
    EXPECT_EQ(plays("audio/turbo.ogg"), sound ? 1 : 0);
    // The loops start silent and are raised later, so a new car makes no sudden noise.
    for (const auto& call : vehicle_test::callsOf(AudioCallKind::PlayEffect)) {
      EXPECT_TRUE(call.loop);
      EXPECT_FLOAT_EQ(call.volume, 0.0f);
      EXPECT_FLOAT_EQ(call.rate, 0.501f);
    }
    struct Case {
      float power;
      int gasSteps;
      bool blowOff;
    };
    // Twelve updates are 0.2 s of gas and bring the blow-off; eight, or 0.13 s, do not. In the
    // last row the gas is long enough, but a power of 0.3 is too low.
    const Case cases[] = {{4.0f, 12, true}, {4.0f, 8, false}, {0.3f, 30, false}};
    car.power.rate = 0.0f;
    car.power.max = 10.0f;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.power << " for " << c.gasSteps);
      car.boost = c.power;
      for (int i = 0; i < c.gasSteps; ++i) {
        car.throttleState = 1;
        car.update(kStep);
      }
      // Dropping the calls made during the gas leaves only those of the one update that sees the
      // pedal released.
      AudioTestSeam::clearRecordedCalls();
      car.throttleState = 0;
      car.update(kStep);
      EXPECT_EQ(plays("audio/turbo-blowoff.ogg"), c.blowOff && sound ? 1 : 0);
      const auto played = vehicle_test::callsOf(AudioCallKind::PlayEffect);
      if (c.blowOff && sound) {
        ASSERT_EQ(played.size(), 1u);
        EXPECT_FALSE(played[0].loop);
        // The volume rises with the power above 0.3, so a power of 4 gives 3.7 / 10.5 = 0.352.
        EXPECT_NEAR(played[0].volume, std::clamp((c.power - 0.3f) / 10.5f, 0.0f, 2.0f), 1e-6f);
        EXPECT_FLOAT_EQ(played[0].rate, 0.75f);
      }
      const auto volumes = vehicle_test::callsOf(AudioCallKind::SetEffectVolume);
      EXPECT_EQ(volumes.empty(), !sound) << "loops adjusted only while they play";
    }
    w.car = nullptr;
    cars.clear();
    // Destroying the car has to stop both loops; otherwise they would play on without an owner.
    EXPECT_EQ(vehicle_test::callsOf(AudioCallKind::StopEffect).size(), sound ? 2u : 0u);
    AudioTestSeam::stopRecording();
  }
  // The flag is global, so it is put back for the tests that follow.
  soundEnabled = false;
}

TEST_F(SuperOffroadTest, MidAirRotationPerSecondIsTheSameAtEveryFrameRate) {
  for (Pedal pedal : {Pedal::gas, Pedal::brake}) {
    const auto angles =
        special_test::airRotationAtFrameRates(pedal, [this](VehicleWorld& w) -> PlayerCar& { return floating(w); });
    SCOPED_TRACE(static_cast<int>(pedal));
    // The bounds below are relative to this angle, so a car that hardly turned would make them
    // meaningless.
    EXPECT_GT(std::fabs(angles[1]), 0.1f);
    // The air torques are recorded once per frame with the hull's spin of
    // that frame, so at 30 fps their fade near 1 rad/s lags a step: 2 %.
    EXPECT_NEAR(angles[0], angles[1], 0.02f * std::fabs(angles[1]));
    EXPECT_NEAR(angles[2], angles[1], 0.02f * std::fabs(angles[1]));
  }
}

TEST_F(SuperOffroadTest, DrivesCountrySideWithTheLevellingPilot) {
  VehicleWorld w;
  w.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 1500.0f, 0.5f, stage.getGroundFriction(0));
  PlayerCarSuperOffroad& car = make<PlayerCarSuperOffroad>(w, 0.0f, stage.getHeight(0.0f));
  // The pilot picks its pedal anew for each of the 1200 frames, 20 seconds in all, so it can react
  // to the slope and to the car's tilt.
  for (int frame = 0; frame < 60 * 20; ++frame) w.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
  EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
  EXPECT_TRUE(std::isfinite(car.chassisBody->GetPosition().y));
  EXPECT_FALSE(car.isCrashed());
  w.car = nullptr;
}

}  // namespace super_offroad_test
