// The bike rider: seven light bodies at their start places, eleven joints
// with their anchors, reference angles and limits, two zero-length posture
// springs that keep him upright, the quad's differences, and a neck break
// that leaves nothing holding him to the vehicle.
#include <cmath>

#include "bike_test_support.h"
#include "vehicles/core/NeckBreak.h"

using vehicle_test::BikeFixture;
using vehicle_test::jointOfType;
using vehicle_test::Pedal;

namespace {

// Builds bikes and quads in a headless world and holds the rider's bodies, joints and springs
// against tables of expected numbers, then runs the vehicle to see the posture hold and the neck
// break let go. Vehicles come from the fixture's make, which keeps them until tear-down and lets
// several share one world, so tests with more than one place them apart in x. The geometry tests
// read bodies and joints before the world has stepped, since a single step would already move them
// off their start values. The contact and neck tests set the hit themselves instead of staging a
// collision.
constexpr float kEps = 1e-4f;

// Half extents of a box fixture.
b2Vec2 halfSize(b2Body* body) {
  // The cast is valid only for a polygon in the body's first fixture. The head is a circle, so the
  // caller branches away before asking for it.
  const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
  b2Vec2 half(0, 0);
  for (int i = 0; i < box->m_count; ++i) {
    // The largest absolute coordinate is the half extent only while the box is centred on the
    // body's origin; a shifted box would read too large.
    half.x = std::max(half.x, std::fabs(box->m_vertices[i].x));
    half.y = std::max(half.y, std::fabs(box->m_vertices[i].y));
  }
  return half;
}

class BikeRiderTest : public BikeFixture {};

TEST_F(BikeRiderTest, BodiesStartWhereTheRiderSitsWithTheirShapesAndAngles) {
  PlayerCarBikeBase& bike = make(PlayerCarBike::kIndex, 10.0f, 2.0f);
  // With the spawn at (10, 2) and the vehicle raised by 3, this is (9.7, 6.35), so the torso is
  // expected at (9.7, 6.65).
  const b2Vec2 p(10.0f - 0.3f, 2.0f + 3.0f + 1.35f);  // the rider point
  const BikeRider& r = bike.rider;
  b2Body* torso = r.body(RiderPart::torso);
  b2Body* upperArm = r.body(RiderPart::upperArm);
  b2Body* thigh = r.body(RiderPart::thigh);
  b2Body* shin = r.body(RiderPart::shin);
  struct Case {
    RiderPart part;
    b2Vec2 half;  // (radius, 0) for the head
    b2Vec2 at;
    float angle;
  };
  // The limbs below the upper arm and torso are placed by a world point of the part they hang
  // from, read from the built body. A wrong thigh angle therefore shows in the thigh's row, while
  // the shin is still measured against where the thigh really is. The limb angles are whole
  // degrees: 20, 110, 80, -50 and -35.
  const Case cases[] = {
      {RiderPart::torso, {0.3f, 0.3f}, p + b2Vec2(0, 0.3f), 3.14159f},
      {RiderPart::head, {0.33f, 0}, p + b2Vec2(0, 0.9f), 3.14159f},
      {RiderPart::upperArm, {0.1f, 0.25f}, p + b2Vec2(0, 0.3f), 0.3490658f},
      {RiderPart::forearm, {0.1f, 0.3f}, upperArm->GetWorldPoint(b2Vec2(0.3f, -0.25f)), 1.9198622f},
      {RiderPart::thigh, {0.175f, 0.325f}, torso->GetWorldPoint(b2Vec2(-0.22f, 0.4f)), 1.3962634f},
      {RiderPart::shin, {0.175f, 0.325f}, thigh->GetWorldPoint(b2Vec2(-0.325f, -0.2275f)), -0.8726646f},
      {RiderPart::foot, {0.25f, 0.1f}, shin->GetWorldPoint(b2Vec2(0.125f, -0.375f)), -0.6108652f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.part));
    b2Body* body = r.body(c.part);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FALSE(body->IsBullet());
    EXPECT_TRUE(body->IsSleepingAllowed());
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), &bike) << "contacts count as the vehicle's";
    EXPECT_NEAR(body->GetPosition().x, c.at.x, kEps);
    EXPECT_NEAR(body->GetPosition().y, c.at.y, kEps);
    EXPECT_NEAR(body->GetAngle(), c.angle, kEps);
    const b2Fixture* f = body->GetFixtureList();
    // With a single fixture, the density, friction and filter read below speak for the whole body.
    ASSERT_EQ(f->GetNext(), nullptr);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.01f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.75f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x20);
    // Box2D lets two fixtures touch only if each mask accepts the other's category, unless they
    // share a group. This mask lacks 0x20, the rider's own bit, so his parts pass through each
    // other, and it lacks 0x8, the category of the hull and tyres.
    EXPECT_EQ(f->GetFilterData().maskBits, 0xA3C6);
    if (c.part == RiderPart::head) {
      EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.33f);
    } else {
      EXPECT_NEAR(halfSize(body).x, c.half.x, kEps);
      EXPECT_NEAR(halfSize(body).y, c.half.y, kEps);
    }
  }
  EXPECT_EQ(bike.headBody, r.body(RiderPart::head));
  EXPECT_EQ(bike.torsoBody, torso);
}

