#pragma once
// A headless GL context with CountrySide and the Jeep selected, for tests
// that build the real world; the selection and the caches are put back after.
#include <gtest/gtest.h>

#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"

namespace runworld_test {

class CountrySideWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedStage = selectedStageIndex;
    savedCar = selectedCarIndex;
    selectedStageIndex = 1;
    selectedCarIndex = 1;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    selectedStageIndex = savedStage;
    selectedCarIndex = savedCar;
    purgeCaches();
    harness.reset();
  }
  static void purgeCaches() {
    cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  int savedStage = 1;
  int savedCar = 1;
};

}  // namespace runworld_test
