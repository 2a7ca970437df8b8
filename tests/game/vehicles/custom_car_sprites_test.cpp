// The garage car with its sprites and emitters in a sprite layer, on a GL
// context: sprite sizes per tier, the engine's looks, exhaust emitters per
// smoke type and the wheel dirt.
#include <gtest/gtest.h>

#include <algorithm>

#include "custom_car_support.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsSprite.h"
#include "garage/NodeCenterPoint.h"

using cocos2d::CCPoint;
using vehicle_test::slottedCarJson;

namespace {

class CustomCarSpritesTest : public vehicle_test::CustomCarTest {
 protected:
  // The harness comes first because sprites need its GL context; without one the test is skipped
  // before anything else is set up. The new layer is autoreleased, so retain() keeps it alive
  // until TearDown. The Halloween switch and the resolution tier are globals and get fixed values
  // here.
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(64, 64);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    CustomCarTest::SetUp();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = cocos2d::CCNode::create();
    layer->retain();
    halloweenContent = false;
    displayFacts().resolutionTier = 1;
  }
  // A skipped test has no layer or pool to undo, hence the early return. The cars go before the
  // layer that holds their sprites, and the tier is put back because tests change it.
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    cars.clear();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    displayFacts().resolutionTier = 1;
    CustomCarTest::TearDown();
  }
  std::unique_ptr<cocos2d::PixelHarness> harness;
};

// The height the sprite was made with (its scale holds the resolution factor).
float spriteHeight(const PhysicsSprite* sprite) {
  return sprite->getContentSize().height * sprite->getScaleY();
}

// Heights are stored by tier and compared after both cars exist. The wheel's 1.2 is twice its
// radius of 0.6, so the low tier must give 0.6, and 1.6 for the chassis.
TEST_F(CustomCarSpritesTest, EveryPartSpriteIsItsSizeAndTheLowTierHalvesIt) {
  float x = 0.0f;
  float heights[2][3] = {};
  for (int tier : {1, 0}) {
    displayFacts().resolutionTier = tier;
    PlayerCarCustom& car = build(slottedCarJson(1, 14, 21), x += 20.0f);
    ASSERT_NE(car.chassisSprite, nullptr);
    ASSERT_NE(car.rearWheel->sprite, nullptr);
    ASSERT_NE(car.engineRecord->sprite, nullptr);
    EXPECT_FLOAT_EQ(car.spriteSizeFactor, tier == 0 ? 0.5f : 1.0f);
    heights[tier][0] = spriteHeight(car.chassisSprite);
    heights[tier][1] = spriteHeight(car.rearWheel->sprite);
    heights[tier][2] = spriteHeight(car.engineRecord->sprite);
    // The engine sits one depth below the chassis and wheels, so they cover it where they overlap.
    EXPECT_EQ(car.chassisSprite->getZOrder(), 2);
    EXPECT_EQ(car.rearWheel->sprite->getZOrder(), 2);
    EXPECT_EQ(car.engineRecord->sprite->getZOrder(), 1);
    EXPECT_EQ(car.chassisSprite->getParent(), layer);
  }
  const float wanted[3] = {3.2f, 2 * 0.6f, library->findEngine(21)->imageScale};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(heights[1][i], wanted[i], 1e-3f) << i;
    EXPECT_NEAR(heights[0][i], 0.5f * wanted[i], 1e-3f) << i << ": half on the low tier";
  }
}

TEST_F(CustomCarSpritesTest, TheEngineIsGreyAtNightBlackInRagnarokAndHiddenInTheSeat) {
  stage.headlights = true;
  PlayerCarCustom& night = build(slottedCarJson(1, 10, 21));
  EXPECT_EQ(night.engineRecord->sprite->getColor().r, 100);
  // The headlights are still on here, so the black of this mode has to win over the grey of the
  // night.
  stage.gameMode = 1;
  PlayerCarCustom& ragnarok = build(slottedCarJson(1, 10, 21), 20);
  EXPECT_EQ(ragnarok.engineRecord->sprite->getColor().r, 0);
  stage.headlights = false;
  stage.gameMode = 0;
  PlayerCarCustom& day = build(slottedCarJson(1, 10, 21), 40);
  EXPECT_EQ(day.engineRecord->sprite->getColor().r, 255);
  EXPECT_EQ(day.engineRecord->sprite->getOpacity(), 255);
  // The centre of the outline of slot 3, the seat, is used as the engine's position, which makes
  // the engine fully transparent.
  const b2Vec2 seat = outlineBounds(library->findChassis(1)->slots[3].shape).GetCenter();
  PlayerCarCustom& hidden =
      build(vehicle_test::carJson(1, {{21, 2, 0, seat.x, seat.y, {}}}), 60);
  EXPECT_EQ(hidden.engineRecord->sprite->getOpacity(), 0);
}

