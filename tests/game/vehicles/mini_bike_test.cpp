// The mini bike: tuning and body as built, the rider's pose and joints, the
// pedals on the ground and in the air, the rev boost and its fuel use, the
// spin limit, the pit push, the idle and running loops, and thirty seconds
// of driving at three frame rates.
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "vehicles/bikes/PlayerCarMiniBike.h"
#include "vehicles/core/NeckBreak.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/VehicleFactory.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::BikeFixture;
using vehicle_test::callsOf;
using vehicle_test::jointOfType;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace {

constexpr int kMini = PlayerCarMiniBike::kIndex;
constexpr float kMiniTol = 1e-4f;

// A stage whose climate a case can choose. It has to be set before the bike is built, because
// revRate is read right after construction.
struct MiniBikeClimateStage : vehicle_test::TestStage {
  int climate = 1;
  int getClimate() override { return climate; }
};

class MiniBikeTest : public BikeFixture {
 protected:
  void TearDown() override {
    AudioTestSeam::stopRecording();
    // The bikes belong to this class and would otherwise last until the fixture is destroyed,
    // after the base teardown has run.
    minis.clear();
    BikeFixture::TearDown();
  }
  // Builds a bike in the fixture's world and stage unless others are given, and makes it that
  // world's car. The fixture owns it through a unique_ptr, so the returned reference stays valid
  // when later calls grow the vector. A world's car pointer names the newest bike built in it.
  PlayerCarMiniBike& mini(float x = 0.0f, float y = 0.0f, Stage* on = nullptr, VehicleWorld* in = nullptr) {
    VehicleWorld& w = in ? *in : vw;
    minis.push_back(std::make_unique<PlayerCarMiniBike>(&w.physics, nullptr, nullptr, on ? on : &stage,
                                                        cocos2d::CCPoint(x, y)));
    w.car = minis.back().get();
    return *minis.back();
  }
  std::vector<std::unique_ptr<PlayerCarMiniBike>> minis;
};

// Level 1 already applies each factor once: speed is 35 × 1.02 = 35.7, damping 0.25 × 1.11 =
// 0.2775, and the spring frequency follows the damping as 4 + 2 × 0.2775 = 4.555. The turbo's rate
// runs one level behind its maximum: at level 20 the maximum is 0.5 × 1.1^20 but the rate 0.6 ×
// 1.1^19, and at level 0 the rate stays 0.6.
TEST(MiniBikeTuningTest, LevelsGiveTheTableValues) {
  struct Case {
    const char* name;
    BikeLevels levels;
    float damping, frequency, speed, turboMax, turboRate, friction, shiftX, drop;
  };
  const Case cases[] = {
      {"nothing bought", {1, 1, 1, 1}, 0.2775f, 4.555f, 35.7f, 0.55f, 0.6f, 0.999f, -0.02f, 0.0f},
      {"all at the top", {20, 15, 20, 25}, 1.1961476f, 6.3922949f, 52.008148f, 3.3637512f, 3.6695466f, 7.2560835f,
       0.05f, 0.35f},
      // Past 15 the springs stay, the centre keeps moving.
      {"suspension past its top", {1, 19, 1, 1}, 1.1961476f, 6.3922949f, 35.7f, 0.55f, 0.6f, 0.999f, 0.07f, 0.45f},
      // A stored 0: no factor at all, the centre moves the other way.
      {"level 0", {0, 0, 0, 0}, 0.25f, 4.5f, 35.0f, 0.5f, 0.6f, 0.9f, -0.025f, -0.025f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BikeTuning t = tuneMiniBike(c.levels);
    EXPECT_NEAR(t.suspensionDamping, c.damping, 1e-5f);
    EXPECT_NEAR(t.suspensionFrequency, c.frequency, 1e-5f);
    EXPECT_NEAR(t.motorSpeed, c.speed, 1e-4f);
    EXPECT_NEAR(t.turboMax, c.turboMax, 1e-5f);
    EXPECT_NEAR(t.turboRate, c.turboRate, 1e-5f);
    EXPECT_NEAR(t.tireFriction, c.friction, 1e-4f);
    // The centre moves linearly with the suspension level s: forward by 0.005 × (s - 1) - 0.02 and
    // down by 0.025 × (s - 1). Level 15 gives 0.05 and 0.35.
    EXPECT_NEAR(t.centreShiftX, c.shiftX, 1e-6f);
    EXPECT_NEAR(t.centreDrop, c.drop, 1e-6f);
    // From here on the figures are the same in every row, whatever the levels.
    EXPECT_FLOAT_EQ(t.motorTorque, 35.0f);
    EXPECT_FLOAT_EQ(t.frontDriveShare, 0.4f);
    EXPECT_FLOAT_EQ(t.airRotationSpeed, 2.1f);
    EXPECT_FLOAT_EQ(t.wheelOffsetY, -0.3f);
    EXPECT_FLOAT_EQ(t.wheelRadius, 0.37f);
    EXPECT_FLOAT_EQ(t.wheelBase, 0.65f);
  }
}

TEST_F(MiniBikeTest, TheRevRateFollowsEngineAndClimate) {
  struct Case {
    int engine, climate;
    float rate;
  };
  // The base rate is 0.05 + 0.0075 × the engine level, so 0.0575 at level 1 and 0.2 at level 20.
  // Climate 0 multiplies it by 1.25 and climate 2 by 0.5.
  const Case cases[] = {{1, 1, 0.0575f}, {1, 0, 0.071875f}, {1, 2, 0.02875f}, {20, 1, 0.2f}, {20, 0, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.engine << " climate " << c.climate);
    MiniBikeClimateStage on;
    on.climate = c.climate;
    // The levels are stored before the bike is built, which takes its rev rate from them.
    setLevels(kMini, c.engine, 1, 1, 1);
    EXPECT_NEAR(miniBikeRevRate(c.engine, c.climate), c.rate, 1e-6f);
    // The bikes of all cases stay in one world, so the x is worked out to differ per case: 13, 10,
    // 16, 203 and 200.
    EXPECT_NEAR(mini(c.engine * 10.0f + c.climate * 3.0f, 0.0f, &on).revRate, c.rate, 1e-6f);
  }
}

TEST_F(MiniBikeTest, BodiesJointsAndFiguresAsBuilt) {
  // Four different levels, so a figure that took the wrong one would show.
  setLevels(kMini, 3, 5, 7, 25);
  PlayerCarMiniBike& car = mini(2.0f, 1.0f);
  const b2Vec2 p(2.0f, 4.0f);  // the build point: spawn raised by 3
  b2Body* chassis = car.chassisBody;
  EXPECT_NEAR((chassis->GetPosition() - (p + b2Vec2(0, 1.05f))).Length(), 0.0f, 1e-6f);
  const b2Fixture* hull = chassis->GetFixtureList();
  const auto* polygon = static_cast<const b2PolygonShape*>(hull->GetShape());
  ASSERT_EQ(polygon->m_count, 6);
  const b2Vec2 outline[] = {{-0.95f, 0.2f}, {-1.0f, -0.1f}, {-0.4f, -0.4f}, {0.5f, -0.4f}, {1.05f, -0.1f}, {1.05f, 0.1f}};
  for (const b2Vec2& corner : outline) {
    // Box2D computes the convex hull itself and may start it at another corner, so each corner is
    // looked for at any index.
    bool found = false;
    for (int i = 0; i < polygon->m_count; ++i) found |= (polygon->m_vertices[i] - corner).Length() < 1e-5f;
    EXPECT_TRUE(found) << corner.x << ", " << corner.y;
  }
  EXPECT_FLOAT_EQ(hull->GetDensity(), 1.6f);
  EXPECT_FLOAT_EQ(hull->GetFriction(), 1.5f);
  EXPECT_EQ(hull->GetFilterData().categoryBits, 0x8);

  // The centre moved by (0.005 × 4 - 0.02, -0.025 × 4) from the hull's own.
  b2BodyDef dynamic;
  dynamic.type = b2_dynamicBody;
  // A second body with the same shape and density gives the mass data Box2D works out unaided, to
  // compare with the chassis, whose centre was moved. It has to be dynamic, since a static body
  // has no mass.
  b2Body* bare = vw.world()->CreateBody(&dynamic);
  b2FixtureDef plain;
  plain.shape = polygon;
  plain.density = 1.6f;
  bare->CreateFixture(&plain);
  b2MassData own, moved;
  bare->GetMassData(&own);
  chassis->GetMassData(&moved);
  EXPECT_NEAR(moved.center.x - own.center.x, 0.0f, 1e-5f);
  EXPECT_NEAR(moved.center.y - own.center.y, -0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(moved.mass, own.mass);
  EXPECT_NEAR(moved.mass, 1.6f * 0.95f, 1e-4f) << "density 1.6 over the hull's 0.95 square metres";
  EXPECT_NEAR(moved.I, own.I, 1e-3f) << "inertia about the origin kept";

  // Tyre level 7 gives 0.9 × 1.11^7, about 1.87. The rear tyre has all of it and the front 0.15 of
  // it, about 0.28.
  const float friction = repeatMul(0.9f, 1.11f, 7);
  EXPECT_FLOAT_EQ(car.tireFriction, friction);
  const float damping = repeatMul(0.25f, 1.11f, 5);
  struct Wheel {
    b2Body* body;
    b2WheelJoint* joint;
    float x, friction;
    b2Vec2 axis;
  };
  // Not symmetric: 0.8 behind, 0.85 ahead; the fork leans back 43.5 degrees.
  const Wheel wheels[] = {{car.rearWheelBody, car.rearWheelJoint, -0.8f, friction, {0, 1}},
                          {car.frontWheelBody, car.frontWheelJoint, 0.85f, 0.15f * friction,
                           {-0.6887495f, 0.7249994f}}};
  for (const Wheel& w : wheels) {
    SCOPED_TRACE(w.x);
    EXPECT_NEAR((w.body->GetPosition() - (p + b2Vec2(w.x, 0.3f))).Length(), 0.0f, 1e-5f);
    EXPECT_TRUE(w.body->IsBullet());
    const b2Fixture* tyre = w.body->GetFixtureList();
    EXPECT_FLOAT_EQ(tyre->GetShape()->m_radius, 0.37f);
    EXPECT_FLOAT_EQ(tyre->GetDensity(), 0.2f);
    EXPECT_FLOAT_EQ(tyre->GetFriction(), w.friction);
    EXPECT_NEAR(w.body->GetMass(), 0.2f * b2_pi * 0.37f * 0.37f, 1e-5f);
    EXPECT_NEAR(w.joint->GetLocalAxisA().x, w.axis.x, 1e-5f);
    EXPECT_NEAR(w.joint->GetLocalAxisA().y, w.axis.y, 1e-5f);
    // This is the torque limit as built; the pedals replace it with their own drive or brake
    // torque.
    EXPECT_FLOAT_EQ(w.joint->GetMaxMotorTorque(), 500.0f);
    // At suspension level 5 the damping is about 0.421, so the springs run at about 4.84 Hz.
    EXPECT_NEAR(b2compat::springFrequency(w.joint), 4.0f + 2.0f * damping, 1e-5f);
    EXPECT_NEAR(b2compat::springDampingRatio(w.joint), damping, 1e-5f);
  }
  // Chassis and two wheels make up the whole figure; the rider is not counted.
  EXPECT_FLOAT_EQ(car.getTotalMass(),
                  chassis->GetMass() + car.rearWheelBody->GetMass() + car.frontWheelBody->GetMass());
  const int weights[] = {25, 40, 35, 0};
  const int limits[] = {1200, 200, 550, 50};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(car.dirtWeights[i], weights[i]);
    EXPECT_EQ(car.dirtLimits[i], limits[i]);
  }
  EXPECT_FLOAT_EQ(car.liquidDamping, 3.0f);
  EXPECT_FLOAT_EQ(car.buoyancyForce, 10.0f);
  EXPECT_FLOAT_EQ(car.getNitroForceScale(), 38.5f);
  EXPECT_FLOAT_EQ(car.getFactorA(), 1.2f);
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.37f);
  // Wheel radius times the motor's top speed, which is the speed of the tyre's rim: 0.37 × 35 ×
  // 1.02^3, about 13.74.
  EXPECT_FLOAT_EQ(car.getTuningA(), 0.37f * repeatMul(35.0f, 1.02f, 3));
  // The fourth level lowers the consumption by 0.03 a step, so level 25 leaves 0.45.
  EXPECT_FLOAT_EQ(car.getFuelConsumptionFactor(), 1.2f - 0.03f * 25.0f);
  car.rpm = 2.0f;
  car.boost = 0.5f;
  // Both meters show 0.9 of the value behind them.
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 1.8f);
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 0.45f);
  // No start push.
  chassis->SetLinearVelocity(b2Vec2(0, 0));
  // The chassis was brought to rest first, so even a small push would show as speed.
  car.applyStartPush();
  EXPECT_EQ(chassis->GetLinearVelocity(), b2Vec2(0, 0));
}

