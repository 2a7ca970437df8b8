// The kiddie train drawn on a GL context: the chimney's smoke and overheat
// fire, their pause, the halved positions at tier 0, and the soot on the
// driver redrawn the same after a lost context.
#include <cmath>
#include <memory>

#include "engine_testing/ImageCompare.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameRandom.h"
#include "host/HeadlessHost.h"
#include "special_test_support.h"
#include "sprite_layer_fixture.h"
#include "train_test_support.h"

using cocos2d::CCPoint;

namespace {

class TrainDrawnTest : public vehicle_test::SpriteLayerFixture {
 protected:
  PlayerCarTrain& train() { return build<PlayerCarTrain>(PlayerCarTrain::kIndex); }
};

TEST_F(TrainDrawnTest, TheChimneySmokesWithPowerAndTurboAndStopsWithTheEngine) {
  PlayerCarTrain& car = train();
  ASSERT_NE(car.smoke, nullptr);
  EXPECT_TRUE(car.smoke->getSetupFlag());
  EXPECT_FLOAT_EQ(car.smoke->getLife(), 0.75f);
  struct Case {
    float power, turbo, rate, endSize, grey, alpha;
  };
  // Power alone gives part of each range: 5 of 20 in rate, 0.35 of 3.25 in end size (2.8875) and
  // 0.4375 in opacity, with the grey at 0.65. Turbo at 3 supplies the rest, up to 50, 5.0, 1.0 and
  // 0.2.
  const Case cases[] = {
      {0.0f, 0.0f, 30.0f, 1.75f, 1.0f, 0.0f},
      {1.0f, 0.0f, 35.0f, 1.75f + 3.25f * 0.35f, 1.0f - 0.8f * 0.4375f, 0.4375f},
      {1.0f, 3.0f, 50.0f, 5.0f, 0.2f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power + c.turbo);
    car.enginePower = c.power;
    car.turboLevel = c.turbo;
    car.updateSmoke();
    EXPECT_FLOAT_EQ(car.smoke->getEmissionRate(), c.rate);
    EXPECT_NEAR(car.smoke->getEndSize(), c.endSize, 1e-5f);
    EXPECT_NEAR(car.smoke->getStartColor().r, c.grey, 1e-5f);
    EXPECT_NEAR(car.smoke->getStartColor().a, c.alpha, 1e-5f);
  }
  // It leaves the chimney, drawn through the chassis sprite.
  const CCPoint chimney = car.chimneyPoint();
  EXPECT_NEAR(car.smoke->getSourcePosition().x, chimney.x, 1e-4f);
  EXPECT_NEAR(car.smoke->getSourcePosition().y, chimney.y, 1e-4f);
  // The chimney is 197.5 pixels along a picture 256 wide, or 69.5 right of its middle. At
  // 3.9384615 units for the full width that is about 1.069 ahead of the chassis.
  EXPECT_NEAR(chimney.x, car.chassisBody->GetPosition().x + (197.5f - 128.0f) * 3.9384615f / 256.0f, 1e-3f);
  car.stopEngineSound();
  car.updateSmoke();
  // Power and turbo are still at their highest from the last case, so it is the stopped engine
  // alone that brings the rate to 0.
  EXPECT_FLOAT_EQ(car.smoke->getEmissionRate(), 0.0f);
}

TEST_F(TrainDrawnTest, TheOverheatFireComesOnceAndStaysForTheRun) {
  PlayerCarTrain& car = train();
  // The fire needs heat strictly above 0.9, so exactly 0.9 must not create it.
  car.heatLevel = 0.9f;
  car.updateOverheatFire();
  EXPECT_EQ(car.fire, nullptr);  // not above the line yet
  car.heatLevel = 0.95f;
  car.enginePower = 1.0f;
  // The fire takes its spins from the game's random numbers. The same seed is set again below to
  // replay the two draws in order: first the start spin, then an offset from -20 to 19 for the end
  // spin.
  gameSrand(4);
  car.updateOverheatFire();
  cocos2d::CCParticleSystemQuad* fire = car.fire;
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->getParent(), layer);
  EXPECT_EQ(fire->getZOrder(), 3);
  EXPECT_TRUE(fire->getSetupFlag());
  EXPECT_TRUE(fire->isBlendAdditive());
  EXPECT_FALSE(fire->isPaused());
  EXPECT_FLOAT_EQ(fire->getLife(), 0.3f);
  EXPECT_FLOAT_EQ(fire->getLifeVar(), 0.1f);
  EXPECT_FLOAT_EQ(fire->getStartSize(), 1.0f);
  EXPECT_FLOAT_EQ(fire->getBaseVelocity().y, 6.0f);
  gameSrand(4);
  const float spin = static_cast<float>(gameRand() % 1000);
  EXPECT_FLOAT_EQ(fire->getStartSpin(), spin);
  EXPECT_FLOAT_EQ(fire->getEndSpin(), spin + static_cast<float>(gameRand() % 40) - 20.0f);
  // The opacity grows from the 0.9 line: (0.95 - 0.9) * 7 = 0.35.
  EXPECT_NEAR(fire->getStartColor().a, 0.05f * 7.0f, 1e-4f);
  // Full power without turbo counts as a quarter, as in the smoke's rate, which gives 22.5.
  EXPECT_FLOAT_EQ(fire->getEmissionRate(), 20.0f + 10.0f * 0.25f);
  EXPECT_NEAR(fire->getSourcePosition().x, car.chimneyPoint().x, 1e-4f);
  // Cooled: the same emitter, silent; paused with the run.
  car.heatLevel = 0.5f;
  car.updateOverheatFire();
  // The emitter is kept and only its rate drops to 0, so a train that heats up again needs no
  // second one.
  EXPECT_EQ(car.fire, fire);
  EXPECT_FLOAT_EQ(fire->getEmissionRate(), 0.0f);
  car.setEffectsPaused(true);
  EXPECT_TRUE(fire->isPaused());
  EXPECT_TRUE(car.smoke->isPaused());
  car.setEffectsPaused(false);
  EXPECT_FALSE(car.smoke->isPaused());
}

