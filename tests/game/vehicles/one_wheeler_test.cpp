// The one-wheeler: tuning and body as built, the damping overrides, the
// lean set-point, the balancing torque and the motor from the tilt, the air
// windows, loops on the roller-coaster and rainbow stages, the empty
// battery, the engine loop, and standing and driving headless.
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "vehicles/bikes/PlayerCarOneWheeler.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/VehicleFactory.h"
#include "world/sections/JsonComponent.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::BikeFixture;
using vehicle_test::callsOf;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace {

constexpr int kOne = PlayerCarOneWheeler::kIndex;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kDegree = 0.017453292f;

// A contact partner with a chosen type and subtype and no body of its own, passed to onContact by
// hand.
struct OneWheelerTouch : PhysicsObject {
  explicit OneWheelerTouch(int type, int subtype = 0) : PhysicsObject(type, subtype) {}
};

// Owns every car made through one() and the extra worlds. Most tests call the car's handlers and
// update directly without stepping Box2D, so bodies keep the position and angle they were given.
class OneWheelerTest : public BikeFixture {
 protected:
  void TearDown() override {
    AudioTestSeam::stopRecording();
    // Each world drops its car pointer before the cars are destroyed, and the cars go while the
    // fixture's worlds still exist.
    for (auto& world : worlds) world->car = nullptr;
    vw.car = nullptr;
    ones.clear();
    BikeFixture::TearDown();
  }
  // Builds a car without a layer, so there are no sprites to look at. Fuel is read from the
  // world's run and loop data from its queries, which is how the tests below feed them in. The
  // world's car pointer ends up on the newest car.
  PlayerCarOneWheeler& one(float x = 0.0f, float y = 0.0f, VehicleWorld* in = nullptr, Stage* on = nullptr) {
    VehicleWorld& w = in ? *in : vw;
    ones.push_back(std::make_unique<PlayerCarOneWheeler>(&w.physics, nullptr, nullptr, on ? on : &stage,
                                                          cocos2d::CCPoint(x, y)));
    PlayerCarOneWheeler& car = *ones.back();
    car.gameLayer = &w.run;
    car.contentLayer = &w.queries;
    w.car = &car;
    return car;
  }
  // Tilted by `degrees` (negative: forward) and touching the ground.
  void tiltOnGround(PlayerCarOneWheeler& car, float degrees) {
    // Only the angle changes. The contact is reported by hand because the ground is no body in the
    // world, and the next update takes it as touching and clears the air count.
    car.chassisBody->SetTransform(car.chassisBody->GetPosition(), degrees * kDegree);
    car.onContact(&ground, car.wheelBody, nullptr);
  }
  OneWheelerTouch ground{64};
  std::vector<std::unique_ptr<VehicleWorld>> worlds;
  std::vector<std::unique_ptr<PlayerCarOneWheeler>> ones;
};

// The values follow from one factor per level: the first level gives speed 25 * 1.067^n, torque 5
// * 1.106^n and turbo maximum 0.5 * 1.12^n, the second damping 0.01 * 1.34^n, the third friction
// 0.5 * 1.16^n. The turbo rate starts one level later: 1.05^15 = 2.0789 at level 16, and 1.0 at
// both 0 and 1. Fuel use falls in a straight line, 1.5 - 1.2 * n / 26, so battery level 11 gives
// 0.9923.
TEST(OneWheelerTuningTest, LevelsGiveTheTableValues) {
  struct Case {
    const char* name;
    BikeLevels levels;
    float speed, torque, turboMax, turboRate, damping, friction, fuel;
  };
  const Case cases[] = {
      {"nothing bought", {1, 1, 1, 1}, 26.675f, 5.53f, 0.56f, 1.0f, 0.0134f, 0.58f, 1.4538462f},
      {"all at the top", {16, 14, 25, 20}, 70.562f, 25.064f, 3.0652f, 2.0789f, 0.60182f, 20.437f, 0.5769231f},
      // Level 0: no factor at all.
      {"level 0", {0, 0, 0, 0}, 25.0f, 5.0f, 0.5f, 1.0f, 0.01f, 0.5f, 1.5f},
      // The battery acts through the fuel use alone.
      {"battery only", {1, 1, 1, 20}, 26.675f, 5.53f, 0.56f, 1.0f, 0.0134f, 0.58f, 0.5769231f},
      {"battery at 11", {1, 1, 1, 11}, 26.675f, 5.53f, 0.56f, 1.0f, 0.0134f, 0.58f, 0.9923077f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OneWheelerTuning t = tuneOneWheeler(c.levels);
    EXPECT_NEAR(t.motorSpeed, c.speed, 2e-3f);
    EXPECT_NEAR(t.motorTorque, c.torque, 2e-3f);
    EXPECT_NEAR(t.turboMax, c.turboMax, 2e-4f);
    EXPECT_NEAR(t.turboRate, c.turboRate, 2e-4f);
    EXPECT_NEAR(t.suspensionDamping, c.damping, 2e-5f);
    EXPECT_NEAR(t.tireFriction, c.friction, 2e-3f);
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-6f);
  }
}

TEST_F(OneWheelerTest, BodiesJointAndFiguresAsBuilt) {
  // Four different levels, so a figure that took the wrong one would miss its expected value.
  setLevels(kOne, 4, 6, 9, 12);
  PlayerCarOneWheeler& car = one(3.0f, 1.0f);
  // The car is asked for at (3, 1) and its parts are placed around a point three higher. The
  // chassis therefore starts at (3, 5) and the wheel at (2.9, 3.9).
  const b2Vec2 p(3.0f, 4.0f);
  b2Body* chassis = car.chassisBody;
  EXPECT_NEAR((chassis->GetPosition() - (p + b2Vec2(0, 1.0f))).Length(), 0.0f, 1e-6f);
  const b2Fixture* hull = chassis->GetFixtureList();
  const auto* triangle = static_cast<const b2PolygonShape*>(hull->GetShape());
  ASSERT_EQ(triangle->m_count, 3);
  EXPECT_FLOAT_EQ(hull->GetDensity(), 1.5f);
  EXPECT_FLOAT_EQ(hull->GetFriction(), 0.1f);
  EXPECT_EQ(hull->GetFilterData().categoryBits, 0x8);
  EXPECT_EQ(hull->GetFilterData().maskBits, car.getChassisMask());
  // The centre of mass sits 0.2 below the triangle's centroid (0.204, 0.0333).
  b2MassData mass;
  chassis->GetMassData(&mass);
  EXPECT_NEAR(mass.center.x, (-0.504f + 0.504f + 0.612f) / 3.0f, 1e-4f);
  EXPECT_NEAR(mass.center.y, (-0.5f - 0.5f + 1.1f) / 3.0f - 0.2f, 1e-4f);
  // Density times the triangle's area: base 1.008 and height 1.6 give 0.8064, times 1.5 is 1.2096.
  // Moving the centre of mass down must leave this unchanged.
  EXPECT_NEAR(mass.mass, 1.5f * 0.5f * 1.008f * 1.6f, 1e-4f);

  b2Body* wheel = car.wheelBody;
  EXPECT_NEAR((wheel->GetPosition() - (p + b2Vec2(-0.1f, -0.1f))).Length(), 0.0f, 1e-6f);
  const b2Fixture* tyre = wheel->GetFixtureList();
  EXPECT_FLOAT_EQ(tyre->GetShape()->m_radius, 0.7f);
  EXPECT_FLOAT_EQ(tyre->GetDensity(), 0.7f);
  EXPECT_FLOAT_EQ(tyre->GetFriction(), repeatMul(0.5f, 1.16f, 9));
  EXPECT_EQ(tyre->GetFilterData().maskBits, car.getRiderMask()) << "the wheel meets what the rider meets";
  // A full disc of radius 0.7: density 0.7 times pi times 0.49, about 1.078.
  EXPECT_NEAR(wheel->GetMass(), 0.7f * b2_pi * 0.49f, 1e-4f);
  b2WheelJoint* joint = car.wheelJoint;
  EXPECT_EQ(joint->GetBodyA(), chassis);
  EXPECT_EQ(joint->GetBodyB(), wheel);
  EXPECT_NEAR(joint->GetLocalAxisA().y, 1.0f, 1e-6f);
  // This is the joint's limit as built. An update that drives the motor replaces it with
  // motorTorque, as the motor test below checks.
  EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 2.5f);
  EXPECT_NEAR(b2compat::springDampingRatio(joint), repeatMul(0.01f, 1.34f, 6), 1e-6f);

  EXPECT_FLOAT_EQ(car.motorSpeed, repeatMul(25.0f, 1.067f, 4));
  EXPECT_FLOAT_EQ(car.motorTorque, repeatMul(5.0f, 1.106f, 4));
  // Battery level 12: 1.5 - 14.4 / 26 = 0.9462.
  EXPECT_FLOAT_EQ(car.getFuelConsumptionFactor(), 1.5f - 12.0f * 1.2f / 26.0f);
  // Follows the tuned speed: 25 * 1.067^4 is about 32.40, and 0.7 * 0.48 of that is about 10.89.
  EXPECT_FLOAT_EQ(car.getTuningA(), 0.7f * 0.48f * car.motorSpeed);
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.7f);
  EXPECT_FLOAT_EQ(car.getFactorA(), 0.7f);
  EXPECT_FLOAT_EQ(car.getLightningPushFactor(), 1.2f);
  EXPECT_FLOAT_EQ(car.getNitroForceScale(), 55.0f);
  // The rider's bodies hang on the chassis by joints, yet their mass is left out of this total.
  EXPECT_FLOAT_EQ(car.getTotalMass(), chassis->GetMass() + wheel->GetMass()) << "two bodies, no rider";
  EXPECT_FLOAT_EQ(car.liquidDamping, 5.5f);
  EXPECT_EQ(car.fireOffsets[0], cocos2d::CCPoint(-0.55f, -1.2f));
  EXPECT_EQ(car.fireOffsets[4], cocos2d::CCPoint(0.5f, -1.2f));
  const int weights[] = {25, 40, 35, 0};
  const int limits[] = {1200, 200, 550, 50};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(car.dirtWeights[i], weights[i]);
    EXPECT_EQ(car.dirtLimits[i], limits[i]);
  }
  // The boost meter starts full: above its maximum, clamped by the first update.
  EXPECT_FLOAT_EQ(car.boost, 10.0f);
  car.update(kDt);
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), car.turbo.max);
}