TEST_F(MiniBikeTest, TheFactoryBuildsItWithoutTheJeep) {
  EXPECT_TRUE(isVehicleAvailable(kMini));
  selectedCarIndex = kMini;
  std::unique_ptr<PlayerCar> car(createVehicle(kMini, &vw.physics, nullptr, nullptr, &stage, {0, 0}, false));
  // The cast proves the type built, and the check after it that the factory left the selection
  // alone.
  EXPECT_NE(dynamic_cast<PlayerCarMiniBike*>(car.get()), nullptr);
  EXPECT_EQ(selectedCarIndex, kMini);
}

// The chassis's spin after one step from rest in a world without gravity,
// with the wheels already at top speed so only the air turn acts.
float miniTurnAfterOneStep(Stage* stageUsed, int airFrames, bool gas) {
  VehicleWorld world;
  world.world()->SetGravity(b2Vec2(0, 0));
  PlayerCarMiniBike bike(&world.physics, nullptr, nullptr, stageUsed, {0, 0});
  world.car = &bike;
  bike.airFrames = airFrames;
  bike.rearWheelBody->SetAngularVelocity(-bike.motorSpeed);
  bike.frontWheelBody->SetAngularVelocity(-bike.motorSpeed);
  bike.chassisBody->SetLinearVelocity(b2Vec2(0, 0));
  // The pedal is pressed between the two force calls and the world stepped once after them, so the
  // spin read back is that of one frame's turn.
  bike.beginFrameForces();
  if (gas) {
    bike.onGas();
  } else {
    bike.revLevel = 0.0f;
    bike.onBrake();
  }
  bike.applyFrameForces();
  world.box2d.step(1.0f / 60.0f);
  const float spin = bike.chassisBody->GetAngularVelocity();
  // The bike is declared after the world and so destroyed before it; the world must not keep a
  // pointer to it.
  world.car = nullptr;
  return spin;
}

