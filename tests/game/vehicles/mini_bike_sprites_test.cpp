// The mini bike drawn on a GL context: its pictures and their sizes, the
// low-resolution tier's body, the exhaust smoke following throttle and
// turbo, the flame showing exactly while the engine runs past half its rev,
// and the run's pause reaching every emitter.
#include <gtest/gtest.h>

#include <memory>

#include "engine_testing/PixelHarness.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/bikes/PlayerCarMiniBike.h"

using cocos2d::CCNode;
using cocos2d::CCPoint;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

class MiniBikeSpritesTest : public testing::Test {
 protected:
  // When the harness can't start, the skip returns before the layer and the pool exist. gtest
  // still calls TearDown after a skipped SetUp, so TearDown asks the harness the same question
  // before it undoes anything.
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(256, 160);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = CCNode::create();
    layer->retain();
    soundEnabled = false;
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The world's pointer to the bike is cleared first, then the bike goes while its layer is
    // still retained, and the pool pushed in SetUp is popped last.
    vw.car = nullptr;
    bike.reset();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    // The tier and the selected car are globals that outlive the fixture, so a test that changes
    // them would otherwise reach the next one.
    displayFacts().resolutionTier = 1;
    selectedCarIndex = 1;
  }
  PlayerCarMiniBike& build() {
    // The selection is set before the constructor runs, so the bike is built as the selected car.
    selectedCarIndex = PlayerCarMiniBike::kIndex;
    bike = std::make_unique<PlayerCarMiniBike>(&vw.physics, layer, nullptr, &stage, CCPoint(0.0f, 0.0f));
    vw.car = bike.get();
    return *bike;
  }
  // Drawn width is the picture's width times its scale. The absolute value keeps a mirrored
  // sprite, with a negative scale, from giving a negative width.
  static float width(const cocos2d::CCSprite* sprite) {
    return std::fabs(sprite->getContentSize().width * sprite->getScaleX());
  }

  // Declared first and so destroyed last, after the bike and the world.
  std::unique_ptr<cocos2d::PixelHarness> harness;
  VehicleWorld vw;
  TestStage stage;
  CCNode* layer = nullptr;
  std::unique_ptr<PlayerCarMiniBike> bike;
};

TEST_F(MiniBikeSpritesTest, BodyTyresAndSmokeAsMade) {
  PlayerCarMiniBike& car = build();
  ASSERT_TRUE(car.chassisSprite && car.chassisSprite->getTexture()) << "its art was generated";
  EXPECT_FALSE(car.lowResSprites);
  EXPECT_NEAR(width(car.chassisSprite), 2.56f, 1e-3f);
  EXPECT_EQ(car.chassisSprite->offset, CCPoint(10.0f, -14.0f));
  // 2.15 times the tyre radius of 0.37 is 0.7955, a little wider than the tyre's diameter of 0.74.
  EXPECT_NEAR(width(car.frontWheelSprite), 2.15f * 0.37f, 1e-3f);
  EXPECT_NEAR(width(car.rearWheelSprite), 2.15f * 0.37f, 1e-3f);
  ASSERT_NE(car.smokeEmitter, nullptr);
  EXPECT_EQ(car.smokeEmitter->getZOrder(), 0);
  EXPECT_TRUE(car.smokeEmitter->getSetupFlag());
  EXPECT_FLOAT_EQ(car.smokeEmitter->getLife(), 0.5f);
  EXPECT_FLOAT_EQ(car.smokeEmitter->getEmissionRate(), 3.0f);
  EXPECT_FLOAT_EQ(car.smokeEmitter->getStartSize(), 0.1f);
  EXPECT_FLOAT_EQ(car.smokeEmitter->getEndSizeVar(), 0.2f);
  EXPECT_EQ(car.flameEmitter, nullptr) << "made at the first flame";
}

TEST_F(MiniBikeSpritesTest, TheLowResolutionTierUsesItsOwnPictureAndExhaustPoint) {
  // Set before build(), since the flag and the picture are checked straight after construction.
  displayFacts().resolutionTier = 0;
  PlayerCarMiniBike& car = build();
  EXPECT_TRUE(car.lowResSprites);
  ASSERT_NE(car.chassisSprite, nullptr);
  EXPECT_NEAR(width(car.chassisSprite), 2.56f, 1e-3f) << "the same physical size";
  // The exhaust point is given in the picture's own coordinates and carried by the sprite's
  // transform into its parent's, so it follows the sprite's position, scale and turn.
  const CCPoint low = cocos2d::CCPointApplyAffineTransform(CCPoint(-5.0f, 95.0f),
                                                           car.chassisSprite->nodeToParentTransform());
  EXPECT_NEAR(car.exhaustPoint().x, low.x, 1e-4f);
  EXPECT_NEAR(car.exhaustPoint().y, low.y, 1e-4f);
}