TEST_F(OneWheelerTest, TheFactoryBuildsItWithoutTheJeep) {
  EXPECT_TRUE(isVehicleAvailable(kOne));
  selectedCarIndex = kOne;
  std::unique_ptr<PlayerCar> car(createVehicle(kOne, &vw.physics, nullptr, nullptr, &stage, {0, 0}, false));
  // The cast gives null for any other vehicle class, so a fallback inside the factory would show
  // here. The selected index must come through the call unchanged as well.
  EXPECT_NE(dynamic_cast<PlayerCarOneWheeler*>(car.get()), nullptr);
  EXPECT_EQ(selectedCarIndex, kOne);
}

TEST_F(OneWheelerTest, PitDampingGoesToTheWheelAndTheChassisKeepsItsOwnSpin) {
  PlayerCarOneWheeler& car = one();
  // Starting values that differ from the 7 and 9 set next, so a setter that reached the chassis
  // would be seen.
  car.chassisBody->SetLinearDamping(0.0f);
  car.chassisBody->SetAngularDamping(3.0f);
  car.setLinearDamping(7.0f);
  car.setAngularDamping(9.0f);
  EXPECT_FLOAT_EQ(car.wheelBody->GetLinearDamping(), 7.0f);
  EXPECT_FLOAT_EQ(car.chassisBody->GetLinearDamping(), 0.0f);
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 3.0f);
  car.update(kDt);
  // The value 3 set by hand does not survive an update, so a lasting change to the chassis's spin
  // damping has to be made in the update itself.
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 52.0f) << "every update sets it";
}