TEST_F(TrainDrawnTest, AtTierZeroThePixelPositionsAreHalved) {
  const DisplayFacts saved = displayFacts();
  // The tier has to be low during the build, where the positions are set. The saved facts return
  // before any check can end the test early.
  displayFacts().resolutionTier = 0;
  PlayerCarTrain& car = train();
  displayFacts() = saved;
  ASSERT_TRUE(car.lowResolution);
  EXPECT_FLOAT_EQ(car.steeringWheel->getPositionX(), 78.0f);
  EXPECT_FLOAT_EQ(car.steeringWheel->getPositionY(), 28.0f);
  EXPECT_FLOAT_EQ(car.steeringWheel->getScale(), 0.5f);
  const TrainCarriage& first = *car.carriages[0];
  // Half of the 240 used at the higher tier; the scale halves with it, from 0.9 to 0.45.
  EXPECT_FLOAT_EQ(first.frontCoupling->getPositionX(), 120.0f);
  EXPECT_FLOAT_EQ(first.frontCoupling->getPositionY(), 16.25f);
  EXPECT_FLOAT_EQ(first.frontCoupling->getScale(), 0.45f);
  EXPECT_FLOAT_EQ(first.rearCoupling->getPositionX(), 20.0f);
  for (const auto& kid : car.passengers) EXPECT_EQ(kid->sprites.size(), 2u);
}

TEST_F(TrainDrawnTest, SootOnTheDriverComesBackTheSameAfterALostContext) {
  auto app = std::make_unique<AppDelegate>();
  train_test::DirtScreen dirt;
  PlayerCarTrain& car = train();
  ASSERT_TRUE(car.trainDirtEnabled);
  ASSERT_FALSE(car.dirtTargets[2].empty());
  // Smoke would differ from frame to frame and spoil the pixel comparisons, so it is hidden; its
  // updates still lay the soot.
  car.smoke->setVisible(false);
  layer->setScale(60.0f);
  layer->setPosition(CCPoint(140.0f, -250.0f));
  harness->scene()->addChild(layer);
  harness->drawFrame(0.0);
  const cocos2d::testing_support::RgbaImage clean = harness->frame();
  // The soot ticks belong to the class and not to one train, so they are reset to make the 40
  // updates below give the same amount whatever ran before.
  PlayerCarTrain::resetSootTicksForTests();
  car.enginePower = 1.0f;
  car.heatLevel = 0.95f;
  special_test::setCarVelocity(vw.world(), car, b2Vec2(11.0f, 0.0f));
  gameSrand(3);
  for (int i = 0; i < 40; ++i) car.updateSmoke();
  ASSERT_EQ(car.trainSootAmount, 42);
  harness->drawFrame(0.0);
  const auto sooty = cocos2d::testing_support::compareImages(harness->frame(), clean);
  EXPECT_GT(sooty.differingPixels, 50);
  // The frame after the loss is compared with this first restore and not with the soot as it first
  // landed. Seed 11 before both restores makes them draw the same random numbers, so the two
  // pictures can match exactly.
  gameSrand(11);
  car.restoreDirt();
  harness->drawFrame(0.0);
  const cocos2d::testing_support::RgbaImage restored = harness->frame();
  std::string error;
  // Losing the context takes the contents of the dirt textures with it, so the next restore has to
  // rebuild them from the stored soot.
  ASSERT_TRUE(cocos2d::HeadlessGLContext::forceContextLoss(&error)) << error;
  gameSrand(11);
  car.restoreDirt();
  harness->drawFrame(0.0);
  const auto diff = cocos2d::testing_support::compareImages(harness->frame(), restored);
  EXPECT_TRUE(diff.sameSize);
  // Not a single pixel may differ, which also requires both restores to use their random numbers
  // in the same order.
  EXPECT_EQ(diff.differingPixels, 0);
  EXPECT_EQ(car.trainSootAmount, 42) << "a restore stores nothing new";
  layer->removeFromParent();
  car.trainDirtEnabled = false;
}

}  // namespace
