// The construction site and the junkyard: building one site with three
// swinging spans (cranes, girders, ropes, pictures), and one 60 Hz frame's
// physics steps with two such sites and a junkyard crane in the world.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsWorld.h"
#include "objects/BuildingConstruction.h"
#include "objects/JunkyardCrane.h"

namespace {

constexpr int kThreeSpans = 118;  // index 118: three swinging spans

// A site after a gap (three spans at index 118), held by `holder`.
BuildingConstruction* siteWithThreeSpans(cocos2d::CCNode* holder, PhysicsWorld& physics, float x) {
  BuildingConstruction* before = BuildingConstruction::create(nullptr, &physics, 30.0f, "construction-building2",
                                                              nullptr, nullptr, kThreeSpans - 1, x, 0.0f, 20.0f);
  BuildingConstruction* site = BuildingConstruction::create(nullptr, &physics, 28.0f, "construction-building2",
                                                            nullptr, before, kThreeSpans, x + 60.0f, 0.0f, 20.0f);
  holder->addChild(before);
  holder->addChild(site);
  return site;
}

void BM_BuildSiteWithThreeSpans(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  {
    PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    cocos2d::CCNode* holder = cocos2d::CCNode::create();
    holder->retain();
    for (auto _ : state) {
      BuildingConstruction* site = siteWithThreeSpans(holder, physics, 0.0f);
      benchmark::DoNotOptimize(site);
      state.PauseTiming();
      holder->removeAllChildrenWithCleanup(true);
      state.ResumeTiming();
    }
    holder->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_BuildSiteWithThreeSpans)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTwoSitesAndACrane(benchmark::State& state) {
  cocos2d::PixelHarness harness(64, 64);
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  {
    PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    physics.world->SetAllowSleeping(false);
    cocos2d::CCNode* holder = cocos2d::CCNode::create();
    holder->retain();
    siteWithThreeSpans(holder, physics, 0.0f);
    siteWithThreeSpans(holder, physics, 200.0f);
    holder->addChild(JunkyardCrane::create(nullptr, &physics, nullptr, 2, 400.0f, 0.0f, 420.0f, 0.0f));
    for (int i = 0; i < 60; ++i) physics.step(PhysicsWorld::kStepTime);  // swinging
    for (auto _ : state) physics.step(PhysicsWorld::kStepTime);
    state.counters["bodies"] = physics.world->GetBodyCount();
    holder->removeAllChildrenWithCleanup(true);
    holder->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_FrameWithTwoSitesAndACrane)->Unit(benchmark::kMicrosecond);

}  // namespace