// A pedal moves the lean by 0.15 per update, the gas towards 1 and the brake towards -1. Letting
// go takes 0.1 off its size per call.
TEST_F(OneWheelerTest, ThePedalsMoveTheLeanAndLettingGoRelaxesIt) {
  PlayerCarOneWheeler& car = one();
  car.onGas();
  car.update(kDt);
  EXPECT_FLOAT_EQ(car.lean, 0.15f);
  // Eleven steps of 0.15 would make 1.65; the lean stops at 1.
  for (int i = 0; i < 10; ++i) {
    car.onGas();
    car.update(kDt);
  }
  EXPECT_FLOAT_EQ(car.lean, 1.0f) << "limited";
  const float relaxed[] = {0.9f, 0.8f};
  for (float expected : relaxed) {
    car.onPedalsReleased();
    car.update(kDt);
    EXPECT_NEAR(car.lean, expected, 1e-5f);
  }
  car.lean = 0.15f;
  // The release works inside the handler, so no update is needed: 0.15 drops to 0.05, and the next
  // call sets 0 instead of overshooting to -0.05.
  car.onPedalsReleased();
  EXPECT_NEAR(car.lean, 0.05f, 1e-6f);
  car.onPedalsReleased();
  EXPECT_FLOAT_EQ(car.lean, 0.0f) << "snapped once within 0.1";
  car.onBrake();
  car.update(kDt);
  EXPECT_FLOAT_EQ(car.lean, -0.15f);
  // The snap to zero works from the negative side too, where 0.08 is less than one step.
  car.lean = -0.08f;
  car.onPedalsReleased();
  EXPECT_FLOAT_EQ(car.lean, 0.0f);
}

