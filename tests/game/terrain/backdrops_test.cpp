// Backdrops: the moon's arc and self-removal, the flash particles, and the
// indoor background's and outdoor sky's rectangles.
#include <gtest/gtest.h>

#include "foundation/GameRandom.h"
#include "terrain_test_support.h"
#include "vehicles/core/PlayerCar.h"
#include "world/backdrops/FlashLights.h"
#include "world/backdrops/IndoorBackground.h"
#include "world/backdrops/Moon.h"
#include "world/backdrops/OutdoorSky.h"
#include "world/stages/ProceduralStages.h"

namespace {

using namespace cocos2d;

// Checks three kinds of scenery against hand-worked numbers: the moon's path across the sky, the
// textured rectangles behind the vehicle and the flashing particles in a stand. The fixture lends
// the shared content a fake car whose place the test sets, and the backdrops built from that
// content read it when asked for their rectangle. Moon and flash tests instead drive time through
// the harness, one drawn frame at a time with a chosen length, and inspect the nodes in between.
// The stub car answers -999 for the non-sprite position, so a backdrop asking for the wrong one
// misses its expected numbers by far.
class ParkedCar : public PlayerCar {
 public:
  CCPoint getPosition(bool spriteSource) override { return spriteSource ? at : CCPoint(-999, -999); }
  CCPoint at;
};

// A moon stage with a picture from the packaged set.
class MoonStage : public StageCountrySide {
 public:
  explicit MoonStage(int id) : id_(id) {}
  // The tests tell the two moon set-ups apart by this id alone: 1 gives amplitude 80 and grey 200,
  // 26 gives amplitude 180 and full white.
  int getStageId() override { return id_; }
  bool hasMoon() override { return true; }
  const char* getMoonTexture() override { return "sky-bg"; }
  float getMoonScale() override { return 0.5f; }