TEST_F(MiniBikeTest, TheAirTurnStartsLaterForTheGasThanForTheBrake) {
  // Torque 20 × target × min(target, 1), target = 2.1 × ramp.
  auto torque = [](float ramp) {
    // The min makes the torque quadratic while the target is below 1 and linear above. Full ramp
    // gives 20 × 2.1 = 42, half ramp 20 × 1.05 = 21, and a sixteenth only about 0.34.
    const float target = 2.1f * ramp;
    return 20.0f * target * std::min(target, 1.0f);
  };
  // Spin per unit of torque, measured at full ramp, so the expected values don't need the
  // chassis's inertia.
  const float unit = miniTurnAfterOneStep(&stage, 22, true) / torque(1.0f);
  ASSERT_GT(unit, 0.0f) << "the gas lifts the nose";
  struct Case {
    int airFrames;
    bool gas;
    float ramp;  // signed by the turn's direction
  };
  // The ramp grows by a sixteenth per air frame, from frame 6 for the gas and frame 4 for the
  // brake, and stops at 1. Frame 14 with gas gives (14 - 6) / 16 = 0.5, and so does frame 12 with
  // the brake.
  const Case cases[] = {{0, true, 0.0f},      {6, true, 0.0f},      {7, true, 0.0625f}, {14, true, 0.5f},
                        {40, true, 1.0f},     {4, false, 0.0f},     {5, false, -0.0625f}, {12, false, -0.5f},
                        {20, false, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.airFrames << (c.gas ? " gas" : " brake"));
    const float expected = (c.ramp < 0 ? -1.0f : 1.0f) * torque(std::fabs(c.ramp)) * unit;
    // The relative part alone would leave no room in the cases that expect 0.
    EXPECT_NEAR(miniTurnAfterOneStep(&stage, c.airFrames, c.gas), expected, 1e-4f + 1e-3f * std::fabs(expected));
  }
}