TEST_F(CustomCarSpritesTest, EachSmokeTypeMakesItsEmittersAtTheirDepths) {
  // A null smokeFile marks a type that makes no emitter, and a life of -1 means that the life
  // isn't checked. The depth depends on where the smoke leaves: 1 at the engine's own exhaust, 2
  // at the chassis slot, or 3 there for the type with a flame.
  const struct {
    int type;
    const char* smokeFile;
    bool flame;
    float life;
    int ownExhaustDepth, slotDepth;
  } cases[] = {{1, "smoke", false, 0.75f, 1, 2}, {2, "smoke", true, 0.75f, 1, 3},
               {3, "dieselsmoke", false, 1.2f, 1, 2}, {4, "smoke", false, -1.0f, 1, 2}, {5, nullptr, false, 0, 0, 0}};
  float x = 0.0f;
  for (const auto& c : cases) {
    for (bool own : {true, false}) {
      LibEngine& engine = changeEngine(21);
      engine.smokeType = c.type;
      engine.smoke = 3;
      engine.hasExhaust = own;
      engine.exhaustX = -0.3f;
      engine.exhaustY = 0.1f;
      // Behind the seat, so an own exhaust point is used.
      PlayerCarCustom& car = build(vehicle_test::carJson(1, {{21, 2, 0, -1.0f, 0.1f, {}}}), x += 20.0f);
      const std::string at = std::to_string(c.type) + (own ? " own" : " slot");
      if (!c.smokeFile) {
        EXPECT_EQ(car.smokeEmitter, nullptr) << at;
        continue;
      }
      ASSERT_NE(car.smokeEmitter, nullptr) << at;
      EXPECT_TRUE(car.smokeEmitter->getSetupFlag()) << at;
      EXPECT_EQ(car.smokeEmitter->getZOrder(), own ? c.ownExhaustDepth : c.slotDepth) << at;
      if (c.life > 0) {
        EXPECT_FLOAT_EQ(car.smokeEmitter->getLife(), c.life) << at;
      }
      EXPECT_EQ(car.flameEmitter != nullptr, c.flame) << at;
      if (car.flameEmitter) {
        EXPECT_EQ(car.flameEmitter->getZOrder(), car.smokeEmitter->getZOrder());
        EXPECT_TRUE(car.flameEmitter->isBlendAdditive());
        EXPECT_FLOAT_EQ(car.flameEmitter->getLife(), 0.1f);
        // Both emitters share one depth, so their order among the children decides which is drawn
        // on top.
        EXPECT_GT(layer->getChildren()->indexOfObject(car.flameEmitter),
                  layer->getChildren()->indexOfObject(car.smokeEmitter)) << "the flame after the smoke";
      }
      // An own exhaust is added to the engine's position: (-1.0, 0.1) + (-0.3, 0.1) = (-1.3, 0.2).
      // Otherwise the lower left corner of slot 4's bounds is used.
      const b2Vec2 point = own ? b2Vec2(-1.3f, 0.2f) : outlineBounds(library->findChassis(1)->slots[4].shape).lowerBound;
      const CCPoint expected = toNodeCenterPoint(CCPoint(point.x, point.y), car.chassisSprite, 3.2f);
      EXPECT_NEAR(car.exhaustPoint.x, expected.x, 1e-3f) << at;
      EXPECT_NEAR(car.exhaustPoint.y, expected.y, 1e-3f) << at;
    }
  }
  // No smoke amount: no emitter, whatever the type.
  changeEngine(21).smoke = 0;
  PlayerCarCustom& clean = build(slottedCarJson(1, 10, 21), 500);
  EXPECT_EQ(clean.smokeEmitter, nullptr);
}

