// The mini bike's rider: his start angles and joints, the hand and foot
// pulled onto their chassis points, knee and shoulder kept in range, and a
// neck break that throws him off with a loose elbow.
#include <cmath>

#include "bike_test_support.h"
#include "vehicles/bikes/PlayerCarMiniBike.h"
#include "vehicles/core/NeckBreak.h"

using vehicle_test::BikeFixture;
using vehicle_test::jointOfType;
using vehicle_test::Pedal;

namespace {

// One tolerance serves lengths, joint anchors and angles in radians alike; the torso's mass and
// the springs have their own.
constexpr float kMiniRiderTol = 1e-4f;

// The fixture owns the bike and reaches the rider's joints through it, so a test calls build() or
// spawn() before hinge(), which dereferences the bike.
class MiniBikeRiderTest : public BikeFixture {
 protected:
  // The bike is kept here and vw gets only a raw pointer to it, which TearDown must clear again.
  PlayerCarMiniBike& build(float x = 0.0f, float y = 0.0f) {
    bike = std::make_unique<PlayerCarMiniBike>(&vw.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, y));
    vw.car = bike.get();
    return *bike;
  }
  // On the stage's ground, as a run spawns it.
  PlayerCarMiniBike& spawn() {
    // The ground takes its heights and friction from the stage, and the bike starts at the stage's
    // height for x = 0. build() alone adds no ground.
    vw.addGround([this](float at) { return stage.getHeight(at); }, -40.0f, 1500.0f, 0.5f, stage.getGroundFriction(0));
    return build(0.0f, stage.getHeight(0.0f));
  }
  // Asking for e_revoluteJoint is what makes the static cast valid.
  b2RevoluteJoint* hinge(RiderPart a, RiderPart b) {
    return static_cast<b2RevoluteJoint*>(jointOfType(bike->rider.body(a), bike->rider.body(b), e_revoluteJoint));
  }
  // The raw pointer goes first so that vw never holds a destroyed bike, and the bike goes before
  // the base teardown because it was built on vw.physics.
  void TearDown() override {
    vw.car = nullptr;
    bike.reset();
    BikeFixture::TearDown();
  }
  std::unique_ptr<PlayerCarMiniBike> bike;
};