TEST_F(MiniBikeTest, TheAirTakesMostOfTheDriveAndTheBrake) {
  PlayerCarMiniBike& bike = mini();
  const float T = 35.0f;
  struct Case {
    const char* name;
    Pedal pedal;
    float speed;
    int airFrames;
    float rear, front, motorSpeedSign;
  };
  // At rest and without boost the drive is half of 35, or 17.5, split into 10.5 behind and 7 in
  // front. The air leaves 0.2 of it to the gas and 0.15 to reversing. Braking holds 20 on each
  // wheel through the second air frame and drops to 1 at the third.
  const Case cases[] = {
      {"drive", Pedal::gas, 0.0f, 0, 0.6f * T * 0.5f, 0.4f * T * 0.5f, -1},
      {"drive in the air", Pedal::gas, 0.0f, 1, 0.6f * T * 0.5f * 0.2f, 0.4f * T * 0.5f * 0.2f, -1},
      // Reversing from rest: full headroom, so the 4.05th power is 1.
      {"reverse", Pedal::brake, 0.0f, 0, 0.6f * T * 0.5f, 0.4f * T * 0.5f, 1},
      {"reverse in the air", Pedal::brake, 0.0f, 1, 0.6f * T * 0.5f * 0.15f, 0.4f * T * 0.5f * 0.15f, 1},
      {"brake", Pedal::brake, 5.0f, 2, 20.0f, 20.0f, 0},
      {"brake late in the air", Pedal::brake, 5.0f, 3, 1.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One bike goes through every case, so what the last one left behind is set again before the
    // pedal.
    bike.airFrames = c.airFrames;
    bike.boost = 0.0f;
    bike.revLevel = 0.0f;
    // The chassis's speed decides what the brake pedal does: at rest it drives backwards, at 5 it
    // brakes.
    bike.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0));
    bike.rearWheelBody->SetAngularVelocity(0.0f);
    bike.frontWheelBody->SetAngularVelocity(0.0f);
    if (c.pedal == Pedal::gas)
      bike.onGas();
    else
      bike.onBrake();
    EXPECT_NEAR(bike.rearWheelJoint->GetMaxMotorTorque(), c.rear, 1e-4f);
    EXPECT_NEAR(bike.frontWheelJoint->GetMaxMotorTorque(), c.front, 1e-4f);
    // Forward drive is a negative motor speed and reverse a positive one. Braking aims the motor
    // at 0 and lets its torque limit do the stopping.
    EXPECT_FLOAT_EQ(bike.rearWheelJoint->GetMotorSpeed(), c.motorSpeedSign * bike.motorSpeed);
    EXPECT_FLOAT_EQ(bike.frontWheelJoint->GetMotorSpeed(), c.motorSpeedSign * bike.motorSpeed);
  }
}