 private:
  int id_;
};

class BackdropTest : public terrain_test::GLTest {
 protected:
  void SetUp() override {
    terrain_test::GLTest::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so it has to be
    // tested here before content is used.
    if (IsSkipped() || HasFatalFailure()) return;
    content->car = &car;
  }
  void TearDown() override {
    // The car is a member of this fixture, so content lets go of the pointer before the base class
    // tears the rest down. Content may be null when set-up was skipped.
    if (content) content->car = nullptr;
    terrain_test::GLTest::TearDown();
  }
  ParkedCar car;
};

TEST_F(BackdropTest, MoonCrossesOnceAndRemovesItselfInItsOwnHook) {
  MoonStage stage(1);
  CCNode* sky = CCNode::create();
  harness->scene()->addChild(sky);
  Moon* moon = Moon::create(sky, &stage, CCSize(960, 640));
  sky->addChild(moon);
  ASSERT_NE(moon->getSprite(), nullptr);
  EXPECT_FLOAT_EQ(moon->getRate(), 0.002f);
  EXPECT_FLOAT_EQ(moon->getAmplitude(), 80.0f);
  // Before the first frame the moon sits on its base point; the cosine swing is added only once
  // time runs.
  EXPECT_EQ(moon->getPosition(), CCPoint(-380.0f, 180.0f));
  EXPECT_EQ(moon->getSprite()->getColor().r, 200);
  EXPECT_FLOAT_EQ(moon->getSprite()->getScale(), 0.5f);

  moon->retain();  // to look at it after it has gone
  harness->drawFrame(100.0);
  // The moon moves one point per unit of frame time, so 100 takes it from -380 to -280. The height
  // then follows 180 + 80 × cos(0.002 × t - 0.8), with t = 100.
  EXPECT_FLOAT_EQ(moon->getPositionX(), -280.0f);
  EXPECT_NEAR(moon->getPositionY(), 180.0f + 80.0f * std::cos(0.002f * 100.0f - 0.8f), 1e-3f);
  for (int i = 0; i < 8; ++i) harness->drawFrame(100.0);  // t = 900: x = 520, still there
  EXPECT_EQ(moon->getParent(), sky);
  harness->drawFrame(79.0);  // x = 599
  EXPECT_EQ(moon->getParent(), sky);
  harness->drawFrame(2.0);  // x = 601: gone, removed inside its own hook
  EXPECT_EQ(moon->getParent(), nullptr);
  EXPECT_EQ(sky->getChildrenCount(), 0u);
  // The one reference left is the retain above, so both the parent and the child list have dropped
  // theirs.
  EXPECT_EQ(moon->retainCount(), 1u);
  moon->release();
  // One more frame proves that the scene still draws after the moon is freed.
  harness->drawFrame();
}

TEST_F(BackdropTest, MoonOfTheHighStageSwingsWider) {
  MoonStage stage(26);
  Moon* moon = Moon::create(harness->scene(), &stage, CCSize(960, 640));
  EXPECT_EQ(moon->getBasePoint(), CCPoint(-380.0f, -20.0f));
  EXPECT_FLOAT_EQ(moon->getAmplitude(), 180.0f);
  EXPECT_EQ(moon->getSprite()->getColor().r, 255);
}

TEST_F(BackdropTest, IndoorBackgroundCoversSeventyUnitsAroundTheVehicle) {
  car.at = CCPoint(100.0f, 20.0f);
  IndoorBackground* wall = IndoorBackground::create(content, "sky-bg.png", 70.0f);
  ASSERT_NE(wall->getTexture(), nullptr);
  const TexturedRect rect = wall->currentRect();
  // The 70 units are split 30 to 70 around the vehicle's x of 100: 100 - 21 = 79 and 79 + 70 =
  // 149. In y they are centred: 20 ± 35.
  EXPECT_FLOAT_EQ(rect.origin.x, 79.0f);       // 21 behind
  EXPECT_FLOAT_EQ(rect.destination.x, 149.0f);  // 49 ahead
  EXPECT_FLOAT_EQ(rect.origin.y, -15.0f);
  EXPECT_FLOAT_EQ(rect.destination.y, 55.0f);
  // k = 50/70: u = frac(k × 10.15), v = frac(k × 2.15)
  const float k = 50.0f / 70.0f;
  // The vehicle position divided by 10, plus 0.15, gives 10.15 and 2.15. Scaled by k the first is
  // 7.25, so u starts at 0.25.
  EXPECT_NEAR(rect.uvOrigin.x, k * 10.15f - std::trunc(k * 10.15f), 1e-5f);
  EXPECT_NEAR(rect.uvOrigin.y, k * 2.15f - std::trunc(k * 2.15f), 1e-5f);
  EXPECT_FLOAT_EQ(rect.uvDestination.x - rect.uvOrigin.x, 5.0f);
  EXPECT_FLOAT_EQ(rect.uvDestination.y - rect.uvOrigin.y, 5.0f);
}

TEST_F(BackdropTest, IndoorFractionTruncatesTowardZeroBehindTheOrigin) {
  const TexturedRect rect = indoorBackgroundRect(CCPoint(-30.0f, -50.0f), 50.0f);  // k = 1
  // Rounding down would give 0.15 here; cutting toward zero keeps the sign, so the texture start
  // jumps where the coordinate changes sign.
  EXPECT_NEAR(rect.uvOrigin.x, -0.85f, 1e-5f);  // -2.85 → -0.85
  EXPECT_NEAR(rect.uvOrigin.y, -0.85f, 1e-5f);  // -4.85 → -0.85
}

TEST_F(BackdropTest, OutdoorSkyStaysInXFollowsInYAndRestoresBlending) {
  car.at = CCPoint(500.0f, 42.0f);
  OutdoorSky* sky = OutdoorSky::create(content, "sky-bg.png", CCPoint(10.0f, 0.0f), 200.0f, 100.0f);
  ASSERT_NE(sky->getTexture(), nullptr);
  const TexturedRect rect = sky->currentRect();
  // The x range is 10 ± 100 although the car stands at 500, while the y range is the car's 42 ±
  // 50.
  EXPECT_EQ(rect.origin, CCPoint(-90.0f, -8.0f));
  EXPECT_EQ(rect.destination, CCPoint(110.0f, 92.0f));
  EXPECT_EQ(rect.uvOrigin, CCPoint(0, 0));
  EXPECT_EQ(rect.uvDestination, CCPoint(1, 1));

  // Drawn at screen scale: it covers its rectangle opaquely, blending on after.
  car.at = CCPoint(0, 160.0f);
  OutdoorSky* shown = OutdoorSky::create(content, "sky-bg.png", CCPoint(240.0f, 0.0f), 200.0f, 100.0f);
  harness->scene()->addChild(shown);
  harness->drawFrame();
  // The rectangle spans 140 to 340 in x and 110 to 210 in y, so this pixel lies inside it and the
  // one at x = 20 outside.
  EXPECT_EQ(harness->pixelAt(240, 160).a, 255);
  const ccColor4B outside = harness->pixelAt(20, 160);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  OutdoorSky* missing = OutdoorSky::create(content, "no-such-sky.png", CCPoint(0, 0), 1, 1);
  EXPECT_EQ(missing->getTexture(), nullptr);
  missing->draw();  // nothing to draw, nothing to crash
}

// The flash picture is the arena's own ("arena-flash.png").
using FlashTest = BackdropTest;

TEST_F(FlashTest, CountOfZeroHoldsOnlyTheEmptyBatch) {
  FlashLights* lights = FlashLights::create(CCSize(100, 50), 0, CCPoint(0, 0));
  ASSERT_EQ(lights->getChildrenCount(), 1u);
  ASSERT_NE(lights->getBatch(), nullptr);
  EXPECT_EQ(lights->getBatch()->getChildrenCount(), 0u);
  // A negative count acts like zero and still builds the batch node.
  EXPECT_EQ(FlashLights::create(CCSize(100, 50), -3, CCPoint(0, 0))->getBatch()->getChildrenCount(), 0u);
}

TEST_F(FlashTest, ParticleWaitsFlashesAndRestsInTurn) {
  // Fixes the game's random seed. The checks on delay and place use ranges, so they do not hang on
  // the numbers drawn.
  gameSrand(7);
  FlashLights* lights = FlashLights::create(CCSize(100, 50), 3, CCPoint(300, 200));
  lights->setPosition(CCPoint(40, 30));
  harness->scene()->addChild(lights);
  ASSERT_EQ(lights->getBatch()->getChildrenCount(), 3u);
  auto* particle = static_cast<FlashParticle*>(lights->getBatch()->getChildren()->objectAtIndex(0));
  // State 1 is waiting and state 0 is flashing; a waiting particle has scale 0 and so cannot be
  // seen.
  EXPECT_EQ(particle->getState(), 1);
  EXPECT_EQ(particle->getScale(), 0.0f);
  const float delay = particle->getDelay();
  EXPECT_GE(delay, 0.0f);
  EXPECT_LE(delay, 9.9f);

  // Wait out the delay: it jumps into the stand (relative to the lights node) and flashes.
  harness->drawFrame(delay + 0.01);
  EXPECT_EQ(particle->getState(), 0);
  const CCPoint p = particle->getPosition();
  // The stand's centre is given in the parent's space, so the node's own offset is taken off: 300
  // - 40 = 260, give or take half the width, makes 210 to 310.
  EXPECT_GE(p.x, 300 - 40 - 50);
  EXPECT_LT(p.x, 300 - 40 + 50);
  EXPECT_GE(p.y, 200 - 30 - 25);
  EXPECT_LT(p.y, 200 - 30 + 25);
  harness->drawFrame(0.125);  // halfway through the 0.25 s flash
  EXPECT_NEAR(particle->getScale(), 0.65f, 0.01f);
  EXPECT_NEAR(particle->getRotation(), 15.0f, 0.1f);
  EXPECT_EQ(particle->getState(), 0);
  harness->drawFrame(0.2);
  EXPECT_EQ(particle->getScale(), 0.0f);  // reset after the flash
  EXPECT_EQ(particle->getRotation(), 0.0f);
  EXPECT_EQ(particle->getState(), 1);      // and waiting again
  // The flash had run 0.325 s of its 0.25 s, and the excess is dropped rather than counted toward
  // the next wait.
  EXPECT_EQ(particle->getTimer(), 0.0f);
}

TEST_F(FlashTest, StandSmallerThanAPointStillPlacesParticles) {
  FlashLights* lights = FlashLights::create(CCSize(0.5f, 0), 1, CCPoint(10, 10));
  harness->scene()->addChild(lights);
  auto* particle = static_cast<FlashParticle*>(lights->getBatch()->getChildren()->objectAtIndex(0));
  harness->drawFrame(10.0);  // past any delay: no division by zero
  EXPECT_EQ(particle->getState(), 0);
  // With no whole point of width to choose from, the particle lands on the stand's left edge, 10 -
  // 0.25 = 9.75.
  EXPECT_FLOAT_EQ(particle->getPositionX(), 10.0f - 0.25f);
  EXPECT_FLOAT_EQ(particle->getPositionY(), 10.0f);
}

}  // namespace
