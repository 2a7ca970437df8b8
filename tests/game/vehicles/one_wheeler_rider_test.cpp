// The one-wheeler's standing rider: his heavier parts where they start, a
// rigid rod and a slack rope in place of the seat, the body spring, the
// joints' anchors and limits, the locked ankle, the one-way neck, and a neck
// break that lets go of everything holding him.
#include <cmath>

#include "bike_test_support.h"
#include "vehicles/bikes/PlayerCarOneWheeler.h"
#include "vehicles/core/NeckBreak.h"

using vehicle_test::BikeFixture;
using vehicle_test::jointOfType;
using vehicle_test::jointsBetween;
using vehicle_test::Pedal;

namespace {

constexpr float kRiderTol = 1e-4f;

class OneWheelerRiderTest : public BikeFixture {
 protected:
  // The world gets a plain pointer to the new car so that its steps and drives reach it; the
  // fixture keeps the ownership. part() reads the same member, so build() has to come first in
  // each test.
  PlayerCarOneWheeler& build(float x = 0.0f, float y = 0.0f) {
    car = std::make_unique<PlayerCarOneWheeler>(&vw.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, y));
    vw.car = car.get();
    return *car;
  }
  b2Body* part(RiderPart which) const { return car->rider.body(which); }
  // The cast is sound because the lookup asks for revolute joints. A pair without one yields null,
  // which the check for the absent seat hinge relies on.
  b2RevoluteJoint* hinge(b2Body* a, b2Body* b) const {
    return static_cast<b2RevoluteJoint*>(jointOfType(a, b, e_revoluteJoint));
  }
  // The world's pointer is cleared first and the car destroyed next, both before the base class
  // takes its own setup down.
  void TearDown() override {
    vw.car = nullptr;
    car.reset();
    BikeFixture::TearDown();
  }
  std::unique_ptr<PlayerCarOneWheeler> car;
};

TEST_F(OneWheelerRiderTest, PartsStartStandingAndWeighEightTimesTheBikeRiders) {
  PlayerCarOneWheeler& one = build(1.0f, 0.0f);
  // The rider's reference point: 0.2 behind the start and 1.85 above the usual 3, here (0.8,
  // 4.85).
  const b2Vec2 p(1.0f - 0.2f, 3.0f + 1.85f);
  b2Body* torso = part(RiderPart::torso);
  b2Body* upperArm = part(RiderPart::upperArm);
  b2Body* thigh = part(RiderPart::thigh);
  b2Body* shin = part(RiderPart::shin);
  struct Case {
    RiderPart which;
    b2Vec2 at;
    float angle;
  };
  // The limbs form a chain: each is placed by a point on the part before it, so a misplaced torso
  // would shift what hangs on it. The torso is turned by half a circle, so its local -y points up:
  // local (-0.1, 0.7) puts the thigh 0.1 ahead of and 0.7 below the torso, at (0.9, 4.45).
  const Case cases[] = {
      {RiderPart::torso, p + b2Vec2(0, 0.3f), 3.14159f},
      {RiderPart::head, p + b2Vec2(0, 0.9f), 3.14159f},
      {RiderPart::upperArm, torso->GetPosition(), 0.1745329f},
      {RiderPart::forearm, upperArm->GetWorldPoint(b2Vec2(0.75f, -0.25f)), 1.9198622f},
      {RiderPart::thigh, torso->GetWorldPoint(b2Vec2(-0.1f, 0.7f)), 0.0872665f},
      {RiderPart::shin, thigh->GetWorldPoint(b2Vec2(-0.125f, -0.2925f)), -0.0872665f},
      {RiderPart::foot, shin->GetWorldPoint(b2Vec2(0.125f, -0.475f)), -1.5707964f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.which));
    b2Body* body = part(c.which);
    EXPECT_NEAR((body->GetPosition() - c.at).Length(), 0.0f, kRiderTol);
    EXPECT_NEAR(body->GetAngle(), c.angle, kRiderTol);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 0.08f);
  }
  EXPECT_NEAR(torso->GetMass(), 0.08f * 0.6f * 0.6f, 1e-6f);
  EXPECT_EQ(one.torsoBody, torso);
  EXPECT_EQ(one.headBody, part(RiderPart::head));
}

