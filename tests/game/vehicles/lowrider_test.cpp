// The lowrider: its tuning over the upgrade levels, bodies and joints as
// built, the part pictures' placement, the drive, the hydraulics (cool-down,
// front-first retraction, release, spring relaxation, the release sound),
// the withheld air time, the engine loops, the compact driver and a
// thirty-second drive.
#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "conveyor_belt.h"
#include "lowrider_support.h"
#include "special_test_support.h"
#include "foundation/GameState.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementChecks.h"
#include "support/run_achievements.h"
#include "vehicles/core/NeckBreak.h"
#include "world/AchievementIds.h"
#include "vehicles/special/PlayerCarLowrider.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::BikeFixture;
using vehicle_test::Pedal;
using vehicle_test::PedalRun;
using vehicle_test::VehicleWorld;
using vehicle_test::callsOf;
using vehicle_test::jointOfType;

namespace {

constexpr float kLowStep = 1.0f / 60.0f;
constexpr int kLow = PlayerCarLowrider::kIndex;


// The cars here are built with null layers, so these tests look at bodies, joints, forces and
// sounds and leave the pictures aside. The run supplies pedals and fuel; a test that needs other
// upgrade levels sets them before building.
class LowriderTest : public BikeFixture {
 protected:
  void SetUp() override {
    BikeFixture::SetUp();
    stage.gravity = -10.0f;  // as the stage's init leaves it
  }
  void TearDown() override {
    // Recording stops first, so the sounds stopped by the car's end are not recorded. The world
    // then forgets the car, and the car goes before the base fixture takes down the rest.
    AudioTestSeam::stopRecording();
    vw.car = nullptr;
    car.reset();
    BikeFixture::TearDown();
  }
  // The order is engine, tyres, rear height, front height. Call it before the car is built, as the
  // constructor works out the tuning and the strut lengths.
  void setLowLevels(int engine, int tires, int rear, int front) { setLevels(kLow, engine, tires, rear, front); }
  PlayerCarLowrider& build(float x = 0.0f, float y = 0.0f) {
    // The world must not keep a pointer to a car about to be replaced. The new car is constructed
    // before the assignment destroys the old one, so for a moment both stand in the same world.
    vw.car = nullptr;
    car = std::make_unique<PlayerCarLowrider>(&vw.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, y));
    vw.car = car.get();
    car->contentLayer = &vw.queries;
    car->gameLayer = &run;
    return *car;
  }
  // Holds the pedals as the player would for that long.
  void hold(Pedal pedal, double seconds) {
    run.press(pedal);
    vw.drive(pedal, seconds);
  }
  // Two seconds without pedals let the car land and come to rest. They also outlast the 0.333 s
  // cool-down, so a test can start charging the hydraulics at once.
  PlayerCarLowrider& settled() {
    vw.addFlatGround();
    PlayerCarLowrider& c = build();
    hold(Pedal::none, 2.0);
    return c;
  }
  PedalRun run;
  std::unique_ptr<PlayerCarLowrider> car;
};