TEST_F(BikeRiderTest, JointsHoldTheRiderAtSeatGripAndPeg) {
  PlayerCarBikeBase& bike = make(PlayerCarBike::kIndex);
  const BikeRider& r = bike.rider;
  b2Body* chassis = bike.chassisBody;
  auto part = [&](RiderPart which) { return r.body(which); };
  constexpr float kPi = 3.1415927f;
  struct Case {
    const char* name;
    b2Body* a;
    b2Body* b;
    b2Vec2 anchorA;  // NaN x: the same world point as anchor B
    b2Vec2 anchorB;  // NaN x: the same world point as anchor A
    float reference;
    bool limited;
    float lower, upper;
  };
  // NaN is unequal even to itself, so the marker has to be found with isnan; a comparison with ==
  // would never match.
  const float same = std::nanf("");
  // Body order matters, because Box2D measures a joint's angle as B's angle minus A's minus the
  // reference, and swapping the bodies would mirror the limits. The start pose has to lie within
  // them: the knee begins at -0.8727 - 1.3963 + 3.1416 = 0.8727, between 0.5236 and pi, and the
  // elbow begins right on its upper limit of 0.
  const Case cases[] = {
      {"seat", chassis, part(RiderPart::torso), {same, 0}, {0, 0.3f}, kPi, true, -0.4f, 0.4f},
      {"neck", part(RiderPart::torso), part(RiderPart::head), {0, -0.3f}, {0, 0.3f}, 0.0f, true, -0.4f, 0.4f},
      {"shoulder", part(RiderPart::torso), part(RiderPart::upperArm), {0, -0.25f}, {0, 0.25f}, -3.1415875f, true,
       -0.7853982f, kPi},
      {"elbow", part(RiderPart::upperArm), part(RiderPart::forearm), {0, -0.3f}, {0, 0.3f}, 1.5707964f, true,
       -1.5707964f, 0.0f},
      {"grip", part(RiderPart::forearm), chassis, {0.1f, -0.3f}, {same, 0}, 0.0f, false, 0, 0},
      {"hip", part(RiderPart::torso), part(RiderPart::thigh), {0, 0.4f}, {0, 0.325f}, -3.1415875f, true,
       -0.7853982f, 2.268928f},
      {"knee", part(RiderPart::thigh), part(RiderPart::shin), {0, -0.2275f}, {0, 0.325f}, -3.1415875f, true,
       0.5235988f, kPi},
      {"ankle", part(RiderPart::shin), part(RiderPart::foot), {0, -0.325f}, {same, 0}, -3.1415875f, true,
       2.6179938f, 3.4906585f},
      {"peg", part(RiderPart::foot), chassis, {0, 0}, {same, 0}, 0.0f, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The type filter is needed because the chassis and torso, and the torso and head, are also
    // linked by a distance joint. The lookup accepts the bodies either way round, hence the
    // separate check of body A.
    auto* joint = static_cast<b2RevoluteJoint*>(jointOfType(c.a, c.b, e_revoluteJoint));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyA(), c.a) << "body order";
    EXPECT_FALSE(joint->GetCollideConnected());
    EXPECT_FALSE(joint->IsMotorEnabled());
    if (!std::isnan(c.anchorA.x)) {
      EXPECT_NEAR(joint->GetLocalAnchorA().x, c.anchorA.x, kEps);
      EXPECT_NEAR(joint->GetLocalAnchorA().y, c.anchorA.y, kEps);
    }
    if (!std::isnan(c.anchorB.x)) {
      EXPECT_NEAR(joint->GetLocalAnchorB().x, c.anchorB.x, kEps);
      EXPECT_NEAR(joint->GetLocalAnchorB().y, c.anchorB.y, kEps);
    }
    if (std::isnan(c.anchorA.x) || std::isnan(c.anchorB.x)) {
      EXPECT_NEAR((joint->GetAnchorA() - joint->GetAnchorB()).Length(), 0.0f, kEps) << "one world point";
    }
    EXPECT_NEAR(joint->GetReferenceAngle(), c.reference, kEps);
    EXPECT_EQ(joint->IsLimitEnabled(), c.limited);
    if (c.limited) {
      EXPECT_NEAR(joint->GetLowerLimit(), c.lower, kEps);
      EXPECT_NEAR(joint->GetUpperLimit(), c.upper, kEps);
    }
  }
  // The seat sits on the rider point, the three attachments are recorded.
  const b2Vec2 seat = r.seatJoint->GetAnchorA();
  EXPECT_NEAR(seat.x, -0.3f, kEps);
  EXPECT_NEAR(seat.y, 3.0f + 1.35f, kEps);
  EXPECT_EQ(r.seatJoint, jointOfType(chassis, part(RiderPart::torso), e_revoluteJoint));
  EXPECT_EQ(r.handJoint, jointOfType(part(RiderPart::forearm), chassis, e_revoluteJoint));
  EXPECT_EQ(r.footJoint, jointOfType(part(RiderPart::foot), chassis, e_revoluteJoint));
  EXPECT_EQ(bike.neckJoint, jointOfType(part(RiderPart::torso), part(RiderPart::head), e_revoluteJoint));
  // Eleven rider joints and the two wheel joints.
  EXPECT_EQ(vw.world()->GetJointCount(), 13);
}

