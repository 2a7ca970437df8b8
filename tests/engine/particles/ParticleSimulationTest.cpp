/*
 * Steps emitters by hand, with no window or drawing, and checks how many particles live and how
 * they move, age and fade. Most tests build an emitter with plainEmitter(cap, rate, life), adjust
 * it, advance it with update or stepFor, and read the particle list. An update both emits and
 * advances, so a newborn particle has already aged by one step when it is inspected. Emitters draw
 * from one shared random stream, so comparing two of them depends on when the seed is set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ParticleTestSupport.h"
#include "nodes/CCNode.h"
#include "particles/CCParticleSystemQuad.h"

using namespace cocos2d;
using particle_test::plainEmitter;
using particle_test::stepFor;

namespace {

// drawPositionOf gives the place in the emitter's own space, and the emitter's world transform
// takes it from there. Going through both tests where a particle would appear, whatever form its
// stored position has for the position type.
CCPoint worldPositionOf(CCParticleSystem* emitter, const tCCParticle& particle) {
  return __CCPointApplyAffineTransform(emitter->drawPositionOf(particle), emitter->nodeToWorldTransform());
}

}  // namespace

TEST(ParticleEmission, FractionalRatesCarryOverFrames) {
  struct Case {
    float rate;
    float dt;
    int steps;
    unsigned int expected;
  };
  // Cap and life are large enough that nothing is refused or dies, so the count equals the number
  // emitted. In the first case each step owes 0.75: none appears after one step, one after two
  // with 0.5 carried over. Dropping the fraction each frame would give 0 instead of 75.
  const Case cases[] = {
      {7.5f, 0.1f, 100, 75},         // 10 s
      {0.5f, 1.0f / 60.0f, 600, 5},  // one particle every two seconds
      {33.3f, 1.0f / 30.0f, 90, 99}, // 99.9 owed after 3 s
      {60.0f, 1.0f / 60.0f, 1, 1},
  };
  for (const Case& c : cases) {
    CCParticleSystemQuad* emitter = plainEmitter(10000, c.rate, 1000.0f);
    stepFor(emitter, c.dt, c.steps);
    EXPECT_EQ(emitter->getParticleCount(), c.expected) << "rate " << c.rate;
  }
}

TEST(ParticleEmission, StopsAtTheCapAndShrinkingDropsTheYoungest) {
  CCParticleSystemQuad* emitter = plainEmitter(20, 100.0f, 1000.0f);
  // Each step owes 5, so the cap of 20 is reached after four steps and the other sixteen must add
  // nothing.
  stepFor(emitter, 0.05f, 20);
  EXPECT_EQ(emitter->getParticleCount(), 20u);
  EXPECT_TRUE(emitter->isFull());

  // Older particles have less life left; after shrinking only the oldest stay.
  std::vector<float> lifeLeft;
  for (const tCCParticle& p : emitter->particles()) lifeLeft.push_back(p.timeToLive);
  emitter->setTotalParticles(8);
  ASSERT_EQ(emitter->getParticleCount(), 8u);
  // Exact equality: shrinking cuts the tail of the list and must leave the survivors' order and
  // remaining life untouched.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(emitter->particles()[i].timeToLive, lifeLeft[i]);
  EXPECT_LE(emitter->particles().front().timeToLive, emitter->particles().back().timeToLive);

  // Growing the cap lets emission go on.
  emitter->setTotalParticles(30);
  // Ten steps owe 50, more than the 22 free places, so the new cap of 30 is reached.
  stepFor(emitter, 0.05f, 10);
  EXPECT_EQ(emitter->getParticleCount(), 30u);
}

TEST(ParticleEmission, ParticlesAgeMoveFadeAndDie) {
  CCParticleSystemQuad* emitter = plainEmitter(1, 100.0f, 1.0f);
  emitter->setGravity(CCPoint(0.0f, -8.0f));
  emitter->setStartColor(ccc4f(1, 1, 1, 1));
  emitter->setEndColor(ccc4f(1, 1, 1, 0));
  emitter->update(0.25f);
  ASSERT_EQ(emitter->getParticleCount(), 1u);
  // With a cap of 1 and a rate of 100, a dead particle would be replaced at once; stopping
  // emission lets the count reach 0 at the end.
  emitter->stopSystem();
  const tCCParticle& first = emitter->particles()[0];
  EXPECT_FLOAT_EQ(first.timeToLive, 0.75f);
  EXPECT_FLOAT_EQ(first.color.a, 0.75f);
  // One Euler step: velocity -2, position -0.5.
  EXPECT_FLOAT_EQ(first.dir.y, -2.0f);
  // Velocity is advanced before position: -8 * 0.25 = -2, then -2 * 0.25 = -0.5. The other order
  // would leave the position at 0 after this step.
  EXPECT_FLOAT_EQ(first.pos.y, -0.5f);

  emitter->update(0.25f);
  emitter->update(0.25f);
  ASSERT_EQ(emitter->getParticleCount(), 1u);
  EXPECT_FLOAT_EQ(emitter->particles()[0].color.a, 0.25f);
  // The fourth quarter second brings the life left to exactly 0, and that already counts as dead.
  // Quarter steps are exact in binary, so no rounding blurs this limit.
  emitter->update(0.25f);
  EXPECT_EQ(emitter->getParticleCount(), 0u);
}

TEST(ParticleEmission, DurationStopAndReset) {
  CCParticleSystemQuad* emitter = plainEmitter(100, 10.0f, 1000.0f);
  emitter->setDuration(1.0f);
  EXPECT_TRUE(emitter->isActive());
  stepFor(emitter, 0.25f, 4);
  EXPECT_TRUE(emitter->isActive());  // exactly 1 s elapsed
  // The emitter ends only once elapsed time exceeds the duration, so it takes a fifth step. That
  // step still emits: five times 2.5 is 12.5, hence 12, where four steps would give 10.
  emitter->update(0.25f);
  EXPECT_FALSE(emitter->isActive());
  const unsigned int emitted = emitter->getParticleCount();
  EXPECT_EQ(emitted, 12u);  // 12.5 owed over the five steps
  stepFor(emitter, 0.25f, 8);
  EXPECT_EQ(emitter->getParticleCount(), emitted);

  emitter->resetSystem();
  EXPECT_TRUE(emitter->isActive());
  EXPECT_EQ(emitter->getParticleCount(), 0u);
  EXPECT_FLOAT_EQ(emitter->getElapsed(), 0.0f);
  emitter->update(0.25f);
  // 2.5 owed gives 2. Had the half particle left from the first run survived the reset, 0.5 + 2.5
  // would give 3.
  EXPECT_EQ(emitter->getParticleCount(), 2u);

  // Stopping keeps the living particles; they finish their lives.
  CCParticleSystemQuad* endless = plainEmitter(100, 10.0f, 1.0f);
  stepFor(endless, 0.25f, 2);
  endless->stopSystem();
  EXPECT_FALSE(endless->isActive());
  EXPECT_EQ(endless->getParticleCount(), 5u);
  endless->update(0.25f);
  EXPECT_GT(endless->getParticleCount(), 0u);
  // The youngest have 0.75 s left when emission stops, so the five steps since then, 1.25 s,
  // outlast them.
  stepFor(endless, 0.25f, 4);
  EXPECT_EQ(endless->getParticleCount(), 0u);
}

TEST(ParticleEmission, PreWarmEqualsSteppingByHand) {
  auto configure = [](CCParticleSystemQuad* e) {
    e->setSpeed(20.0f);
    e->setSpeedVar(5.0f);
    e->setAngleVar(180.0f);
    e->setLifeVar(0.5f);
    e->setGravity(CCPoint(0.0f, -30.0f));
    e->setStartColorVar(ccc4f(0.3f, 0.3f, 0.3f, 0.0f));
  };
  CCParticleSystemQuad* warmed = plainEmitter(500, 40.0f, 1.5f);
  configure(warmed);
  // Matching the 60 hand steps below means preWarm splits its time into steps of 1/30 s. A
  // different step length would change the random draws and the rounding, and the exact
  // comparisons would fail.
  warmed->preWarm(2.0f);

  CCParticleSystemQuad* stepped = plainEmitter(500, 40.0f, 1.5f);  // same seed
  configure(stepped);
  stepFor(stepped, 1.0f / 30.0f, 60);

  ASSERT_EQ(warmed->getParticleCount(), stepped->getParticleCount());
  ASSERT_GT(warmed->getParticleCount(), 0u);
  // Both lists are indexed together, which is why equal counts are asserted first. The spreads set
  // in configure make each particle different, so an extra or missing random draw shows up here.
  for (size_t i = 0; i < warmed->particles().size(); ++i) {
    const tCCParticle& a = warmed->particles()[i];
    const tCCParticle& b = stepped->particles()[i];
    EXPECT_EQ(a.pos.x, b.pos.x);
    EXPECT_EQ(a.pos.y, b.pos.y);
    EXPECT_EQ(a.timeToLive, b.timeToLive);
    EXPECT_EQ(a.color.r, b.color.r);
  }
}

TEST(ParticleEmission, PauseFreezesEmissionMotionAndAgeing) {
  CCParticleSystemQuad* emitter = plainEmitter(100, 10.0f, 2.0f);
  emitter->setGravity(CCPoint(0.0f, -10.0f));
  stepFor(emitter, 0.1f, 5);
  // A copy, not a reference, since the emitter's own list goes on changing.
  const std::vector<tCCParticle> before = emitter->particles();
  ASSERT_EQ(before.size(), 5u);

  emitter->setPaused(true);
  // 5 s pass, longer than the 2 s life, so without the freeze these five particles would be gone.
  stepFor(emitter, 0.1f, 50);
  ASSERT_EQ(emitter->particles().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(emitter->particles()[i].pos.y, before[i].pos.y);
    EXPECT_EQ(emitter->particles()[i].timeToLive, before[i].timeToLive);
  }

  emitter->setPaused(false);
  emitter->update(0.1f);
  // One step adds one particle. Time spent paused leaves no debt; otherwise the 50 particles owed
  // for it would burst out here.
  EXPECT_EQ(emitter->getParticleCount(), 6u);
  EXPECT_LT(emitter->particles()[0].pos.y, before[0].pos.y);
}

TEST(ParticleEmission, ExtensionsApplyToNewParticlesOnly) {
  CCParticleSystemQuad* emitter = plainEmitter(100, 10.0f, 100.0f);
  emitter->setEndSize(6.0f);
  emitter->setScale(2.0f);  // base velocity is in parent units: half in emitter units
  emitter->setSetupFlag(true);
  EXPECT_TRUE(emitter->getSetupFlag());
  emitter->update(0.1f);
  ASSERT_EQ(emitter->getParticleCount(), 1u);

  // Set between the two births, so the first particle must keep its zero velocity and plain size
  // while the second takes both settings: (10, -4) halved by the scale is (5, -2).
  emitter->setBaseVelocity(CCPoint(10.0f, -4.0f));
  emitter->setStrength(2.0f);
  emitter->update(0.1f);
  ASSERT_EQ(emitter->getParticleCount(), 2u);
  const tCCParticle& old = emitter->particles()[0];
  const tCCParticle& young = emitter->particles()[1];
  EXPECT_EQ(old.dir.x, 0.0f);
  EXPECT_EQ(old.dir.y, 0.0f);
  EXPECT_NEAR(young.dir.x, 5.0f, 1e-5);
  EXPECT_NEAR(young.dir.y, -2.0f, 1e-5);
  // Sizes: start 4 -> end 6 over 100 s; doubled for the young one.
  EXPECT_NEAR(old.deltaSize, 0.02f, 1e-6);
  EXPECT_NEAR(young.deltaSize, 0.04f, 1e-6);
  // The young particle has grown for one step and the old one for two: 8.004 and 4.004.
  EXPECT_NEAR(young.size, 8.0f + 0.04f * 0.1f, 1e-5);
  EXPECT_NEAR(old.size, 4.0f + 0.02f * 0.2f, 1e-5);
}

TEST(ParticlePositionTypes, FreeStaysInTheWorldNodeGroupedFollowsTheEmitter) {
  for (tCCPositionType type : {kCCPositionTypeFree, kCCPositionTypeRelative, kCCPositionTypeGrouped}) {
    CCNode* world = CCNode::create();
    world->setPosition(CCPoint(100.0f, 50.0f));
    world->setScale(2.0f);
    CCParticleSystemQuad* emitter = plainEmitter(1, 100.0f, 100.0f);
    // A scale other than 1 on the emitter makes sure its own transform is undone correctly: 20
    // units of the world node are 40 in emitter units.
    emitter->setScale(0.5f);
    emitter->setPosition(CCPoint(10.0f, 0.0f));
    emitter->setPositionType(type);
    world->addChild(emitter);
    emitter->update(0.1f);
    ASSERT_EQ(emitter->getParticleCount(), 1u);
    const CCPoint born = worldPositionOf(emitter, emitter->particles()[0]);
    // 100 + 2 * 10 = 120, from the world node's position, its scale and the emitter's place in it.
    EXPECT_NEAR(born.x, 120.0f, 1e-4);

    // The emitter moves within the world node (the vehicle drives on).
    emitter->setPosition(CCPoint(30.0f, 5.0f));
    // No update runs between the moves, so the drawn position must be worked out from the
    // transforms as they stand now, not from those of the last step.
    const CCPoint afterEmitterMoved = worldPositionOf(emitter, emitter->particles()[0]);
    // The world node moves and zooms (the camera follows).
    world->setPosition(CCPoint(0.0f, 0.0f));
    world->setScale(1.0f);
    const CCPoint afterWorldMoved = worldPositionOf(emitter, emitter->particles()[0]);

    if (type == kCCPositionTypeGrouped) {
      // Grouped particles ride along: 100 + 2 * 30 = 160 and 50 + 2 * 5 = 60, then simply 30 once
      // the world node is back at the origin with scale 1.
      EXPECT_NEAR(afterEmitterMoved.x, 160.0f, 1e-4);
      EXPECT_NEAR(afterEmitterMoved.y, 60.0f, 1e-4);
      EXPECT_NEAR(afterWorldMoved.x, 30.0f, 1e-4);
    } else {
      // Free and relative behave alike here: both are tied to the emitter's parent, not to the
      // screen, so they ignore the emitter's move but follow the world node's.
      EXPECT_NEAR(afterEmitterMoved.x, born.x, 1e-4) << "type " << type;
      EXPECT_NEAR(afterEmitterMoved.y, born.y, 1e-4) << "type " << type;
      // Born at (10, 0) of the world node, and still there.
      EXPECT_NEAR(afterWorldMoved.x, 10.0f, 1e-4) << "type " << type;
      EXPECT_NEAR(afterWorldMoved.y, 0.0f, 1e-4) << "type " << type;
    }
  }
}

TEST(ParticleRandomness, SeedFixesTheStreamAndLeavesRandAlone) {
  auto positions = [](unsigned int seed) {
    CCParticleSystemQuad* emitter = plainEmitter(50, 100.0f, 10.0f);
    // Seeds after plainEmitter, which sets a seed itself, and before update, which draws the
    // random positions.
    CCParticleSystem::setRandomSeed(seed);
    emitter->setPosVar(CCPoint(20.0f, 20.0f));
    emitter->update(0.2f);
    std::vector<float> xs;
    for (const tCCParticle& p : emitter->particles()) xs.push_back(p.pos.x);
    return xs;
  };
  std::srand(99);
  const int expectedRand = std::rand();
  // Restarting rand() with the same seed means its next number must be expectedRand, unless
  // emitting has used some up in between.
  std::srand(99);
  const std::vector<float> first = positions(7);
  EXPECT_EQ(std::rand(), expectedRand);  // emitting used none of rand()'s numbers
  EXPECT_EQ(first, positions(7));
  EXPECT_NE(first, positions(8));
}

TEST(ParticleBlend, AdditiveAndPremultipliedAdjustment) {
  CCParticleSystemQuad* emitter = plainEmitter(1, 1.0f, 1.0f);
  emitter->setBlendAdditive(true);
  EXPECT_TRUE(emitter->isBlendAdditive());
  // This is the blend as authored, which keeps GL_SRC_ALPHA; the pair used for drawing comes from
  // getDrawBlendFunc and depends on the texture.
  EXPECT_EQ(emitter->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
  EXPECT_EQ(emitter->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
  emitter->setBlendAdditive(false);
  EXPECT_FALSE(emitter->isBlendAdditive());
  EXPECT_EQ(emitter->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
}
