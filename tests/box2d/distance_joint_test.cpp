// Distance joints from the same inputs Initialize takes: rigid at frequency 0,
// soft above it, switchable both ways; and the rope, which only pulls.
#include <gtest/gtest.h>

#include <cfloat>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

// A 1 kg box under a static anchor, joined at its centre, 2 m apart.
struct Pendulum {
  // The joint is attached at the box's centre, straight below the anchor, so gravity pulls along
  // it and gives the box no turn. Rest length is 2 m, taken from the two anchor points. Frequency
  // 0 builds a rigid joint, anything above it a spring.
  explicit Pendulum(float frequencyHz, b2Vec2 gravity = b2Vec2(0, -10)) : world(gravity) {
    ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
    box = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, -2));
    addBox(box, 0.5f, 0.5f, 1.0f);
    // A box that fell asleep would no longer be solved, and a later change of the joint's
    // frequency or length might then show no effect.
    box->SetSleepingAllowed(false);
    joint = b2compat::createDistanceJoint(world.world(), ground, box, b2Vec2(0, 0),
                                          box->GetPosition(), frequencyHz, 0.7f, false);
  }

  // The cast cuts off a started step, so a run can be up to one step shorter than asked. The
  // pendulum tests read settled positions, where that does not matter.
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) world.step(kStep);
  }

  // The anchor is at the origin, so the box's position vector is as long as the joint.
  float distance() const { return box->GetPosition().Length(); }

  b2compat::World world;
  b2Body* ground = nullptr;
  b2Body* box = nullptr;
  b2DistanceJoint* joint = nullptr;
};

// How far a spring hangs below its rest length: m·g / k with k = m·(2πf)², so the mass cancels
// out. For g = 10 and f = 2 Hz that is 10 / 12.566² ≈ 0.063 m.
constexpr float kSoftSag = 10.0f / ((2.0f * kPi * 2.0f) * (2.0f * kPi * 2.0f));

// Rigid means that the lower and upper length limits coincide at 2 m, leaving no play for gravity
// to use.
TEST(Box2dDistanceJoint, RigidAtZeroFrequency) {
  Pendulum scene(0.0f);
  EXPECT_FLOAT_EQ(scene.joint->GetMinLength(), 2.0f);
  EXPECT_FLOAT_EQ(scene.joint->GetMaxLength(), 2.0f);
  scene.run(2.0f);
  EXPECT_NEAR(scene.distance(), 2.0f, b2_linearSlop);
}

// For a soft joint the limits are moved out of the way, down to the slop and up to FLT_MAX, so the
// spring alone carries the box. It settles at about 2.063 m.
TEST(Box2dDistanceJoint, SoftAboveZeroFrequency) {
  Pendulum scene(2.0f);
  EXPECT_FLOAT_EQ(scene.joint->GetMinLength(), b2_linearSlop);
  EXPECT_EQ(scene.joint->GetMaxLength(), FLT_MAX);
  scene.run(3.0f);
  EXPECT_NEAR(scene.distance(), 2.0f + kSoftSag, 0.002f);
}

TEST(Box2dDistanceJoint, SwitchesBetweenRigidAndSoftBothWays) {
  Pendulum scene(0.0f);
  scene.run(1.0f);
  ASSERT_NEAR(scene.distance(), 2.0f, b2_linearSlop);

  ASSERT_EQ(b2compat::setSpringFrequency(scene.joint, 2.0f), b2compat::Error::none);
  scene.run(3.0f);
  EXPECT_NEAR(scene.distance(), 2.0f + kSoftSag, 0.002f);

  // The box hangs at about 2.063 m at this point. Returning to exactly 2 m shows that the rigid
  // joint takes its stored rest length and not the current distance.
  ASSERT_EQ(b2compat::setSpringFrequency(scene.joint, 0.0f), b2compat::Error::none);
  scene.run(1.0f);
  EXPECT_NEAR(scene.distance(), 2.0f, b2_linearSlop);
  EXPECT_FLOAT_EQ(scene.joint->GetStiffness(), 0.0f);
}

// Both limits have to follow the new length, or the joint would stay at the old one. Starting from
// 2 m, 1.5 pulls the box up and 2.5 lets it down.
TEST(Box2dDistanceJoint, SetLengthMovesARigidJoint) {
  for (const float length : {1.5f, 2.5f}) {
    Pendulum scene(0.0f);
    b2compat::setLength(scene.joint, length);
    EXPECT_FLOAT_EQ(scene.joint->GetMinLength(), length);
    EXPECT_FLOAT_EQ(scene.joint->GetMaxLength(), length);
    scene.run(2.0f);
    EXPECT_NEAR(scene.distance(), length, b2_linearSlop) << "length " << length;
  }
}

