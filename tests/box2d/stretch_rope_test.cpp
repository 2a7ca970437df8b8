// The stretch rope: a rigid rod against pushing, a stiff spring against
// pulling, so its stretch follows the load while other joints stay rigid.
#include <gtest/gtest.h>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

// A box of `mass` kg hanging 2 m under a static point on a stretch rope.
struct HangingBox {
  // Builds the box at rest with its rope just taut: the anchors are 2 m apart, and that distance
  // becomes the rope's length.
  HangingBox(float mass, float stiffness, float damping) : world(b2Vec2(0, -10)) {
    top = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
    box = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, -2));
    addBox(box, 0.5f, 0.5f, mass);  // 1 x 1 m: density = mass
    // Changing gravity does not wake a Box2D body, and a sleeping box would stop following its
    // load.
    box->SetSleepingAllowed(false);
    b2compat::StretchRopeDef def;
    def.initialize(top, box, b2Vec2(0, 0), box->GetPosition());
    def.stiffness = stiffness;
    def.damping = damping;
    rope = b2compat::createStretchRope(world.world(), def);
  }
  void run(float seconds) {
    // The cast drops any fraction of a step, so a run may end one step short of the time asked
    // for.
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) world.step(kStep);
  }
  b2compat::World world;
  b2Body* top = nullptr;
  b2Body* box = nullptr;
  b2DistanceJoint* rope = nullptr;
};

// At rest the pull of the spring equals the weight, so the stretch is m g / k: 1 kg on 400 N/m
// gives 0.025 m, 2 kg gives 0.05 m, and 1 kg on 2000 N/m gives 0.005 m.
TEST(Box2dStretchRope, StretchesByTheLoadOverTheStiffness) {
  struct Case {
    float mass, stiffness;
  };
  for (const Case c : {Case{1.0f, 400.0f}, Case{2.0f, 400.0f}, Case{1.0f, 2000.0f}}) {
    SCOPED_TRACE(c.mass);
    SCOPED_TRACE(c.stiffness);
    HangingBox scene(c.mass, c.stiffness, 20.0f);
    ASSERT_NE(scene.rope, nullptr);
    EXPECT_FLOAT_EQ(scene.rope->GetLength(), 2.0f);
    scene.run(3.0f);
    const float expected = c.mass * 10.0f / c.stiffness;
    // The slop is added because 10% of the smallest stretch is only 0.0005 m, finer than Box2D
    // holds a joint. The stretch is checked as the rope reports it and again from where the box
    // hangs.
    EXPECT_NEAR(b2compat::ropeStretch(scene.rope), expected, 0.1f * expected + b2_linearSlop);
    EXPECT_NEAR(scene.box->GetPosition().y, -2.0f - expected, 0.1f * expected + b2_linearSlop);
  }
}

TEST(Box2dStretchRope, AJoltStretchesItFurtherForAMomentThenItSettles) {
  HangingBox scene(1.0f, 400.0f, 20.0f);
  scene.run(2.0f);
  const float resting = b2compat::ropeStretch(scene.rope);
  scene.box->ApplyLinearImpulseToCenter(b2Vec2(0, -6.0f), true);
  // The peak falls between the blow and the settling, so the largest value over the steps is kept.
  float most = 0.0f;
  for (int i = 0; i < 30; ++i) {
    scene.world.step(kStep);
    most = std::max(most, b2compat::ropeStretch(scene.rope));
  }
  // The impulse gives the 1 kg box 6 m/s. At sqrt(400 / 1) = 20 rad/s that would reach 0.3 m
  // undamped; a damping ratio of 20 / (2 * 20) = 0.5 cuts it to about 0.16 m in theory, still
  // above the margin.
  EXPECT_GT(most, resting + 0.1f) << "a blow pulls it out";
  scene.run(3.0f);
  EXPECT_NEAR(b2compat::ropeStretch(scene.rope), resting, 0.005f) << "and it comes back";
}

TEST(Box2dStretchRope, NeverShortensAndNeverStretchesWhenPushed) {
  // Gravity pushes the box up into the rope: it holds like a rod.
  HangingBox scene(1.0f, 400.0f, 20.0f);
  // Reversed before the first step, so the rope is never pulled out beforehand.
  scene.world.world()->SetGravity(b2Vec2(0, 10));
  scene.run(2.0f);
  EXPECT_NEAR(scene.box->GetPosition().y, -2.0f, b2_linearSlop);
  EXPECT_FLOAT_EQ(b2compat::ropeStretch(scene.rope), 0.0f);
}

TEST(Box2dStretchRope, OptInOnlyARigidJointBesideItStaysRigid) {
  HangingBox scene(1.0f, 400.0f, 20.0f);
  b2Body* other = makeBody(scene.world.world(), b2_dynamicBody, b2Vec2(5, -2));
  addBox(other, 0.5f, 0.5f, 1.0f);
  // Zero frequency and damping ask for a rigid joint. It shares the static body with the rope, so
  // any softness spreading from one joint to the other would show.
  b2DistanceJoint* rigid = b2compat::createDistanceJoint(scene.world.world(), scene.top, other, b2Vec2(0, 0),
                                                         other->GetPosition(), 0.0f, 0.0f, false);
  scene.run(2.0f);
  EXPECT_NEAR((rigid->GetAnchorB() - rigid->GetAnchorA()).Length(), rigid->GetLength(), b2_linearSlop);
  // The expected stretch is 0.025 m, so this bound proves the rope gave way while the rigid joint
  // held.
  EXPECT_GT(b2compat::ropeStretch(scene.rope), 0.02f);
  EXPECT_EQ(b2compat::springFrequency(scene.rope), 0.0f) << "not an adapter spring";
}

TEST(Box2dStretchRope, RefusesWhatItCannotBuild) {
  LogCapture logs;
  b2compat::World world(b2Vec2(0, -10));
  b2Body* a = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  b2Body* b = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, -1));
  b2compat::StretchRopeDef def;
  def.initialize(a, b, a->GetPosition(), b->GetPosition());
  // Each attempt has one thing wrong: zero stiffness, then the same body at both ends, then a
  // world without an adapter. The previous fault is put right each time, so it cannot be the cause
  // of the next refusal.
  def.stiffness = 0.0f;
  EXPECT_EQ(b2compat::createStretchRope(world.world(), def), nullptr);
  def.stiffness = 100.0f;
  def.bodyB = a;
  EXPECT_EQ(b2compat::createStretchRope(world.world(), def), nullptr);
  b2World plain(b2Vec2(0, -10));
  def.bodyB = b;
  EXPECT_EQ(b2compat::createStretchRope(&plain, def), nullptr);
  // One log line per refusal.
  EXPECT_EQ(logs.lines.size(), 3u);
  EXPECT_EQ(world.world()->GetJointCount(), 0);
  EXPECT_FLOAT_EQ(b2compat::ropeStretch(nullptr), 0.0f);
}

}  // namespace
