// The drawn vehicle attachments' per-frame geometry, on a GL context (each
// rewrites and uploads its vertices): the chain band around six wheels, the
// cape's strip and the hovercraft skirt's strip.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine_testing/PixelHarness.h"
#include "foundation/LoadTask.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/ShaderPrograms.h"
#include "vehicles/attachments/Cape.h"
#include "vehicles/attachments/ChainTrack.h"
#include "vehicles/attachments/HoverCraftSkirt.h"
#include "vehicles/core/PlayerCar.h"
#include "world/stages/ProceduralStages.h"

namespace {

// The skirt's constructor wants an owning physics object. This bare one fills that place without a
// whole vehicle being built.
struct Owner : PhysicsObject {
  Owner() : PhysicsObject(8, 0) {}
};

// The two attachment programs, as the start-up registers them, for one
// benchmark's context.
class AttachmentPrograms {
 public:
  // Registers both keys, then runs the complete task list on the spot. This needs a live GL
  // context, so the object is declared after the harness, and reverse destruction order then takes
  // it down before the context goes.
  AttachmentPrograms() {
    for (const char* key : {"hovercraft_skirt_shader", "chaintrack_shader"}) registerGameShader(programs_, key);
    for (LoadTask* task : shaderTaskList) task->run();
  }
  // Undoes the constructor so that the next benchmark starts fresh in its own context. Were the
  // list not cleared, the next constructor would run these tasks a second time.
  ~AttachmentPrograms() {
    for (LoadTask* task : shaderTaskList) delete task;
    shaderTaskList.clear();
    // The shared cache would otherwise carry programs of this context over into the next one,
    // where their GL names mean nothing.
    cocos2d::CCShaderCache::sharedShaderCache()->purgeSharedShaderCache();
    for (cocos2d::CCGLProgram* program : programs_) program->release();
  }

 private:
  std::vector<cocos2d::CCGLProgram*> programs_;
};

void BM_ChainTrackUpdateGeometrySixWheels(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  const AttachmentPrograms programs;
  StageCountrySide stage;
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  std::vector<PhysicsSprite*> wheels;
  // Wheel centres lie 60 degrees apart on an ellipse of half-axes 30 and 20: k = 0 gives (30, 0),
  // k = 1 about (15, 17.3), k = 3 (-30, 0). The world is never stepped, so the wheels stay put and
  // every iteration computes the same band.
  for (int k = 0; k < 6; ++k) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    const float a = static_cast<float>(k) * b2_pi / 3.0f;
    def.position.Set(30.0f * std::cos(a), 20.0f * std::sin(a));
    auto* wheel = new PhysicsSprite();
    wheel->init();
    wheel->autorelease();
    wheel->body = physics.world->CreateBody(&def);
    wheels.push_back(wheel);
  }
  cocos2d::CCNode* chassis = cocos2d::CCNode::create();
  ChainTrack* track = ChainTrack::create(&stage, chassis, wheels.data(), 6);
  track->retain();
  for (auto _ : state) track->updateGeometry(false);
  // This wait is outside the timed loop, so the result covers computing and submitting the
  // vertices, without a forced wait for the GPU in each iteration.
  glFinish();
  // One item is one geometry update, so the reported item rate reads as updates per second.
  state.SetItemsProcessed(state.iterations());
  track->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ChainTrackUpdateGeometrySixWheels)->Unit(benchmark::kMicrosecond);

void BM_CapeUpdateVertices(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  const AttachmentPrograms programs;
  StageCountrySide stage;
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  PlayerCar car;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(0.0f, 2.0f);
  b2Body* torso = physics.world->CreateBody(&def);
  // Made with new, so this function owns a reference of its own, separate from whatever addSprite
  // does, and gives it back after the loop.
  auto* cape = new Cape(&car, "haunted-cape", physics.world, torso, 2.4f, 0.5f, true, 1.0f, &stage, -0.15f, 2.3f);
  physics.addSprite(cape);
  for (int i = 0; i < 30; ++i) physics.step(1.0 / 60.0);  // let it hang
  // The half second of steps above is the last movement. From here on the cape is frozen in its
  // pose, and the simulation stays out of the measured time.
  for (auto _ : state) cape->updateVertices();
  glFinish();
  state.SetItemsProcessed(state.iterations());
  cape->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_CapeUpdateVertices)->Unit(benchmark::kMicrosecond);

void BM_HoverCraftSkirtUpdateVertices(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  const AttachmentPrograms programs;
  StageCountrySide stage;
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  Owner owner;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(0.0f, 3.0f);
  b2Body* hull = physics.world->CreateBody(&def);
  auto* skirt = new HoverCraftSkirt(physics.world, hull, 0.0f, 2.7f, 6.5f, 0.8f, 0xB3C6, 0.5f, &stage, &owner);
  // Initialize takes a world-space anchor and records how the two bodies stand at that moment, so
  // the weld is made before any step moves them. The anchor at height 2.7 matches the height given
  // to the skirt and lies 0.3 below the hull's origin at 3.0.
  b2WeldJointDef weld;
  weld.Initialize(skirt->baseBody(), hull, b2Vec2(0.0f, 2.7f));
  physics.world->CreateJoint(&weld);
  physics.addSprite(skirt);
  for (int i = 0; i < 30; ++i) physics.step(1.0 / 60.0);
  // Only the strip is rebuilt here. The 30 steps before the loop let the skirt take its shape
  // under the weld first.
  for (auto _ : state) skirt->updateVertices();
  glFinish();
  state.SetItemsProcessed(state.iterations());
  skirt->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_HoverCraftSkirtUpdateVertices)->Unit(benchmark::kMicrosecond);

}  // namespace