TEST(LowriderTuningTest, LevelsGiveTheTableValues) {
  struct Case {
    const char* name;
    std::array<int, 4> levels;
    float speed, ceiling, rate, friction, rearStrut, frontStrut, rearHz, frontHz, centreY;
  };
  const Case cases[] = {
      // Level 1 already carries one factor of the engine and the tyres.
      {"nothing bought", {1, 1, 1, 1}, 21.945f, 0.5625f, 0.3f, 0.27875f, 0.784f, 0.484f, 7.5f, 7.5f, 0.2f},
      {"all at the top", {15, 25, 15, 15}, 40.64091f, 2.925889f, 1.560474f, 3.800246f, 1.6f, 1.0f, 7.0f, 7.0f, -0.43f},
      // Rear 11 of 15: r = 10/14, just into the top third.
      {"high rear, low front", {1, 1, 11, 1}, 21.945f, 0.5625f, 0.3f, 0.27875f,
       0.58f + 1.02f * (0.2f + 0.8f * 10.0f / 14.0f), 0.484f, 7.5f - 0.5f * (10.0f / 14.0f - 0.666f) / 0.333f, 7.5f,
       0.2f - 0.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Strut lengths start at a fifth of their range. At level 1 the rear is 0.58 + 1.02 * 0.2 =
    // 0.784; at rear level 11 of 15 the share is 0.2 + 0.8 * 10/14 = 0.771, which gives about
    // 1.367.
    const LowriderTuning t = LowriderTuning::forLevels(c.levels, 15, 15);
    EXPECT_NEAR(t.wheelSpeed, c.speed, 1e-4f);
    EXPECT_NEAR(t.turboCeiling, c.ceiling, 1e-5f);
    EXPECT_NEAR(t.turboRate, c.rate, 1e-5f);
    EXPECT_NEAR(t.tyreFriction, c.friction, 1e-5f);
    EXPECT_NEAR(t.rearStrut, c.rearStrut, 1e-5f);
    EXPECT_NEAR(t.frontStrut, c.frontStrut, 1e-5f);
    // The spring stays at 7.5 Hz until the height share passes 0.666, then falls by up to 0.5. For
    // a share of 10/14 = 0.714 it is about 7.43 Hz, and at the top 7.0 Hz.
    EXPECT_NEAR(t.rearSpringHz, c.rearHz, 1e-4f);
    EXPECT_NEAR(t.frontSpringHz, c.frontHz, 1e-4f);
    // The centre of mass sinks as the rear rises: a share of 10/14 lowers it by 0.45, from 0.2 to
    // -0.25, and the top level by 0.63, to -0.43.
    EXPECT_NEAR(t.centreY, c.centreY, 1e-5f);
  }
}

TEST_F(LowriderTest, BodiesJointsAndMotorsAsBuilt) {
  struct Case {
    const char* name;
    std::array<int, 4> levels;
  };
  for (const Case& c : {Case{"level 1", {1, 1, 1, 1}}, Case{"all at the top", {15, 25, 15, 15}}}) {
    SCOPED_TRACE(c.name);
    setLowLevels(c.levels[0], c.levels[1], c.levels[2], c.levels[3]);
    const LowriderTuning t = LowriderTuning::forLevels(c.levels, 15, 15);
    // Each set of levels gets a world of its own. It is declared before the car so that the car,
    // destroyed first, still finds its bodies' world.
    VehicleWorld own;
    PlayerCarLowrider low(&own.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(10.0f, 2.0f));
    own.car = &low;
    // Built 3.0 above the spawn point, the chassis 0.5 above that.
    const b2Vec2 p(10.0f, 5.0f);
    struct Body {
      const char* name;
      b2Body* body;
      b2Vec2 at;
      float mass;
      float friction;
      std::uint16_t mask;
    };
    // Density × each triangle's area.
    const float rearArmMass = 0.289417f * 0.8638045f;
    const float frontArmMass = 0.607576f * 0.4114714f;
    // A mask of 0 on the arms lets them collide with nothing; they exist to carry the wheels. The
    // wheel mass is density 0.2 times the area of a circle of radius 0.55, about 0.19.
    const Body bodies[] = {
        {"chassis", low.chassisBody, p + b2Vec2(0.0f, 0.5f), 1.8f, 0.2f, low.getChassisMask()},
        {"rear arm", low.rearArm, p + b2Vec2(-1.22764f, 0.395567f), rearArmMass, 0.2f, 0},
        {"front arm", low.frontArm, p + b2Vec2(1.42971f, 0.391714f), frontArmMass, 0.2f, 0},
        {"rear wheel", low.rearWheel, p + b2Vec2(-2.05f, 0.25f), 0.2f * b2_pi * 0.3025f, t.tyreFriction,
         low.getWheelMask()},
        {"front wheel", low.frontWheel, p + b2Vec2(2.2f, 0.25f), 0.2f * b2_pi * 0.3025f, t.tyreFriction,
         low.getWheelMask()},
    };
    for (const Body& b : bodies) {
      SCOPED_TRACE(b.name);
      EXPECT_NEAR(b.body->GetPosition().x, b.at.x, 1e-5f);
      EXPECT_NEAR(b.body->GetPosition().y, b.at.y, 1e-5f);
      EXPECT_NEAR(b.body->GetMass(), b.mass, 1e-4f);
      // Bullet bodies get Box2D's continuous collision against moving bodies as well, so a fast
      // wheel or chassis does not pass through a thin one between two steps.
      EXPECT_TRUE(b.body->IsBullet());
      EXPECT_EQ(b.body->GetType(), b2_dynamicBody);
      const b2Fixture* f = b.body->GetFixtureList();
      EXPECT_FLOAT_EQ(f->GetFriction(), b.friction);
      EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
      EXPECT_EQ(f->GetFilterData().categoryBits, 8);
      EXPECT_EQ(f->GetFilterData().maskBits, b.mask);
      // With group 0, Box2D decides by category and mask alone, so the masks above are the whole
      // collision rule for these fixtures.
      EXPECT_EQ(f->GetFilterData().groupIndex, 0);
    }
    // The chassis: mass 1.8, centre lowered by the rear height, x and the
    // inertia about the origin as the hull's density made them.
    const b2Vec2 hull[] = {{-3.335f, 0.8f},        {-3.335f, 0.125f}, {2.8347502f, 0.125f},
                           {3.1015499f, 0.275f}, {3.335f, 0.575f},  {3.335f, 0.725f}};
    // A plain body with the same hull supplies the expected values instead of copied constants.
    // Box2D gives the inertia about the body's origin, not about the centre of mass, so it can be
    // compared although the car's centre has been lowered.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* plain = own.world()->CreateBody(&def);
    b2FixtureDef fixture;
    fixture.density = 0.5f;
    b2compat::addPolygon(plain, fixture, hull);
    b2MassData made;
    plain->GetMassData(&made);
    b2MassData mass;
    low.chassisBody->GetMassData(&mass);
    EXPECT_NEAR(mass.center.x, made.center.x, 1e-5f);
    EXPECT_NEAR(mass.center.y, t.centreY, 1e-5f);
    EXPECT_NEAR(mass.I, made.I, 1e-3f);

    // Pivots, struts and wheel joints.
    auto* rearPivot = static_cast<b2RevoluteJoint*>(jointOfType(low.rearArm, low.chassisBody, e_revoluteJoint));
    // The joint is looked up by its bodies and type and then compared with the car's field, which
    // shows that the field points at the pivot that really joins these two bodies.
    ASSERT_EQ(rearPivot, low.rearPivot);
    for (b2RevoluteJoint* pivot : {low.rearPivot, low.frontPivot}) {
      EXPECT_TRUE(pivot->IsLimitEnabled());
      // The limits are about -33 and +17 degrees. Which way an arm may swing further depends on
      // the arm being body A, which is why the body order is checked as well.
      EXPECT_FLOAT_EQ(pivot->GetLowerLimit(), -0.57595867f);
      EXPECT_FLOAT_EQ(pivot->GetUpperLimit(), 0.296706f);
      EXPECT_EQ(pivot->GetBodyA() == low.rearArm || pivot->GetBodyA() == low.frontArm, true);
    }
    EXPECT_NEAR(low.rearPivot->GetLocalAnchorA().x, 0.777016f, 1e-5f);
    EXPECT_NEAR(low.frontPivot->GetLocalAnchorA().y, 0.0738784f, 1e-5f);
    EXPECT_FLOAT_EQ(low.rearStrut.joint->GetLength(), t.rearStrut);
    EXPECT_FLOAT_EQ(low.frontStrut.joint->GetLength(), t.frontStrut);
    for (b2DistanceJoint* strut : {low.rearStrut.joint, low.frontStrut.joint}) {
      EXPECT_EQ(strut->GetBodyA(), low.chassisBody);
      EXPECT_FLOAT_EQ(b2compat::springFrequency(strut), 15.0f);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(strut), 1.0f);
    }
    EXPECT_NEAR(low.rearStrut.joint->GetLocalAnchorA().x, -1.61025f, 1e-5f);
    EXPECT_NEAR(low.frontStrut.joint->GetLocalAnchorB().x, 0.776978f, 1e-5f);
    // The strut lengths are turned back into shares of their ranges, since the wheel axes lean
    // with the height. At level 1 the rear share is 0.2 and its axis x is 0.9 * 0.2 - 0.3 = -0.12;
    // at the top it is 0.6.
    const float tr = (t.rearStrut - 0.58f) / 1.02f;
    const float tf = (t.frontStrut - 0.355f) / 0.645f;
    const b2Vec2 rearAxis(0.9f * tr - 0.3f, 1.0f);
    const b2Vec2 frontAxis(0.5f - 0.78f * tf, 1.0f);
    struct Wheel {
      b2WheelJoint* joint;
      b2Body* arm;
      b2Vec2 axis;
    };
    for (const Wheel& w : {Wheel{low.rearJoint, low.rearArm, rearAxis}, Wheel{low.frontJoint, low.frontArm, frontAxis}}) {
      EXPECT_EQ(w.joint->GetBodyA(), w.arm);
      const b2Vec2 axis = w.joint->GetLocalAxisA();
      // Box2D stores the axis as a unit vector, so the expected one is divided by its length
      // before comparing.
      EXPECT_NEAR(axis.Length(), 1.0f, 1e-6f);
      EXPECT_NEAR(axis.x, w.axis.x / w.axis.Length(), 1e-6f);
      EXPECT_NEAR(axis.y, w.axis.y / w.axis.Length(), 1e-6f);
      EXPECT_TRUE(w.joint->IsMotorEnabled());
      EXPECT_FLOAT_EQ(w.joint->GetMaxMotorTorque(), 500.0f);  // braking until the first pedal call
      EXPECT_FLOAT_EQ(w.joint->GetMotorSpeed(), 0.0f);
      // The joints start at 7.5 Hz for both sets of levels, also where the tuning gives 7.0.
      EXPECT_FLOAT_EQ(b2compat::springFrequency(w.joint), 7.5f);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(w.joint), 0.27f);
    }
    // The motors at these levels: full torque on the ground at rest.
    low.airFrames = 0;
    // The car still hangs above its spawn point here, so the air counter set to 0 is what makes
    // this a press on the ground. A negative motor speed drives forward.
    low.onGas();
    EXPECT_FLOAT_EQ(low.rearJoint->GetMotorSpeed(), -t.wheelSpeed);
    EXPECT_FLOAT_EQ(low.frontJoint->GetMotorSpeed(), -t.wheelSpeed);
    EXPECT_NEAR(low.rearJoint->GetMaxMotorTorque(), 0.5f * 20.0f * 0.25f, 1e-5f);
    EXPECT_NEAR(low.frontJoint->GetMaxMotorTorque(), 0.5f * 20.0f * 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(low.airTorque, 100.0f);
    // Wheel speed times the radius of 0.55 is the speed at the rim. With the level 1 speed of
    // 21.945 rad/s that is about 12.07 m/s.
    EXPECT_NEAR(low.getTuningA(), 0.55f * t.wheelSpeed, 1e-5f);
    // The total takes in the chassis, both wheels and both arms. The driver and the antenna are
    // not part of it, so adding a body to the car does not change this mass by itself.
    EXPECT_NEAR(low.getTotalMass(),
                low.rearWheel->GetMass() + 1.8f + low.frontWheel->GetMass() + low.rearArm->GetMass() +
                    low.frontArm->GetMass(),
                1e-5f);
    // The car is a local and is destroyed before its world, so the world's pointer to it is
    // cleared first.
    own.car = nullptr;
  }
}

