// The chopper as built: its tuning at the edge levels, every body's mass
// and centre, the fork of a short and of a long fork, the sissy bar's
// length and hinges, the wheel joints and the rider's differences.
#include <cmath>

#include "chopper_test_support.h"
#include "vehicles/core/PlayerCarFourWheeler.h"

using vehicle_test::ChopperFixture;
using vehicle_test::jointOfType;

namespace {

// Builds choppers at chosen levels and compares what Box2D then holds, such as masses, box ends,
// joint anchors, limits and springs, with worked numbers. The first test runs the tuning alone;
// the others build the car from its levels, in the order engine, suspension, seat, fork, followed
// by the place. Lengths from the tuning decide the shapes and joints, so several tests read
// car.tuning and follow a value from there into the bodies. The numbers describe the car as built,
// before its fork grows or its rider settles. kDegrees turns degrees into radians.
constexpr float kDegrees = 0.0174533f;

// Most growing values are a base multiplied by a factor once per level, so level 1 is already
// raised: 4.25 * 1.04 = 4.42 and 25 * 1.075 = 26.875. The turbo rate and the air spin are
// multiplied once less, which leaves both at 2 on level 1.
TEST(ChopperTuningTest, LevelsGiveTheTableValuesAtTheEdges) {
  struct Case {
    const char* name;
    BikeLevels levels;  // engine, suspension, seat, fork
    // The share is a twentieth per fork level: 0.05 at 1, 0.2 at 4 and 0.5 at 10. The durability
    // follows the seat, from 0.65 at level 1 to 2 at level 10.
    float hz, damping, speed, turboMax, turboRate, friction, spin, share, durability;
    // The fork gains 0.7 for each level after the first: 2.1 at level 4 and 6.3 at level 10. A
    // short fork's spring is 9 Hz even with the suspension at 20; a long one takes 7.23 Hz from
    // suspension 8 and 10 Hz from 14.
    float extension, seatLength, seatExtra, forkSpringHz;
    bool longFork;
  };
  const Case cases[] = {
      {"nothing bought",
       {1, 1, 1, 1},
       4.42f,
       0.224f,
       26.875f,
       0.575f,
       2.0f,
       2.0627f,
       2.0f,
       0.05f,
       0.65f,
       0.0f,
       0.0f,
       0.0f,
       9.0f,
       false},
      {"all at the top",
       {12, 14, 10, 10},
       repeatMul(4.25f, 1.04f, 14),
       repeatMul(0.2f, 1.12f, 14),
       repeatMul(25.0f, 1.075f, 12),
       repeatMul(0.5f, 1.15f, 12),
       repeatMul(2.0f, 1.1f, 11),
       repeatMul(1.85f, 1.115f, 12),
       repeatMul(2.0f, 1.15f, 9),
       0.5f,
       2.0f,
       6.3f,
       2.11594f,
       0.3472f,
       10.0f,
       true},
      // Past 14 the springs stop growing.
      {"suspension past its top",
       {1, 20, 1, 1},
       repeatMul(4.25f, 1.04f, 14),
       repeatMul(0.2f, 1.12f, 14),
       26.875f,
       0.575f,
       2.0f,
       2.0627f,
       2.0f,
       0.05f,
       0.65f,
       0.0f,
       0.0f,
       0.0f,
       9.0f,
       false},
      // Level 4 reaches 2.1 (short); level 5 reaches 2.8: long, its spring from the suspension.
      {"fork level 4",
       {1, 1, 1, 4},
       4.42f,
       0.224f,
       26.875f,
       0.575f,
       2.0f,
       2.0627f,
       repeatMul(2.0f, 1.15f, 3),
       0.2f,
       0.65f,
       2.1f,
       0.0f,
       0.0f,
       9.0f,
       false},
      {"fork level 5",
       {1, 8, 1, 5},
       repeatMul(4.25f, 1.04f, 8),
       repeatMul(0.2f, 1.12f, 8),
       26.875f,
       0.575f,
       2.0f,
       2.0627f,
       repeatMul(2.0f, 1.15f, 4),
       0.25f,
       0.65f,
       2.8f,
       0.0f,
       0.0f,
       4.0f + 6.0f / 13.0f * 7.0f,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChopperTuning t = tuneChopper(c.levels, ChopperMaxLevels{});
    EXPECT_NEAR(t.bike.suspensionFrequency, c.hz, 1e-3f);
    EXPECT_NEAR(t.bike.suspensionDamping, c.damping, 1e-3f);
    EXPECT_NEAR(t.bike.motorSpeed, c.speed, 1e-3f);
    EXPECT_NEAR(t.bike.turboMax, c.turboMax, 1e-3f);
    EXPECT_NEAR(t.bike.turboRate, c.turboRate, 1e-3f);
    EXPECT_NEAR(t.bike.tireFriction, c.friction, 1e-3f);
    EXPECT_NEAR(t.bike.airRotationSpeed, c.spin, 1e-4f);
    EXPECT_NEAR(t.bike.frontDriveShare, c.share, 1e-6f);
    EXPECT_NEAR(t.seatDurability, c.durability, 1e-6f);
    EXPECT_NEAR(t.forkExtension, c.extension, 1e-5f);
    EXPECT_NEAR(t.forkReach, c.extension + 1.3261f, 1e-5f);
    EXPECT_NEAR(t.seatLength, c.seatLength, 1e-4f);
    EXPECT_NEAR(t.seatExtra, c.seatExtra, 1e-3f);
    EXPECT_NEAR(t.forkSpringHz, c.forkSpringHz, 1e-4f);
    EXPECT_EQ(t.longFork, c.longFork);
    // Unlike the spring values, the drop does not stop at level 14: suspension 20 gives 19 * 0.045
    // = 0.855.
    EXPECT_NEAR(t.bike.centreDrop, static_cast<float>(c.levels.suspension - 1) * 0.045f, 1e-6f);
    EXPECT_NEAR(t.forkLift, static_cast<float>(c.levels.fourth - 1) / 10.0f * 0.7f, 1e-6f);
    // How much longer each fork half must be to stay in touch with the other. Level 4 gives 1.05 +
    // 0.1657625 - 1.3261, which is below zero and so becomes 0. Level 5 gives 0.2394625 and level
    // 10 gives 1.9896625. The first level above zero is also the first long fork.
    EXPECT_NEAR(t.forkDepth, std::max(0.0f, c.extension * 0.5f + 0.1657625f - 1.3261f), 1e-6f);
    EXPECT_FLOAT_EQ(t.bike.motorTorque, 15.0f);
    EXPECT_FLOAT_EQ(t.bike.wheelRadius, 0.5f);
    EXPECT_FLOAT_EQ(t.bike.wheelBase, 1.25f);
    EXPECT_FLOAT_EQ(t.bike.wheelOffsetY, -0.2f);
  }
}

class ChopperTest : public ChopperFixture {};

TEST_F(ChopperTest, FactoryBuildsTheChopperWithoutTheJeep) {
  EXPECT_TRUE(isVehicleAvailable(kChopper));
  PlayerCarChopperBike& car = chopper();
  EXPECT_EQ(car.vehicleIndex, kChopper);
  EXPECT_EQ(selectedCarIndex, kChopper);
  EXPECT_EQ(car.maxLevels.fork, 10);
  EXPECT_EQ(car.maxLevels.seat, 10);
  EXPECT_EQ(car.maxLevels.suspension, 14);
  EXPECT_EQ(car.maxLevels.engine, 12);
}

// Masses replaced, centres computed (the chassis's lowered by the
// suspension), inertia about the origin kept; the bodies where they start.
TEST_F(ChopperTest, EveryBodyHasItsMassCentreAndPlace) {
  for (int suspension : {1, 14}) {
    SCOPED_TRACE(suspension);
    PlayerCarChopperBike& car = chopper(1, suspension, 1, 1, suspension * 20.0f, 1.0f);
    // The car is built 3 above the point it is given, so a y of 1 puts it at 4.
    const b2Vec2 start(suspension * 20.0f, 4.0f);
    struct Row {
      const char* name;
      b2Body* body;
      float mass;
      b2Vec2 at;
      float angle;
    };
    const Row rows[] = {
        {"chassis", car.chassisBody, 1.5f, start + b2Vec2(-0.153627f, 0.47328f), 0.0f},
        {"rear wheel", car.rearWheelBody, 0.22f, start + b2Vec2(-1.25f, 0.2f), 0.0f},
        {"fork top", car.forkTop, 0.2f, start + b2Vec2(1.53692f, 1.03556f), 0.8726646f},
        {"fork bottom", car.forkBottom, 0.125f, start + b2Vec2(1.53692f, 1.03556f), 0.8726646f},
        {"lower seat tube", car.seatLower().body, 0.15f, start + b2Vec2(-1.50474f, 1.91598f), 0.232799f},
        {"upper seat tube", car.seatUpper().body, 0.15f, start + b2Vec2(-1.50474f, 1.91598f), 0.232799f},
    };
    // The two fork halves start on the same spot at 50 degrees, and at seat level 1 the two seat
    // tubes do so at 13.3 degrees. The fork halves move apart only later, as the fork grows.
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      EXPECT_FLOAT_EQ(r.body->GetMass(), r.mass);
      EXPECT_NEAR((r.body->GetPosition() - r.at).Length(), 0.0f, 1e-5f);
      EXPECT_NEAR(r.body->GetAngle(), r.angle, 1e-6f);
      // As bullets these bodies get continuous collision against other moving bodies too, so a
      // fast one does not pass through in a single step.
      EXPECT_TRUE(r.body->IsBullet());
      EXPECT_EQ(r.body->GetType(), b2_dynamicBody);
    }
    EXPECT_FLOAT_EQ(car.frontWheelBody->GetMass(), 0.22f);
    EXPECT_FLOAT_EQ(car.frontWheelBody->GetFixtureList()->GetShape()->m_radius, 0.55f);
    EXPECT_FLOAT_EQ(car.rearWheelBody->GetFixtureList()->GetShape()->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(car.frontWheelBody->GetFixtureList()->GetFriction(), 0.15f * car.tireFriction);
    EXPECT_FLOAT_EQ(car.rearWheelBody->GetFixtureList()->GetFriction(), car.tireFriction);
    // The front wheel hangs at the fork bottom's foot.
    EXPECT_NEAR((car.frontWheelBody->GetPosition() - car.forkBottom->GetWorldPoint(b2Vec2(0, -1.3261f))).Length(), 0.0f,
                1e-5f);
    // The chassis's own centre: its frame's area centre, lowered.
    b2MassData data;
    car.chassisBody->GetMassData(&data);
    // A second body with the same shapes and densities lets Box2D work out the centre and inertia
    // that the chassis had before its mass data was replaced. It must be dynamic, since Box2D
    // gives other types no mass, and it is destroyed before the checks so that the world is left
    // as it was.
    b2BodyDef probeDef;
    probeDef.type = b2_dynamicBody;
    b2Body* probe = car.world->CreateBody(&probeDef);
    for (b2Fixture* f = car.chassisBody->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef def;
      def.shape = f->GetShape();
      def.density = f->GetDensity();
      probe->CreateFixture(&def);
    }
    b2MassData computed;
    probe->GetMassData(&computed);
    car.world->DestroyBody(probe);
    EXPECT_NEAR(data.center.x, computed.center.x, 1e-5f);
    // Suspension 1 leaves the centre alone and 14 lowers it by 13 * 0.045 = 0.585.
    EXPECT_NEAR(data.center.y, computed.center.y - (suspension - 1) * 0.045f, 1e-5f);
    // Box2D's mass data states the inertia about the body's origin, not its centre, so lowering
    // the centre while keeping this number still changes how the chassis turns about its centre.
    EXPECT_NEAR(data.I, computed.I, 1e-3f) << "the inertia about the origin is the computed one";
    // The sum is 2.415. The bar counts as 0.15 although both of its tubes weigh that much, and the
    // rider is left out.
    EXPECT_FLOAT_EQ(car.getTotalMass(), 1.5f + 0.22f + 0.22f + 0.2f + 0.125f + 0.15f);
  }
}

TEST_F(ChopperTest, FixturesCollideAsTheirRolesSay) {
  PlayerCarChopperBike& car = chopper();
  int frame = 0, riderOnly = 0;
  for (b2Fixture* f = car.chassisBody->GetFixtureList(); f; f = f->GetNext()) {
    // Category 8 marks the frame, which meets whatever the chassis mask allows. The other two
    // fixtures have a mask of 32 alone and far less friction, 0.2 against 1.5.
    if (f->GetFilterData().categoryBits == 8) {
      ++frame;
      EXPECT_EQ(f->GetFilterData().maskBits, car.getChassisMask());
      EXPECT_FLOAT_EQ(f->GetFriction(), 1.5f);
    } else {
      ++riderOnly;
      EXPECT_EQ(f->GetFilterData().categoryBits, 64);
      EXPECT_EQ(f->GetFilterData().maskBits, 32);
      EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
    }
  }
  EXPECT_EQ(frame, 1);
  EXPECT_EQ(riderOnly, 2);
  for (b2Body* fork : {car.forkTop, car.forkBottom}) {
    EXPECT_EQ(fork->GetFixtureList()->GetFilterData().categoryBits, 8);
    EXPECT_EQ(fork->GetFixtureList()->GetFilterData().maskBits, car.getChassisMask());
  }
  // The bar touches nothing until the rider has settled.
  for (b2Body* tube : {car.seatLower().body, car.seatUpper().body}) {
    // Zero for both keeps the bar out of collisions by category and mask. The settle after half a
    // second gives it 72 and a real mask.
    EXPECT_EQ(tube->GetFixtureList()->GetFilterData().categoryBits, 0);
    EXPECT_EQ(tube->GetFixtureList()->GetFilterData().maskBits, 0);
  }
}

// Box extents along the body's y axis.
std::pair<float, float> spanY(b2Body* body) {
  const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < box->m_count; ++i) {
    low = std::min(low, box->m_vertices[i].y);
    high = std::max(high, box->m_vertices[i].y);
  }
  return {low, high};
}

TEST_F(ChopperTest, ShortAndLongForksAsBuilt) {
  struct Case {
    int fork, suspension;
    float extension;
    bool hinge;
    float springHz;
    float topLow, topHigh, bottomLow, bottomHigh;
  };
  // Level 1: the top reaches down to 0.4 - 1.3261. Level 10: d = 1.9896625.
  const Case cases[] = {{1, 1, 0.0f, false, 9.0f, -0.9261f, 1.3261f, -0.9261f, 1.3261f},
                        {10, 8, 6.3f, true, 4.0f + 6.0f / 13.0f * 7.0f, -3.3157625f, 1.3261f, -0.9261f, 3.3157625f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fork);
    PlayerCarChopperBike& car = chopper(1, c.suspension, 1, c.fork, c.fork * 20.0f);
    // At level 10 both halves are longer toward each other, to 1.3261 + 1.9896625 = 3.3157625 from
    // their centres. With the centres 6.3 apart they still overlap by 0.3315, while the outer ends
    // stay where level 1 has them.
    EXPECT_NEAR(spanY(car.forkTop).first, c.topLow, 1e-5f);
    EXPECT_NEAR(spanY(car.forkTop).second, c.topHigh, 1e-5f);
    EXPECT_NEAR(spanY(car.forkBottom).first, c.bottomLow, 1e-5f);
    EXPECT_NEAR(spanY(car.forkBottom).second, c.bottomHigh, 1e-5f);
    const float lift = (c.fork - 1) / 10.0f * 0.7f;
    auto* mount = static_cast<b2PrismaticJoint*>(jointOfType(car.chassisBody, car.forkTop, e_prismaticJoint));
    ASSERT_NE(mount, nullptr);
    EXPECT_TRUE(mount->IsLimitEnabled());
    // The fork top can slide only 0.05 on the chassis: from 0.5 to 0.55 at level 1, and from 1.13
    // to 1.18 at level 10, where the lift is 0.63.
    EXPECT_NEAR(mount->GetLowerLimit(), lift + 0.5f, 1e-6f);
    EXPECT_NEAR(mount->GetUpperLimit(), lift + 0.55f, 1e-6f);
    // This axis points at about 140 degrees, a right angle from the fork's 50, so the slide runs
    // along the fork.
    EXPECT_NEAR(mount->GetLocalAxisA().x, -0.764824f, 1e-5f);
    EXPECT_NEAR(mount->GetLocalAxisA().y, 0.644239f, 1e-5f);
    EXPECT_NEAR(mount->GetReferenceAngle(), 0.8726646f, 1e-6f);
    EXPECT_NEAR((mount->GetAnchorB() - car.forkTop->GetWorldCenter()).Length(), 0.0f, 1e-5f);
    ASSERT_EQ(car.forkSlider, jointOfType(car.forkBottom, car.forkTop, e_prismaticJoint));
    // The limits are stored but off, as the halves start together: at level 10 the range is 5.3 to
    // 7.3, which the fork reaches only by growing. Growth starts from the spring's length of 1
    // checked below.
    EXPECT_FALSE(car.forkSlider->IsLimitEnabled());
    EXPECT_NEAR(car.forkSlider->GetLowerLimit(), c.extension - 1.0f, 1e-5f);
    EXPECT_NEAR(car.forkSlider->GetUpperLimit(), c.extension + 1.0f, 1e-5f);
    EXPECT_NEAR(car.forkSlider->GetReferenceAngle(), 0.0f, 1e-6f);
    ASSERT_EQ(car.forkSpring, jointOfType(car.forkBottom, car.forkTop, e_distanceJoint));
    EXPECT_FLOAT_EQ(car.forkSpring->GetLength(), 1.0f);
    EXPECT_NEAR(b2compat::springFrequency(car.forkSpring), c.springHz, 1e-4f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(car.forkSpring), 1.0f);
    EXPECT_NEAR(car.forkSpring->GetLocalAnchorA().x, 0.293195f, 1e-6f);
    EXPECT_NEAR(car.forkSpring->GetLocalAnchorB().y, 0.608375f, 1e-6f);
    auto* hinge = static_cast<b2RevoluteJoint*>(jointOfType(car.forkBottom, car.forkTop, e_revoluteJoint));
    // Only the long fork bends. Its hinge sits half the extension from both centres, the middle of
    // the grown fork.
    EXPECT_EQ(hinge != nullptr, c.hinge);
    if (hinge) {
      EXPECT_NEAR(hinge->GetLocalAnchorA().y, c.extension * 0.5f, 1e-5f);
      EXPECT_NEAR(hinge->GetLocalAnchorB().y, -c.extension * 0.5f, 1e-5f);
      // The bend widens with the level and reaches -25 to 10 degrees at level 10.
      EXPECT_NEAR(hinge->GetLowerLimit(), -25.0f * kDegrees * c.fork / 10.0f, 1e-5f);
      EXPECT_NEAR(hinge->GetUpperLimit(), 10.0f * kDegrees * c.fork / 10.0f, 1e-5f);
      EXPECT_TRUE(hinge->IsLimitEnabled());
    }
    // The front wheel rides on the fork bottom along the fork.
    EXPECT_EQ(car.frontWheelJoint->GetBodyA(), car.forkBottom);
    // The axis is measured in the world from the fork top to the wheel and then turned into the
    // fork bottom's frame, where the joint keeps it.
    b2Vec2 axis = car.frontWheelBody->GetPosition() - car.forkTop->GetPosition();
    axis.Normalize();
    const b2Vec2 local = car.forkBottom->GetLocalVector(axis);
    EXPECT_NEAR(car.frontWheelJoint->GetLocalAxisA().x, local.x, 1e-5f);
    EXPECT_NEAR(car.frontWheelJoint->GetLocalAxisA().y, local.y, 1e-5f);
  }
}

TEST_F(ChopperTest, WheelJointsSpringAndDriveFromTheSuspension) {
  PlayerCarChopperBike& car = chopper(3, 5, 1, 1);
  // The rear wheel's travel leans: one part along x for four along y, scaled to length 1 as the
  // joint stores it.
  b2Vec2 rearAxis(0.25f, 1.0f);
  rearAxis.Normalize();
  EXPECT_EQ(car.rearWheelJoint->GetBodyA(), car.chassisBody);
  EXPECT_NEAR(car.rearWheelJoint->GetLocalAxisA().x, rearAxis.x, 1e-5f);
  EXPECT_NEAR(car.rearWheelJoint->GetLocalAxisA().y, rearAxis.y, 1e-5f);
  for (b2WheelJoint* joint : {car.rearWheelJoint, car.frontWheelJoint}) {
    EXPECT_TRUE(joint->IsMotorEnabled());
    // A motor aimed at speed 0 with a torque of up to 500 holds the wheels still as built, until a
    // pedal call sets new values.
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
    // Suspension 5 raises 4.25 five times by 4 percent, to about 5.17 Hz. Front and rear share the
    // same spring.
    EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), repeatMul(4.25f, 1.04f, 5));
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(joint), repeatMul(0.2f, 1.12f, 5));
  }
  EXPECT_FLOAT_EQ(car.motorSpeed, repeatMul(25.0f, 1.075f, 3));
  // Engine level 3 gives a motor speed of about 31.06, so this value is about 15.53.
  EXPECT_FLOAT_EQ(car.getTuningA(), 0.5f * car.motorSpeed);
  EXPECT_FLOAT_EQ(car.getNitroForceScale(), 46.75f);
  EXPECT_FLOAT_EQ(car.getFactorA(), 1.2f);
  EXPECT_TRUE(car.wantsImpactCallbacks());
}

