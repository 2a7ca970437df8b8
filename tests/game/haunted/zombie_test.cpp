// The skeleton zombie in a real world over flat ground: how it is built,
// how footing reported by the run's pre-solve gives it strength, its walk
// and reach, and its bones cracking with their sound clock.
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "haunted_support.h"
#include "objects/haunted/Zombie.h"

using namespace cocos2d;
using haunted_test::HauntedWorld;

namespace {

class ZombieTest : public HauntedWorld {
 protected:
  Zombie* make(float x, float y) {
    zombies.push_back(std::make_unique<Zombie>(layer, physics.get(), parent, x, y));
    return zombies.back().get();
  }
  void TearDown() override {
    zombies.clear();
    HauntedWorld::TearDown();
  }
  // Pulls a body off its joint and holds both ends, so no solver closes the gap.
  static void pull(b2Body* body, b2Body* neighbour, b2Vec2 by) {
    body->SetTransform(body->GetPosition() + by, body->GetAngle());
    body->SetType(b2_staticBody);
    neighbour->SetType(b2_staticBody);
  }
  static void crack(Zombie* z, int joint) {
    z->world->DestroyJoint(z->joints[joint]);
    z->joints[joint] = nullptr;
  }
  std::vector<std::unique_ptr<Zombie>> zombies;
};

TEST_F(ZombieTest, BuildsTwelveBodiesTwelveJointsAndTwelveListedSprites) {
  Zombie* z = make(10.0f, 0.0f);
  ASSERT_EQ(z->bodies.size(), 12u);
  ASSERT_EQ(z->joints.size(), 12u);
  EXPECT_EQ(z->bodies[0], z->torso);
  EXPECT_EQ(z->bodies[1], z->head);
  EXPECT_EQ(z->bodies[3], z->hands[0]);
  EXPECT_EQ(z->bodies[5], z->hands[1]);
  EXPECT_EQ(z->bodies[7], z->shins[0]);
  EXPECT_EQ(z->bodies[8], z->feet[0]);
  EXPECT_EQ(z->bodies[10], z->shins[1]);
  EXPECT_EQ(z->bodies[11], z->feet[1]);
  // The origin lies 3 above the given point; the torso hangs upside down.
  EXPECT_NEAR(z->torso->GetPosition().x, 10.0f, 1e-5f);
  EXPECT_NEAR(z->torso->GetPosition().y, 3.5f, 1e-5f);
  EXPECT_NEAR(z->head->GetPosition().y, 4.5f, 1e-5f);
  EXPECT_NEAR(z->torso->GetAngle(), 3.1415901f, 1e-6f);
  for (size_t i = 0; i < z->joints.size(); ++i)
    EXPECT_EQ(z->joints[i]->GetType(), i == 1 ? e_distanceJoint : e_revoluteJoint) << i;
  EXPECT_NEAR(b2compat::springFrequency(z->joints[1]), 8.08f, 1e-5f);
  EXPECT_NEAR(b2compat::springDampingRatio(z->joints[1]), 8.0f, 1e-5f);
  auto* spring = static_cast<b2DistanceJoint*>(z->joints[1]);
  // Its anchors start on one point: the rest length is Box2D's least.
  EXPECT_NEAR(spring->GetLength(), std::max((spring->GetAnchorA() - spring->GetAnchorB()).Length(), b2_linearSlop),
              1e-4f);
  auto* shoulder = static_cast<b2RevoluteJoint*>(z->joints[2]);
  EXPECT_EQ(shoulder->GetBodyB(), z->bodies[2]);
  EXPECT_NEAR(shoulder->GetReferenceAngle(), -6.2831802f, 1e-6f);
  EXPECT_NEAR(shoulder->GetLowerLimit(), -0.7853982f, 1e-6f);
  auto* knee = static_cast<b2RevoluteJoint*>(z->joints[7]);
  EXPECT_EQ(knee->GetBodyB(), z->shins[0]);
  EXPECT_NEAR(knee->GetUpperLimit(), 6.1086521f, 1e-5f);
  // Every body and sprite belongs to the zombie; the sprites are drawn interpolated.
  for (b2Body* body : z->bodies) {
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), static_cast<PhysicsObject*>(z));
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0x8000);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0x2348);
  }
  ASSERT_EQ(z->sprites.size(), 12u);
  for (PhysicsSprite* s : z->sprites) {
    EXPECT_EQ(s->physicsWorld, physics.get());
    EXPECT_TRUE(s->isFlipX());
  }
  EXPECT_EQ(z->sprites[0]->body, z->head);
  EXPECT_NEAR(z->sprites[1]->offset.y, -13.0f, 1e-6f);
  EXPECT_EQ(z->sprites[2]->getZOrder(), 1);
  EXPECT_EQ(z->sprites[7]->getZOrder(), -1);
  EXPECT_EQ(z->batchNode->getParent(), parent);
}