TEST_F(MiniBikeTest, AWheelieEndsTheAirTimeButKeepsTheTakeOffPoint) {
  struct Ground : PhysicsObject {
    Ground() : PhysicsObject(64, 0) {}
  } ground;
  PlayerCarMiniBike& bike = mini();
  // A marker away from the bike's own x, so a take-off point that was moved can't be mistaken for
  // one that was kept.
  bike.takeOffX = -5.0f;
  bike.airFrames = 9;
  // Contacts are reported by hand and the world is never stepped, so the test alone decides which
  // wheel touches the ground.
  bike.onContact(&ground, bike.rearWheelBody, nullptr);
  bike.update(1.0f / 60.0f);
  EXPECT_EQ(bike.airFrames, 0);
  EXPECT_FLOAT_EQ(bike.takeOffX, -5.0f) << "a wheelie";
  bike.onContact(&ground, bike.frontWheelBody, nullptr);
  bike.update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bike.takeOffX, bike.chassisBody->GetPosition().x) << "the front wheel down";
  // No contact was reported since the last update, so the bike counts as airborne again: one
  // landing doesn't carry over to the next frame.
  bike.update(1.0f / 60.0f);
  EXPECT_EQ(bike.airFrames, 1);
}

TEST_F(MiniBikeTest, TheRevBuildsWhileDrivenAndBoostsTheDrivePastHalf) {
  PlayerCarMiniBike& bike = mini();
  const float dt = 1.0f / 60.0f;
  bike.throttleState = 1;
  bike.update(dt);
  EXPECT_FLOAT_EQ(bike.revLevel, 0.0575f * dt);
  bike.throttleState = 0;
  bike.update(dt);
  // Releasing sets the rev to 0.3 even from below: here it was only about 0.001 after a single
  // driven update.
  EXPECT_FLOAT_EQ(bike.revLevel, 0.3f) << "off the drive the rev drops to 0.3";
  // From 0.3 the boost needs 0.2 / 0.0575 s, about 3.5 s, of unbroken drive.
  int updates = 0;
  // The cap on updates ends the loop if the rev stops growing; about 209 are expected.
  while (bike.revLevel <= PlayerCarMiniBike::kBoostRev && updates < 1000) {
    bike.throttleState = 1;
    bike.update(dt);
    ++updates;
  }
  EXPECT_NEAR(updates * dt, 0.2f / 0.0575f, 2.0f * dt);

  struct Case {
    float rev;
    int airFrames;
    double factor;
    float drain;
  };
  // On the ground the factor is 1 + (rev - 0.5) once the rev is past half, so 0.75 gives 1.25 and
  // exactly 0.5 gives none. A single air frame cancels both the boost and its extra fuel, even at
  // full rev.
  const Case cases[] = {{0.5f, 0, 1.0, 1.0f}, {0.75f, 0, 1.25, 1.1f}, {1.0f, 0, 1.5, 1.1f}, {1.0f, 1, 1.0, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rev " << c.rev << " air " << c.airFrames);
    bike.revLevel = c.rev;
    bike.airFrames = c.airFrames;
    bike.boost = 0.0f;
    bike.rearWheelBody->SetAngularVelocity(0.0f);
    bike.frontWheelBody->SetAngularVelocity(0.0f);
    bike.onGas();
    const float air = c.airFrames > 0 ? 0.2f : 1.0f;
    EXPECT_NEAR(bike.rearWheelJoint->GetMaxMotorTorque(), 0.6f * 35.0f * 0.5f * air * c.factor, 1e-4f);
    EXPECT_NEAR(bike.frontWheelJoint->GetMaxMotorTorque(), 0.4f * 35.0f * 0.5f * air * c.factor, 1e-4f);
    // The boost raises the motor's target speed by the same factor as its torque.
    EXPECT_NEAR(bike.rearWheelJoint->GetMotorSpeed(), -bike.motorSpeed * c.factor, 1e-4f);
    EXPECT_FLOAT_EQ(bike.fuelDrain, c.drain);
    // The drain scales the base of 1.2 before the level's saving comes off: a boosted bike at
    // level 1 uses 1.2 × 1.1 - 0.03 = 1.29 against 1.17.
    EXPECT_NEAR(bike.getFuelConsumptionFactor(), 1.2f * c.drain - 0.03f, 1e-6f);
  }
  // Only the gas sets the drain: after a boost, coasting and braking keep it.
  bike.airFrames = 0;
  bike.revLevel = 0.9f;
  bike.onGas();
  bike.onPedalsReleased();
  bike.onBrake();
  EXPECT_FLOAT_EQ(bike.fuelDrain, 1.1f);
  bike.revLevel = 0.3f;
  bike.onGas();
  EXPECT_FLOAT_EQ(bike.fuelDrain, 1.0f);
}

TEST_F(MiniBikeTest, ReversingCountsAsDrivingForRevAndTurbo) {
  PlayerCarMiniBike& bike = mini();
  bike.airFrames = 0;
  // At rest the brake pedal means reverse; at speed it would brake.
  bike.chassisBody->SetLinearVelocity(b2Vec2(0, 0));
  bike.onBrake();
  ASSERT_EQ(bike.throttleState, 1);
  bike.update(1.0f / 60.0f);
  EXPECT_GT(bike.revLevel, 0.0f);
  // One update from an empty turbo adds 0.35 × 0.6 / 60 = 0.0035, where 0.6 is the turbo's rate at
  // level 1.
  EXPECT_FLOAT_EQ(bike.boost, 0.35f * 0.6f / 60.0f);
}

TEST_F(MiniBikeTest, TheSpinNeverExceedsItsLimitAfterAnUpdate) {
  PlayerCarMiniBike& bike = mini();
  // 3 and -3 are cut to the limit on their own side, while 1.2 lies within it and must come
  // through unchanged.
  for (float spin : {3.0f, -3.0f, 1.2f}) {
    bike.chassisBody->SetAngularVelocity(spin);
    bike.update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bike.chassisBody->GetAngularVelocity(), std::clamp(spin, -1.5f, 1.5f));
  }
  // A long jump with the gas held: the air turn aims at 2.1 rad/s.
  bike.chassisBody->SetAngularVelocity(0.0f);
  // Far enough into a jump for the gas's air turn to be at full ramp from the first frame.
  bike.airFrames = 30;
  float highest = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    // Driven one frame at a time so the highest spin is seen, not just the last.
    vw.drive(Pedal::gas, 1.0 / 60.0);
    highest = std::max(highest, std::fabs(bike.chassisBody->GetAngularVelocity()));
  }
  // Without this the upper bound would also hold for a bike that hardly turned.
  EXPECT_GT(highest, 1.4f) << "the turn reaches the limit";
  EXPECT_LE(highest, 1.5f);
}