TEST_F(ChopperTest, TheSissyBarGrowsWithTheSeatAndHangsOnTwoHinges) {
  for (int seat : {1, 10}) {
    SCOPED_TRACE(seat);
    PlayerCarChopperBike& car = chopper(1, 1, seat, 1, seat * 20.0f);
    const float L = car.tuning.seatLength;
    const float e2 = car.tuning.seatExtra;
    EXPECT_NEAR(L, seat == 1 ? 0.0f : 2.11594f, 1e-4f);
    EXPECT_NEAR(spanY(car.seatLower().body).first, -0.81203f, 1e-5f);
    // As with the long fork, the tubes grow toward each other by seatExtra so that they still
    // overlap. At level 10 the centres are 2.11594 apart and the inner ends reach 1.15923 from
    // them, which leaves about 0.2 in common.
    EXPECT_NEAR(spanY(car.seatLower().body).second, e2 + 0.81203f, 1e-5f);
    EXPECT_NEAR(spanY(car.seatUpper().body).first, -0.81203f - e2, 1e-5f);
    EXPECT_NEAR(spanY(car.seatUpper().body).second, 0.81203f, 1e-5f);
    auto* seatHinge = static_cast<b2RevoluteJoint*>(car.seatUpper().joint);
    ASSERT_EQ(seatHinge, jointOfType(car.seatLower().body, car.seatUpper().body, e_revoluteJoint));
    EXPECT_NEAR(seatHinge->GetLocalAnchorA().y, 0.5f * L, 1e-6f);
    EXPECT_NEAR(seatHinge->GetLocalAnchorB().y, -0.5f * L, 1e-6f);
    // The tubes can bend 25 degrees either way against each other, held back by the 5 Hz spring
    // whose anchor lies 1 off the lower tube's axis.
    EXPECT_NEAR(seatHinge->GetUpperLimit(), 0.4363323f, 1e-6f);
    EXPECT_NEAR(seatHinge->GetLowerLimit(), -0.4363323f, 1e-6f);
    auto* spring = static_cast<b2DistanceJoint*>(
        jointOfType(car.seatLower().body, car.seatUpper().body, e_distanceJoint));
    ASSERT_NE(spring, nullptr);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(spring), 5.0f);
    EXPECT_NEAR(spring->GetLocalAnchorA().x, -1.0f, 1e-6f);
    auto* chassisHinge = static_cast<b2RevoluteJoint*>(car.seatLower().joint);
    ASSERT_EQ(chassisHinge, jointOfType(car.chassisBody, car.seatLower().body, e_revoluteJoint));
    EXPECT_TRUE(chassisHinge->IsLimitEnabled());
    // Equal limits lock the bar to the chassis at its angle of 13.3 degrees. The first hit on the
    // bar opens them.
    EXPECT_EQ(chassisHinge->GetLowerLimit(), 0.0f);
    EXPECT_EQ(chassisHinge->GetUpperLimit(), 0.0f);
    EXPECT_NEAR(chassisHinge->GetReferenceAngle(), 0.232799f, 1e-6f);
    EXPECT_NEAR(
        (chassisHinge->GetAnchorA() - (car.chassisBody->GetWorldCenter() + b2Vec2(-1.0997f, 0.05104f))).Length(), 0.0f,
        1e-5f);
    EXPECT_FLOAT_EQ(car.seatDurability, seat / 10.0f * 1.5f + 0.5f);
    EXPECT_FLOAT_EQ(car.seatLower().removeDelay, 3.0f);
    EXPECT_STREQ(car.seatLower().impactSound, "audio/crash02.ogg");
  }
}

