#pragma once
// A whole run's world (headless GL) on a stage the test configures: the test
// registers it as the daily-challenge stage, which set-up then builds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "runworld_support.h"
#include "world/CreateStage.h"

namespace runworld_test {

// A stub stage with the set-up's optional parts switched by the test.
class SetUpStage : public StubStage {
 public:
  SetUpStage() { gravity = -10.0f; }
  const char* indoorFill = nullptr;
  bool moon = false, parallax = false, swapper = false;
  int climate = 1;
  const char* blockFile = "";
  const char* objectsFile = nullptr;
  std::vector<unsigned>* seeds = nullptr;  // where setSeed calls go

  const char* getIndoorBackgroundFill() override { return indoorFill; }
  bool hasMoon() override { return moon; }
  bool hasParallax() override { return parallax; }
  bool hasBackgroundSwapper() override { return swapper; }
  // A picture every build packages.
  const char* getParallaxTexture() override { return "Tire"; }
  int getParallaxCount() override { return 2; }
  int getClimate() override { return climate; }
  const char* getBlockFile() override { return blockFile; }
  const char* getObjectsFile() override { return objectsFile; }
  void setSeed(unsigned seed) override {
    if (seeds) seeds->push_back(seed);
  }
};

class RegisteredStageWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedStage = selectedStageIndex;
    savedCar = selectedCarIndex;
    savedScrolling = scrollingBackground;
    selectedStageIndex = 0;  // the stage registered below
    selectedCarIndex = 1;
    registerChallengeStageMaker([this] {
      auto* stage = new SetUpStage();
      if (configure) configure(*stage);
      return stage;
    });
    cocos2d::CCPoolManager::sharedPoolManager()->push();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    registerChallengeStageMaker(nullptr);
    selectedStageIndex = savedStage;
    selectedCarIndex = savedCar;
    scrollingBackground = savedScrolling;
    cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
    harness.reset();
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::function<void(SetUpStage&)> configure;
  int savedStage = 1, savedCar = 1;
  bool savedScrolling = true;
};

}  // namespace runworld_test