TEST_F(MiniBikeRiderTest, StartAnglesAndJointsAsSpecified) {
  PlayerCarMiniBike& car = build(0.0f, 0.0f);
  const BikeRider& r = car.rider;
  const b2Vec2 p(-0.4f, 3.0f + 1.5f);  // the rider point
  // The torso's centre lies 0.3 above the rider point, at (-0.4, 4.8). Turned by 2.94159, its seat
  // anchor (0, 0.3) lands near (-0.46, 4.51), about 0.06 from that point.
  EXPECT_NEAR((r.body(RiderPart::torso)->GetPosition() - (p + b2Vec2(0, 0.3f))).Length(), 0.0f, kMiniRiderTol);
  struct Angle {
    RiderPart part;
    float angle;
  };
  // World angles in radians. At about 168.5 degrees the torso is almost upside down in its own
  // frame, which is why its neck anchor has a negative y and its seat anchor a positive one.
  const Angle angles[] = {{RiderPart::torso, 2.94159f},   {RiderPart::head, 2.94159f},
                          {RiderPart::upperArm, 0.1745329f}, {RiderPart::forearm, 1.7453293f},
                          {RiderPart::thigh, 1.7453293f}, {RiderPart::shin, -0.6981317f}};
  for (const Angle& a : angles) EXPECT_NEAR(r.body(a.part)->GetAngle(), a.angle, kMiniRiderTol) << static_cast<int>(a.part);
  b2Body* chassis = car.chassisBody;
  struct Case {
    const char* name;
    b2RevoluteJoint* joint;
    b2Vec2 anchorA, anchorB;
    float reference, lower, upper;
  };
  auto* seat = static_cast<b2RevoluteJoint*>(r.seatJoint);
  // Box2D measures a joint's angle as body B's angle minus body A's minus the reference. The knee
  // starts at -0.6981 - 1.7453 + 3.1416 = 0.698, or 40 degrees, inside its 30 to 90.
  const Case cases[] = {
      {"seat", seat, chassis->GetLocalPoint(p), {0, 0.3f}, 3.1415927f, -0.6f, 0.2f},
      {"neck", hinge(RiderPart::torso, RiderPart::head), {0, -0.3f}, {0, 0.3f}, 0.0872665f, -0.55f, 0.15f},
      // Measured from the turned torso as on the bike (its start pose lies in range).
      {"shoulder", hinge(RiderPart::torso, RiderPart::upperArm), {0, -0.25f}, {0, 0.25f}, -3.1415875f, -0.3490658f,
       0.3490658f},
      {"elbow", hinge(RiderPart::upperArm, RiderPart::forearm), {0, -0.3f}, {0, 0.3f}, 1.0471976f, -0.4363323f,
       0.4363323f},
      {"hip", hinge(RiderPart::torso, RiderPart::thigh), {0.05f, 0.4f}, {0, 0.325f}, -3.1415875f, -0.7853982f,
       2.268928f},
      {"knee", hinge(RiderPart::thigh, RiderPart::shin), {0, -0.2275f}, {0, 0.325f}, -3.1415875f, 0.5235988f,
       1.5707964f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing joint must end the test here, since the next lines dereference it.
    ASSERT_NE(c.joint, nullptr);
    EXPECT_NEAR((c.joint->GetLocalAnchorA() - c.anchorA).Length(), 0.0f, kMiniRiderTol);
    EXPECT_NEAR((c.joint->GetLocalAnchorB() - c.anchorB).Length(), 0.0f, kMiniRiderTol);
    EXPECT_NEAR(c.joint->GetReferenceAngle(), c.reference, kMiniRiderTol);
    EXPECT_TRUE(c.joint->IsLimitEnabled());
    EXPECT_NEAR(c.joint->GetLowerLimit(), c.lower, kMiniRiderTol);
    EXPECT_NEAR(c.joint->GetUpperLimit(), c.upper, kMiniRiderTol);
  }
  EXPECT_EQ(r.elbowJoint, hinge(RiderPart::upperArm, RiderPart::forearm)) << "the elbow is kept";
  // The bike rider's light parts and posture springs.
  for (b2Body* body : r.bodies) EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 0.01f);
  // Mass is density times area, 0.0036 here, so the general tolerance of 1e-4 would be too coarse.
  EXPECT_NEAR(r.body(RiderPart::torso)->GetMass(), 0.01f * 0.6f * 0.6f, 1e-6f);
  EXPECT_NEAR(b2compat::springFrequency(car.torsoSpring), 10.1f, 1e-4f);
  EXPECT_NEAR(b2compat::springDampingRatio(car.torsoSpring), 10.0f, 1e-4f);
  EXPECT_NEAR(b2compat::springFrequency(car.headSpring), 8.08f, 1e-4f);
  EXPECT_NEAR(b2compat::springDampingRatio(car.headSpring), 8.0f, 1e-4f);
  // Box2D may keep a distance joint from being shorter than b2_linearSlop, so a rest length of
  // practically zero is tested against that and not against 0.
  EXPECT_LE(static_cast<b2DistanceJoint*>(car.torsoSpring)->GetLength(), b2_linearSlop);
  EXPECT_EQ(car.torsoBody, r.body(RiderPart::torso));
  EXPECT_EQ(car.neckJoint, hinge(RiderPart::torso, RiderPart::head));
  // Grip and peg start apart: each pulls its point onto a chassis point.
  struct Pull {
    b2Joint* joint;
    b2Body* part;
    b2Vec2 point, target;
  };
  // Both points are in the part's own frame. The hand's lie (0.24, 0.18) apart, a gap of 0.3, and
  // the foot's 0.2, so both pass the 0.15 check below.
  const Pull pulls[] = {{r.handJoint, r.body(RiderPart::forearm), {0.1f, -0.3f}, {-0.14f, -0.48f}},
                        {r.footJoint, r.body(RiderPart::foot), {0, 0}, {0, -0.2f}}};
  for (const Pull& pull : pulls) {
    auto* joint = static_cast<b2RevoluteJoint*>(pull.joint);
    EXPECT_EQ(joint->GetBodyA(), pull.part);
    EXPECT_FALSE(joint->IsLimitEnabled());
    EXPECT_NEAR((joint->GetLocalAnchorA() - pull.point).Length(), 0.0f, kMiniRiderTol);
    EXPECT_NEAR((joint->GetAnchorB() - pull.part->GetWorldPoint(pull.target)).Length(), 0.0f, kMiniRiderTol);
    EXPECT_GT((joint->GetAnchorA() - joint->GetAnchorB()).Length(), 0.15f) << "apart at first";
  }
}