TEST_F(MiniBikeSpritesTest, SmokeThickensAndDarkensWithThrottleAndTurbo) {
  PlayerCarMiniBike& car = build();
  struct Case {
    int throttle;     // pedal state for the update
    float level;      // throttle level before the update
    float boost;
    float startSize;
  };
  const float dt = 1.0f / 60.0f;
  // The start size is 0.1 + 0.3 × the throttle level after the update. In the last row the level
  // climbs from 0.5 to 0.6 in one update, giving 0.28; the boost of 0.3 has no part in it.
  const Case cases[] = {{0, 0.0f, 0.0f, 0.1f}, {1, 1.0f, 0.0f, 0.4f}, {1, 0.5f, 0.3f, 0.1f + 0.3f * 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throttle);
    car.throttleState = c.throttle;
    car.throttleLevel = c.level;
    car.boost = c.boost;
    car.update(dt);
    EXPECT_NEAR(car.smokeEmitter->getStartSize(), c.startSize, 1e-5f);
    // The turbo has moved in the update too; the smoke reads both after it.
    const float x = std::clamp((car.throttleLevel + car.boost) * 0.25f, 0.0f, 1.0f);
    // With level and boost at 0 the rate is 30 and the smoke fully transparent; with level 1 and
    // hardly any boost, x is about 0.25 and the rate about 35.
    EXPECT_NEAR(car.smokeEmitter->getEmissionRate(), 30.0f + 20.0f * x, 1e-3f);
    EXPECT_NEAR(car.smokeEmitter->getStartColor().a, x, 1e-5f);
    const CCPoint e = car.exhaustPoint();
    EXPECT_EQ(car.smokeEmitter->getSourcePosition(), e);
  }
  // Throttle and turbo together, past the clamp: the darkest smoke.
  car.throttleState = 1;
  car.throttleLevel = 1.0f;
  car.boost = car.turbo.max;
  car.update(dt);
  const float x = std::min((1.0f + car.boost) * 0.25f, 1.0f);
  const auto colour = car.smokeEmitter->getStartColor();
  // Blue falls faster than red, so the smoke browns as it darkens: at x = 0.4 red is 0.8 and blue
  // 0.72.
  EXPECT_NEAR(colour.r, 1.0f - 0.5f * x, 1e-5f);
  EXPECT_NEAR(colour.b, 1.0f - 0.7f * x, 1e-5f);
  EXPECT_NEAR(car.smokeEmitter->getEmissionRate(), 30.0f + 20.0f * x, 1e-3f);
  EXPECT_NEAR(car.smokeEmitter->getEndSize(), 1.0f, 1e-5f);
  // The engine off: no smoke at all.
  car.stopEngineSound();
  // The rate is read after another update, which is where the emitter follows the engine's state.
  car.update(dt);
  EXPECT_FLOAT_EQ(car.smokeEmitter->getEmissionRate(), 0.0f);
}

TEST_F(MiniBikeSpritesTest, TheFlameShowsExactlyWhileTheEngineRunsPastHalfItsRev) {
  PlayerCarMiniBike& car = build();
  const float dt = 1.0f / 60.0f;
  car.throttleState = 1;
  // One update adds about a thousandth at the base rev rate, so 0.45 stays below half and 0.55
  // stays above it.
  car.revLevel = 0.45f;
  car.update(dt);
  EXPECT_EQ(car.flameEmitter, nullptr) << "not before half the rev";
  car.revLevel = 0.55f;
  car.update(dt);
  ASSERT_NE(car.flameEmitter, nullptr);
  EXPECT_TRUE(car.flameEmitter->isBlendAdditive());
  EXPECT_EQ(car.flameEmitter->getZOrder(), 3);
  EXPECT_FLOAT_EQ(car.flameEmitter->getLife(), 0.1f);
  EXPECT_GE(car.flameEmitter->getEmissionRate(), 50.0f);
  // The opacity climbs from 0 at half the rev to full at about 0.643. At 0.55 it is near 0.35,
  // read from the rev after the update.
  EXPECT_NEAR(car.flameEmitter->getStartColor().a, std::clamp((car.revLevel - 0.5f) * 7.0f, 0.0f, 1.0f), 1e-5f);
  EXPECT_EQ(car.flameEmitter->getSourcePosition(), car.exhaustPoint());
  // Blown back along the bike: against its heading at rest.
  EXPECT_LT(car.flameEmitter->getGravity().x, 0.0f);
  // Kept so that the next checks can tell a stopped emitter from one deleted and made anew.
  cocos2d::CCParticleSystemQuad* flame = car.flameEmitter;
  // Off the gas the rev drops to 0.3: the flame stops but stays for next time.
  car.throttleState = 0;
  car.update(dt);
  EXPECT_EQ(car.flameEmitter, flame);
  EXPECT_FLOAT_EQ(flame->getEmissionRate(), 0.0f);
  // Past half the rev with the engine off: no flame either.
  car.stopEngineSound();
  car.throttleState = 1;
  car.revLevel = 0.9f;
  car.update(dt);
  EXPECT_FLOAT_EQ(flame->getEmissionRate(), 0.0f);
  car.startEngineSound();
  // The rev isn't set again here, so it must have stayed past half through the update with the
  // engine off.
  car.update(dt);
  EXPECT_GT(flame->getEmissionRate(), 0.0f);
}

TEST_F(MiniBikeSpritesTest, PauseReachesEveryEmitterOnceTheFlameExists) {
  PlayerCarMiniBike& car = build();
  // The flame emitter is still null at this point, so pausing has to cope with its absence.
  car.setEffectsPaused(true);
  for (auto* emitter : {car.rearDirtEmitter, car.frontDirtEmitter, car.smokeEmitter}) EXPECT_TRUE(emitter->isPaused());
  car.setEffectsPaused(false);
  car.throttleState = 1;
  // Well past half, so the single update below makes the flame before the second pause.
  car.revLevel = 0.8f;
  car.update(1.0f / 60.0f);
  ASSERT_NE(car.flameEmitter, nullptr);
  car.setEffectsPaused(true);
  for (auto* emitter : {car.rearDirtEmitter, car.frontDirtEmitter, car.smokeEmitter, car.flameEmitter})
    EXPECT_TRUE(emitter->isPaused());
  car.setEffectsPaused(false);
  for (auto* emitter : {car.rearDirtEmitter, car.frontDirtEmitter, car.smokeEmitter, car.flameEmitter})
    EXPECT_FALSE(emitter->isPaused());
}

}  // namespace