TEST_F(LowriderTest, TheBaseSettingsAndTheRunsQuestions) {
  PlayerCarLowrider& low = build();
  EXPECT_EQ(low.fireOffsets[0].x, -2.0f);
  EXPECT_EQ(low.fireOffsets[1].y, -0.5f);
  EXPECT_EQ(low.fireOffsets[3].x, 0.7f);
  EXPECT_EQ(low.fireOffsets[4].x, 2.3f);
  EXPECT_FLOAT_EQ(low.fireStrengths[1], 6.0f);
  EXPECT_FLOAT_EQ(low.fireStrengths[3], 4.0f);
  EXPECT_FLOAT_EQ(low.fireMaxAlphas[3], 0.2f);
  const int limits[4] = {3000, 400, 800, 0};
  EXPECT_TRUE(std::equal(limits, limits + 4, low.dirtLimits));
  // Both meters scale the raw field rather than pass it on, so a changed factor shows here and not
  // only on the dashboard.
  low.rpm = 2.0f;
  low.boost = 1.0f;
  EXPECT_FLOAT_EQ(low.getRpmMeterValue(), 3.2f);
  EXPECT_FLOAT_EQ(low.getBoostMeterValue(), 0.755f);
  EXPECT_FLOAT_EQ(low.getWheelRadius(), 0.55f);
}

