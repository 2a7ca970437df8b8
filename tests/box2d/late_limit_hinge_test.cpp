// Hinges whose limit acts only once reached: a hard knock bends them past the
// limit within the step (as Box2D 2.2 did), the limit then pulls them back and
// holds them; plain hinges keep Box2D 2.4's exact stop.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

constexpr float kLimit = 0.05f;

// Held at a limit: Box2D's position correction leaves up to its angular slop
// past it, as 2.2 did.
void expectHeldAt(float bent, float limit, const char* what) {
  EXPECT_GE(bent, limit - 0.01f) << what;
  EXPECT_LE(bent, limit + b2_angularSlop + 0.005f) << what;
}

// A light upright arm hinged at its foot to the ground.
struct Arm {
  explicit Arm(bool lateLimit, b2Vec2 gravity = b2Vec2(0, 0)) : world(gravity) {
    ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
    arm = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0.425f));
    addBox(arm, 0.225f, 0.425f, 0.2f);
    b2compat::RevoluteJointDef def;
    def.Initialize(ground, arm, b2Vec2(0, 0));
    def.enableLimit = true;
    def.lowerAngle = -kLimit;
    def.upperAngle = kLimit;
    def.lateLimit = lateLimit;
    hinge = b2compat::createRevoluteJoint(world.world(), def);
  }
  void knock(float angularVelocity) {
    arm->SetAngularVelocity(angularVelocity);
    arm->SetLinearVelocity(b2Vec2(-0.425f * angularVelocity, 0));
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.step(kStep, 8, 3);
  }

  b2compat::World world;
  b2Body* ground = nullptr;
  b2Body* arm = nullptr;
  b2RevoluteJoint* hinge = nullptr;
};

TEST(LateLimitHinge, AHardKnockPassesTheLimitWithinTheStepOnlyWhenAskedFor) {
  const struct {
    bool lateLimit;
    float knock;  // rad/s, both directions
    float firstStepAtLeast;
    float firstStepAtMost;
  } cases[] = {
      {false, 30.0f, 0.0f, kLimit + b2_angularSlop},  // 2.4 stops it at the limit
      {true, 30.0f, 0.3f, 0.6f},                      // about one step's swing of 0.5 rad
      {true, 1.5f, 0.0f, kLimit + b2_angularSlop},    // a soft push stays near the limit
  };
  for (const auto& c : cases) {
    for (const float sign : {1.0f, -1.0f}) {
      Arm rig(c.lateLimit);
      ASSERT_NE(rig.hinge, nullptr);
      rig.knock(sign * c.knock);
      rig.step();
      const float bent = sign * rig.hinge->GetJointAngle();
      EXPECT_GE(bent, c.firstStepAtLeast) << c.lateLimit << " " << c.knock << " " << sign;
      EXPECT_LE(bent, c.firstStepAtMost) << c.lateLimit << " " << c.knock << " " << sign;
      // Pulled back within the limits and kept there.
      for (int i = 0; i < 60; ++i) {
        rig.step();
        if (i < 10) continue;
        EXPECT_LE(std::fabs(rig.hinge->GetJointAngle()), kLimit + b2_angularSlop + 0.005f) << i;
      }
    }
  }
}

TEST(LateLimitHinge, HoldsALeaningArmUnderGravityOnEitherSide) {
  // Tipped over at the start, the arm leans on its limit and stays there.
  for (const float side : {1.0f, -1.0f}) {
    Arm rig(true, b2Vec2(0, -10));
    rig.knock(side * 0.5f);
    rig.step(180);
    expectHeldAt(side * rig.hinge->GetJointAngle(), kLimit, side > 0 ? "leaning left" : "leaning right");
    float lower = 0.0f;
    float upper = 0.0f;
    ASSERT_TRUE(b2compat::lateLimits(rig.hinge, &lower, &upper));
    EXPECT_FLOAT_EQ(lower, -kLimit);
    EXPECT_FLOAT_EQ(upper, kLimit);
  }
}

TEST(LateLimitHinge, RecordsGoWithTheirJointAndNewJointsAreNotMistakenForThem) {
  Arm rig(true);
  ASSERT_TRUE(b2compat::lateLimits(rig.hinge, nullptr, nullptr));
  rig.world.world()->DestroyJoint(rig.hinge);
  // Box2D may hand the freed memory to the next joint.
  b2RevoluteJointDef plain;
  plain.Initialize(rig.ground, rig.arm, b2Vec2(0, 0));
  plain.enableLimit = true;
  plain.lowerAngle = -kLimit;
  plain.upperAngle = kLimit;
  auto* next = static_cast<b2RevoluteJoint*>(rig.world.world()->CreateJoint(&plain));
  rig.step();
  EXPECT_FALSE(b2compat::lateLimits(next, nullptr, nullptr));
  EXPECT_TRUE(next->IsLimitEnabled());
  EXPECT_FLOAT_EQ(next->GetUpperLimit(), kLimit);

  // A hinge that goes with its body leaves nothing either.
  Arm other(true);
  other.world.world()->DestroyBody(other.arm);
  other.step();
  EXPECT_EQ(other.world.world()->GetJointCount(), 0);
}

TEST(LateLimitHinge, RefusesWhatItCannotBuild) {
  LogCapture log;
  b2compat::World world(b2Vec2(0, -10));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  addBox(body, 0.5f, 0.5f, 1.0f);
  b2compat::RevoluteJointDef same;
  same.bodyA = body;
  same.bodyB = body;
  EXPECT_EQ(b2compat::createRevoluteJoint(world.world(), same), nullptr);

  b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  b2compat::RevoluteJointDef upsideDown;
  upsideDown.Initialize(ground, body, b2Vec2(0, 0));
  upsideDown.enableLimit = true;
  upsideDown.lowerAngle = 0.2f;
  upsideDown.upperAngle = -0.2f;
  upsideDown.lateLimit = true;
  EXPECT_EQ(b2compat::createRevoluteJoint(world.world(), upsideDown), nullptr);
  EXPECT_EQ(world.world()->GetJointCount(), 0);
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