// The motor runs in proportion to the tilt and reaches full speed at 50 degrees. Twenty degrees
// forward gives 20 / 50 = 0.4, while 60 and 80 degrees are cut to 1 and -1. Positive m means
// driving forward, which is a negative joint speed.
TEST_F(OneWheelerTest, TheMotorFollowsTheTiltAndTheSpringTheLean) {
  PlayerCarOneWheeler& car = one();
  struct Case {
    float degrees;  // chassis angle; negative tips it forward
    float m;
  };
  const Case cases[] = {{0.0f, 0.0f}, {-20.0f, 0.4f}, {-60.0f, 1.0f}, {25.0f, -0.5f}, {80.0f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    car.lean = 0.0f;
    // The contact is reported again for each case, so every update sees the car on the ground.
    tiltOnGround(car, c.degrees);
    car.update(kDt);
    EXPECT_FLOAT_EQ(car.wheelJoint->GetMaxMotorTorque(), car.motorTorque);
    EXPECT_NEAR(car.wheelJoint->GetMotorSpeed(), -car.motorSpeed * c.m, 1e-3f);
  }
  car.lean = 0.6f;
  car.update(kDt);
  // Leaning forward shortens the torso spring: 0.85 - 0.25 * 0.6 = 0.70. The update itself must
  // not relax the lean, or the length would come out longer.
  EXPECT_NEAR(static_cast<b2DistanceJoint*>(car.torsoSpring)->GetLength(), 0.85f - 0.25f * 0.6f, 1e-6f);
}

// The error is the chassis angle plus the loop's offset, brought within half a turn, measured from
// the set-point the lean asks for. Negative means tipped too far forward.
TEST_F(OneWheelerTest, TheBalancingTorqueWorksAgainstTheTiltError) {
  struct Case {
    float angle, offset, lean, error;
  };
  const float pi = 3.14159f;
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},
      {-10.0f * kDegree, 0.0f, 0.5f, 0.0f},             // the set-point: ten degrees forward
      {-0.3f, 0.0f, 0.0f, -0.3f},
      {0.2f + 2.0f * 6.28318f, 0.0f, 0.0f, 0.2f},       // after two back flips
      {1.5708f, -1.5708f, 0.0f, 0.0f},                  // on the loop's right-hand wall
      // Upside down at the loop's top is upright too.
      {pi - 0.1f, -pi, 0.0f, -0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " " << c.offset << " " << c.lean);
    EXPECT_NEAR(PlayerCarOneWheeler::balanceError(c.angle, c.offset, c.lean), c.error, 1e-4f);
  }
  // In a step: tipped forward, the torque lifts it back (counter-clockwise).
  VehicleWorld still;
  // Without gravity the weight of casing and rider cannot turn the chassis and hide the direction
  // of the torque.
  still.world()->SetGravity(b2Vec2(0, 0));
  PlayerCarOneWheeler& car = one(0.0f, 0.0f, &still);
  tiltOnGround(car, -10.0f);
  car.update(kDt);
  // The update only applies the torque; the velocity changes in the Box2D step, so the spin is
  // read after it.
  still.box2d.step(kDt);
  EXPECT_GT(car.chassisBody->GetAngularVelocity(), 0.0f);
  still.car = nullptr;
}

// Part of the loop's offset can carry the angle below minus half a turn: the
// error must be brought back into range, or the torque pushes the wrong way.
TEST_F(OneWheelerTest, OnALoopTheErrorIsWrappedBothWays) {
  const float angle = -3.0f;       // nearly upside down, tipped clockwise
  const float offset = -1.5708f;   // on the loop's right-hand wall
  const float error = PlayerCarOneWheeler::balanceError(angle, offset, 0.0f);
  // The sum is -4.5708, below minus half a turn. One full turn added gives 1.7124, about 98
  // degrees back, where the unwrapped value would call for a push the other way.
  EXPECT_NEAR(error, angle + offset + 6.28318f, 1e-4f);
  EXPECT_LT(std::fabs(error), 3.1416f);
  // With no lean the balancing torque and the motor work from the same angle.
  EXPECT_NEAR(PlayerCarOneWheeler::tilt(angle, offset), error, 1e-6f);
  // The motor follows the wrapped tilt: 98 degrees back, full reverse.
  PlayerCarOneWheeler& car = one();
  stage.stageId = 20;
  vw.queries.loop.found = true;
  car.chassisBody->SetTransform(car.chassisBody->GetPosition(), angle);
  car.loopAngleOffset = offset;
  // Some updates are left on the hold, so the update below keeps the offset set by hand instead of
  // dropping it to 0.
  car.loopHoldFrames = 5;
  car.onContact(&ground, car.wheelBody, nullptr);
  car.update(kDt);
  // The speed is positive because the car is tipped back: 98 degrees lies past the 50 where the
  // motor reaches its limit, so m is -1.
  EXPECT_FLOAT_EQ(car.wheelJoint->GetMotorSpeed(), car.motorSpeed);
}