TEST_F(OneWheelerRiderTest, JointsAnchorsReferencesAndLimits) {
  PlayerCarOneWheeler& one = build();
  b2Body* chassis = one.chassisBody;
  struct Case {
    const char* name;
    b2RevoluteJoint* joint;
    b2Vec2 anchorA, anchorB;
    float reference;
    bool limited;
    float lower, upper;
  };
  // Marks an anchor that has no fixed local value. Such joints are checked for both anchors
  // meeting at one world point instead.
  const float free = std::nanf("");
  // The references fit the starting angles, so no joint begins outside its limits. The hip starts
  // at 0.08727 - 3.14159 + 3.14159, about 0.087; the knee at -0.0873 - 0.0873 = -0.175, inside
  // -1.396 to -0.087; the ankle at -1.5708 + 0.0873 + 1.4835 = 0, its single allowed angle.
  const Case cases[] = {
      {"neck", static_cast<b2RevoluteJoint*>(one.neckJoint), {0, -0.3f}, {0, 0.3f}, 0.0f, true, -0.4f, 0.0f},
      {"shoulder", hinge(part(RiderPart::torso), part(RiderPart::upperArm)), {0, -0.25f}, {0, 0.25f}, 0.0f, true,
       -4.1887903f, 0.0872665f},
      {"elbow", hinge(part(RiderPart::upperArm), part(RiderPart::forearm)), {0, -0.3f}, {0, 0.3f}, 0.0f, true,
       0.1745329f, 2.0943952f},
      {"hand grip", hinge(part(RiderPart::forearm), chassis), {0.1f, -0.3f},
       chassis->GetLocalPoint(part(RiderPart::forearm)->GetWorldPoint(b2Vec2(0.1f, -0.1f))), 0.0f, false, 0, 0},
      {"hip", hinge(part(RiderPart::torso), part(RiderPart::thigh)), {0, 0.4f}, {0, 0.325f}, -3.1415875f, true,
       -0.7853982f, 2.268928f},
      {"knee", hinge(part(RiderPart::thigh), part(RiderPart::shin)), {0, -0.2275f}, {0, 0.325f}, 0.0f, true,
       -1.3962634f, -0.0872665f},
      // Locked at the angle the foot is made at (-85 degrees to the shin).
      {"ankle", hinge(part(RiderPart::shin), part(RiderPart::foot)), {0, -0.325f}, {free, 0}, -1.4835299f, true,
       0.0f, 0.0f},
      {"foot peg", hinge(part(RiderPart::foot), chassis), {0, 0}, {free, 0}, 0.0f, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.joint, nullptr);
    EXPECT_NEAR((c.joint->GetLocalAnchorA() - c.anchorA).Length(), 0.0f, kRiderTol);
    if (std::isnan(c.anchorB.x))
      EXPECT_NEAR((c.joint->GetAnchorA() - c.joint->GetAnchorB()).Length(), 0.0f, kRiderTol) << "one world point";
    else
      EXPECT_NEAR((c.joint->GetLocalAnchorB() - c.anchorB).Length(), 0.0f, kRiderTol);
    EXPECT_NEAR(c.joint->GetReferenceAngle(), c.reference, kRiderTol);
    EXPECT_EQ(c.joint->IsLimitEnabled(), c.limited);
    // The zeros in rows without limits are mere fillers and are not compared.
    if (c.limited) {
      EXPECT_NEAR(c.joint->GetLowerLimit(), c.lower, kRiderTol);
      EXPECT_NEAR(c.joint->GetUpperLimit(), c.upper, kRiderTol);
    }
  }
  // The rider's own pointers have to name these very joints, because a neck break lets go of him
  // through them.
  EXPECT_EQ(one.rider.handJoint, hinge(part(RiderPart::forearm), chassis));
  EXPECT_EQ(one.rider.footJoint, hinge(part(RiderPart::foot), chassis));
  // The grip's anchors start 0.2 apart along the forearm.
  auto* grip = static_cast<b2RevoluteJoint*>(one.rider.handJoint);
  EXPECT_NEAR((grip->GetAnchorA() - grip->GetAnchorB()).Length(), 0.2f, kRiderTol);
  // No seat hinge: the torso hangs on distance joints only.
  EXPECT_EQ(hinge(chassis, part(RiderPart::torso)), nullptr);
}

