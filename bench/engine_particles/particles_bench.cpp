// Twenty full emitters of 250 particles (smoke and dust behind a vehicle,
// many times over) updated through the scheduler and drawn headless at
// 1280x720 each frame: frame time and draw calls.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <vector>

#include "director/CCDirector.h"
#include "engine_testing/PixelHarness.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCScene.h"
#include "particles/CCParticleSystemQuad.h"

using namespace cocos2d;

namespace {

// Together these allow at most 5,000 live particles, the ceiling of the "particles" counter.
constexpr int kEmitters = 20;
constexpr unsigned int kParticles = 250;

// Built on first use and shared by both benchmarks, so context creation is not timed.
PixelHarness& harness() {
  static PixelHarness instance(1280, 720);
  return instance;
}

CCParticleSystemQuad* makeEmitter(int index, tCCPositionType type) {
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::createWithTotalParticles(kParticles);
  // At 250 particles a second and lives of 1.5 to 2.5 seconds, even the shortest lives would need
  // 375 places. The limit of 250 therefore binds, and the emitter stays full.
  emitter->setEmissionRate(250.0f);
  emitter->setLife(2.0f);
  emitter->setLifeVar(0.5f);
  emitter->setAngle(100.0f);
  emitter->setAngleVar(30.0f);
  emitter->setSpeed(60.0f);
  emitter->setSpeedVar(20.0f);
  emitter->setGravity(CCPoint(0.0f, -40.0f));
  emitter->setRadialAccelVar(5.0f);
  emitter->setTangentialAccelVar(5.0f);
  emitter->setStartSize(16.0f);
  emitter->setStartSizeVar(4.0f);
  emitter->setEndSize(4.0f);
  emitter->setStartSpinVar(180.0f);
  emitter->setEndSpin(90.0f);
  emitter->setStartColor(ccc4f(0.8f, 0.7f, 0.5f, 1.0f));
  emitter->setStartColorVar(ccc4f(0.1f, 0.1f, 0.1f, 0.0f));
  emitter->setEndColor(ccc4f(0.4f, 0.4f, 0.4f, 0.0f));
  // Free particles stay where they were emitted while the emitter moves on; grouped ones move with
  // it.
  emitter->setPositionType(type);
  // Spreads the emitters over x 60 to 1200 and y 200 to 240, inside the 1280x720 view before the
  // root moves.
  emitter->setPosition(CCPoint(60.0f + 60.0f * static_cast<float>(index), 200.0f + 10.0f * static_cast<float>(index % 5)));
  emitter->preWarm(3.0f);  // full from the first measured frame
  return emitter;
}

void runEmitters(benchmark::State& state, tCCPositionType type) {
  PixelHarness& h = harness();
  if (!h.ok()) {
    state.SkipWithError(h.error().c_str());
    return;
  }
  h.drawFrame(0.0);  // the scene runs from here on
  // Seeded before makeEmitter, whose pre-warming already emits particles, so each run starts from
  // the same random sequence.
  CCParticleSystem::setRandomSeed(1);
  CCNode* root = CCNode::create();
  std::vector<CCParticleSystemQuad*> emitters;
  for (int i = 0; i < kEmitters; ++i) {
    emitters.push_back(makeEmitter(i, type));
    root->addChild(emitters.back());
  }
  h.scene()->addChild(root);
  CCDirector* director = h.director();
  unsigned int draws = 0;
  size_t particles = 0;
  float x = 0.0f;
  std::chrono::duration<double, std::milli> total{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The emitters drive along, as behind a moving vehicle.
    x += 1.0f;
    // The assignment inside the condition also rewinds x: 200 is still used, then 201 becomes 0,
    // so the drive repeats every 201 frames.
    root->setPositionX(x > 200.0f ? (x = 0.0f) : x);
    director->drawFrame(1.0 / 60.0);
    // Overwritten each frame, so the counter reports the last frame's draw calls, not a sum.
    draws = g_uNumberOfDraws;
    // Waits for the GPU; without it the time would cover little more than issuing the commands.
    glFinish();
    total += std::chrono::steady_clock::now() - start;
  }
  // Counted before root is removed, because the raw pointers rely on root to keep the emitters
  // alive.
  for (CCParticleSystemQuad* emitter : emitters) particles += emitter->getParticleCount();
  root->removeFromParent();
  state.counters["draw_calls"] = static_cast<double>(draws);
  state.counters["particles"] = static_cast<double>(particles);
  if (state.iterations() > 0) state.counters["frame_ms"] = total.count() / static_cast<double>(state.iterations());
}

void BM_TwentyEmittersFree(benchmark::State& state) { runEmitters(state, kCCPositionTypeFree); }
void BM_TwentyEmittersGrouped(benchmark::State& state) { runEmitters(state, kCCPositionTypeGrouped); }

}  // namespace

BENCHMARK(BM_TwentyEmittersFree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyEmittersGrouped)->Unit(benchmark::kMillisecond);