TEST_F(OneWheelerTest, TenUpdatesInTheAirSwitchBalanceAndMotorOffAndOneContactOn) {
  PlayerCarOneWheeler& car = one();
  // The count is set to 0 so that the first update without a contact makes it 1.
  car.airFrames = 0;
  for (int update = 1; update <= 10; ++update) {
    car.onPedalsReleased();  // motor torque 0 until the update drives it
    car.update(kDt);
    EXPECT_EQ(car.airFrames, update);
    // Updates one to nine still drive the motor. At the tenth the count reaches 10 and the torque
    // stays at the 0 that the released pedals left.
    EXPECT_FLOAT_EQ(car.wheelJoint->GetMaxMotorTorque(), update < 10 ? car.motorTorque : 0.0f) << update;
  }
  car.onPedalsReleased();
  // The chassis touches here, not the wheel: either contact ends the time in the air.
  car.onContact(&ground, car.chassisBody, nullptr);
  car.update(kDt);
  EXPECT_EQ(car.airFrames, 0);
  EXPECT_FLOAT_EQ(car.wheelJoint->GetMaxMotorTorque(), car.motorTorque);
}

// The chassis's spin after one step from rest without gravity, the wheel
// free, from the given pedal at the given air count.
float oneWheelerTurnAfterOneStep(Stage* on, int airFrames, bool gas) {
  // The world is declared before the car, so the car is destroyed first, while its world still
  // exists.
  VehicleWorld world;
  world.world()->SetGravity(b2Vec2(0, 0));
  PlayerCarOneWheeler car(&world.physics, nullptr, nullptr, on, {0, 0});
  world.car = &car;
  car.wheelJoint->SetMaxMotorTorque(0.0f);
  car.airFrames = airFrames;
  // The order matters: the frame's forces are opened, the pedal adds its torque, applyFrameForces
  // hands the sum to the bodies, and the step turns it into spin. No update runs, so the air count
  // stays as given and no balancing torque mixes in.
  car.beginFrameForces();
  if (gas)
    car.onGas();
  else
    car.onBrake();
  // Cleared a second time because a pedal handler can set the motor torque itself, as the brake
  // does at speed. A driven wheel would turn the chassis by reaction.
  car.wheelJoint->SetMaxMotorTorque(0.0f);
  car.applyFrameForces();
  world.box2d.step(kDt);
  const float spin = car.chassisBody->GetAngularVelocity();
  world.car = nullptr;
  return spin;
}

TEST_F(OneWheelerTest, InTheAirTheBrakeTipsItBackAfterTenUpdatesAndTheGasForwardAfterTwenty) {
  // Torque from rest: 20 × target × min(target, 1), target = 5 × b, and the
  // gas's by a = (air - 20) / 10 on top.
  auto torque = [](int air, bool gas) {
    const float b = std::clamp((air - 5.0f) / 15.0f, 0.0f, 1.0f);
    const float target = 5.0f * b;
    const float a = gas ? std::clamp((air - 20.0f) / 10.0f, 0.0f, 1.0f) : 1.0f;
    return (gas ? -1.0f : 1.0f) * a * 20.0f * target * std::min(target, 1.0f);
  };
  // Spin per unit of torque, measured once where the brake is at its full 100. It carries the
  // chassis's inertia and the step length, so the other cases need only the torque formula.
  const float unit = oneWheelerTurnAfterOneStep(&stage, 40, false) / torque(40, false);
  ASSERT_GT(unit, 0.0f);
  struct Case {
    int air;
    bool gas;
    bool turns;
  };
  // The brake at 10 must do nothing although the formula alone would give about 33, since it
  // starts above ten air updates. The gas at 20 gives nothing because its factor a is still 0.
  const Case cases[] = {{10, false, false}, {11, false, true}, {20, false, true}, {20, true, false},
                        {21, true, true},   {25, true, true},  {30, true, true},  {45, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.air << (c.gas ? " gas" : " brake"));
    const float spin = oneWheelerTurnAfterOneStep(&stage, c.air, c.gas);
    const float expected = c.turns ? torque(c.air, c.gas) * unit : 0.0f;
    // The wheel's joint couples a little of the wheel in: within 1 %.
    EXPECT_NEAR(spin, expected, 1e-4f + 1e-2f * std::fabs(expected));
    if (c.turns) {
      EXPECT_NE(spin, 0.0f);
    }
  }
}