TEST_F(MiniBikeTest, APitPushesTheNoseDown) {
  // Without gravity, any downward speed comes from the push itself.
  vw.world()->SetGravity(b2Vec2(0, 0));
  PlayerCarMiniBike& bike = mini();
  // A value other than the built 10, to show that applyBuoyancy puts it back.
  bike.buoyancyForce = 2.0f;
  bike.applyBuoyancy(false, true);
  EXPECT_FLOAT_EQ(bike.buoyancyForce, 10.0f);
  vw.box2d.step(1.0f / 60.0f);
  EXPECT_LT(bike.chassisBody->GetLinearVelocity().y, 0.0f) << "down";
  EXPECT_LT(bike.chassisBody->GetAngularVelocity(), 0.0f) << "nose first";
  // Through the step: a wheel in a liquid reaches the same push.
  VehicleWorld pit;
  pit.world()->SetGravity(b2Vec2(0, 0));
  // The wheels are built at y 3.3, the raised spawn plus 0.3, so liquid up to 3.4 covers their
  // centres. The hull's lowest corners, at 4.05 - 0.4 = 3.65, stay out of it.
  pit.addLiquid(-3.0f, 3.0f, -2.0f, 3.4f);
  PlayerCarMiniBike& wet = mini(0.0f, 0.0f, nullptr, &pit);
  pit.step();
  pit.step();
  EXPECT_GT(wet.rearLiquidFrames + wet.frontLiquidFrames, 0) << "in the pit";
  EXPECT_LT(wet.chassisBody->GetAngularVelocity(), 0.0f);
  pit.car = nullptr;
}

