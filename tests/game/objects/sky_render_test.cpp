// The sky drawn headless into an offscreen surface: a gradient picture
// stretched top to bottom, a hidden layer skipped, blending left on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/LoadTask.h"
#include "foundation/ShaderPrograms.h"
#include "objects/Sky.h"
#include "world/VertexBuffer.h"

using namespace cocos2d;

namespace {

class SkyRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<PixelHarness>(160, 120);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    ShaderLinkTask* link = registerShader(programs, "sky_gradient", "shaders/sky.vsh", "shaders/sky.fsh");
    link->addUniform("u_color");
    for (LoadTask* task : shaderTaskList) task->run();
  }
  void TearDown() override {
    if (harness && harness->ok()) harness->scene()->removeAllChildrenWithCleanup(true);
    for (LoadTask* task : shaderTaskList) delete task;
    shaderTaskList.clear();
    CCShaderCache::sharedShaderCache()->purgeSharedShaderCache();
    for (CCGLProgram* program : programs) program->release();
    harness.reset();
  }
  Sky* makeSky() {
    Sky* sky = Sky::create(harness->scene(), -1, 160.0f, 120.0f, 1.0f, 1.0f);
    sky->setPosition(CCPoint(80.0f, 60.0f));
    return sky;
  }
  std::unique_ptr<PixelHarness> harness;
  std::vector<CCGLProgram*> programs;
};

bool sameColor(ccColor4B a, ccColor4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A repeating 64 x 4 picture whose red rises from left to right, so every
// horizontal texture coordinate shows as its own red level.
CCTexture2D* makeRedRampTexture() {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 64; ++x) pixels.insert(pixels.end(), {static_cast<unsigned char>(x * 4 + 2), 0, 0, 255});
  auto* texture = new CCTexture2D();
  texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 4, CCSize(64, 4));
  texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  return texture;  // one reference, handed to the sky layer
}

// The middle row of a sky drawn into an off-screen picture at a pixel density
// of its own, left to right.
std::vector<int> redAcrossOffscreenSky(Sky* sky, float contentScale) {
  const int w = static_cast<int>(sky->getWidth() * contentScale + 0.5f);
  const int h = static_cast<int>(sky->getHeight() * contentScale + 0.5f);
  CCRenderTexture* target = CCRenderTexture::create(w, h);
  if (!target) return {};
  target->setContentScale(contentScale);
  target->beginWithClear(0, 0, 0, 1);
  sky->visit();
  target->end();
  CCImage* image = target->newCCImage();
  if (!image) return {};
  std::vector<int> reds;
  for (int x = 0; x < w; ++x) reds.push_back(image->getData()[(static_cast<size_t>(h / 2) * w + x) * 4]);
  image->release();
  return reds;
}

TEST_F(SkyRenderTest, GradientLayerFillsTheScreenWithDifferentTopAndBottom) {
  Sky* sky = makeSky();
  sky->addTexturedLayer("sky-bg", 1.001f, 0.0f, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 1, 1, 1));
  // A hidden copy on top must not change anything.
  sky->addTexturedLayer("sky-bg", 1.001f, 0.0f, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 0, 0, 0.0f));
  sky->updateGeometry();
  harness->drawFrame();
  const ccColor4B top = harness->pixelAt(80, 118);
  const ccColor4B bottom = harness->pixelAt(80, 1);
  EXPECT_EQ(top.a, 255);
  EXPECT_FALSE(sameColor(top, bottom)) << "a gradient differs from top to bottom";
  // Uniform along x, as gradient images must be.
  EXPECT_TRUE(sameColor(harness->pixelAt(5, 60), harness->pixelAt(155, 60)));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(SkyRenderTest, TheColourTintsTheLayer) {
  Sky* sky = makeSky();
  sky->addTexturedLayer("sky-bg", 1.001f, 0.0f, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 1, 1, 1));
  sky->updateGeometry();
  harness->drawFrame();
  const ccColor4B lit = harness->pixelAt(80, 60);
  ASSERT_GT(lit.r + lit.g + lit.b, 0);
  sky->getLayers()[0].color = ccc4f(0, 0, 0, 1);
  harness->drawFrame();
  const ccColor4B dark = harness->pixelAt(80, 60);
  EXPECT_EQ(dark.r + dark.g + dark.b, 0);
}

