// The seasons stage's weather: each kind's emitter settings over the snow
// emitter's own, its place over the section, the thinner snow and leaves of
// low-resolution devices, the pre-warm, and the creators a section uses.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "objects/backdrops/BackgroundParticles.h"
#include "objects/backdrops/BackgroundSwapper.h"
#include "objects/backdrops/SeasonBackdropCreators.h"
#include "terrain/terrain_test_support.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

namespace {

using namespace cocos2d;

using WeatherTest = terrain_test::GLTest;

// Compares channel by channel, because a failure is reported inside this helper: the channel shows
// in the expression, and `what` says which of the emitter's four colours was being checked.
void expectColor(const ccColor4F& actual, const ccColor4F& expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// Each row lists a kind's full set of values, including those left at the snow emitter's own, so a
// setting changed for one kind by mistake shows up as well as one that was forgotten.
TEST_F(WeatherTest, EachKindSetsItsOwnSettingsOverTheSnowEmitter) {
  const ccColor4F white{1, 1, 1, 1}, clear{0, 0, 0, 0};
  struct Case {
    int kind;
    const char* texture;
    float life, lifeVar, rate;
    unsigned total;
    float angleVar, speedVar;
    CCPoint gravity;
    float tangentialVar, radialVar, startSize, startSizeVar, endSize, endSizeVar;
    ccColor4F startColor, startColorVar, endColor, endColorVar;
    float startSpinVar, endSpinVar;
    // halfWidth is a fraction of the section's width, while yOffset is added as it is to the y
    // handed to create. verticalVar is compared with the emitter's y variance directly, without
    // the factor that the horizontal one gets.
    float halfWidth, yOffset, verticalVar;
  };
  // Unlisted settings keep the snow emitter's: life ±15, 10 per second, 700
  // particles, angle ±5, speed ±1, gravity (0, −1), size 10 ± 5 to the same.
  const Case cases[] = {
      {1, "particle_snow.png", 70, 15, 7.5f, 700, 5, 1, CCPoint(0, -1), 1, 1, 10, 5, -1, 0, white, clear,
       ccColor4F{1, 1, 1, 0}, clear, 0, 0, 0.5f, 40, 0},
      {2, "leaf1.png", 70, 15, 7.5f, 700, 50, 1, CCPoint(0, -1), 4, 4, 10, 5, -1, 0, ccColor4F{0.6f, 0.4f, 0, 1},
       ccColor4F{0.4f, 0.4f, 0, 0}, ccColor4F{0.6f, 0.4f, 0, 1}, ccColor4F{0.4f, 0.4f, 0, 0}, 300, 3000, 0.35f, 34,
       0},
      {3, "particle_summer.png", 2, 1, 10, 700, 5, 30, CCPoint(0.7f, 1.4f), 40, 20, 0, 0, 0, 15,
       ccColor4F{0.5f, 0.5f, 0.5f, 1}, ccColor4F{0.5f, 0.5f, 0.5f, 0}, ccColor4F{0.5f, 0.5f, 0.5f, 0},
       ccColor4F{0.5f, 0.5f, 0.5f, 0}, 200, 200, 0.5f, 6, 0.1f},
      {4, "spark.png", 50, 15, 10, 40, 5, 1, CCPoint(0, -1), 1, 1, 4, 1.2f, -1, 0, white, clear,
       ccColor4F{1, 1, 1, 0.2f}, ccColor4F{0, 0, 0, 1}, 300, 3000, 0.5f, 24, 0},
  };
  // All rows use position (100, 20) and width 60, so the placement follows from the table. Leaves,
  // for example: h = 0.35 * 60 = 21, which puts the emitter at x = 121 and y = 20 + 34 = 54, with
  // a horizontal variance of 21 * 20 = 420.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    BackgroundParticles* node = BackgroundParticles::create(CCPoint(100, 20), c.kind, 60);
    ASSERT_NE(node, nullptr);
    CCParticleSnow* e = node->emitter;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getParent(), node);
    EXPECT_EQ(e->getZOrder(), 0);
    // The texture cache returns the same object for a file name it has already loaded, so
    // comparing pointers is enough to tell which picture the emitter uses.
    EXPECT_EQ(e->getTexture(), CCTextureCache::sharedTextureCache()->addImage(c.texture));
    EXPECT_FLOAT_EQ(e->getLife(), c.life);
    EXPECT_FLOAT_EQ(e->getLifeVar(), c.lifeVar);
    EXPECT_FLOAT_EQ(e->getEmissionRate(), c.rate);
    EXPECT_EQ(e->getTotalParticles(), c.total);
    EXPECT_FLOAT_EQ(e->getAngleVar(), c.angleVar);
    EXPECT_FLOAT_EQ(e->getSpeedVar(), c.speedVar);
    EXPECT_EQ(e->getGravity(), c.gravity);
    EXPECT_FLOAT_EQ(e->getTangentialAccelVar(), c.tangentialVar);
    EXPECT_FLOAT_EQ(e->getRadialAccelVar(), c.radialVar);
    EXPECT_FLOAT_EQ(e->getStartSize(), c.startSize);
    EXPECT_FLOAT_EQ(e->getStartSizeVar(), c.startSizeVar);
    EXPECT_FLOAT_EQ(e->getEndSize(), c.endSize);
    EXPECT_FLOAT_EQ(e->getEndSizeVar(), c.endSizeVar);
    expectColor(e->getStartColor(), c.startColor, "start colour");
    expectColor(e->getStartColorVar(), c.startColorVar, "start colour variance");
    expectColor(e->getEndColor(), c.endColor, "end colour");
    expectColor(e->getEndColorVar(), c.endColorVar, "end colour variance");
    EXPECT_FLOAT_EQ(e->getStartSpinVar(), c.startSpinVar);
    EXPECT_FLOAT_EQ(e->getEndSpinVar(), c.endSpinVar);
    // Ordinary alpha blending holds for all four kinds, the spark one included; an additive
    // destination factor would fail here.
    EXPECT_EQ(e->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(e->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    // Spread over the section: a fraction of its 60 units each side of the middle.
    const float h = c.halfWidth * 60.0f;
    EXPECT_FLOAT_EQ(e->getPositionX(), 100.0f + h);
    EXPECT_FLOAT_EQ(e->getPositionY(), 20.0f + c.yOffset);
    // The variance is in the emitter's own units and the emitter is scaled by 0.05, so it has to
    // be 1 / 0.05 = 20 times the world distance. For h = 30 that is 600, which is drawn as 30
    // units to each side. Changing the scale means changing this factor with it.
    EXPECT_NEAR(e->getPosVar().x, h * 20.0f, 1e-3);
    EXPECT_FLOAT_EQ(e->getPosVar().y, c.verticalVar);
    EXPECT_FLOAT_EQ(e->getScale(), 0.05f);
    EXPECT_EQ(e->getPositionType(), kCCPositionTypeGrouped);
    EXPECT_FALSE(e->isPaused());
    // The rates and totals in the table are those of a device that is not low-resolution; the
    // thinned numbers have their own test.
    EXPECT_FALSE(node->lowResolution);
  }
}

// The counts are read straight after create, with no frame run in between, so any particle found
// here comes from the time create simulates itself.
TEST_F(WeatherTest, PreWarmFillsTheAirBeforeTheCarArrives) {
  // The shortest snow life is 70 - 15 = 55 s, well over the 25 s simulated, so the count is simply
  // 25 * 7.5 = 187.5 give or take rounding. Width 50 makes the half spread 25, or 25 * 20 = 500 in
  // emitter units; the loop at the end allows 200 more for drift.
  BackgroundParticles* snow = BackgroundParticles::create(CCPoint(0, 0), BackgroundParticles::kSnow, 50);
  ASSERT_NE(snow, nullptr);
  // 25 simulated seconds at 7.5 a second, none old enough to die.
  EXPECT_NEAR(static_cast<int>(snow->emitter->getParticleCount()), 187, 3);
  BackgroundParticles* summer = BackgroundParticles::create(CCPoint(0, 0), BackgroundParticles::kSummer, 50);
  // Motes live 1 to 3 s: only the last few seconds' worth are alive.
  EXPECT_GT(summer->emitter->getParticleCount(), 5u);
  // At 10 a second and a life of at most 3 s, about 30 motes can be alive at once and about 20 are
  // on average. The wide bounds absorb the random lives, yet would catch motes that never die,
  // since 25 s of them would make 250.
  EXPECT_LT(summer->emitter->getParticleCount(), 40u);
  // Grouped: the particles stay within the section's spread around the emitter.
  for (const tCCParticle& p : snow->emitter->particles()) EXPECT_LE(std::fabs(p.pos.x), 25.0f * 20.0f + 200.0f);
}

TEST_F(WeatherTest, LowResolutionThinsOnlySnowAndLeaves) {
  AppDelegate app;
  // The tier has to be set before the nodes are made: the checks read each node right after
  // create, so a later change could not count.
  displayFacts().resolutionTier = 0;
  struct Case {
    int kind;
    float rate;
    unsigned total;
  };
  // Snow and leaves drop to half the rate and a quarter of the particles: 7.5 becomes 3.75 and 700
  // becomes 175. Kinds 3 and 4 keep the numbers of the full table.
  const Case cases[] = {{1, 3.75f, 175}, {2, 3.75f, 175}, {3, 10.0f, 700}, {4, 10.0f, 40}};
  for (const Case& c : cases) {
    BackgroundParticles* node = BackgroundParticles::create(CCPoint(0, 0), c.kind, 40);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->lowResolution);
    EXPECT_FLOAT_EQ(node->emitter->getEmissionRate(), c.rate) << c.kind;
    EXPECT_EQ(node->emitter->getTotalParticles(), c.total) << c.kind;
  }
}

// The kinds run from 1 to 4, so 0 and 5 are the nearest values outside them. The answer is null
// rather than an empty node, and callers have to check for it.
TEST_F(WeatherTest, StagesWithoutWeatherGetNoNode) {
  for (int kind : {-1, 0, 5, 99}) EXPECT_EQ(BackgroundParticles::create(CCPoint(0, 0), kind, 40), nullptr) << kind;
}

TEST_F(WeatherTest, SectionsGetWeatherAndSwappersThroughTheCreators) {
  ObjectFactory& factory = ObjectFactory::shared();
  // Registering keeps creators that are already in place, as the end of this test shows, so both
  // names are emptied first; otherwise one left by another test would answer instead.
  factory.replace(object_names::kWeather, nullptr);
  factory.replace(object_names::kSeasonSwapper, nullptr);
  registerSeasonBackdropCreators();
  ObjectPlacement leaves;
  leaves.position = CCPoint(10, 5);
  // The season number is used as the particle kind: 2 gives leaves, recognised below by their
  // angle variance of 50, which no other kind has.
  leaves.season = 2;
  leaves.sectionWidth = 30;
  CCNode* weather = factory.create(object_names::kWeather, leaves).node;
  auto* particles = dynamic_cast<BackgroundParticles*>(weather);
  ASSERT_NE(particles, nullptr);
  EXPECT_FLOAT_EQ(particles->emitter->getAngleVar(), 50.0f);  // leaves
  ObjectPlacement winter;
  winter.sectionIndex = 12;
  winter.skyTexture = "seasons-winter-sky";
  winter.host = content;
  winter.swapDistance = 60.0f;
  // A swapper is no node: it comes back in its own field as a unique_ptr. `made` must stay alive
  // for as long as the raw pointer taken from it below is used.
  std::unique_ptr<WorldSeasonSwapper> made = factory.create(object_names::kSeasonSwapper, winter).swapper;
  auto* swapper = dynamic_cast<BackgroundSwapper*>(made.get());
  ASSERT_NE(swapper, nullptr);
  EXPECT_EQ(swapper->blockIndex, 12);
  EXPECT_EQ(swapper->skyTextureName, "seasons-winter-sky");
  EXPECT_EQ(swapper->owner, content);
  EXPECT_FLOAT_EQ(swapper->swapDistance, 60.0f);
  // Creating a swapper only stores the placement's values; the swap itself has not begun.
  EXPECT_FALSE(swapper->started);
  EXPECT_EQ(swapper->incomingSkyLayer, 1);
  // Creators already in place (a test's own) are kept.
  factory.replace(object_names::kWeather,
                  [](const ObjectPlacement&) { return CreatedObject{.node = CCNode::create()}; });
  registerSeasonBackdropCreators();
  ObjectPlacement snow;
  snow.season = 1;
  snow.sectionWidth = 30;
  // Season 1 would give real snow from the registered creator, so a failed cast proves that the
  // plain node's creator survived the second registration.
  EXPECT_EQ(dynamic_cast<BackgroundParticles*>(factory.create(object_names::kWeather, snow).node), nullptr);
  // The factory is shared by the whole process, so the names are emptied again for the tests that
  // follow.
  factory.replace(object_names::kWeather, nullptr);
  factory.replace(object_names::kSeasonSwapper, nullptr);
}

}  // namespace