TEST_F(OneWheelerRiderTest, RodRopeAndSpringsHoldTheTorso) {
  PlayerCarOneWheeler& one = build();
  b2Body* chassis = one.chassisBody;
  b2Body* torso = part(RiderPart::torso);
  // The seat slot holds a general joint pointer, and for this rider it is a distance joint rather
  // than a hinge; the type is checked below.
  auto* rod = static_cast<b2DistanceJoint*>(one.rider.seatJoint);
  b2DistanceJoint* rope = one.rider.seatRope;
  ASSERT_TRUE(rod && rope);
  EXPECT_EQ(rod->GetType(), e_distanceJoint);
  EXPECT_EQ(rod->GetBodyA(), chassis);
  EXPECT_EQ(rod->GetBodyB(), torso);
  EXPECT_NEAR((rod->GetAnchorA() - chassis->GetWorldCenter()).Length(), 0.0f, kRiderTol);
  EXPECT_NEAR((rod->GetAnchorB() - torso->GetWorldCenter()).Length(), 0.0f, kRiderTol);
  EXPECT_NEAR(rod->GetLength(), (torso->GetWorldCenter() - chassis->GetWorldCenter()).Length(), kRiderTol);
  // Equal minimum and maximum lengths make a distance joint a rod. The rope uses the same joint
  // type with a maximum of 2.0 and practically no minimum, so it can pull but not push.
  EXPECT_FLOAT_EQ(rod->GetMinLength(), rod->GetMaxLength()) << "rigid";
  EXPECT_FLOAT_EQ(b2compat::springFrequency(rod), 0.0f);
  EXPECT_NEAR((rope->GetLocalAnchorA() - (chassis->GetLocalCenter() + b2Vec2(-2.0f, 2.0f))).Length(), 0.0f,
              kRiderTol);
  EXPECT_FLOAT_EQ(rope->GetMaxLength(), 2.0f);
  EXPECT_LE(rope->GetMinLength(), b2_linearSlop) << "no lower limit (Box2D keeps its slop)";
  EXPECT_LT((rope->GetAnchorA() - rope->GetAnchorB()).Length(), 2.0f) << "slack at creation";

  struct Spring {
    const char* name;
    b2Joint* joint;
    b2Body* a;
    b2Body* b;
    b2Vec2 anchorA, anchorB;
    float hz, ratio;
    bool zeroLength;
  };
  // The head spring sits 0.15 beside the neck hinge at the same height, which gives it a lever:
  // both its anchors start at one point, and bending the neck draws them apart. Its damping ratio
  // of 8 is far above critical, so the head creeps back without swinging.
  const Spring springs[] = {
      {"body", one.torsoSpring, chassis, torso, {0.5f, 0.7f}, {0, 0}, 5.1f, 1.0f, false},
      {"head", one.headSpring, torso, one.headBody, {-0.15f, -0.3f}, {-0.15f, 0.3f}, 8.08f, 8.0f, true},
  };
  for (const Spring& s : springs) {
    SCOPED_TRACE(s.name);
    auto* spring = static_cast<b2DistanceJoint*>(s.joint);
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->GetBodyA(), s.a);
    EXPECT_EQ(spring->GetBodyB(), s.b);
    EXPECT_NEAR((spring->GetLocalAnchorA() - s.anchorA).Length(), 0.0f, kRiderTol);
    EXPECT_NEAR((spring->GetLocalAnchorB() - s.anchorB).Length(), 0.0f, kRiderTol);
    EXPECT_NEAR(b2compat::springFrequency(spring), s.hz, 1e-4f);
    EXPECT_NEAR(b2compat::springDampingRatio(spring), s.ratio, 1e-4f);
    const float distance = (spring->GetAnchorA() - spring->GetAnchorB()).Length();
    if (s.zeroLength)
      EXPECT_LE(spring->GetLength(), b2_linearSlop);
    else
      EXPECT_NEAR(spring->GetLength(), distance, kRiderTol) << "its length at creation, not zero";
    // Box2D applies a distance joint's stiffness while the minimum is below the maximum; with
    // equal limits the joint would be rigid and the frequency would mean nothing.
    EXPECT_GT(spring->GetMaxLength(), spring->GetMinLength()) << "soft";
  }
}