// The gas sets the throttle state to 1 on the ground and to 0 in high air, and leaves it alone in
// between. The brake sets it to 0 while the car moves fast enough and to 1 when it is slow.
TEST_F(OneWheelerTest, TheGasOnTheGroundAndTheBrakeAboveTheThresholdSetThePedalState) {
  PlayerCarOneWheeler& car = one();
  car.airFrames = 0;
  car.onGas();
  EXPECT_EQ(car.throttleState, 1);
  car.airFrames = 12;
  car.onGas();
  EXPECT_EQ(car.throttleState, 1) << "1 to 20 air updates: nothing";
  car.airFrames = 25;
  car.onGas();
  EXPECT_EQ(car.throttleState, 0);
  struct Case {
    float speed;
    int air;
    float torque;
    int state;
  };
  // At speed 5 the brake holds the wheel with torque 10 on the ground but only 0.5 after six air
  // updates. The slow case comes last, after cases that left the state at 0, so its 1 must have
  // been set by that call. Its torque of -1 means that the motor is not checked.
  const Case cases[] = {{5.0f, 0, 10.0f, 0}, {5.0f, 6, 0.5f, 0}, {1.0f, 0, -1.0f, 1}};
  for (const Case& c : cases) {
    // A value the brake does not set itself, so the 10 and 0.5 must have been written by this call
    // and not left over from an earlier case.
    car.wheelJoint->SetMaxMotorTorque(-1.0f);
    car.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0));
    car.airFrames = c.air;
    car.onBrake();
    EXPECT_EQ(car.throttleState, c.state) << c.speed;
    if (c.torque >= 0.0f) {
      EXPECT_FLOAT_EQ(car.wheelJoint->GetMaxMotorTorque(), c.torque);
      EXPECT_FLOAT_EQ(car.wheelJoint->GetMotorSpeed(), 0.0f);
    }
  }
}

// A loop contact stores the loop's centre; the following update works out the offset from where
// the chassis stands around it and starts the hold.
TEST_F(OneWheelerTest, OnTheRollerCoasterTheLoopSetsTheOffsetAndHoldsItTwentyUpdates) {
  stage.stageId = 20;
  PlayerCarOneWheeler& car = one();
  OneWheelerTouch loop(PlayerCar::kLoopBit);
  const b2Vec2 at = car.chassisBody->GetPosition();
  // No loop component found: the centre stays.
  car.loopCentre = cocos2d::CCPoint(-7.0f, -7.0f);
  car.onContact(&loop, car.wheelBody, nullptr);
  EXPECT_EQ(car.loopCentre, cocos2d::CCPoint(-7.0f, -7.0f));
  vw.queries.loop.found = true;
  // The centre lies 6 to the left at the same height. On that wall the car stands a quarter turn
  // counter-clockwise, and the offset of -pi / 2 cancels it.
  vw.queries.loop.centre = cocos2d::CCPoint(at.x - 6.0f, at.y);  // the car on the right-hand wall
  vw.queries.loop.radius = 6.0f;
  car.onContact(&loop, car.wheelBody, nullptr);
  EXPECT_EQ(car.loopCentre, vw.queries.loop.centre);
  car.update(kDt);
  EXPECT_NEAR(car.loopAngleOffset, -1.5707963f, 1e-5f);
  // No further contact is reported, so these updates live on the hold alone. The next one after
  // the twentieth drops the offset to 0.
  for (int update = 1; update <= 20; ++update) {
    car.update(kDt);
    EXPECT_NEAR(car.loopAngleOffset, -1.5707963f, 1e-5f) << update;
  }
  car.update(kDt);
  EXPECT_FLOAT_EQ(car.loopAngleOffset, 0.0f) << "dropped after twenty";
  // Off the loop stages a loop contact sets no offset.
  stage.stageId = 1;
  car.onContact(&loop, car.wheelBody, nullptr);
  car.update(kDt);
  EXPECT_FLOAT_EQ(car.loopAngleOffset, 0.0f);
}

