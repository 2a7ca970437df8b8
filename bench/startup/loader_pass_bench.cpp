// Start-up time: one full pass of the loading screen headless, from the
// first frame to the fade: 16 sounds, 144 textures and 20 shader programs
// from the shipped resources, in frames of the real 1/30 s budget. Caches are
// emptied between passes so every pass loads from disk again.
#include <benchmark/benchmark.h>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/AssetLoader.h"
#include "foundation/LoadTask.h"
#include "foundation/ShaderPrograms.h"
#include "menus/MainMenuSelectCarLayer.h"

using namespace cocos2d;

namespace {

PixelHarness& harness() {
  static PixelHarness instance(800, 480);
  return instance;
}

void emptyCaches() {
  releasePreloadedResources();
  CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
  CCTextureCache::sharedTextureCache()->removeAllTextures();
  CocosDenshion::SimpleAudioEngine::end();
}

void BM_LoaderPass(benchmark::State& state) {
  if (!harness().ok()) {
    state.SkipWithError(harness().error().c_str());
    return;
  }
  AppDelegate app;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    emptyCaches();
    for (CCGLProgram* program : app.shaderPrograms) program->release();
    app.shaderPrograms.clear();
    registerGameShaders(app.shaderPrograms);
    AssetLoader* loader = AssetLoader::create();
    loader->minimumWait = 0.0f;  // the half-second pause is not work
    harness().scene()->addChild(loader);
    state.ResumeTiming();

    frames = 0;
    while (!loader->finished && frames < 10000) {
      harness().drawFrame(1.0 / 60.0);
      ++frames;
    }

    state.PauseTiming();
    // The loader faded to the vehicle tab; the next pass starts on the bench's scene.
    harness().director()->replaceScene(harness().scene());
    for (int i = 0; i < 3 || harness().director()->getRunningScene() != harness().scene(); ++i)
      harness().drawFrame(1.0 / 60.0);
    harness().scene()->removeAllChildrenWithCleanup(true);
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  emptyCaches();
  MainMenuSelectCarLayer::releaseCachedScene();
}
BENCHMARK(BM_LoaderPass)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
