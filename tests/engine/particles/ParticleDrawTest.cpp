/*
 * Renders particle emitters into a small off-screen scene and checks pixels, draw counts and
 * particle counts. The fixture owns the harness: SetUp runs one frame so the scene is live,
 * squareEmitter builds one particle of known size and colour, and show makes a node the scene's
 * sole content before drawFrame. Some tests fill the emitter through update or preWarm and then
 * draw or inspect it, while others leave emission to the scheduler. The random seed is shared by
 * emitters, so tests whose result depends on random spread set it before the first particle is
 * born.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ParticleTestSupport.h"
#include "RenderTestSupport.h"
#include "director/CCDirector.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCScene.h"
#include "particles/CCParticleSnow.h"
#include "particles/CCParticleSystemQuad.h"
#include "particles/CCParticleTextures.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;
using particle_test::plainEmitter;

namespace {

// An opaque white square, marked premultiplied or not.
CCTexture2D* whiteTexture(bool premultiplied) {
  // White at full alpha has the same bytes in straight and premultiplied form, so the flag alone
  // makes the difference between two textures built here.
  std::vector<unsigned char> pixels(8 * 8 * 4, 255);
  auto* texture = new CCTexture2D();
  texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
  texture->setHasPremultipliedAlpha(premultiplied);
  texture->autorelease();
  return texture;
}

class ParticleDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_HARNESS(harness);
    harness.drawFrame(0.0);  // the scene is running from here on
  }
  // Clears the scene first so that, in a loop over cases, the emitter of the previous case cannot
  // show through or add a draw call.
  void show(CCNode* node) {
    harness.scene()->removeAllChildren();
    harness.scene()->addChild(node);
  }
  // One large square particle at the centre with the given colour.
  CCParticleSystemQuad* squareEmitter(const ccColor4F& colour) {
    // At 100 particles a second, the 0.02 s update owes two, but the cap of 1 leaves a single
    // square. Size and colour must be set before that update, because a particle takes them at
    // birth. With size 32 around (32, 32) it covers 16 to 48 on both axes.
    CCParticleSystemQuad* emitter = plainEmitter(1, 100.0f, 100.0f);
    emitter->setTexture(whiteTexture(true));
    emitter->setStartSize(32.0f);
    emitter->setStartColor(colour);
    emitter->setEndColor(colour);
    emitter->setPosition(CCPoint(32.0f, 32.0f));
    emitter->update(0.02f);
    return emitter;
  }

  PixelHarness harness{64, 64};
};

}  // namespace

TEST_F(ParticleDrawTest, ColoursClampedAndPremultipliedWithStraightAlphaBlend) {
  struct Case {
    const char* name;
    ccBlendFunc blend;
    ccColor4B expected;
  };
  // Blue of 2.0 clamps to 1; alpha 0.5 premultiplies: (0.25, 0.1, 0.5) over black.
  const Case cases[] = {
      {"straight-alpha authored", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {64, 26, 128, 255}},
      {"premultiplied authored", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {64, 26, 128, 255}},
      {"additive", {GL_SRC_ALPHA, GL_ONE}, {64, 26, 128, 255}},
  };
  // The three cases expect the same pixel because the background is black: whatever the
  // destination factor, it adds nothing to the colour. With a premultiplied texture the alpha goes
  // into the vertex colour, so the source factor used for drawing must be GL_ONE; GL_SRC_ALPHA
  // would apply alpha twice and give a red of 32 instead of 64. Pixel (2, 2) lies outside the
  // square and must stay background.
  for (const Case& c : cases) {
    CCParticleSystemQuad* emitter = squareEmitter(ccc4f(0.5f, 0.2f, 2.0f, 0.5f));
    emitter->setBlendFunc(c.blend);
    EXPECT_EQ(emitter->getDrawBlendFunc().src, static_cast<GLenum>(GL_ONE)) << c.name;
    show(emitter);
    harness.drawFrame(0.0);
    EXPECT_TRUE(colorNear(harness.pixelAt(32, 32), c.expected)) << c.name;
    EXPECT_TRUE(colorNear(harness.pixelAt(2, 2), ccc4(0, 0, 0, 255))) << c.name;
  }
}

TEST_F(ParticleDrawTest, StraightAlphaTextureKeepsTheBlendAsAuthored) {
  CCParticleSystemQuad* emitter = squareEmitter(ccc4f(1.0f, 1.0f, 1.0f, 0.5f));
  // Replaces the premultiplied texture from squareEmitter after the particle already exists, so
  // the draw blend has to follow the texture now set.
  emitter->setTexture(whiteTexture(false));
  EXPECT_EQ(emitter->getDrawBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
  show(emitter);
  harness.drawFrame(0.0);
  // Straight blending of white at half alpha over black; the target's alpha is not shown.
  ccColor4B centre = harness.pixelAt(32, 32);
  // Straight blending also multiplies the source alpha by itself: 0.5 * 0.5 + 1.0 * 0.5 leaves
  // 0.75 in the target, so alpha is overwritten before comparing colour.
  centre.a = 255;
  EXPECT_TRUE(colorNear(centre, ccc4(128, 128, 128, 255)));
}

TEST_F(ParticleDrawTest, EachEmitterIsOneDrawCall) {
  CCNode* root = CCNode::create();
  for (int i = 0; i < 3; ++i) {
    CCParticleSystemQuad* emitter = plainEmitter(200, 2000.0f, 10.0f);
    emitter->setPosVar(CCPoint(20.0f, 20.0f));
    emitter->setPosition(CCPoint(16.0f + 16.0f * static_cast<float>(i), 32.0f));
    if (i == 1) emitter->setBlendAdditive(true);
    root->addChild(emitter);
  }
  show(root);
  // 2000 a second for 0.1 s owes exactly the cap of 200, and a life of 10 s keeps them alive. The
  // second frame, with no time passing, then draws full emitters. The additive one in the middle
  // differs in blend state from its neighbours.
  harness.drawFrame(0.1);  // the scheduler emits 200 each
  harness.drawFrame(0.0);
  for (CCObject* child : root->getChildren()->data()) {
    EXPECT_EQ(static_cast<CCParticleSystem*>(child)->getParticleCount(), 200u);
  }
  EXPECT_EQ(g_uNumberOfDraws, 3u);
}

TEST_F(ParticleDrawTest, SchedulerUpdatesRunningEmittersEveryFrame) {
  CCParticleSystemQuad* emitter = plainEmitter(100, 7.5f, 100.0f);
  show(emitter);
  // Nothing calls update here, so the count can only come from the scheduler: 10 s at 7.5 a second
  // gives 75, below the cap of 100 and well within the 100 s life.
  for (int i = 0; i < 100; ++i) harness.drawFrame(0.1);
  EXPECT_EQ(emitter->getParticleCount(), 75u);
}

TEST_F(ParticleDrawTest, TextureRectangleShowsOnEveryParticle) {
  // Left half red, right half green; the rectangle picks the green half.
  std::vector<unsigned char> pixels(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    const bool right = (i % 8) >= 4;
    pixels[i * 4 + 0] = right ? 0 : 255;
    pixels[i * 4 + 1] = right ? 255 : 0;
    pixels[i * 4 + 2] = 0;
    pixels[i * 4 + 3] = 255;
  }
  auto* texture = new CCTexture2D();
  texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
  texture->setHasPremultipliedAlpha(true);
  texture->autorelease();
  CCParticleSystemQuad* emitter = squareEmitter(ccc4f(1, 1, 1, 1));
  emitter->setTexture(texture);
  emitter->initTexCoordsWithRect(CCRect(4, 0, 4, 8));
  show(emitter);
  harness.drawFrame(0.0);
  // The square spans 16 to 48, so these two points lie in its left and right halves; with the
  // whole texture mapped, x = 22 would be red. Four texels stretch over 32 pixels, 8 pixels each,
  // which keeps x = 22 clear of the red edge even under linear filtering.
  EXPECT_TRUE(colorNear(harness.pixelAt(22, 32), ccc4(0, 255, 0, 255), 4));
  EXPECT_TRUE(colorNear(harness.pixelAt(42, 32), ccc4(0, 255, 0, 255), 4));
}

TEST_F(ParticleDrawTest, SnowDefaults) {
  CCParticleSnow* snow = CCParticleSnow::create();
  ASSERT_NE(snow, nullptr);
  EXPECT_EQ(snow->getTotalParticles(), 700u);
  EXPECT_FLOAT_EQ(snow->getDuration(), -1.0f);
  // The rate is a value of its own, not the total divided by life, which would be 700 / 45, about
  // 15.6.
  EXPECT_FLOAT_EQ(snow->getEmissionRate(), 10.0f);
  EXPECT_FLOAT_EQ(snow->getLife(), 45.0f);
  EXPECT_FLOAT_EQ(snow->getLifeVar(), 15.0f);
  EXPECT_EQ(snow->getGravity(), CCPoint(0.0f, -1.0f));
  EXPECT_FLOAT_EQ(snow->getAngle(), -90.0f);
  EXPECT_FLOAT_EQ(snow->getAngleVar(), 5.0f);
  EXPECT_FLOAT_EQ(snow->getSpeed(), 5.0f);
  EXPECT_FLOAT_EQ(snow->getSpeedVar(), 1.0f);
  EXPECT_FLOAT_EQ(snow->getTangentialAccel(), 0.0f);
  EXPECT_FLOAT_EQ(snow->getTangentialAccelVar(), 1.0f);
  EXPECT_FLOAT_EQ(snow->getRadialAccel(), 0.0f);
  EXPECT_FLOAT_EQ(snow->getRadialAccelVar(), 1.0f);
  EXPECT_FLOAT_EQ(snow->getStartSize(), 10.0f);
  EXPECT_FLOAT_EQ(snow->getStartSizeVar(), 5.0f);
  // In cocos2d an end size of -1 means the particle keeps its start size, just as a duration of -1
  // means it emits without end.
  EXPECT_FLOAT_EQ(snow->getEndSize(), -1.0f);
  EXPECT_TRUE(ccc4FEqual(snow->getStartColor(), ccc4f(1, 1, 1, 1)));
  EXPECT_TRUE(ccc4FEqual(snow->getEndColor(), ccc4f(1, 1, 1, 0)));
  EXPECT_EQ(snow->getPositionType(), kCCPositionTypeFree);
  // Top centre of the 64 x 64 window, 10 points above it, spread across.
  EXPECT_EQ(snow->getPosition(), CCPoint(32.0f, 74.0f));
  EXPECT_EQ(snow->getPosVar(), CCPoint(32.0f, 0.0f));
  EXPECT_EQ(snow->getTexture(), ccParticleSnowflakeTexture());
  CCTexture2D* own = whiteTexture(true);
  snow->setTexture(own);
  EXPECT_EQ(snow->getTexture(), own);

  // Snow falls into the window within a few seconds and stays white.
  CCParticleSystem::setRandomSeed(5);
  // 6 s at 10 a second gives 60, and none has died because the shortest life is 45 - 15 = 30 s.
  // Particles are born at y = 74 with no vertical spread, so the strict comparison below also
  // requires the youngest to have moved.
  snow->preWarm(6.0f);
  EXPECT_EQ(snow->getParticleCount(), 60u);
  for (const tCCParticle& p : snow->particles()) EXPECT_LT(snow->getPosition().y + p.pos.y, 74.0f);
}

TEST_F(ParticleDrawTest, GoldenEmitterAfterFixedSteps) {
  CCParticleSystem::setRandomSeed(2024);
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::createWithTotalParticles(120);
  emitter->setEmissionRate(60.0f);
  emitter->setLife(1.2f);
  emitter->setLifeVar(0.3f);
  emitter->setAngle(90.0f);
  emitter->setAngleVar(25.0f);
  emitter->setSpeed(40.0f);
  emitter->setSpeedVar(8.0f);
  emitter->setGravity(CCPoint(12.0f, -20.0f));
  emitter->setStartSize(10.0f);
  emitter->setStartSizeVar(3.0f);
  emitter->setEndSize(2.0f);
  emitter->setStartSpinVar(90.0f);
  emitter->setStartColor(ccc4f(1.0f, 0.6f, 0.1f, 1.0f));
  emitter->setStartColorVar(ccc4f(0.0f, 0.2f, 0.1f, 0.0f));
  emitter->setEndColor(ccc4f(0.3f, 0.3f, 0.3f, 0.0f));
  emitter->setPosVar(CCPoint(4.0f, 0.0f));
  emitter->setPosition(CCPoint(32.0f, 12.0f));
  show(emitter);
  // 45 frames of 1/30 s make 1.5 s, in which 90 particles are emitted, under the cap of 120. Lives
  // run from 0.9 to 1.5 s, so the image holds both young and fading ones. Changing the number or
  // order of random draws per particle changes this image.
  for (int i = 0; i < 45; ++i) harness.drawFrame(1.0 / 30.0);
  EXPECT_TRUE(harness.matchesGolden("particle_emitter"));
  EXPECT_EQ(g_uNumberOfDraws, 1u);
}