TEST_F(ChopperTest, TheRiderLeansWithTheForkAndHoldsTheForkTop) {
  for (int fork : {1, 10}) {
    SCOPED_TRACE(fork);
    PlayerCarChopperBike& car = chopper(1, 1, 1, fork, fork * 20.0f, 0.0f);
    // 1.3261 at fork level 1 and 7.6261 at level 10; the seat and neck angles below grow in
    // proportion to it.
    const float reach = car.tuning.forkReach;
    b2Body* torso = car.rider.body(RiderPart::torso);
    EXPECT_EQ(car.torsoBody, torso);
    EXPECT_NEAR((torso->GetPosition() - b2Vec2(fork * 20.0f - 0.836206f, 3.0f + 1.61089f + 0.3f)).Length(), 0.0f,
                1e-5f);
    const auto* box = static_cast<const b2PolygonShape*>(torso->GetFixtureList()->GetShape());
    float halfWidth = 0.0f;
    for (int i = 0; i < box->m_count; ++i) halfWidth = std::max(halfWidth, std::fabs(box->m_vertices[i].x));
    EXPECT_NEAR(halfWidth, 0.25f, 1e-6f);
    auto* seat = static_cast<b2RevoluteJoint*>(car.rider.seatJoint);
    ASSERT_EQ(seat->GetBodyA(), car.chassisBody);
    // Box2D turns off contacts between two joined bodies unless the joint asks for them, so this
    // flag is what lets the rider rest on the chassis.
    EXPECT_TRUE(seat->GetCollideConnected());
    // The lean is 4.17 degrees at fork level 1 and 23.97 at level 10. Equal limits hold the seat
    // at that angle, and the neck below bends the other way by 4.36 and 25.06 degrees.
    EXPECT_NEAR(seat->GetLowerLimit(), reach * 22.0f / 7.0f * kDegrees, 1e-6f);
    EXPECT_EQ(seat->GetLowerLimit(), seat->GetUpperLimit());
    auto* neck = static_cast<b2RevoluteJoint*>(car.neckJoint);
    EXPECT_NEAR(neck->GetLowerLimit(), -reach * 23.0f / 7.0f * kDegrees, 1e-6f);
    EXPECT_EQ(neck->GetLowerLimit(), neck->GetUpperLimit());
    // The body spring between fixed points.
    auto* body = static_cast<b2DistanceJoint*>(car.torsoSpring);
    EXPECT_EQ(body->GetBodyA(), car.chassisBody);
    EXPECT_NEAR(body->GetLocalAnchorA().x, -1.39388f, 1e-6f);
    EXPECT_NEAR(body->GetLocalAnchorB().y, 0.178528f, 1e-6f);
    EXPECT_NEAR(body->GetLength(), 0.262015f, 1e-6f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(body), 8.0f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(body), 1.0f);
    EXPECT_TRUE(body->GetCollideConnected());
    // The hand on the fork top, its limits stored but off.
    auto* hand = static_cast<b2RevoluteJoint*>(car.rider.handJoint);
    EXPECT_EQ(hand->GetBodyA(), car.rider.body(RiderPart::forearm));
    EXPECT_EQ(hand->GetBodyB(), car.forkTop);
    EXPECT_NEAR(hand->GetLocalAnchorA().x, 0.0257312f, 1e-6f);
    EXPECT_NEAR(hand->GetLocalAnchorB().y, 1.28079f, 1e-6f);
    // The stored range of -110 to -20 degrees comes into force when the rider settles, half a
    // second into the run.
    EXPECT_FALSE(hand->IsLimitEnabled());
    EXPECT_NEAR(hand->GetLowerLimit(), -110.0f * kDegrees, 1e-5f);
    EXPECT_NEAR(hand->GetUpperLimit(), -20.0f * kDegrees, 1e-5f);
    // The foot on a sprung peg.
    auto* foot = static_cast<b2DistanceJoint*>(car.rider.footJoint);
    // The type is checked first because the cast above is not, and a failed ASSERT stops the test
    // before the spring is read. The foot is body A and the chassis body B, an order that code
    // moving the foot between the two anchors depends on.
    ASSERT_EQ(foot->GetType(), e_distanceJoint);
    EXPECT_EQ(foot->GetBodyA(), car.rider.body(RiderPart::foot));
    EXPECT_EQ(foot->GetBodyB(), car.chassisBody);
    EXPECT_NEAR(foot->GetLocalAnchorB().x, 0.391764f, 1e-6f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(foot), 8.0f);
    EXPECT_TRUE(foot->GetCollideConnected());
    // Shoulder, elbow, knee.
    auto* shoulder = static_cast<b2RevoluteJoint*>(
        jointOfType(torso, car.rider.body(RiderPart::upperArm), e_revoluteJoint));
    EXPECT_NEAR(shoulder->GetLowerLimit(), -1.5707964f, 1e-6f);
    EXPECT_NEAR(shoulder->GetUpperLimit(), 3.1415927f, 1e-6f);
    auto* elbow = static_cast<b2RevoluteJoint*>(car.rider.elbowJoint);
    EXPECT_NEAR(elbow->GetLowerLimit(), -70.0f * kDegrees, 1e-5f);
    EXPECT_NEAR(elbow->GetUpperLimit(), 30.0f * kDegrees, 1e-5f);
    auto* knee = static_cast<b2RevoluteJoint*>(
        jointOfType(car.rider.body(RiderPart::thigh), car.rider.body(RiderPart::shin), e_revoluteJoint));
    EXPECT_NEAR(knee->GetLowerLimit(), 75.0f * kDegrees, 1e-5f);
    EXPECT_NEAR(knee->GetUpperLimit(), 160.0f * kDegrees, 1e-5f);
  }
}

}  // namespace
