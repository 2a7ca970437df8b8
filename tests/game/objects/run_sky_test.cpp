// The run's sky as the world set-up builds it: CountrySide's gradient behind
// everything, following the camera, drawn in a headless frame.
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/LoadTask.h"
#include "foundation/ShaderPrograms.h"
#include "gameplay/GameContentLayer.h"
#include "vehicles/core/PlayerCar.h"
#include "world/backdrops/Sky.h"

using namespace cocos2d;

namespace {

TEST(RunSkyTest, CountrySideRunHasOneOpaqueGradientThatFollowsTheCamera) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  std::vector<CCGLProgram*> programs;
  // The sky needs its program before the layer is built, and compiling needs the harness's
  // graphics context. Hence the order: harness, registration, load tasks, layer.
  registerShader(programs, "sky_gradient", "shaders/sky.vsh", "shaders/sky.fsh")->addUniform("u_color");
  for (LoadTask* task : shaderTaskList) task->run();
  // Stage and car choice are globals read by the layer, so the old values are kept and put back at
  // the end.
  const int savedStage = selectedStageIndex, savedCar = selectedCarIndex;
  selectedStageIndex = 1;
  selectedCarIndex = 1;
  CCPoolManager::sharedPoolManager()->push();

  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  layer->retain();
  harness.scene()->addChild(layer);
  auto* sky = dynamic_cast<Sky*>(layer->sky);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->getParent(), layer);
  EXPECT_EQ(sky->getZOrder(), -1);
  EXPECT_EQ(sky->blendAll, 0);
  ASSERT_EQ(sky->getLayers().size(), 1u);
  EXPECT_TRUE(sky->getLayers()[0].params.gradient);
  EXPECT_FLOAT_EQ(sky->getWidth(), 480.0f);

  layer->onEnterTransitionDidFinish();
  for (int frame = 0; frame < 30; ++frame) {
    // The world is stepped before the frame is drawn, thirty times at 1/60 s, which gives the
    // camera half a second to follow the car.
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.drawFrame(1.0 / 60.0);
  }
  const CCPoint car = layer->car->getPosition(true);
  EXPECT_NEAR(sky->focus.x, car.x, 0.5f);  // set at the last camera update
  EXPECT_NE(sky->getPositionX(), 0.0f);
  // Column 240 is the middle of the 480 wide frame and row 318 lies just under its top edge at
  // 320. Full alpha there means the gradient reaches that far.
  EXPECT_EQ(harness.pixelAt(240, 318).a, 255);  // the sky covers the top of the frame

  // The layer goes first and the pool is emptied, so no node still uses a shader when the cache is
  // purged and the programs are released.
  layer->removeFromParentAndCleanup(true);
  layer->release();
  CCPoolManager::sharedPoolManager()->pop();
  for (LoadTask* task : shaderTaskList) delete task;
  shaderTaskList.clear();
  CCShaderCache::sharedShaderCache()->purgeSharedShaderCache();
  for (CCGLProgram* program : programs) program->release();
  selectedStageIndex = savedStage;
  selectedCarIndex = savedCar;
}

}  // namespace
