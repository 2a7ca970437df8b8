// The sky drawn headless into an offscreen surface: a gradient picture
// stretched top to bottom, a hidden layer skipped, blending left on.
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/LoadTask.h"
#include "foundation/ShaderPrograms.h"
#include "foundation/VertexBuffer.h"
#include "world/backdrops/Sky.h"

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

// The run moves its sky every step but sends the layers to GL only when it
// draws: a sky moved twice between draws draws what a sky moved once to the
// same place draws, and not what it drew before.
TEST_F(SkyRenderTest, ASkyMovedSeveralTimesBetweenDrawsDrawsItsLastPlace) {
  // A narrow band of the gradient that follows the focus height.
  constexpr float kSmallScale = 0.002f;
  constexpr float kScroll = 0.001f;
  Sky* moved = makeSky();
  moved->addTexturedLayer("sky-bg", kSmallScale, kScroll, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 1, 1, 1));
  moved->updateGeometry();
  harness->drawFrame();
  const std::vector<std::uint8_t> before = harness->frame().pixels;
  moved->focus = CCPoint(0.0f, 200.0f);
  moved->updateGeometry();
  moved->focus = CCPoint(0.0f, 400.0f);
  moved->updateGeometry();
  harness->drawFrame();
  const std::vector<std::uint8_t> after = harness->frame().pixels;
  EXPECT_NE(after, before) << "the gradient follows the focus height";
  moved->removeFromParentAndCleanup(true);

  Sky* placed = makeSky();
  placed->addTexturedLayer("sky-bg", kSmallScale, kScroll, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 1, 1, 1));
  placed->focus = CCPoint(0.0f, 400.0f);
  placed->updateGeometry();
  harness->drawFrame();
  EXPECT_EQ(harness->frame().pixels, after);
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

// A picture with one colour per row is sampled on one column, pixel for
// pixel as across the whole picture; any other keeps its span.
TEST_F(SkyRenderTest, APictureOfOneColourPerRowIsSampledOnOneColumnWithTheSamePixels) {
  Sky* sky = makeSky();
  sky->addTexturedLayer("sky-bg", 1.001f, 0.0f, true, CCSize(256, 256), CCPoint(0, 0), ccc4f(1, 1, 1, 1));
  sky->updateGeometry();
  harness->drawFrame();  // the picture is read when first drawn
  ASSERT_TRUE(sky->getLayers()[0].texture->getCoverage().rowsUniform());
  sky->updateGeometry();
  VertexBuffer* buffer = sky->getLayers()[0].vertexBuffer;
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(buffer->vertex(i)[3], buffer->vertex(0)[3]) << "corner " << i;
  EXPECT_FLOAT_EQ(buffer->vertex(0)[4], 0.05f);
  EXPECT_FLOAT_EQ(buffer->vertex(1)[4], 0.95f);
  harness->drawFrame();
  const std::vector<unsigned char> oneColumn = harness->frame().pixels;
  // The same quad sweeping the picture, as the layer's own coordinates say.
  const SkyQuadCoords q = skyQuadCoords(sky->getLayers()[0].params, 160.0f, 120.0f, sky->focus, 1.0f, 1.0f);
  for (std::size_t i = 0; i < 4; ++i) buffer->vertex(i)[3] = i < 2 ? q.uLeft : q.uRight;
  buffer->upload();
  harness->drawFrame();
  EXPECT_EQ(harness->frame().pixels, oneColumn);

  sky->setLayerTexture(0, "CloseNormal");
  harness->drawFrame();  // reads the new picture
  ASSERT_TRUE(sky->getLayers()[0].texture->getCoverage().known());
  ASSERT_FALSE(sky->getLayers()[0].texture->getCoverage().rowsUniform());
  sky->updateGeometry();
  EXPECT_NEAR(buffer->vertex(2)[3] - buffer->vertex(0)[3], 1.001f * 160.0f, 1e-2f);
}

TEST_F(SkyRenderTest, EmptySkyLeavesBlendingOn) {
  Sky* sky = makeSky();
  glDisable(GL_BLEND);
  sky->draw();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

}  // namespace