TEST_F(LowriderTest, PartPicturesSpanTheirPointsAndANoughtSpanIsNoWidth) {
  struct Case {
    const char* name;
    b2Vec2 from, to;
    float chassisAngle;
    float length, angle;
  };
  // The chassis angle matters in the last row alone: two equal points have no direction, so the
  // picture takes the car's tilt. The middle row tilts the chassis by 0.4 and still expects a
  // right angle.
  const Case cases[] = {
      {"level, pointing right", {0, 0}, {2, 0}, 0.0f, 2.0f, 0.0f},
      {"up, the chassis tilted", {1, 1}, {1, 3}, 0.4f, 2.0f, b2_pi / 2.0f},
      {"nothing between them", {1, 1}, {1, 1}, 0.3f, 0.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerCarLowrider::Span s = PlayerCarLowrider::spanBetween(c.from, c.to, c.chassisAngle);
    EXPECT_NEAR(s.length, c.length, 1e-6f);
    // Angles that differ by a full turn point the same way; the remainder folds the difference
    // into half a turn either side of nought.
    EXPECT_NEAR(std::remainder(s.angle - c.angle, 2.0f * b2_pi), 0.0f, 1e-5f);
    EXPECT_NEAR(s.middle.x, 0.5f * (c.from.x + c.to.x), 1e-6f);
    EXPECT_NEAR(s.middle.y, 0.5f * (c.from.y + c.to.y), 1e-6f);
  }
  // After a step the part bodies stand where the car's points are.
  PlayerCarLowrider& low = settled();
  // The points are taken before the update. The settled car hardly moves, so they still match
  // where the update puts the part bodies.
  const b2Vec2 wheel = low.rearWheel->GetPosition();
  const b2Vec2 pivot = low.rearPivot->GetAnchorA();
  low.update(kLowStep);
  EXPECT_NEAR(low.rearShaft.body->GetPosition().x, 0.5f * (wheel.x + pivot.x), 1e-4f);
  const b2Vec2 anchor = low.rearStrut.joint->GetAnchorA();
  const b2Vec2 down = wheel - anchor;
  // The centre of the top piston lies half a metre from the strut's upper anchor on the way to the
  // wheel, whatever the strut's length.
  const b2Vec2 top = anchor + (0.5f / down.Length()) * down;
  EXPECT_NEAR(low.rearTopPiston.body->GetPosition().x, top.x, 1e-3f);
  EXPECT_NEAR(low.rearTopPiston.body->GetPosition().y, top.y, 1e-3f);
  // Both signs are turned, so this piston points from the wheel back up to the anchor, against the
  // direction used to place it.
  EXPECT_NEAR(low.rearTopPiston.body->GetAngle(), std::atan2(-down.y, -down.x), 1e-3f);
  const b2Vec2 frontPivot = low.frontPivot->GetAnchorA();
  const b2Vec2 toWheel = low.frontWheel->GetPosition() - frontPivot;
  EXPECT_NEAR(std::remainder(low.frontShaft.body->GetAngle() - std::atan2(toWheel.y, toWheel.x), 2.0f * b2_pi), 0.0f,
              1e-3f);
  // A kinematic body without fixtures goes where it is put. It has no mass to load the car and
  // nothing to collide with.
  EXPECT_EQ(low.frontShaft.body->GetType(), b2_kinematicBody);
  EXPECT_EQ(low.frontShaft.body->GetFixtureList(), nullptr);
}

TEST_F(LowriderTest, GasBrakeAndReverseTorques) {
  PlayerCarLowrider& low = settled();
  const float top = low.tuning.wheelSpeed;
  struct Case {
    const char* name;
    Pedal pedal;
    float speedX;
    int airFrames;
    float boost;
    float rearTorque, frontTorque, motorSpeed;
    int throttle;
  };
  // On the ground a boost of 0.5 gives 10 * 1.25 = 12.5; in the air without boost it is 10 * 0.25
  // * 0.25 = 0.625. At exactly 2.5 m/s the brake already reverses, so holding needs more than that
  // speed.
  const Case cases[] = {
      {"gas on the ground", Pedal::gas, 0.0f, 0, 0.5f, 0.5f * 20.0f * 1.25f, 0.5f * 20.0f * 1.25f, -top, 1},
      {"gas in the air", Pedal::gas, 0.0f, 3, 0.0f, 0.5f * 20.0f * 0.25f * 0.25f, 0.5f * 20.0f * 0.25f * 0.25f, -top,
       1},
      {"brake above 2.5", Pedal::brake, 5.0f, 0, 0.0f, 20.0f, 20.0f, 0.0f, 0},
      {"brake high in the air", Pedal::brake, 5.0f, 6, 0.0f, 1.0f, 1.0f, 0.0f, 0},
      {"brake at 2.5 reverses", Pedal::brake, 2.5f, 0, 1.0f, 0.5f * 20.0f * 1.0f, 0.5f * 20.0f * 1.0f, top, 1},
      {"reversing from rest", Pedal::brake, 0.0f, 0, 0.0f, 0.5f * 20.0f * 0.3f, 0.5f * 20.0f * 0.5f, top, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is written straight into the bodies and the pedal is called with no step between,
    // so the torques depend on this row alone. Wheels at rest leave the full headroom up to the
    // top speed.
    low.chassisBody->SetLinearVelocity(b2Vec2(c.speedX, 0.0f));
    low.rearWheel->SetAngularVelocity(0.0f);
    low.frontWheel->SetAngularVelocity(0.0f);
    low.airFrames = c.airFrames;
    low.boost = c.boost;
    if (c.pedal == Pedal::gas)
      low.onGas();
    else
      low.onBrake();
    EXPECT_NEAR(low.rearJoint->GetMaxMotorTorque(), c.rearTorque, 1e-4f);
    EXPECT_NEAR(low.frontJoint->GetMaxMotorTorque(), c.frontTorque, 1e-4f);
    EXPECT_FLOAT_EQ(low.rearJoint->GetMotorSpeed(), c.motorSpeed);
    // The throttle state is 1 whenever the motors drive, forward or back, and 0 while the brake
    // holds the wheels.
    EXPECT_EQ(low.throttleState, c.throttle);
  }
  // A front wheel that spins near its top reverses on the fourth power of its headroom.
  low.chassisBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  low.airFrames = 0;
  low.boost = 0.0f;
  // Positive spin is the reverse direction, so 0.5 rad/s of headroom is left. 0.5 to the power
  // 4.05 is about 0.06, and the torque about 0.3 instead of the 5 a wheel at rest gets.
  low.frontWheel->SetAngularVelocity(top - 0.5f);
  low.onBrake();
  EXPECT_NEAR(low.frontJoint->GetMaxMotorTorque(), 10.0f * std::pow(0.5f, 4.05f) * 0.5f, 1e-4f);
}

TEST_F(LowriderTest, OnABeltTheBrakeHoldsOnlyAboveTheBeltsSpeed) {
  vehicle_test::ConveyorBelt belt(6.0f);
  b2Body* ground = vw.addFlatGround();
  // The belt reaches the car through the user data of the ground body its wheels touch, so it is
  // attached before the car is built and settles.
  b2compat::setUserData<PhysicsObject>(ground, &belt);
  PlayerCarLowrider& low = build();
  hold(Pedal::none, 2.0);
  for (bool belts : {false, true}) {
    SCOPED_TRACE(belts ? "belt stage" : "plain stage");
    stage.belts = belts;
    // 4 m/s: above the usual 2.5, below the belt's 6.
    low.chassisBody->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
    low.onBrake();
    // The same 4 m/s gives both answers. On the plain stage it is above 2.5 and the brake holds;
    // with belts it is below the belt's 6, so the car reverses.
    EXPECT_EQ(low.throttleState, belts ? 1 : 0);
  }
}

TEST_F(LowriderTest, WithBothPedalsTheWheelsRollFreely) {
  PlayerCarLowrider& low = settled();
  hold(Pedal::both, 0.5);
  // The half second is there to let an update set this flag. Without it the pedal calls below
  // would drive or brake as usual.
  ASSERT_TRUE(low.hydraulics.pedalsHeld);
  for (Pedal pedal : {Pedal::gas, Pedal::brake}) {
    if (pedal == Pedal::gas)
      low.onGas();
    else
      low.onBrake();
    EXPECT_FLOAT_EQ(low.rearJoint->GetMaxMotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(low.frontJoint->GetMaxMotorTorque(), 0.0f);
    EXPECT_EQ(low.throttleState, 0);
    EXPECT_FALSE(low.gasPressed || low.brakePressed);
  }
}

TEST_F(LowriderTest, ChargingWaitsOutTheCoolDownAfterEveryRelease) {
  vw.addFlatGround();
  PlayerCarLowrider& low = build();
  // The first charge of a run waits a third of a second too.
  hold(Pedal::both, 0.3);
  EXPECT_FLOAT_EQ(low.hydraulics.charge, 0.0f);
  EXPECT_FLOAT_EQ(low.frontStrut.joint->GetLength(), low.frontStrut.setLength);
  hold(Pedal::both, 0.1);
  EXPECT_GT(low.hydraulics.charge, 0.0f);
  hold(Pedal::none, 2.0);
  // Right after a release both pedals do nothing for 0.333 s.
  hold(Pedal::both, 0.5);
  // One frame without pedals is already a release: the charge drops to nought and the wait starts
  // again. That frame and the next 0.3 s make about 0.317 s, just short of the 0.333 s needed.
  hold(Pedal::none, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(low.hydraulics.charge, 0.0f);
  hold(Pedal::both, 0.3);
  EXPECT_FLOAT_EQ(low.hydraulics.charge, 0.0f);
  hold(Pedal::both, 0.1);
  EXPECT_GT(low.hydraulics.charge, 0.0f);
}

TEST_F(LowriderTest, StandingStillTheFrontSinksFirstMovingBothEndsTogether) {
  PlayerCarLowrider& low = settled();
  struct Case {
    const char* name;
    bool slow;
    float charge;
    // This is 0 while the rear waits for the front, 1 when it sinks at the full rate, and 0.5 for
    // a moving car, whose rear goes down at half the rate from the start.
    float rearShare;  // of the rear's travel per step, in steps of dt / 0.333
  };
  const Case cases[] = {
      {"still, short press", true, 0.5f, 0.0f},
      {"still, long press", true, 1.0f, 1.0f},
      {"moving", false, 0.2f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row starts from full length, as the expected lengths are one step away from it. A
    // strut left shortened by the previous row would end too low.
    b2compat::setLength(low.frontStrut.joint, low.frontStrut.setLength);
    b2compat::setLength(low.rearStrut.joint, low.rearStrut.setLength);
    low.hydraulics.charge = c.charge;
    // A full second since the release is past the cool-down, so the step charges at once.
    low.hydraulics.sinceRelease = 1.0f;
    EXPECT_FLOAT_EQ(low.hydraulics.step(true, c.slow, low.frontStrut, low.rearStrut, kLowStep), 0.0f);
    // A step of 1/60 s is about 0.05 of the way, so the front needs about 20 steps from its set
    // length to its shortest. The charge grows by the same 0.05 a step.
    const float share = kLowStep / 0.333f;
    EXPECT_NEAR(low.frontStrut.joint->GetLength(), low.frontStrut.setLength - (low.frontStrut.setLength - 0.355f) * share,
                1e-6f);
    EXPECT_NEAR(low.rearStrut.joint->GetLength(),
                low.rearStrut.setLength - (low.rearStrut.setLength - 0.58f) * share * c.rearShare, 1e-6f);
    EXPECT_NEAR(low.hydraulics.charge, c.charge + share, 1e-6f);
  }
  // Held long, each strut stops at its shortest and the charge at 2.
  low.hydraulics.charge = 0.0f;
  // In 120 steps the charge would grow to about 6, so the cap at 2 is really reached, and so are
  // the shortest lengths of both struts.
  for (int i = 0; i < 120; ++i) low.hydraulics.step(true, true, low.frontStrut, low.rearStrut, kLowStep);
  EXPECT_FLOAT_EQ(low.frontStrut.joint->GetLength(), 0.355f);
  EXPECT_FLOAT_EQ(low.rearStrut.joint->GetLength(), 0.58f);
  EXPECT_FLOAT_EQ(low.hydraulics.charge, 2.0f);
}

TEST_F(LowriderTest, StandingStillAShortPressLowersOnlyTheFront) {
  PlayerCarLowrider& low = settled();
  // A quarter of a second brings the charge to about 0.75, not yet enough to move the rear of a
  // standing car. The further 0.4 s takes it to nearly 2, by which time the rear has begun to
  // sink.
  hold(Pedal::both, 0.25);
  EXPECT_LT(low.frontStrut.joint->GetLength(), low.frontStrut.setLength - 0.05f);
  EXPECT_FLOAT_EQ(low.rearStrut.joint->GetLength(), low.rearStrut.setLength);
  hold(Pedal::both, 0.4);
  EXPECT_LT(low.rearStrut.joint->GetLength(), low.rearStrut.setLength - 0.05f);
}

TEST_F(LowriderTest, AReleaseRestoresTheStrutsStiffensTheSpringsAndSoundsByTheCharge) {
  // Sound has to be on before the car is built, because the car starts its sounds in its
  // constructor.
  soundEnabled = true;
  PlayerCarLowrider& low = settled();
  AudioTestSeam::startRecording();
  // The two presses test both sides of the volume cap: 0.25 s gives a charge of about 0.75 and a
  // volume near 0.375, while 1 s reaches the cap of 2 and plays at full volume.
  for (double seconds : {0.25, 1.0}) {
    SCOPED_TRACE(seconds);
    hold(Pedal::both, seconds);
    const float charge = low.hydraulics.charge;
    ASSERT_GT(charge, 0.0f);
    // Cleared just before the release, so the single play found below can only come from the
    // release frame.
    AudioTestSeam::clearRecordedCalls();
    hold(Pedal::none, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(low.frontStrut.joint->GetLength(), low.frontStrut.setLength);
    EXPECT_FLOAT_EQ(low.rearStrut.joint->GetLength(), low.rearStrut.setLength);
    // Released at 15 Hz, relaxed by 10 Hz per second in the same step.
    EXPECT_NEAR(b2compat::springFrequency(low.frontJoint), 15.0f - 10.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(b2compat::springFrequency(low.rearJoint), 15.0f - 10.0f / 60.0f, 1e-4f);
    const auto plays = callsOf(AudioCallKind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "audio/lowrider_jump.ogg");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_NEAR(plays[0].volume, std::min(charge, 2.0f) * 0.5f, 1e-5f);
    EXPECT_EQ(low.hopSound.id(), plays[0].id);
    // With the release frame this makes 31 frames of relaxing: 15 - 10 * 31/60 is about 9.83 Hz.
    hold(Pedal::none, 0.5);
    EXPECT_NEAR(b2compat::springFrequency(low.frontJoint), 15.0f - 10.0f * 31.0f / 60.0f, 1e-3f);
    hold(Pedal::none, 1.5);
    // At 10 Hz per second the way down from 15 to 7.5 takes 0.75 s. The two seconds since the
    // release show that the spring stops there and does not go on softening.
    EXPECT_FLOAT_EQ(b2compat::springFrequency(low.frontJoint), 7.5f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(low.rearJoint), 7.5f);
  }
  // With sound off the release is silent.
  soundEnabled = false;
  hold(Pedal::both, 0.6);
  AudioTestSeam::clearRecordedCalls();
  hold(Pedal::none, 1.0 / 60.0);
  EXPECT_TRUE(callsOf(AudioCallKind::PlayEffect).empty());
}

TEST_F(LowriderTest, RunningOutOfFuelOrCrashingReleasesTheCharge) {
  PlayerCarLowrider& low = settled();
  hold(Pedal::both, 0.6);
  ASSERT_GT(low.hydraulics.charge, 0.0f);
  run.empty = true;
  // The update is called directly, with both pedal bytes still pressed, so the empty tank alone
  // causes the release.
  low.update(kLowStep);
  EXPECT_FLOAT_EQ(low.hydraulics.charge, 0.0f);
  EXPECT_FLOAT_EQ(low.frontStrut.joint->GetLength(), low.frontStrut.setLength);
  run.empty = false;
  // Running dry was itself a release, so part of this second goes to the cool-down before the
  // charge builds again.
  hold(Pedal::both, 1.0);
  ASSERT_GT(low.hydraulics.charge, 0.0f);
  low.crashed = true;
  low.update(kLowStep);
  EXPECT_FLOAT_EQ(low.hydraulics.charge, 0.0f);
}

TEST_F(LowriderTest, AHydraulicLaunchWithholdsItsFirstAirTime) {
  struct Case {
    const char* name;
    float sinceRelease;
    float gravity;
    int airCounter;
    int count;
  };
  // The withheld time is 1.5 s at gravity -10, or 90 frames: of 100 frames 10 count. At -20 a
  // flight is half as long, so 45 are withheld and 15 of 60 count.
  const Case cases[] = {
      {"launch, under 1.5 s", 0.0f, -10.0f, 80, 0},
      {"launch, past 1.5 s", 0.2f, -10.0f, 100, 10},
      {"launch under gravity -20", 0.1f, -20.0f, 60, 15},
      {"flight begun after the cool-down", 0.4f, -10.0f, 80, 80},
      // No pull to divide by: nothing is withheld rather than a count of
      // infinite steps.
      {"launch without gravity", 0.1f, 0.0f, 80, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LowriderHydraulics h;
    h.sinceRelease = c.sinceRelease;
    // The first airborne call of a flight decides whether it was a launch, by the time since the
    // release: 0.2 s still counts as one, 0.4 s does not.
    EXPECT_EQ(h.airFrameCount(true, c.airCounter, c.gravity), c.count);
    // The flag lasts the flight, however long ago the release then is.
    h.sinceRelease = 5.0f;
    EXPECT_EQ(h.airFrameCount(true, c.airCounter, c.gravity), c.count);
    // A call on the ground ends the flight and clears the flag. The next flight, 5 s after the
    // release, then counts in full.
    EXPECT_EQ(h.airFrameCount(false, c.airCounter, c.gravity), 0);
    EXPECT_EQ(h.airFrameCount(true, c.airCounter, c.gravity), c.airCounter);
  }
}

TEST_F(LowriderTest, AHopOnFlatGroundEarnsNoAirTime) {
  PlayerCarLowrider& low = settled();
  hold(Pedal::both, 1.0);
  int most = 0;
  bool flew = false;
  for (int i = 0; i < 90; ++i) {
    hold(Pedal::none, 1.0 / 60.0);
    // Two counters are compared: the raw one must rise, which proves that the car flew, while the
    // reported one must stay at nought for the whole 90 frames.
    most = std::max(most, low.getAirFrames());
    flew = flew || low.airFrames > 0;
  }
  EXPECT_TRUE(flew) << "the release lifts the car";
  EXPECT_EQ(most, 0);
}

TEST_F(LowriderTest, TheSameAirControlTurnAtEveryFrameRate) {
  const auto turns = special_test::airRotationAtFrameRates(Pedal::gas, [this](VehicleWorld& in) -> PlayerCar& {
    // Without gravity the car stays in the air for the whole measurement, and the turn comes from
    // the pedal's air torque alone.
    in.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    car = std::make_unique<PlayerCarLowrider>(&in.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 100));
    in.car = car.get();
    return *car;
  });
  // A turn of some size is needed first. The tolerances below are shares of it, and three turns of
  // nought would agree without showing anything.
  EXPECT_GT(turns[1], 0.05f);
  // The air torques are recorded once per frame with the chassis's spin of
  // that frame, so at 30 fps their fade near 1 rad/s lags a step: 2 %.
  EXPECT_NEAR(turns[0], turns[1], 0.02f * turns[1]);
  EXPECT_NEAR(turns[2], turns[1], 0.02f * turns[1]);
  car.reset();
}

TEST_F(LowriderTest, EngineRoarAndHopSoundsFollowTheSoundSetting) {
  AudioTestSeam::startRecording();
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    AudioTestSeam::clearRecordedCalls();
    soundEnabled = sound;
    {
      // The inner block ends the car and its world before the sound setting changes, so each
      // setting is tested from construction to stop.
      VehicleWorld own;
      PlayerCarLowrider low(&own.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 0));
      own.car = &low;
      const auto plays = callsOf(AudioCallKind::PlayEffect);
      // The loops and the hop sound are all started at volume 0 by the constructor, in this order.
      // With sound off nothing may be started.
      ASSERT_EQ(plays.size(), sound ? 3u : 0u);
      if (sound) {
        EXPECT_EQ(plays[0].file, "audio/engine-muscle.ogg");
        EXPECT_TRUE(plays[0].loop);
        EXPECT_FLOAT_EQ(plays[0].rate, 1.0f);
        EXPECT_EQ(plays[1].file, "audio/engine-roar.ogg");
        EXPECT_TRUE(plays[1].loop);
        EXPECT_FLOAT_EQ(plays[1].rate, 1.001f);
        EXPECT_EQ(plays[2].file, "audio/lowrider_jump.ogg");
        EXPECT_FALSE(plays[2].loop);
        for (const auto& play : plays) EXPECT_FLOAT_EQ(play.volume, 0.0f);
      }
      AudioTestSeam::clearRecordedCalls();
      low.throttleState = 1;
      low.rpm = 3.0f;
      low.update(kLowStep);
      // The update moves rpm and throttle before it sets the sounds, so the expected values use
      // what is left afterwards, not the 3.0 written above.
      const float rpm = low.rpm;
      const float throttle = low.throttle;
      const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
      const auto rates = callsOf(AudioCallKind::SetEffectRate);
      if (sound) {
        ASSERT_EQ(volumes.size(), 2u);
        // The engine loop goes from 0.85 with no throttle to 1.0 at full. The roar also grows with
        // rpm, so it is faint when the engine idles.
        EXPECT_NEAR(volumes[0].volume, 0.85f + 0.15f * throttle, 1e-5f);
        EXPECT_NEAR(volumes[1].volume, (0.35f + 0.75f * throttle) * 0.2f * rpm * 0.55f, 1e-5f);
        ASSERT_EQ(rates.size(), 2u);
        // For an rpm of 3 the engine rate would be 1.25 * 0.65, about 0.81. The roar sees 0.4 of
        // the rpm, its 0.425 is raised to the floor of 0.5, and it plays at 0.65.
        EXPECT_NEAR(rates[0].rate, 1.25f * std::clamp(0.125f * (rpm - 1.0f) + 0.4f, 0.5f, 2.0f), 1e-5f);
        EXPECT_NEAR(rates[1].rate, 1.3f * std::clamp(0.125f * (0.4f * rpm - 1.0f) + 0.4f, 0.5f, 2.0f), 1e-5f);
      } else {
        EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
      }
      low.stopEngineSound();
      EXPECT_FALSE(low.engineRunning);
      EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), sound ? 3u : 0u);
      own.car = nullptr;
    }
  }
}

TEST_F(LowriderTest, TheTurboBuildsWhileDrivenAndFadesOtherwise) {
  PlayerCarLowrider& low = build();
  low.throttleState = 1;
  low.boost = 0.2f;
  low.update(kLowStep);
  // The gain grows with the boost already there. At 0.2 it is 0.15 + 0.35 = 0.5 times the turbo
  // rate per second, so with a rate of 0.3 one frame adds 0.0025.
  EXPECT_NEAR(low.boost, 0.2f + (0.75f * 0.2f + 0.35f) * low.tuning.turboRate / 60.0f, 1e-6f);
  low.throttleState = 0;
  const float before = low.boost;
  low.update(kLowStep);
  // The loss has a share that shrinks with the boost and a fixed part of 0.05 per second, so a
  // small boost still runs down at a steady pace.
  EXPECT_NEAR(low.boost, before - (1.45f * before * kLowStep + 0.05f * kLowStep), 1e-6f);
}

TEST_F(LowriderTest, TheCompactDriverSitsOnTheChassisAndBreaksHisNeckWithoutATorso) {
  PlayerCarLowrider& low = settled();
  ASSERT_NE(low.headBody, nullptr);
  EXPECT_EQ(low.torsoBody, nullptr);  // the compact driver keeps no torso on the car
  ASSERT_NE(low.headSpring, nullptr);
  ASSERT_NE(low.torsoSpring, nullptr);
  auto* neck = static_cast<b2RevoluteJoint*>(low.neckJoint);
  ASSERT_NE(neck, nullptr);
  // Seated at build point + (-0.35, 0.9): the head 0.855 × 0.95 above the seat, on the chassis.
  const b2Vec2 seatLocal = low.chassisBody->GetLocalPoint(low.headBody->GetPosition());
  EXPECT_NEAR(seatLocal.x, -0.35f, 0.1f);
  EXPECT_GT(seatLocal.y, 0.9f);
  EXPECT_FALSE(low.isCrashed());
  // Dirt on every kind, also the driver's, counts against the car's limits.
  for (int i = 0; i < 200; ++i) low.addDirt(0, 50, 5, true);
  // Dirt may overshoot a limit by at most the 50 of a single call, so 200 calls must not pile up
  // past that, not even for the kind whose limit is 0.
  for (int kind = 0; kind < 4; ++kind) EXPECT_LE(low.dirtAmounts[kind], low.dirtLimits[kind] + 50) << kind;
  low.headHit = true;
  // The hit is set by hand and the next update turns it into a crash. The springs are removed and
  // their pointers cleared, while the neck joint stays with new limits, so the pointer taken
  // earlier may still be read.
  low.update(kLowStep);
  EXPECT_TRUE(low.isCrashed());
  EXPECT_EQ(low.headSpring, nullptr);
  EXPECT_EQ(low.torsoSpring, nullptr);
  EXPECT_NEAR(neck->GetLowerLimit(), NeckBreak::kNeckLower, 1e-6f);
  EXPECT_NEAR(neck->GetUpperLimit(), NeckBreak::kNeckUpper, 1e-6f);
  hold(Pedal::gas, 1.0);  // a crashed car keeps stepping
  EXPECT_TRUE(std::isfinite(low.chassisBody->GetPosition().x));
}

TEST_F(LowriderTest, TheAntennaHangsOnThreeSprungHingedSegments) {
  PlayerCarLowrider& low = build();
  // The car is built 3.0 above its spawn point, so the foot of the antenna is 1.4 above the build
  // point. The centres of the half-metre segments follow at 0.25, 0.75 and 1.25 above it.
  const b2Vec2 base(-3.0f, 4.4f);
  b2Body* below = low.chassisBody;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    b2Body* segment = low.antenna[static_cast<std::size_t>(i)];
    ASSERT_NE(segment, nullptr);
    EXPECT_NEAR(segment->GetPosition().x, base.x, 1e-5f);
    EXPECT_NEAR(segment->GetPosition().y, base.y + 0.25f + 0.5f * static_cast<float>(i), 1e-5f);
    const b2Fixture* f = segment->GetFixtureList();
    EXPECT_EQ(f->GetFilterData().categoryBits, 16);
    // The mask leaves out category 8 of the car and category 16 of the segments themselves, so the
    // antenna can swing through both without pushing the car.
    EXPECT_EQ(f->GetFilterData().maskBits, 0x0106);
    // The density falls from 0.1 to 0.05 and 0.033 towards the tip, so each hinge carries less
    // than the one below it.
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.1f / static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    auto* hinge = static_cast<b2RevoluteJoint*>(jointOfType(below, segment, e_revoluteJoint));
    ASSERT_NE(hinge, nullptr);
    EXPECT_TRUE(hinge->IsLimitEnabled());
    // Each hinge may bend by 10 degrees either way. The first one's reference angle of 12 degrees
    // makes the whole antenna lean; the others continue straight from the segment below.
    EXPECT_NEAR(hinge->GetLowerLimit(), -0.1745329f, 1e-6f);
    EXPECT_NEAR(hinge->GetUpperLimit(), 0.1745329f, 1e-6f);
    EXPECT_NEAR(hinge->GetReferenceAngle(), i == 0 ? 0.2094395f : 0.0f, 1e-6f);
    auto* spring = static_cast<b2DistanceJoint*>(jointOfType(below, segment, e_distanceJoint));
    ASSERT_NE(spring, nullptr);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(spring), 15.0f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(spring), 0.5f);
    // Above the first, each spring holds one corner to itself: length 0.
    if (i > 0) {
      // Box2D may keep a distance joint from becoming shorter than its linear slop, so a length
      // asked for as 0 is accepted up to that value.
      EXPECT_LE(spring->GetLength(), b2_linearSlop);
    }
    // The next segment is joined to this one and not to the chassis, so the loop climbs the chain
    // link by link.
    below = segment;
  }
}

TEST_F(LowriderTest, DrivesCountrySideThirtySecondsWithTheLevellingPilot) {
  StageCountrySide countryside;
  countryside.gravity = -10.0f;
  vw.addGround([&countryside](float at) { return countryside.getHeight(at); }, -40.0f, 1500.0f, 0.5f,
               countryside.getGroundFriction(0));
  vw.car = nullptr;
  // Built directly rather than through build(), because the car needs the countryside as its stage
  // and must start at that stage's ground height.
  car = std::make_unique<PlayerCarLowrider>(&vw.physics, nullptr, nullptr, &countryside,
                                            cocos2d::CCPoint(0.0f, countryside.getHeight(0.0f)));
  vw.car = car.get();
  // The pilot picks its pedal afresh for each of the 1800 frames. More than 100 m in 30 s is an
  // average above 3.3 m/s, so a car that is stuck or on its back fails.
  for (int frame = 0; frame < 60 * 30; ++frame) vw.drive(vehicle_test::levellingPedal(*car, countryside), 1.0 / 60.0);
  EXPECT_FALSE(car->isCrashed());
  EXPECT_GT(car->chassisBody->GetPosition().x, 100.0f);
  EXPECT_TRUE(std::isfinite(car->chassisBody->GetAngle()));
}


TEST_F(LowriderTest, AReleaseArmsTheGaugeOnlyStandingLevelOnNormalGravity) {
  struct Case {
    const char* name;
    bool touching, slow;
    float frontHeight;  // above the rear wheel
    float gravity;
    bool arms;
  };
  // The wheels may differ in height by 0.19 either way round but not by 0.25. Gravity must pull at
  // least normally hard: -10 and -20 arm the gauge, while -5 does not.
  const Case cases[] = {
      {"standing on flat ground", true, true, 0.0f, -10.0f, true},
      {"in the air", false, true, 0.0f, -10.0f, false},
      {"moving", true, false, 0.0f, -10.0f, false},
      {"on a slope, 0.25 apart", true, true, 0.25f, -10.0f, false},
      {"just level, 0.19 apart", true, true, -0.19f, -10.0f, true},
      {"weak gravity", true, true, 0.0f, -5.0f, false},
      {"strong gravity", true, true, 0.0f, -20.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LowriderGauge g;
    // A best height left from an earlier measurement shows that arming really resets it to nought.
    g.best = 40;
    LowriderGaugeView v;
    v.rear = b2Vec2(-2.0f, 0.55f);
    v.front = b2Vec2(2.2f, 0.55f + c.frontHeight);
    v.chassis = b2Vec2(0.1f, 1.0f);
    v.rearContacts = c.touching ? 64 : 0;
    EXPECT_EQ(g.arm(v, c.slow, c.gravity), c.arms);
    EXPECT_EQ(g.measuring, c.arms);
    // Arming starts the measurement but does not choose between hop and jump; that waits until the
    // wheels leave the ground.
    EXPECT_EQ(g.phase, LowriderGauge::waiting);
    if (c.arms) {
      EXPECT_EQ(g.best, 0);
      EXPECT_FLOAT_EQ(g.releaseFront.y, v.front.y);
      EXPECT_FLOAT_EQ(g.releaseChassis.x, 0.1f);
    }
  }
  // A new release during a measurement re-arms it and keeps its phase.
  LowriderGauge g;
  g.phase = LowriderGauge::jumping;
  LowriderGaugeView v;
  v.rearContacts = 64;
  EXPECT_TRUE(g.arm(v, true, -10.0f));
  EXPECT_EQ(g.phase, LowriderGauge::jumping);
}

// The records against the real achievement table.
class LowriderRecordTest : public LowriderTest {
 protected:
  void SetUp() override {
    LowriderTest::SetUp();
    // The table is global and keeps its unlocked flags, so it is built anew for each test. An
    // achievement unlocked earlier would make the unlock checks pass for nothing.
    achievementTable.clear();
    buildAchievements();
    lowriderHopRecord = 0;
    lowriderJumpRecord = 0;
  }
  void TearDown() override {
    achievementTable.clear();
    lowriderHopRecord = 0;
    lowriderJumpRecord = 0;
    LowriderTest::TearDown();
  }
  test_support::RunAchievementReports reports;
};

TEST_F(LowriderRecordTest, AHeightEqualToTheRecordShowsNothingAndOneMoreIsARecord) {
  using Reading = LowriderGauge::Reading;
  LowriderGauge g;
  lowriderHopRecord = 150;
  int cm = 0;
  // Rising below the record: each new best of this measurement shows.
  EXPECT_EQ(g.read(1.205f, LowriderGauge::hop(), cm), Reading::belowRecord);
  EXPECT_EQ(cm, 120);
  EXPECT_EQ(g.read(1.205f, LowriderGauge::hop(), cm), Reading::none) << "no new best";
  EXPECT_EQ(g.read(1.105f, LowriderGauge::hop(), cm), Reading::none) << "falling back";
  EXPECT_EQ(g.read(1.505f, LowriderGauge::hop(), cm), Reading::none) << "exactly the record";
  EXPECT_EQ(lowriderHopRecord, 150);
  EXPECT_EQ(g.read(1.515f, LowriderGauge::hop(), cm), Reading::record);
  EXPECT_EQ(lowriderHopRecord, 151);
  EXPECT_EQ(g.read(1.515f, LowriderGauge::hop(), cm), Reading::none) << "the record it just set";
  EXPECT_EQ(g.read(-0.3f, LowriderGauge::hop(), cm), Reading::none);
  EXPECT_EQ(cm, 0) << "below the stick counts as nothing";
  EXPECT_EQ(LowriderGauge::textFor(Reading::record, LowriderGauge::hop(), 151), "RECORD HOP!\n     151 cm");
  EXPECT_EQ(LowriderGauge::textFor(Reading::belowRecord, LowriderGauge::jump(), 42), "Jumped      \n42 cm!     ");
  // Hop and jump keep separate records, so the hops above leave this one untouched.
  EXPECT_EQ(lowriderJumpRecord, 0);
}

TEST_F(LowriderRecordTest, ThreeMetreHopsAndEightMetreJumpsUnlockTheirAchievementsOnce) {
  struct Case {
    const char* name;
    const LowriderMeasure& measure;
    int id;
    // After the cut to centimetres these are 299 and 300 for the hop, 799 and 800 for the jump, so
    // the threshold itself already unlocks.
    float below, at;  // metres: just under and at the threshold
  };
  const Case cases[] = {
      {"hop", LowriderGauge::hop(), AchievementIds::HIP_HOPPER, 2.995f, 3.005f},
      {"jump", LowriderGauge::jump(), AchievementIds::GRASSHOPPER, 7.995f, 8.005f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LowriderGauge g;
    int cm = 0;
    // The records start at nought, so a first reading under the threshold is a record as well. It
    // shows that setting a record is not enough to unlock anything.
    EXPECT_EQ(g.read(c.below, c.measure, cm), LowriderGauge::Reading::record);
    EXPECT_FALSE(achievementTable.at(c.id).unlocked);
    EXPECT_EQ(g.read(c.at, c.measure, cm), LowriderGauge::Reading::record);
    EXPECT_TRUE(achievementTable.at(c.id).unlocked);
    EXPECT_TRUE(SaveStore::getBool((achievementTable.at(c.id).id + "_unlocked").c_str(), false));
    // A higher record later unlocks nothing more: the saved flag, cleared
    // here, stays as it is.
    SaveStore::setBool((achievementTable.at(c.id).id + "_unlocked").c_str(), false);
    // Half a metre more is again a record and again above the threshold, so the already unlocked
    // state alone must stop a second save.
    EXPECT_EQ(g.read(c.at + 0.5f, c.measure, cm), LowriderGauge::Reading::record);
    EXPECT_FALSE(SaveStore::getBool((achievementTable.at(c.id).id + "_unlocked").c_str(), false))
        << "an unlocked achievement is not saved again";
  }
  EXPECT_FALSE(achievementTable.at(AchievementIds::LIFTOFF).unlocked);
}

TEST_F(LowriderRecordTest, TheRecordsAreSavedWithTheGameData) {
  LowriderGauge g;
  int cm = 0;
  g.read(1.234f, LowriderGauge::hop(), cm);
  g.read(2.345f, LowriderGauge::jump(), cm);
  // The readings change the records in memory; the save writes them out. The heights are cut, not
  // rounded, so 1.234 m is stored as 123 and 2.345 m as 234.
  SaveData::save(false);
  EXPECT_EQ(SaveStore::getInt("lowrider_hop", 0), 123);
  EXPECT_EQ(SaveStore::getInt("lowrider_jump", 0), 234);
}

}  // namespace