TEST_F(MiniBikeTest, IdleAndRunningLoopsCrossFadeWithTheEngineSpeed) {
  // Recording and sound are switched on before the bike is built, because its constructor starts
  // both loops.
  AudioTestSeam::startRecording();
  soundEnabled = true;
  PlayerCarMiniBike& bike = mini();
  const auto plays = callsOf(AudioCallKind::PlayEffect);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].file, "audio/minibike_idle.ogg");
  EXPECT_EQ(plays[1].file, "audio/minibike_running.ogg");
  for (const AudioCall& play : plays) {
    EXPECT_TRUE(play.loop);
    // Both loops start silent and get their volumes from the updates.
    EXPECT_FLOAT_EQ(play.volume, 0.0f);
    EXPECT_FLOAT_EQ(play.rate, 1.0f);
  }
  struct Case {
    float d;  // engine speed over idle
    float boost;
    float idleVolume, runningVolume, idleRate, runningRate;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, 0.0f, 0.8f, 0.5f},
      {3.0f, 0.0f, 1.0f, 0.1f, 1.25f, 0.8f},
      {8.0f, 0.5f, 0.5f, 0.6f, 2.0f, 1.3f},
      {14.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1.9f},
      {-4.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    AudioTestSeam::clearRecordedCalls();
    bike.throttleState = 0;
    // One update moves the engine speed by (1 - rpm) × 3 dt; start where it lands on d.
    const float dt = 1.0f / 60.0f;
    // Solved backwards from that step: for d = 3 the start is (4 - 0.05) / 0.95, about 4.158, and
    // the update brings it to 4.
    bike.rpm = (c.d + 1.0f - 3.0f * dt) / (1.0f - 3.0f * dt);
    // And the boost where its decay lands on c.boost.
    bike.boost = (c.boost + dt) / (1.0f - 4.0f * dt);
    bike.update(dt);
    // Both landings are confirmed first, so a wrong start isn't mistaken for a wrong volume.
    ASSERT_NEAR(bike.rpm - 1.0f, c.d, 1e-4f);
    ASSERT_NEAR(bike.boost, c.boost, 1e-4f);
    const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
    const auto rates = callsOf(AudioCallKind::SetEffectRate);
    ASSERT_EQ(volumes.size(), 2u);
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(volumes[0].id, bike.idleSound.id());
    EXPECT_EQ(volumes[1].id, bike.runningSound.id());
    EXPECT_EQ(rates[0].id, bike.idleSound.id());
    EXPECT_NEAR(volumes[0].volume, c.idleVolume, 1e-4f);
    EXPECT_NEAR(volumes[1].volume, c.runningVolume, 1e-4f);
    const float b = bike.boost;
    // The boost enters squared. At d = 8 and boost 0.5 the sum is 0.8 + 1.2 + 0.02 = 2.02, which
    // the upper limit holds at 2.
    EXPECT_NEAR(rates[0].rate, std::clamp(0.8f + 0.15f * c.d + 0.08f * b * b, 0.5f, 2.0f), 1e-4f);
    EXPECT_NEAR(rates[1].rate, c.runningRate, 1e-4f);
  }
  // Stopped: both loops go, the idle speed falls to 0 with the engine off.
  AudioTestSeam::clearRecordedCalls();
  bike.stopEngineSound();
  EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), 2u);
  EXPECT_FALSE(bike.engineSoundOn);
  bike.update(1.0f / 60.0f);
  EXPECT_TRUE(callsOf(AudioCallKind::SetEffectVolume).empty());
}

