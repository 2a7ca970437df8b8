// One frame of five live neon sections (towers, chasing waves and a wheel:
// the kinds that move most bodies) on a real run world, and one frame of the
// glow layer drawing a world at 800 x 480.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/LoadTask.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "foundation/ShaderPrograms.h"
#include "gameplay/GameContentLayer.h"
#include "world/GameContentNode.h"
#include "world/neon/NeonTerrain.h"
#include "world/postprocess/PostProcess.h"

namespace {

// A neon section 50 units long on flat ground, starting at x. The constructor sets the span before
// building the kind asked for. It also autoreleases itself, so a pool must be open when one is
// made, and a parent must take it before that pool is popped.
class BenchSection : public NeonTerrain {
 public:
  BenchSection(GameContentLayer* layer, int kind, float x) : NeonTerrain(layer->physicsWorld, 20, layer, nullptr) {
    initSpan(cocos2d::CCPoint(x, 0), cocos2d::CCPoint(x + 50, 0));
    autorelease();
    occurrence = 10;
    build(kind, cocos2d::CCPoint(x, 0), cocos2d::CCPoint(x + 50, 0));
  }
};

void BM_FiveNeonSections(benchmark::State& state) {
  cocos2d::PixelHarness harness(320, 240);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  selectedStageIndex = 31;
  selectedCarIndex = 1;
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  GameContentLayer* layer = GameContentLayer::create();
  if (!layer) {
    state.SkipWithError("no run world");
    return;
  }
  layer->retain();
  std::vector<NeonTerrain*> sections;
  const int kinds[] = {4, 4, 1, 1, 3};
  for (int i = 0; i < 5; ++i) {
    // Sections start at 20, 80, 140, 200 and 260. Each is 50 long, which leaves gaps of 10 between
    // neighbours, and the last one ends at 310.
    auto* section = new BenchSection(layer, kinds[i], 20.0f + 60.0f * static_cast<float>(i));
    layer->contentNode->addChild(section, 4);
    sections.push_back(section);
  }
  // Past the first second: every section is linked and checking wheels.
  for (int f = 0; f < 70; ++f)
    for (NeonTerrain* s : sections) s->preFrameUpdate(1.0 / 60.0);
  // One iteration is one simulated frame. All five sections update before the single physics step,
  // so the step works on what they changed in the same frame.
  for (auto _ : state) {
    for (NeonTerrain* s : sections) s->preFrameUpdate(1.0 / 60.0);
    layer->physicsWorld->step(1.0 / 60.0);
  }
  // The vector holds plain pointers without references, so the blocks are counted before the layer
  // and the pool let go of the sections.
  std::size_t blocks = 0;
  for (NeonTerrain* s : sections) blocks += s->blocks.size();
  state.counters["blocks"] = static_cast<double>(blocks);
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_FiveNeonSections)->Unit(benchmark::kMicrosecond);

void BM_PostProcessFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(800, 480);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  std::vector<cocos2d::CCGLProgram*> programs;
  // Registering comes first because the loop below runs whatever is in the task list at that
  // moment. Both programs have been through it before PostProcess::create asks for one by name.
  registerGameShader(programs, "postproc_glow_shader");
  registerGameShader(programs, PostProcess::kPixelateProgram);
  for (LoadTask* task : shaderTaskList) task->run();
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  PostProcess* layer = PostProcess::create("postproc_glow_shader");
  cocos2d::CCNode* world = cocos2d::CCNode::create();
  // Forty trees 20 apart stand at x = 0 to 780 and so span the 800-wide view. A sprite that cannot
  // be created is skipped, which leaves a lighter world to draw.
  for (int i = 0; i < 40; ++i) {
    if (QZSprite* tree = QZSprite::create("synth-tree")) {
      tree->setPosition(cocos2d::CCPoint(20.0f * static_cast<float>(i), 100.0f));
      world->addChild(tree);
    }
  }
  harness.scene()->addChild(world);
  harness.scene()->addChild(layer);
  layer->openingGlitch = false;
  for (auto _ : state) {
    layer->updateEffect(1.0f / 60.0f);
    layer->renderScene(world);
    layer->visit();
    // GL only queues its commands. Waiting here makes each iteration pay for its own drawing, not
    // just for issuing it.
    glFinish();
  }
  harness.scene()->removeAllChildrenWithCleanup(true);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  // The nodes that draw with these programs are gone by now, and the harness, declared first,
  // still keeps its context until the function returns.
  for (cocos2d::CCGLProgram* p : programs) p->release();
  releasePreloadedResources();
}
BENCHMARK(BM_PostProcessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main for the executable, so only one source linked into it may contain this line.
BENCHMARK_MAIN();
