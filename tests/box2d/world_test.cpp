// The adapter finds itself from the b2World the game passes around, and a
// world made without it is refused.
#include <gtest/gtest.h>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

// Two worlds live at once, so a lookup that returned merely the latest adapter would fail. A null
// world finds none.
TEST(Box2dWorld, FindsItsAdapterFromTheBox2dWorld) {
  b2compat::World first(b2Vec2(0, -10));
  b2compat::World second(b2Vec2(0, -10));
  EXPECT_EQ(b2compat::World::find(first.world()), &first);
  EXPECT_EQ(b2compat::World::find(second.world()), &second);
  EXPECT_EQ(b2compat::World::find(nullptr), nullptr);
}

// With steps of 1/60 s the formula gives a fall of 5.083 m, against 5.0 m in continuous motion, so
// the 0.001 tolerance tells the two apart.
TEST(Box2dWorld, StepMovesBodiesLikeBox2d) {
  b2compat::World world(b2Vec2(0, -10));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  addCircle(body, 0.5f, 1.0f);
  for (int i = 0; i < 60; ++i) world.step(kStep);
  // Box2D integrates velocity first: after n steps y = -g h^2 n (n + 1) / 2.
  EXPECT_NEAR(body->GetPosition().y, -10.0f * kStep * kStep * 60.0f * 61.0f / 2.0f, 1e-3f);
}

// In a debug build the call must die with a message naming the adapter class, and it runs in a
// child process. With NDEBUG the same statement runs in place and has to return null.
TEST(Box2dWorldDeathTest, JointsInAForeignWorldAreRefused) {
  b2World foreign(b2Vec2(0, -10));
  b2Body* a = makeBody(&foreign, b2_staticBody, b2Vec2(0, 0));
  b2Body* b = makeBody(&foreign, b2_dynamicBody, b2Vec2(0, -1));
  addCircle(b, 0.5f, 1.0f);
  LogCapture log;
  EXPECT_DEBUG_DEATH(
      {
        EXPECT_EQ(b2compat::createDistanceJoint(&foreign, a, b, b2Vec2(0, 0), b2Vec2(0, -1), 1.0f,
                                                0.5f, false),
                  nullptr);
      },
      "b2compat::World");
  // Counts in the release case above all: there the refused call ran on this very world.
  EXPECT_EQ(foreign.GetJointCount(), 0);
}

TEST(Box2dWorld, JointsNeedTwoDifferentBodies) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  LogCapture log;
  // Three ways to lack a pair: the same body twice, a definition left as constructed, and a null
  // first body.
  b2compat::WheelJointDef wheel;
  wheel.bodyA = body;
  wheel.bodyB = body;
  EXPECT_EQ(b2compat::createWheelJoint(world.world(), wheel), nullptr);
  EXPECT_EQ(b2compat::createRopeJoint(world.world(), b2compat::RopeJointDef{}), nullptr);
  EXPECT_EQ(b2compat::createDistanceJoint(world.world(), nullptr, body, b2Vec2(0, 0),
                                          b2Vec2(1, 0), 0.0f, 0.0f, false),
            nullptr);
  // Each refusal logs one line, and none leaves a joint behind.
  EXPECT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(world.world()->GetJointCount(), 0);
}

}  // namespace
