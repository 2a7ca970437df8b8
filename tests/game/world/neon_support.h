/*
 * Tests call seedFor for a vehicle, then section for each n, so the sections follow from that seed
 * alone. The random register, the kind counters and selectedCarIndex are globals that outlive a
 * test; only the car index is put back afterwards.
 */
#pragma once
// A physics world with a GL context for building neon sections directly,
// and a section whose constructor the tests may call.
#include <gtest/gtest.h>

#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "world/neon/NeonRandom.h"
#include "world/neon/NeonTerrain.h"

namespace neon_test {

class OpenNeonTerrain : public NeonTerrain {
 public:
  OpenNeonTerrain(PhysicsWorld* world, int section, WorldHost* host = nullptr, WorldNeonDragon* dragon = nullptr)
      : NeonTerrain(world, section, host, dragon) {
    initSpan(cocos2d::CCPoint(0, 0), cocos2d::CCPoint(0, 0));
    // The pool takes over the reference from new, so a caller must add the section to a parent
    // before the pool drains.
    autorelease();
  }
  using NeonTerrain::alignBlocks;
  using NeonTerrain::linkVehicle;
};

class NeonWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(480, 320);
    // Skipping returns before root and physics exist; TearDown still runs, hence its own check.
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedCar = selectedCarIndex;
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    root = cocos2d::CCNode::create();
    root->retain();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // Sections must die while their physics world exists: the children go first, then the pool
    // drops its references, then the world.
    root->removeAllChildrenWithCleanup(true);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    root->release();
    physics.reset();
    selectedCarIndex = savedCar;
    harness.reset();
  }
  // Section n for the vehicle, straight from the generator, as the stage makes it.
  NeonTerrain* section(int n, cocos2d::CCPoint start = cocos2d::CCPoint(0, 0),
                       cocos2d::CCPoint end = cocos2d::CCPoint(30, 0)) {
    return NeonTerrain::create(root, physics.get(), n, nullptr, nullptr, start, end);
  }
  void seedFor(int vehicle) {
    selectedCarIndex = vehicle;
    neonRandomSeed(neonSeedForVehicle(vehicle));
    // Occurrence numbers start from zero again.
    resetNeonKindCounters();
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<PhysicsWorld> physics;
  cocos2d::CCNode* root = nullptr;
  int savedCar = 1;
};

}  // namespace neon_test