TEST_F(BikeRiderTest, PostureSpringsPullNothingAtFirstAndKeepHimUpright) {
  vw.addFlatGround();
  PlayerCarBikeBase& bike = make(PlayerCarBike::kIndex);
  struct Case {
    const char* name;
    b2Joint* spring;
    b2Body* lower;
    b2Body* upper;
    float hz, ratio;
  };
  // Damping ratios of 10 and 8 are far above critical damping, so the springs ease him back
  // without swinging.
  const Case cases[] = {
      {"body", bike.torsoSpring, bike.chassisBody, bike.torsoBody, 10.1f, 10.0f},
      {"head", bike.headSpring, bike.torsoBody, bike.headBody, 8.08f, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.spring, nullptr);
    ASSERT_EQ(c.spring->GetType(), e_distanceJoint);
    auto* spring = static_cast<b2DistanceJoint*>(c.spring);
    EXPECT_EQ(spring->GetBodyA(), c.lower);
    EXPECT_EQ(spring->GetBodyB(), c.upper);
    // Zero rest length: Box2D keeps its smallest length, the linear slop.
    EXPECT_LE(spring->GetLength(), b2_linearSlop);
    EXPECT_NEAR((spring->GetAnchorA() - spring->GetAnchorB()).Length(), 0.0f, kEps);
    // The seat and neck pivots lie at (0, 0.3) on the upper body, so this anchor is 0.15 beside
    // the pivot. Any lean then parts the two anchors and the spring pulls back; an anchor on the
    // pivot itself would give no turning force.
    EXPECT_NEAR(spring->GetLocalAnchorB().x, -0.15f, kEps);
    EXPECT_NEAR(spring->GetLocalAnchorB().y, 0.3f, kEps);
    EXPECT_NEAR(b2compat::springFrequency(c.spring), c.hz, 1e-4f);
    EXPECT_NEAR(b2compat::springDampingRatio(c.spring), c.ratio, 1e-4f);
  }
  // Dropped onto the ground and left standing: he stays seated and upright.
  vw.drive(Pedal::none, 4.0);
  EXPECT_FALSE(bike.isCrashed());
  // The torso is built half a turn from the chassis, so that half turn is taken off to make
  // upright zero. The remainder folds whole turns away, and 0.45 leaves a little slack over the
  // joint's limit of 0.4.
  const float lean = std::remainder(bike.torsoBody->GetAngle() - bike.chassisBody->GetAngle() - 3.14159f, 6.2831853f);
  EXPECT_LT(std::fabs(lean), 0.45f) << "within the seat's limits";
  // The lean is relative to the chassis and would also pass on an overturned bike; this height is
  // measured in the world. The built gap is 0.9 - 0.3 = 0.6.
  const b2Vec2 up = bike.headBody->GetPosition() - bike.torsoBody->GetPosition();
  EXPECT_GT(up.y, 0.5f) << "head above the torso";
  for (b2Body* part : bike.rider.bodies) {
    EXPECT_TRUE(std::isfinite(part->GetPosition().x));
    EXPECT_LT((part->GetPosition() - bike.chassisBody->GetPosition()).Length(), 2.5f) << "still on the bike";
  }
}