// On this stage the contact's fixture decides: its user data must be a section's loop record with
// a centre set. A level object with the loop type does not count.
TEST_F(OneWheelerTest, OnTheRainbowOnlyASectionsLoopEdgeIsALoop) {
  stage.stageId = 25;
  PlayerCarOneWheeler& car = one();
  b2BodyDef def;
  b2Body* track = vw.world()->CreateBody(&def);
  b2EdgeShape edge;
  edge.SetTwoSided(b2Vec2(0, 0), b2Vec2(1, 0));
  b2Fixture* fixture = track->CreateFixture(&edge, 0.0f);
  const cocos2d::CCPoint origin(100.0f, 20.0f);
  const cocos2d::CCPoint centre(3.0f, 8.0f);
  // The record keeps a pointer to the section's origin and its centre is relative to that: (100,
  // 20) + (3, 8) = (103, 28).
  SectionLoopRecord loopRecord(nullptr, &origin);
  SectionLoopRecord noCentre(nullptr, &origin);
  OneWheelerTouch terrain(64);
  OneWheelerTouch noCoins(64, JsonComponent::kNoCoinsSubtype);
  OneWheelerTouch loopObject(PlayerCar::kLoopBit);  // a level object of the loop type
  struct Case {
    const char* name;
    PhysicsObject* data;
    bool loop;
  };
  loopRecord.loopCentre = &centre;
  // The loop edge has to stay last, because the bits and the centre it leaves are used by the
  // update after the loop.
  const Case cases[] = {{"nothing", nullptr, false},       {"terrain", &terrain, false},
                        {"no-coins part", &noCoins, false}, {"loop-type object", &loopObject, false},
                        {"record without a centre", &noCentre, false}, {"loop edge", &loopRecord, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b2compat::setUserData<PhysicsObject>(fixture, c.data);
    car.loopCentre = cocos2d::CCPoint(0.0f, 0.0f);
    // Bits add up over contacts until they are cleared, so each case starts from none.
    car.wheelContactBits = 0;
    // The chassis touches it (not only the wheel counts).
    car.onContact(&terrain, car.chassisBody, fixture);
    EXPECT_EQ((car.wheelContactBits & PlayerCar::kLoopBit) != 0, c.loop);
    EXPECT_EQ(car.loopCentre, c.loop ? cocos2d::CCPoint(103.0f, 28.0f) : cocos2d::CCPoint(0.0f, 0.0f));
  }
  car.update(kDt);
  EXPECT_EQ(car.loopHoldFrames, 20) << "the loop edge set the offset";
}

// Without fuel the joint motor is kept on with a target speed of 0 and its full torque, which acts
// as a brake on the wheel. The lean does not depend on fuel and still moves by 0.15.
TEST_F(OneWheelerTest, WithAnEmptyBatteryTheMotorStopsButTheGasStillLeans) {
  PlayerCarOneWheeler& car = one();
  vw.run.fuel = 0.0f;
  car.lean = 0.0f;
  tiltOnGround(car, -30.0f);
  car.onGas();
  car.update(kDt);
  EXPECT_FLOAT_EQ(car.lean, 0.15f);
  EXPECT_FLOAT_EQ(car.wheelJoint->GetMotorSpeed(), 0.0f) << "whatever the tilt";
  EXPECT_FLOAT_EQ(car.wheelJoint->GetMaxMotorTorque(), car.motorTorque) << "the motor holds the wheel";
  vw.run.fuel = 5.0f;
  // The contact is reported again for the new update. With fuel back, 30 degrees forward asks for
  // 0.6 of the motor speed, and forward is negative.
  tiltOnGround(car, -30.0f);
  car.update(kDt);
  EXPECT_LT(car.wheelJoint->GetMotorSpeed(), 0.0f);
}

// The car's engineSoundOn flag is set whatever the sound setting; the setting decides whether
// calls reach the audio engine.
TEST_F(OneWheelerTest, TheEngineLoopFollowsTheSoundSetting) {
  AudioTestSeam::startRecording();
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    AudioTestSeam::clearRecordedCalls();
    soundEnabled = sound;
    // The first car lives until TearDown, so the second is placed 30 to the side, clear of it.
    PlayerCarOneWheeler& car = one(sound ? 0.0f : 30.0f);
    const auto plays = callsOf(AudioCallKind::PlayEffect);
    EXPECT_EQ(plays.size(), sound ? 1u : 0u);
    if (sound) {
      EXPECT_EQ(plays[0].file, "audio/engine-diesel-turbo.ogg");
      EXPECT_TRUE(plays[0].loop);
      // The loop starts silent and gets its volume from the updates.
      EXPECT_FLOAT_EQ(plays[0].volume, 0.0f);
    }
    EXPECT_TRUE(car.engineSoundOn);
    car.rpm = 5.0f;
    // The calls from building the car are dropped, so the counts below belong to this single
    // update.
    AudioTestSeam::clearRecordedCalls();
    car.update(kDt);
    const auto rates = callsOf(AudioCallKind::SetEffectRate);
    ASSERT_EQ(rates.size(), sound ? 1u : 0u);
    if (sound) {
      // The rpm is read after the update, so the formula uses the value the update left. At 5 the
      // rate would be 4 * 0.15 + 0.5 = 1.1 and the volume (0.5 - 0.6 / 4.5) * 0.5 = 0.183: a
      // faster engine sounds higher and quieter.
      const float rate = std::clamp((car.rpm - 1.0f) * 0.15f + 0.5f, 0.5f, 2.0f);
      EXPECT_NEAR(rates[0].rate, rate, 1e-5f);
      EXPECT_NEAR(callsOf(AudioCallKind::SetEffectVolume)[0].volume, (0.5f - (rate - 0.5f) / 4.5f) * 0.5f, 1e-5f);
    }
    car.stopEngineSound();
    EXPECT_FALSE(car.engineSoundOn);
    EXPECT_FALSE(car.engineSound.playing());
  }
}