// The dirt emitters exist from the start but emit nothing, with a rate of 0. At depth 0 they lie
// below the engine at 1 and the chassis and wheels at 2.
TEST_F(CustomCarSpritesTest, TwoDirtEmittersOfTheStagesFileGoBelowTheCarAndPauseWithIt) {
  PlayerCarCustom& car = build(slottedCarJson(1, 10, 27));
  ASSERT_NE(car.rearDirtEmitter, nullptr);
  ASSERT_NE(car.frontDirtEmitter, nullptr);
  for (auto* dirt : {car.rearDirtEmitter, car.frontDirtEmitter}) {
    EXPECT_FLOAT_EQ(dirt->getLife(), 0.75f);
    EXPECT_FLOAT_EQ(dirt->getEmissionRate(), 0.0f);
    EXPECT_EQ(dirt->getZOrder(), 0);
    EXPECT_TRUE(dirt->getSetupFlag());
  }
  EXPECT_LT(layer->getChildren()->indexOfObject(car.frontDirtEmitter),
            layer->getChildren()->indexOfObject(car.rearDirtEmitter)) << "front added first";
  ASSERT_NE(car.smokeEmitter, nullptr);
  car.setEffectsPaused(true);
  EXPECT_TRUE(car.smokeEmitter->isPaused());
  EXPECT_TRUE(car.rearDirtEmitter->isPaused());
  EXPECT_TRUE(car.frontDirtEmitter->isPaused());
  car.setEffectsPaused(false);
  EXPECT_FALSE(car.smokeEmitter->isPaused());
}

TEST_F(CustomCarSpritesTest, SmokeStopsWithTheEngineButTheDieselSmokeKeepsItsColour) {
  PlayerCarCustom& car = build(slottedCarJson(1, 10, 27));  // DIESEL 4: diesel smoke
  ASSERT_NE(car.smokeEmitter, nullptr);
  ASSERT_EQ(car.stats.smokeType, 3);
  const float s = std::min(static_cast<float>(car.stats.smoke), 50.0f);
  ASSERT_GT(s, 0.0f);
  for (float b : {0.0f, 0.3f}) {
    car.boost = b;
    // The engine has to run for smoke to be emitted, and the second pass needs this call again
    // after the stop below.
    car.startEngineSound();
    car.updateExhaustSmoke();
    // The boost adds little here: at 0.3 the rate rises by 20 × 0.006 = 0.12 and the end size by
    // 2.25 × 0.03 = 0.0675.
    EXPECT_NEAR(car.smokeEmitter->getEmissionRate(), (s + 10) + 20 * std::clamp(0.02f * b, 0.0f, 1.25f), 1e-4f);
    EXPECT_NEAR(car.smokeEmitter->getEndSize(), 2.25f * std::clamp(0.1f * b, 0.0f, 1.0f) + 0.05f * (s - 20) + 1.75f,
                1e-5f);
    car.stopEngineSound();
    car.boost = b + 0.5f;
    car.updateExhaustSmoke();
    EXPECT_FLOAT_EQ(car.smokeEmitter->getEmissionRate(), 0.0f) << "no smoke while the engine is off";
    // The boost is now b + 0.5, so the last factor is 0.35 in the first pass and 0.35 × 1.3 =
    // 0.455 in the second. More boost makes the smoke denser and takes red away.
    const float alpha = s / 40.0f * std::clamp(0.35f * (b + 0.5f + 0.5f), 0.0f, 1.0f);
    EXPECT_NEAR(car.smokeEmitter->getStartColor().a, alpha, 1e-5f) << "the colour follows the boost still";
    EXPECT_NEAR(car.smokeEmitter->getStartColor().r, 0.8f - 0.8f * alpha, 1e-5f);
  }
  // The smoke leaves where the chassis sprite puts the exhaust point.
  const CCPoint expected = CCPointApplyAffineTransform(car.exhaustPoint, car.chassisSprite->nodeToParentTransform());
  EXPECT_NEAR(car.smokeEmitter->getPosition().x, expected.x, 1e-4f);
  EXPECT_NEAR(car.smokeEmitter->getPosition().y, expected.y, 1e-4f);
}

}  // namespace