TEST_F(BikeRiderTest, TheQuadsRiderKeepsHisTorsoToHimself) {
  PlayerCarBikeBase& quad = make(PlayerCarQuadBike::kIndex);
  EXPECT_EQ(quad.torsoBody, nullptr);
  ASSERT_NE(quad.rider.body(RiderPart::torso), nullptr);
  EXPECT_NE(quad.torsoSpring, nullptr) << "the posture springs still hold him";
  // So a hazard on the torso never breaks the quad rider's neck; on the bike it does.
  PlayerCarBikeBase& bike = make(PlayerCarBike::kIndex, 20.0f);
  struct Hazard : PhysicsObject {
    Hazard() : PhysicsObject(64, 5) {}
  } hazard;
  for (PlayerCarBikeBase* car : {&quad, &bike}) {
    // The world does not step here, so only the flag raised by the contact is compared; the break
    // itself waits for the next update.
    car->onContact(&hazard, car->rider.body(RiderPart::torso), nullptr);
  }
  EXPECT_FALSE(quad.headHit);
  EXPECT_TRUE(bike.headHit);
}

TEST_F(BikeRiderTest, ANeckBreakLetsGoOfTheVehicleAndLoosensTheNeck) {
  for (int index : {PlayerCarBike::kIndex, PlayerCarQuadBike::kIndex}) {
    SCOPED_TRACE(index);
    PlayerCarBikeBase& car = make(index, index * 20.0f);
    // Without this the check after the break could pass on a rider who was never attached.
    ASSERT_TRUE(riderHeldToChassis(car));
    car.headHit = true;
    car.update(1.0f / 60.0f);
    EXPECT_TRUE(car.isCrashed());
    EXPECT_FALSE(riderHeldToChassis(car));
    // Box2D frees a joint when it is destroyed, so a pointer left set would dangle; the vehicle
    // has to clear each one it lets go.
    EXPECT_EQ(car.rider.seatJoint, nullptr);
    EXPECT_EQ(car.rider.handJoint, nullptr);
    EXPECT_EQ(car.rider.footJoint, nullptr);
    EXPECT_EQ(car.torsoSpring, nullptr);
    EXPECT_EQ(car.headSpring, nullptr);
    // The neck joint outlives the break. Only its limits change, from the built -0.4 and 0.4.
    auto* neck = static_cast<b2RevoluteJoint*>(car.neckJoint);
    EXPECT_FLOAT_EQ(neck->GetLowerLimit(), NeckBreak::kNeckLower);
    EXPECT_FLOAT_EQ(neck->GetUpperLimit(), NeckBreak::kNeckUpper);
    // The ragdoll keeps its own joints: torso - head, arm, leg.
    EXPECT_NE(jointOfType(car.rider.body(RiderPart::thigh), car.rider.body(RiderPart::shin), e_revoluteJoint),
              nullptr);
  }
}

}  // namespace