TEST_F(OneWheelerRiderTest, TheRopeIsSlackUntilTautAndTheRodKeepsItsLength) {
  // Without gravity and with the chassis made static, the rider's joints are all that can change
  // his motion.
  vw.world()->SetGravity(b2Vec2(0, 0));
  PlayerCarOneWheeler& one = build();
  one.chassisBody->SetType(b2_staticBody);
  auto* rod = static_cast<b2DistanceJoint*>(one.rider.seatJoint);
  b2DistanceJoint* rope = one.rider.seatRope;
  const float rodLength = rod->GetLength();
  // Thrown away from the rope's point: the rod alone holds him, the rope stays slack.
  for (b2Body* body : one.rider.bodies) body->SetLinearVelocity(b2Vec2(2.0f, -2.0f));
  for (int i = 0; i < 30; ++i) {
    vw.step();
    EXPECT_NEAR((rod->GetAnchorA() - rod->GetAnchorB()).Length(), rodLength, 0.02f);
  }
  // Without the rod and what else held him, only the rope stops him, at 2.0.
  for (b2Joint** held : {&one.rider.seatJoint, &one.torsoSpring, &one.rider.handJoint, &one.rider.footJoint}) {
    vw.world()->DestroyJoint(*held);
    *held = nullptr;
  }
  b2Body* torso = part(RiderPart::torso);
  const b2Vec2 away = torso->GetWorldCenter() - rope->GetAnchorA();
  // A copy is normalised, because the full vector is still needed for the length check below.
  b2Vec2 push = away;
  push.Normalize();
  // All parts get the same velocity, so the limbs do not tug at the torso and a change in its
  // speed can be put down to the rope.
  for (b2Body* body : one.rider.bodies) body->SetLinearVelocity(3.0f * push);
  ASSERT_LT(away.Length(), 2.0f) << "slack at first";
  float longest = 0.0f;
  bool sawFreeFlight = false;
  for (int i = 0; i < 90; ++i) {
    const b2Vec2 before = torso->GetLinearVelocity();
    vw.step();
    const float length = (rope->GetAnchorA() - rope->GetAnchorB()).Length();
    // Free flight is accepted well short of 2.0, so a step in which the rope has just caught him
    // cannot count as slack.
    if (length < 1.9f && (torso->GetLinearVelocity() - before).Length() < 0.05f) sawFreeFlight = true;
    longest = std::max(longest, length);
  }
  EXPECT_TRUE(sawFreeFlight) << "no pull while slack";
  // Both bounds are needed: above 1.95 proves that he reached the rope's end, below 2.05 that it
  // stopped him there.
  EXPECT_GT(longest, 1.95f);
  EXPECT_LT(longest, 2.05f) << "taut at its length";
}

