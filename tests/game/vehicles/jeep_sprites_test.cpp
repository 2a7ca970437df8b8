// The Jeep built with its sprites and emitters in a sprite layer, on a GL
// context: driver variants, accessories and the head lamp on the night stage.
#include <gtest/gtest.h>

#include <memory>

#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/cars/PlayerCarJeep.h"

using cocos2d::CCPoint;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

class JeepSpritesTest : public testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(64, 64);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = cocos2d::CCNode::create();
    layer->retain();
    soundEnabled = false;
    halloweenContent = false;  // the plain driver, whatever the remote says
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    jeep.reset();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    selectedCarIndex = 1;
  }
  PlayerCarJeep& build(bool festive) {
    jeep = std::make_unique<PlayerCarJeep>(&vw.physics, layer, nullptr, &stage, CCPoint(0, 0), festive);
    return *jeep;
  }
  std::unique_ptr<cocos2d::PixelHarness> harness;
  VehicleWorld vw;
  TestStage stage;
  cocos2d::CCNode* layer = nullptr;
  std::unique_ptr<PlayerCarJeep> jeep;
};

TEST_F(JeepSpritesTest, NormalDriverWithSpritesDustAndAntenna) {
  PlayerCarJeep& car = build(false);
  ASSERT_NE(car.chassisSprite, nullptr);
  EXPECT_NE(car.rearTireSprite, nullptr);
  EXPECT_NE(car.frontTireSprite, nullptr);
  ASSERT_NE(car.headSprite, nullptr);
  ASSERT_NE(car.torsoSprite, nullptr);
  EXPECT_EQ(car.torsoSprite->offset, CCPoint(37.0f, -9.0f));
  EXPECT_EQ(car.headSprite->getParent(), layer);
  EXPECT_NE(car.rearDust, nullptr);
  EXPECT_NE(car.frontDust, nullptr);
  EXPECT_EQ(car.lampSprite, nullptr);  // not a night stage
  EXPECT_EQ(car.hatSprites[0], nullptr);
  EXPECT_TRUE(car.isDriverPart(car.headSprite));
  EXPECT_FALSE(car.isDriverPart(car.chassisSprite));
  EXPECT_TRUE(car.tintList().empty());  // no hazard on this stage
}

TEST_F(JeepSpritesTest, SantaOnTheNightStageWearsHatBeardAndLamp) {
  selectedCarIndex = 33;  // the sleigh's driver is always Santa
  stage.driverLight = true;
  PlayerCarJeep& car = build(true);
  ASSERT_NE(car.headSprite, nullptr);
  EXPECT_EQ(car.torsoSprite->offset, CCPoint(29.0f, -9.0f));
  EXPECT_NE(car.hatSprites[0], nullptr);
  EXPECT_NE(car.hatSprites[1], nullptr);
  EXPECT_NE(car.beardSprites[0], nullptr);
  EXPECT_NE(car.beardSprites[1], nullptr);
  ASSERT_NE(car.lampSprite, nullptr);
  EXPECT_EQ(car.lampSprite->getParent(), car.headSprite);  // added after the variant
}

TEST_F(JeepSpritesTest, ToxicStageTintsTheDriverPartsOnly) {
  stage.toxic = true;
  PlayerCarJeep& car = build(false);
  const auto& tinted = car.tintList();
  EXPECT_EQ(tinted.size(), 2u);  // head and torso
  for (cocos2d::CCSprite* sprite : tinted) EXPECT_TRUE(car.isDriverPart(static_cast<PhysicsSprite*>(sprite)));
  EXPECT_NE(car.hazardEmitter, nullptr);
}

}  // namespace