TEST_F(MiniBikeTest, WithSoundOffNoLoopPlaysButTheEngineRuns) {
  AudioTestSeam::startRecording();
  soundEnabled = false;
  PlayerCarMiniBike& bike = mini();
  EXPECT_TRUE(callsOf(AudioCallKind::PlayEffect).empty());
  // The flag tells that the engine runs, not that a loop is playing, so it is set even with sound
  // off.
  EXPECT_TRUE(bike.engineSoundOn);
  bike.rpm = 0.0f;
  // Each update closes a twentieth of the gap to the idle speed, so four seconds leave next to
  // nothing of it.
  for (int i = 0; i < 240; ++i) bike.update(1.0f / 60.0f);
  EXPECT_NEAR(bike.rpm, 1.0f, 0.01f) << "idles at 1";
  EXPECT_TRUE(callsOf(AudioCallKind::SetEffectVolume).empty());
}

// Thirty seconds of CountrySide with the levelling driver at three frame
// rates: the bike gets on, stays finite and keeps its rider.
TEST_F(MiniBikeTest, DrivesThirtySecondsAtThreeFrameRatesWithTheLevellingDriver) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    VehicleWorld world;
    // The ground's height function refers to this stage, so it is declared where it lasts through
    // the whole drive.
    StageCountrySide countryside;
    world.addGround([&countryside](float x) { return countryside.getHeight(x); }, -40.0f, 1500.0f, 0.5f,
                    countryside.getGroundFriction(0));
    PlayerCarMiniBike& car = mini(0.0f, countryside.getHeight(0.0f), &countryside, &world);
    // The same thirty seconds at every rate: 900, 1800 and 4320 frames.
    const int frames = static_cast<int>(30.0 * fps);
    for (int frame = 0; frame < frames; ++frame)
      world.drive(vehicle_test::levellingPedal(car, countryside), 1.0 / fps, fps);
    const b2Vec2 at = car.chassisBody->GetPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_GT(at.x, 100.0f) << "moved forward";
    EXPECT_FALSE(car.isCrashed());
    EXPECT_TRUE(riderHeldToChassis(car));
    // The world is local to this pass, so its pointer is cleared and the bike destroyed before the
    // world goes.
    world.car = nullptr;
    minis.pop_back();
  }
}

TEST_F(MiniBikeTest, TheSameGasTurnsItAlikeAtAnyFrameRate) {
  std::vector<float> angles;
  for (double fps : {30.0, 60.0, 144.0}) {
    VehicleWorld world;
    PlayerCarMiniBike& bike = mini(0.0f, 0.0f, nullptr, &world);
    // Starts the bike well into a jump, so the gas turns it at full ramp.
    bike.airFrames = 30;
    // Half a second is 15, 30 and 72 frames at the three rates.
    world.drive(Pedal::gas, 0.5, fps);
    angles.push_back(bike.chassisBody->GetAngle());
    world.car = nullptr;
    minis.pop_back();
  }
  // The 60 fps run is the reference. It must have turned clearly, because the tolerance below is 3
  // percent of its angle and would mean little near 0.
  ASSERT_GT(angles[1], 0.3f) << "the gas lifts the nose in the air";
  EXPECT_NEAR(angles[0], angles[1], 0.03f * angles[1]);
  EXPECT_NEAR(angles[2], angles[1], 0.03f * angles[1]);
}

}  // namespace