TEST_F(OneWheelerRiderTest, TheAnkleIsLockedAndTheNeckBendsOneWay) {
  vw.addFlatGround();
  PlayerCarOneWheeler& one = build();
  b2RevoluteJoint* ankle = hinge(part(RiderPart::shin), part(RiderPart::foot));
  auto* neck = static_cast<b2RevoluteJoint*>(one.neckJoint);
  vw.drive(Pedal::none, 1.0);
  const float settled = ankle->GetJointAngle();
  // The starting values lie outside the possible range, so the first frame replaces both.
  float neckLow = 10.0f, neckHigh = -10.0f;
  std::vector<float> ankleDrift;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    // Two rounds of three seconds: 120 frames of gas, then 60 of brake, to throw the rider both
    // ways.
    vw.drive(frame % 180 < 120 ? Pedal::gas : Pedal::brake, 1.0 / 60.0);
    ankleDrift.push_back(std::fabs(ankle->GetJointAngle() - settled));
    neckLow = std::min(neckLow, neck->GetJointAngle());
    neckHigh = std::max(neckHigh, neck->GetJointAngle());
  }
  // A crash would give the neck other limits and let go of the rider, so the checks below make
  // sense only for a ride without one.
  ASSERT_FALSE(one.isCrashed());
  EXPECT_LT(std::fabs(settled), 0.05f) << "locked at its reference";
  // The light foot gives a little under a hard lurch, then snaps back.
  std::sort(ankleDrift.begin(), ankleDrift.end());
  // With 360 samples this is index 342 of the sorted list, so 17 larger ones are let through. A
  // plain maximum would fail on a single lurch.
  EXPECT_LT(ankleDrift[ankleDrift.size() * 95 / 100], 0.2f) << "the foot keeps its angle to the shin";
  EXPECT_GE(neckLow, -0.4f - 0.05f);
  EXPECT_LE(neckHigh, 0.0f + 0.05f) << "forward only";
}

TEST_F(OneWheelerRiderTest, ANeckBreakLetsGoOfEverythingThatHeldHim) {
  PlayerCarOneWheeler& one = build();
  b2Body* chassis = one.chassisBody;
  const int before = vw.world()->GetJointCount();
  struct Hazard : PhysicsObject {
    Hazard() : PhysicsObject(64, 5) {}
  } hazard;
  // The contact merely notes the hit; the joints are taken apart in the next update. Box2D forbids
  // destroying joints inside a contact callback, as the world is locked during its step.
  one.onContact(&hazard, one.headBody, nullptr);
  ASSERT_TRUE(one.headHit);
  one.update(1.0f / 60.0f);
  EXPECT_TRUE(one.isCrashed());
  EXPECT_EQ(vw.world()->GetJointCount(), before - 6) << "body and head springs, rod, rope, grip and peg";
  for (b2Joint* gone : {one.headSpring, one.torsoSpring, one.rider.seatJoint, static_cast<b2Joint*>(one.rider.seatRope),
                        one.rider.handJoint, one.rider.footJoint})
    EXPECT_EQ(gone, nullptr);
  for (b2Body* body : one.rider.bodies) EXPECT_TRUE(jointsBetween(chassis, body).empty());
  // The neck hinge itself survives the break and merely takes new limits, so the head stays on the
  // torso.
  auto* neck = static_cast<b2RevoluteJoint*>(one.neckJoint);
  EXPECT_FLOAT_EQ(neck->GetLowerLimit(), NeckBreak::kNeckLower);
  EXPECT_FLOAT_EQ(neck->GetUpperLimit(), NeckBreak::kNeckUpper);
  // A second hit after the crash does nothing more.
  one.onContact(&hazard, one.headBody, nullptr);
  // Once crashed, the contact does not raise the flag again, so the next update has nothing left
  // to destroy and the joint count stays the same.
  EXPECT_FALSE(one.headHit);
  one.update(1.0f / 60.0f);
  EXPECT_EQ(vw.world()->GetJointCount(), before - 6);
  // Crashed: no balance and no motor, only the damping.
  one.wheelJoint->SetMaxMotorTorque(0.0f);
  one.update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(one.wheelJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(one.chassisBody->GetAngularDamping(), 52.0f);
}

}  // namespace