// The run's sky follows every resize on every stage; a section sky keeps its size.
TEST_F(SkyRenderTest, OnlyTheRunSkyFollowsTheWindow) {
  const int savedStage = selectedStageIndex;
  selectedStageIndex = 2;  // a stage with section skies of its own
  Sky* run = makeSky();
  Sky* section = makeSky();
  run->setFollowsWindow(true);
  for (Sky* sky : {run, section}) {
    sky->addTexturedLayer("sky-bg", 1.001f, 0.0f, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 1, 1, 1));
    sky->onScreenResize(CCSize(300.0f, 200.0f));
  }
  EXPECT_FLOAT_EQ(run->getWidth(), 300.0f);
  EXPECT_FLOAT_EQ(run->getLayers()[0].vertexBuffer->vertex(3)[0], 150.0f);
  EXPECT_FLOAT_EQ(run->getLayers()[0].vertexBuffer->vertex(3)[1], -100.0f);
  EXPECT_FLOAT_EQ(section->getWidth(), 160.0f);
  EXPECT_FLOAT_EQ(section->getLayers()[0].vertexBuffer->vertex(3)[0], 80.0f);
  selectedStageIndex = savedStage;
}

TEST_F(SkyRenderTest, NewLayerHasZeroTextureCoordinatesUntilTheFirstUpdate) {
  Sky* sky = makeSky();
  sky->addTexturedLayer("sky-bg", 1.001f, 0.0f, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 1, 1, 1));
  VertexBuffer* buffer = sky->getLayers()[0].vertexBuffer;
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(buffer->vertex(i)[3], 0.0f);
    EXPECT_FLOAT_EQ(buffer->vertex(i)[4], 0.0f);
    EXPECT_FLOAT_EQ(buffer->vertex(i)[2], 1.0f);
  }
  sky->updateGeometry();
  EXPECT_FLOAT_EQ(buffer->vertex(0)[4], 0.05f);  // top
  EXPECT_FLOAT_EQ(buffer->vertex(1)[4], 0.95f);  // bottom
}

// The share picture draws the run's sky at 1.4 pixels per point: the picture
// must be the one the window shows, not streaks of whole texture repeats.
TEST_F(SkyRenderTest, GradientLayerLooksTheSameAtEveryPixelDensity) {
  for (float contentScale : {1.0f, 1.4f, 2.0f, 0.75f}) {
    SCOPED_TRACE(contentScale);
    Sky* sky = makeSky();
    sky->addTexturedLayer("sky-bg", 1.001f, 0.0f, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 1, 1, 1));
    SkyLayer& layer = sky->getLayers()[0];
    if (layer.texture) layer.texture->release();
    layer.texture = makeRedRampTexture();
    sky->updateGeometry();

    const std::vector<int> reds = redAcrossOffscreenSky(sky, contentScale);
    ASSERT_FALSE(reds.empty());
    int largestStep = 0;
    for (std::size_t x = 1; x < reds.size(); ++x) largestStep = std::max(largestStep, std::abs(reds[x] - reds[x - 1]));
    EXPECT_LE(largestStep, 3) << "neighbouring pixels jump between far-apart texture columns";
    // The picture's middle column sits in the middle, its left part on the left.
    EXPECT_NEAR(reds[reds.size() / 2], 128, 4);
    EXPECT_LT(reds.front() + 20, reds.back());
    sky->removeFromParentAndCleanup(true);
  }
}

TEST_F(SkyRenderTest, EmptySkyLeavesBlendingOn) {
  Sky* sky = makeSky();
  glDisable(GL_BLEND);
  sky->draw();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

}  // namespace
