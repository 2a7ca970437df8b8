// The result picture of a neon run: the world is hidden there and seen only
// through the glow layer, so the picture must take it from that layer.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/LoadTask.h"
#include "foundation/ShaderPrograms.h"
#include "gamelayer_support.h"
#include "gameplay/GameContentLayer.h"
#include "world/postprocess/PostProcess.h"

namespace {

using namespace cocos2d;
using gamelayer_test::GameLayerTest;

// Puts a hidden, all-white world and a glow post-process into the game layer, then checks that the
// result picture still comes out largely white while the world stays hidden. The shader load tasks
// run before the post-process is created, and the result must be shown before its thumbnail can be
// rebuilt and read back. The hand-made wiring is undone at the end.
TEST_F(GameLayerTest, NeonResultPictureShowsTheWorldThroughTheGlowLayer) {
  std::vector<CCGLProgram*> programs;
  registerGameShader(programs, "postproc_glow_shader");
  registerGameShader(programs, PostProcess::kPixelateProgram);
  for (LoadTask* task : shaderTaskList) task->run();

  // A hidden world that is all white.
  auto* world = new GameContentLayer();
  world->init();
  world->autorelease();
  const std::vector<unsigned char> white(8 * 8 * 4, 255);
  auto* texture = new CCTexture2D();
  texture->initWithData(white.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
  texture->autorelease();
  CCSprite* fill = CCSprite::createWithTexture(texture);
  fill->setAnchorPoint(CCPoint(0, 0));
  // 8 units times 200 is 1600, so from its lower left corner the white square covers the whole 800
  // x 480 screen.
  fill->setScale(200.0f);
  world->addChild(fill);
  world->setVisible(false);
  scene()->addChild(world, 0);
  scene()->addChild(layer, 1);
  layer->contentLayer = world;
  layer->postProcess = PostProcess::create("postproc_glow_shader");
  ASSERT_NE(layer->postProcess, nullptr);
  layer->postProcess->openingGlitch = false;
  layer->addChild(layer->postProcess, 0);

  layer->showResult();
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_NE(layer->shareThumbnail, nullptr);
  layer->buildResultScreen(false);
  CCImage* picture = layer->shareThumbnail->newCCImage();
  ASSERT_NE(picture, nullptr);
  int bright = 0;
  const unsigned char* p = picture->getData();
  const int pixels = picture->getDataLen() / 4;
  // A pixel counts when red, green and blue each exceed 200, so a tinted one does not. A 512 x 512
  // picture has 262144 pixels and needs more than 65536 bright ones.
  for (int i = 0; i < pixels * 4; i += 4) bright += p[i] > 200 && p[i + 1] > 200 && p[i + 2] > 200;
  picture->release();
  EXPECT_GT(bright, pixels / 4) << "a quarter of the picture or more is the white world";
  EXPECT_FALSE(world->isVisible());

  layer->postProcess->removeFromParentAndCleanup(true);
  layer->postProcess = nullptr;
  layer->contentLayer = nullptr;
  for (CCGLProgram* program : programs) program->release();
  releasePreloadedResources();
}

}  // namespace