TEST_F(ZombieTest, TearingDownLeavesNoBodyJointOrListedSprite) {
  const int bodies = physics->world->GetBodyCount();
  const int joints = physics->world->GetJointCount();
  const size_t sprites = physics->sprites.size();
  make(10.0f, 0.0f);
  step(30);
  zombies.clear();
  EXPECT_EQ(physics->world->GetBodyCount(), bodies);
  EXPECT_EQ(physics->world->GetJointCount(), joints);
  EXPECT_EQ(physics->sprites.size(), sprites);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ZombieTest, FootingThroughThePreSolveGivesStrengthAndNoJointCracks) {
  Zombie* z = make(10.0f, 0.0f);
  play(parent, 6.0f);
  EXPECT_GT(z->strength, 0.3f);
  EXPECT_LT(z->strength, 1.0f);
  for (b2Joint* j : z->joints) EXPECT_NE(j, nullptr);
  EXPECT_EQ(z->handsCounted, 2);
  EXPECT_EQ(z->legsCounted, 2);
  for (b2Body* body : z->bodies) {
    EXPECT_TRUE(std::isfinite(body->GetPosition().x));
    EXPECT_TRUE(std::isfinite(body->GetPosition().y));
  }
}

TEST_F(ZombieTest, WithoutZombieContactsTheStageGivesNoFooting) {
  stage->zombies = false;
  Zombie* z = make(10.0f, 0.0f);
  play(parent, 3.0f);
  EXPECT_EQ(z->strength, 0.0f);
}

TEST_F(ZombieTest, StrengthGrowsSlowlyWithFootingAndCollapsesWithout) {
  Zombie* z = make(10.0f, 200.0f);  // far above the ground: no footing of its own
  const float dt = 1.0f / 60.0f;
  z->supported = true;
  step();
  EXPECT_NEAR(z->strength, dt * 0.2f, 1e-7f);
  EXPECT_FALSE(z->supported);  // cleared at the end of every step
  z->strength = 0.8f;
  z->supported = true;
  step();
  EXPECT_NEAR(z->strength, 0.8f + dt * 0.2f * 0.2f, 1e-6f);
  const float before = z->strength;
  step();
  EXPECT_NEAR(z->strength, before - dt * 10.0f * before, 1e-6f);
  step(12);
  EXPECT_LT(z->strength, 0.1f);
}

TEST_F(ZombieTest, WalkPhaseAdvancesWithStrengthAndWraps) {
  Zombie* z = make(10.0f, 200.0f);
  z->walkPhase = 1.0;
  z->strength = 0.0f;
  step();
  EXPECT_DOUBLE_EQ(z->walkPhase, 1.0);
  z->walkPhase = 6.28;
  z->strength = 1.0f;
  z->supported = true;
  step();
  const double s = 1.0 + (1.0 / 60.0) * 0.2 * 0.0;  // strength 1 stays 1 with footing
  const double advanced = 6.28 + (1.0 / 60.0) * 4.2 * s - 2.0 * M_PI;
  EXPECT_NEAR(z->walkPhase, advanced, 1e-5);
}

