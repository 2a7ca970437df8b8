// Destroying bodies and joints leaves no spring record behind, and owners
// hear about every joint and fixture that goes with a body.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

// The smallest scene with each way a joint can hang on a body: the chassis is in all three joints,
// the wheel in one. Two of them, the suspension at 4 Hz and the distance joint at 2 Hz, are
// springs that b2compat keeps a record of. The rope is a b2DistanceJoint too but is not counted,
// so the spring count starts at 2 while the joint count is 3.
struct Rig {
  Rig() : world(b2Vec2(0, -10)) {
    ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
    chassis = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 2));
    addBox(chassis, 1.0f, 0.25f, 1.0f);
    wheel = makeBody(world.world(), b2_dynamicBody, b2Vec2(1, 1.5f));
    addCircle(wheel, 0.4f, 1.0f);

    b2compat::WheelJointDef suspension;
    suspension.Initialize(chassis, wheel, wheel->GetPosition(), b2Vec2(0, 1));
    suspension.frequencyHz = 4.0f;
    wheelJoint = b2compat::createWheelJoint(world.world(), suspension);
    spring = b2compat::createDistanceJoint(world.world(), ground, chassis, b2Vec2(0, 4),
                                           chassis->GetPosition(), 2.0f, 0.5f, false);
    b2compat::RopeJointDef tether;
    tether.bodyA = ground;
    tether.bodyB = chassis;
    tether.maxLength = 5.0f;
    rope = b2compat::createRopeJoint(world.world(), tether);
  }

  // Declared first so that it exists before the constructor body fills the pointers below. Those
  // pointers own nothing: bodies and joints belong to the Box2D world and go with it.
  b2compat::World world;
  b2Body* ground = nullptr;
  b2Body* chassis = nullptr;
  b2Body* wheel = nullptr;
  b2WheelJoint* wheelJoint = nullptr;
  b2DistanceJoint* spring = nullptr;
  b2DistanceJoint* rope = nullptr;
};

// All three joints go with the chassis, so the hook must name each of them. The set holds
// addresses only for comparison; the joints behind them are already freed. The fixture count is 1
// because only the chassis's box goes, while the wheel keeps its circle.
TEST(Box2dDestruction, DestroyBodyForgetsItsSpringsAndCallsTheHook) {
  Rig rig;
  std::set<b2Joint*> gone;
  int fixturesGone = 0;
  rig.world.setGoodbyeHook({[&](b2Joint* joint) { gone.insert(joint); },
                            [&](b2Fixture*) { ++fixturesGone; }});
  ASSERT_EQ(rig.world.springCount(), 2u);

  rig.world.world()->DestroyBody(rig.chassis);
  EXPECT_EQ(gone, (std::set<b2Joint*>{rig.wheelJoint, rig.spring, rig.rope}));
  EXPECT_EQ(fixturesGone, 1);
  EXPECT_EQ(rig.world.springCount(), 0u);
  // Stepping on after the loss would show a record that still points at a freed joint.
  for (int i = 0; i < 30; ++i) rig.world.step(kStep);
  EXPECT_EQ(rig.world.world()->GetJointCount(), 0);
}

// A joint destroyed by hand must drop its record without any help from the goodbye hook, which
// stays silent here. The first count is read straight after DestroyJoint, before any step, and
// must already be down from 2 to 1.
TEST(Box2dDestruction, DestroyJointForgetsTheSpring) {
  Rig rig;
  int hookCalls = 0;
  rig.world.setGoodbyeHook({[&](b2Joint*) { ++hookCalls; }, {}});

  rig.world.world()->DestroyJoint(rig.spring);
  EXPECT_EQ(rig.world.springCount(), 1u);
  for (int i = 0; i < 30; ++i) rig.world.step(kStep);
  EXPECT_EQ(hookCalls, 0);  // Box2D says goodbye only for joints taken with a body

  rig.world.world()->DestroyJoint(rig.wheelJoint);
  rig.world.step(kStep);
  EXPECT_EQ(rig.world.springCount(), 0u);
}

// Box2D reuses a destroyed joint's memory for the next one of its size; a new
// joint there must not inherit the old spring.
TEST(Box2dDestruction, ANewJointInAFreedSlotIsNotASpring) {
  Rig rig;
  // Kept only to compare addresses with the next joint, never to be read through.
  b2Joint* freed = rig.spring;
  rig.world.world()->DestroyJoint(rig.spring);
  b2DistanceJointDef plain;
  plain.Initialize(rig.ground, rig.wheel, b2Vec2(0, 0), rig.wheel->GetPosition());
  // An odd value that serves as a marker. If the old 2 Hz record still matched this address, the
  // step would retune the joint and the marker would be gone.
  plain.stiffness = 123.0f;
  auto* joint = static_cast<b2DistanceJoint*>(rig.world.world()->CreateJoint(&plain));
  ASSERT_EQ(joint, freed) << "the allocator no longer reuses the slot; this test needs a new trap";

  LogCapture log;
  rig.world.step(kStep);
  EXPECT_FLOAT_EQ(joint->GetStiffness(), 123.0f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 0.0f);
  // The plain joint reads as 0 Hz, and an attempt to tune it is refused. The single log line
  // covers the step, the query and this refusal together.
  EXPECT_EQ(b2compat::setSpringFrequency(joint, 3.0f), b2compat::Error::notASpring);
  EXPECT_EQ(log.lines.size(), 1u);
  // What is left is the suspension; the plain joint added nothing.
  EXPECT_EQ(rig.world.springCount(), 1u);
}

// The other way round: a spring made in the slot of a plain joint that a
// step has already passed is a spring from its first step on.
TEST(Box2dDestruction, ASpringInAPlainJointsFreedSlotIsASpring) {
  Rig rig;
  b2DistanceJointDef plainDef;
  plainDef.Initialize(rig.ground, rig.wheel, b2Vec2(0, 0), rig.wheel->GetPosition());
  b2Joint* plain = rig.world.world()->CreateJoint(&plainDef);
  // This step lets the world see the plain joint at this address, so anything it remembered about
  // the address would be stale when the spring arrives there.
  rig.world.step(kStep);
  rig.world.world()->DestroyJoint(plain);
  b2DistanceJoint* spring = b2compat::createDistanceJoint(rig.world.world(), rig.ground, rig.wheel, b2Vec2(0, 0),
                                                          rig.wheel->GetPosition(), 3.0f, 0.5f, false);
  ASSERT_EQ(static_cast<b2Joint*>(spring), plain) << "the allocator no longer reuses the slot; this test needs a new trap";

  for (int i = 0; i < 3; ++i) rig.world.step(kStep);
  // The suspension, the rig's own distance spring and the new one. The stiffness below must be
  // above zero as well, since a record without stiffness would not act as a spring.
  EXPECT_EQ(rig.world.springCount(), 3u);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(spring), 3.0f);
  EXPECT_GT(spring->GetStiffness(), 0.0f);
}

// The rig sits on the heap so that the test chooses the moment it dies. The hook must stay silent
// then, as owners may already be half gone when their world is torn down. The raw pointer has to
// be fetched before the reset and serves afterwards only as a lookup key: find() must no longer
// know it.
TEST(Box2dDestruction, DestroyingTheWorldWithLiveSpringsIsClean) {
  auto rig = std::make_unique<Rig>();
  bool called = false;
  rig->world.setGoodbyeHook({[&](b2Joint*) { called = true; }, {}});
  rig->world.step(kStep);
  const b2World* raw = rig->world.world();
  rig.reset();
  EXPECT_FALSE(called);
  EXPECT_EQ(b2compat::World::find(raw), nullptr);
}

}  // namespace