// Only the rest length moves; the upper limit must stay open, otherwise the joint would turn
// rigid. The sag depends on the frequency alone, so it is the same as before and the box settles
// at about 1.063 m.
TEST(Box2dDistanceJoint, SetLengthMovesTheRestOfASoftJoint) {
  Pendulum scene(2.0f);
  b2compat::setLength(scene.joint, 1.0f);
  EXPECT_EQ(scene.joint->GetMaxLength(), FLT_MAX);
  scene.run(3.0f);
  EXPECT_NEAR(scene.distance(), 1.0f + kSoftSag, 0.002f);
}

// Both anchors lie on the same point, which gives a length of 0. The joint is still created, with
// the length raised to the linear slop and a working spring.
TEST(Box2dDistanceJoint, ZeroRestLengthBecomesBox2dMinimum) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* a = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  b2Body* b = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  addBox(a, 0.5f, 0.5f, 1.0f);
  addBox(b, 0.5f, 0.5f, 1.0f);
  b2DistanceJoint* joint = b2compat::createDistanceJoint(world.world(), a, b, b2Vec2(0, 0),
                                                         b2Vec2(0, 0), 4.0f, 1.0f, false);
  ASSERT_NE(joint, nullptr);
  EXPECT_FLOAT_EQ(joint->GetLength(), b2_linearSlop);
  EXPECT_GT(joint->GetStiffness(), 0.0f);
}

// A 1 kg box on a 2 m rope from a static anchor.
struct Rope {
  // Takes the start position and gravity separately, so that a test can begin slack or taut and
  // with or without a load.
  Rope(b2Vec2 start, b2Vec2 gravity) : world(gravity) {
    ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
    box = makeBody(world.world(), b2_dynamicBody, start);
    addBox(box, 0.25f, 0.25f, 1.0f);
    box->SetSleepingAllowed(false);
    b2compat::RopeJointDef def;
    def.bodyA = ground;
    def.bodyB = box;
    // Both anchors are set to the body origins, so the rope's length is the distance of the box
    // from (0, 0), which is what the tests measure.
    def.localAnchorA.SetZero();
    def.localAnchorB.SetZero();
    def.maxLength = 2.0f;
    joint = b2compat::createRopeJoint(world.world(), def);
  }

  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) world.step(kStep);
  }

  b2compat::World world;
  b2Body* ground = nullptr;
  b2Body* box = nullptr;
  b2DistanceJoint* joint = nullptr;
};

// At 1 m from the anchor on a 2 m rope with no gravity, nothing may move the box. Any force here
// would mean that the rope acts like a rod or a spring.
TEST(Box2dRope, SlackWhenCloserThanItsLength) {
  Rope scene(b2Vec2(1, 0), b2Vec2(0, 0));
  ASSERT_NE(scene.joint, nullptr);
  scene.run(1.0f);
  EXPECT_NEAR(scene.box->GetPosition().x, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(scene.joint->GetReactionForce(60.0f).Length(), 0.0f);
}

// The box falls freely from (1, 0) until it is 2 m away, near y = -1.73, and swings from there.
// The length is checked rather than the position, because it must hold wherever the swing has got
// to.
TEST(Box2dRope, HoldsTheBodyAtItsLength) {
  Rope scene(b2Vec2(1, 0), b2Vec2(0, -10));
  scene.run(4.0f);
  EXPECT_NEAR(scene.box->GetPosition().Length(), 2.0f, b2_linearSlop);
  EXPECT_GT(scene.joint->GetReactionForce(60.0f).Length(), 0.0f);
}

TEST(Box2dRope, NeverPushes) {
  // Moving straight at the anchor from its full length: nothing slows it.
  Rope scene(b2Vec2(2, 0), b2Vec2(0, 0));
  // Starting exactly at 2 m, 1.5 s at 1 m/s towards the anchor ends at x = 0.5. The velocity must
  // still be -1; the position gets a wider tolerance because run() may leave out a step.
  scene.box->SetLinearVelocity(b2Vec2(-1, 0));
  scene.run(1.5f);
  EXPECT_NEAR(scene.box->GetPosition().x, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(scene.box->GetLinearVelocity().x, -1.0f);
}

}  // namespace