TEST_F(ZombieTest, OnlyLimbsStillOnTheTorsoAreDriven) {
  Zombie* z = make(10.0f, 200.0f);
  step();
  EXPECT_EQ(z->legsCounted, 2);
  EXPECT_EQ(z->handsCounted, 2);
  crack(z, 6);  // hip 0
  step();
  EXPECT_EQ(z->legsCounted, 1);
  crack(z, 9);  // hip 1
  crack(z, 4);  // shoulder 1
  step();
  EXPECT_EQ(z->legsCounted, 0);
  EXPECT_EQ(z->handsCounted, 1);
  EXPECT_FALSE(z->isJoinedTo(z->shins[0], z->torso, nullptr));
  EXPECT_FALSE(z->isJoinedTo(z->hands[1], z->torso, nullptr));
  EXPECT_TRUE(z->isJoinedTo(z->hands[0], z->torso, nullptr));
}

// With full strength the lift holds the neck end (legs counted + 1.25) above the ground.
TEST_F(ZombieTest, LiftHoldsTheNeckHigherWithMoreLegs) {
  struct Case {
    int legsCracked;
    float m;
  };
  for (const Case& c : {Case{0, 3.25f}, Case{1, 2.25f}, Case{2, 1.25f}}) {
    SCOPED_TRACE(c.legsCracked);
    Zombie* z = make(10.0f + 20.0f * static_cast<float>(zombies.size()), 0.0f);
    if (c.legsCracked > 0) crack(z, 6);
    if (c.legsCracked > 1) crack(z, 9);
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
      z->strength = 1.0f;
      z->supported = true;
      step();
      if (i > 120) highest = std::max(highest, z->torso->GetWorldPoint(b2Vec2(0.0f, -0.5f)).y);
    }
    // The neck never rises above its target height by more than the overshoot of the pull.
    EXPECT_LT(highest, c.m + 0.6f);
    EXPECT_GT(highest, 0.6f);
  }
}

TEST_F(ZombieTest, FirstCrackSoundsAndSilentCracksDoNotResetTheClock) {
  soundEnabled = true;
  Zombie* z = make(10.0f, 200.0f);
  EXPECT_EQ(z->crackClock, 10.0f);
  // Pull a hand off its elbow: its anchors part by more than 0.1.
  pull(z->hands[0], z->bodies[2], b2Vec2(1.0f, 0.0f));
  step();
  EXPECT_EQ(z->joints[3], nullptr);
  EXPECT_EQ(z->cracksSounded, 1);
  EXPECT_NEAR(z->crackClock, 0.0f, 1e-6f);
  step(5);
  pull(z->hands[1], z->bodies[4], b2Vec2(1.0f, 0.0f));
  step();
  EXPECT_EQ(z->joints[5], nullptr);
  EXPECT_EQ(z->cracksSounded, 1);  // 0.1 s after the last sound: silent
  EXPECT_NEAR(z->crackClock, 6.0f / 60.0f, 1e-5f);
  step(8);
  // Two joints in one step: each meets the clock on its own, so one sounds.
  pull(z->feet[0], z->shins[0], b2Vec2(0.0f, 1.0f));
  pull(z->feet[1], z->shins[1], b2Vec2(0.0f, 1.0f));
  step();
  EXPECT_EQ(z->joints[8], nullptr);
  EXPECT_EQ(z->joints[11], nullptr);
  EXPECT_EQ(z->cracksSounded, 2);
}

TEST_F(ZombieTest, TheHeadStaysJoinedByItsSpringAfterTheNeckCracks) {
  Zombie* z = make(10.0f, 200.0f);
  EXPECT_TRUE(z->isJoinedTo(z->head, z->torso, nullptr));
  crack(z, 0);
  EXPECT_TRUE(z->isJoinedTo(z->head, z->torso, nullptr));
  EXPECT_TRUE(static_cast<WorldZombie*>(z)->isJoinedTo(z->hands[0]));
  crack(z, 1);
  EXPECT_FALSE(z->isJoinedTo(z->head, z->torso, nullptr));
}

}  // namespace
