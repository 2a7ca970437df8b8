// One rendered frame of the snowmobile's drawn track: the track speed, the
// band's scroll and mud, and the band rebuilt around its five tyres (on a
// GL context, where the band uploads its vertices).
#include <benchmark/benchmark.h>

#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/LoadTask.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/ShaderPrograms.h"
#include "vehicles/attachments/ChainTrack.h"
#include "vehicles/bikes/PlayerCarSnowMobile.h"
#include "world/stages/ProceduralStages.h"

namespace {

void BM_SnowmobileTrackFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  std::vector<cocos2d::CCGLProgram*> programs;
  registerGameShader(programs, "chaintrack_shader");
  for (LoadTask* task : shaderTaskList) task->run();
  soundEnabled = false;
  StageArctic stage;
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  cocos2d::CCNode* layer = cocos2d::CCNode::create();
  layer->retain();
  {
    PlayerCarSnowMobile snowmobile(&physics, layer, nullptr, &stage, cocos2d::CCPoint(0.0f, 0.0f));
    for (const auto& wheel : snowmobile.trackWheels) wheel->body->SetAngularVelocity(-20.0f);
    for (auto _ : state) {
      snowmobile.updateTracks(1.0f / 60.0f);
      snowmobile.chainTrack->preFrameUpdate(1.0 / 60.0);
    }
  }
  layer->release();
  for (LoadTask* task : shaderTaskList) delete task;
  shaderTaskList.clear();
  cocos2d::CCShaderCache::sharedShaderCache()->purgeSharedShaderCache();
  for (cocos2d::CCGLProgram* program : programs) program->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_SnowmobileTrackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