TEST_F(OneWheelerTest, StandsBalancedThirtySecondsWithNoPedal) {
  vw.addFlatGround();
  PlayerCarOneWheeler& car = one();
  const float startX = car.chassisBody->GetPosition().x;
  float widest = 0.0f;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    vw.drive(Pedal::none, 1.0 / 60.0);
    // The first two seconds are left out while the car settles from its starting height. The
    // body's angle is not wrapped, so a full turn would show as more than 6 and fail the limit of
    // 0.35, about 20 degrees.
    if (frame > 120) widest = std::max(widest, std::fabs(car.chassisBody->GetAngle()));
  }
  EXPECT_FALSE(car.isCrashed());
  EXPECT_LT(widest, 0.35f) << "upright all along";
  EXPECT_LT(std::fabs(car.chassisBody->GetPosition().x - startX), 2.0f) << "it stays where it stands";
  // The seat joint still being there means that the rider was not thrown off.
  EXPECT_NE(car.rider.seatJoint, nullptr);
}

TEST_F(OneWheelerTest, DrivesThirtySecondsAtThreeFrameRatesWithTheLevellingDriver) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    // The world is kept by the fixture and not by the loop, so it is still there when TearDown
    // destroys the car.
    worlds.push_back(std::make_unique<VehicleWorld>());
    VehicleWorld& world = *worlds.back();
    StageCountrySide countryside;
    world.addGround([&countryside](float x) { return countryside.getHeight(x); }, -40.0f, 1500.0f, 0.5f,
                    countryside.getGroundFriction(0));
    PlayerCarOneWheeler& car = one(0.0f, countryside.getHeight(0.0f), &world, &countryside);
    // Thirty seconds make 900, 1800 or 4320 frames, each advancing the world by one frame's time.
    const int frames = static_cast<int>(30.0 * fps);
    for (int frame = 0; frame < frames; ++frame) {
      // The pedal is chosen anew for every frame from the car's state and the terrain, so the
      // driver reacts more often at higher rates.
      world.drive(vehicle_test::levellingPedal(car, countryside), 1.0 / fps, fps);
      // Stops at the crash, so that the checks below report the place where it happened.
      if (car.isCrashed()) break;
    }
    const b2Vec2 at = car.chassisBody->GetPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_GT(at.x, 60.0f) << "moved forward";
    EXPECT_FALSE(car.isCrashed());
    EXPECT_NE(car.rider.seatJoint, nullptr);
    world.car = nullptr;
  }
}

TEST_F(OneWheelerTest, TheSameBrakeTurnsItAlikeAtAnyFrameRate) {
  std::vector<float> angles;
  for (double fps : {30.0, 60.0, 144.0}) {
    worlds.push_back(std::make_unique<VehicleWorld>());
    VehicleWorld& world = *worlds.back();
    PlayerCarOneWheeler& car = one(0.0f, 0.0f, &world);
    // At 30 air updates the brake's torque is already at its full value, so a ramp cannot add a
    // difference between the rates.
    car.airFrames = 30;
    // Half a second of brake is 15, 30 or 72 frames. Equal angles need the torque to act for the
    // same simulated time and not once per frame.
    world.drive(Pedal::brake, 0.5, fps);
    angles.push_back(car.chassisBody->GetAngle());
    world.car = nullptr;
  }
  // The 60 fps angle is the reference for the 3 % limits below. It must be clearly above zero
  // first, or cars that do not turn at all would agree with each other.
  ASSERT_GT(angles[1], 0.1f) << "the brake tips it back in the air";
  EXPECT_NEAR(angles[0], angles[1], 0.03f * angles[1]);
  EXPECT_NEAR(angles[2], angles[1], 0.03f * angles[1]);
}

}  // namespace