TEST_F(MiniBikeRiderTest, HandAndFootSettleOntoTheirChassisPointsAndTheLimbsStayInRange) {
  PlayerCarMiniBike& car = spawn();
  // One second without a pedal gives the solver time to close the starting gaps of 0.3 and 0.2,
  // and keeps that settling out of the ranges recorded below.
  vw.drive(Pedal::none, 1.0);
  for (b2Joint* joint : {car.rider.handJoint, car.rider.footJoint})
    EXPECT_LT((joint->GetAnchorA() - joint->GetAnchorB()).Length(), 0.02f) << "pulled together";
  b2RevoluteJoint* knee = hinge(RiderPart::thigh, RiderPart::shin);
  b2RevoluteJoint* shoulder = hinge(RiderPart::torso, RiderPart::upperArm);
  // These starting values lie far outside the joints' limits, so the first frame replaces them
  // all.
  float kneeLow = 10.0f, kneeHigh = -10.0f, shoulderLow = 10.0f, shoulderHigh = -10.0f;
  for (int frame = 0; frame < 10 * 60; ++frame) {
    // The pedal is chosen anew for each of the 600 frames, ten seconds in all, from the bike's
    // current state and the stage.
    vw.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
    kneeLow = std::min(kneeLow, knee->GetJointAngle());
    kneeHigh = std::max(kneeHigh, knee->GetJointAngle());
    shoulderLow = std::min(shoulderLow, shoulder->GetJointAngle());
    shoulderHigh = std::max(shoulderHigh, shoulder->GetJointAngle());
  }
  // The limb ranges mean something only if he stayed on the bike and really covered ground, so
  // both are settled first.
  ASSERT_FALSE(car.isCrashed());
  ASSERT_GT(car.chassisBody->GetPosition().x, 30.0f) << "he rode over the hills";
  constexpr float kSlack = 0.03f;  // Box2D's angular slop and a little
  EXPECT_GE(kneeLow, 0.5235988f - kSlack);
  EXPECT_LE(kneeHigh, 1.5707964f + kSlack) << "30 .. 90 degrees, not the bike's 180";
  // The grip pulls the hand to a bar point the arm's limits only just
  // reach, so the shoulder rests up to ten degrees past its upper limit.
  constexpr float kGripSlack = 0.2f;
  // 0.2 radians is about 11.5 degrees, so the shoulder may reach 0.549 at the upper end.
  EXPECT_GE(shoulderLow, -0.3490658f - kGripSlack);
  EXPECT_LE(shoulderHigh, 0.3490658f + kGripSlack);
}

TEST_F(MiniBikeRiderTest, ANeckBreakThrowsHimOffWithALooseElbow) {
  PlayerCarMiniBike& car = build();
  // Being held beforehand is what gives the later check its meaning: the same helper has to change
  // its answer.
  ASSERT_TRUE(riderHeldToChassis(car));
  // The flag is set by hand in place of a real head contact, and a single update has to carry out
  // the whole break.
  car.headHit = true;
  car.update(1.0f / 60.0f);
  EXPECT_TRUE(car.isCrashed());
  EXPECT_FALSE(riderHeldToChassis(car));
  // The rider's and the car's pointers must be null afterwards, so nothing can reach a joint that
  // is gone.
  for (b2Joint* gone : {car.rider.seatJoint, car.rider.handJoint, car.rider.footJoint, car.torsoSpring, car.headSpring})
    EXPECT_EQ(gone, nullptr);
  auto* elbow = static_cast<b2RevoluteJoint*>(car.rider.elbowJoint);
  ASSERT_EQ(elbow, hinge(RiderPart::upperArm, RiderPart::forearm)) << "the elbow stays";
  // The elbow now bends 70 degrees each way, where it was built with 25.
  EXPECT_FLOAT_EQ(elbow->GetLowerLimit(), -1.2217305f);
  EXPECT_FLOAT_EQ(elbow->GetUpperLimit(), 1.2217305f);
  // The neck joint outlives its spring, but its limits are no longer the -0.55 to 0.15 it was
  // built with.
  auto* neck = static_cast<b2RevoluteJoint*>(car.neckJoint);
  EXPECT_FLOAT_EQ(neck->GetLowerLimit(), NeckBreak::kNeckLower);
  EXPECT_FLOAT_EQ(neck->GetUpperLimit(), NeckBreak::kNeckUpper);
}

}  // namespace
