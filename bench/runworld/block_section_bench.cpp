// Track sections of a block-built stage: building one section from a large
// block (strips, caps, joints, edges queued, buffers uploaded), and one
// headless frame with five live sections (edges made, strips drawn).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsWorld.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/stages/BlockStages.h"

namespace {

// One block of `pieces` ground pieces of `points` points each, end to end.
std::string largeBlockFile(int pieces, int points) {
  std::string fixtures;
  for (int p = 0; p < pieces; ++p) {
    std::string xs, ys;
    for (int k = 0; k < points; ++k) {
      // The index runs on across pieces and counts a shared end once, so neighbours meet at the
      // same x: with 200 points, piece 0 ends at 199 * 0.25 = 49.75 and piece 1 starts there.
      const float x = static_cast<float>(p * (points - 1) + k) * 0.25f;
      xs += (k ? "," : "") + std::to_string(x);
      ys += (k ? "," : "") + std::to_string(2.0f * static_cast<float>(k % 17) / 17.0f);
    }
    // Only the two outer ends of the block are marked: the first piece carries the entry and the
    // last the exit. With a single piece both flags are true on it.
    const bool first = p == 0, last = p == pieces - 1;
    fixtures += std::string(p ? "," : "") + R"({"name": "ground", "chain": {"vertices": {"x": [)" + xs +
                R"(], "y": [)" + ys + R"(]}}, "customProperties": [{"name": "entry", "bool": )" +
                (first ? "true" : "false") + R"(}, {"name": "exit", "bool": )" + (last ? "true" : "false") + "}]}";
  }
  return R"({"body": [{"name": "big", "fixture": [)" + fixtures + "]}]}";
}

// Boot camp with its objects file switched off; everything else is inherited, so
// getSectionLength() still gives the widths used below.
class BenchCamp : public StageBootCamp {
 public:
  const char* getObjectsFile() override { return nullptr; }
};

void BM_BuildLargeBlockSection(benchmark::State& state) {
  cocos2d::PixelHarness harness(320, 240);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  // The provider is a singleton, so its blocks outlive this function unless destroyed. The text
  // must be loaded before the first section is created, and destroyInstance() at the end keeps
  // these blocks out of the next benchmark.
  TerrainBlockProvider::getInstance()->loadText(largeBlockFile(20, 200), "bench-blocks");
  PhysicsWorld physics(b2Vec2(0, -10), nullptr, nullptr);
  BenchCamp stage;
  cocos2d::CCNode* parent = cocos2d::CCNode::create();
  parent->retain();
  float x = 0.0f;
  for (auto _ : state) {
    // The section is not added to a parent here, so the autorelease pool is what drops it. Push
    // and pop both lie inside the timed loop, which means the figure includes tearing the section
    // down as well as building it.
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    JsonComponent* section = JsonComponent::create(parent, &physics, 100.0f, nullptr, nullptr, 2, 3, &stage, x, 0.0f);
    section->buildObjects();
    benchmark::DoNotOptimize(section->pendingEdgeCount());
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    // Moves the start on by one unit, so successive sections are not built at the same place.
    x += 1.0f;
  }
  // A fixed description of the input, 4000 points per block, not a rate measured by the loop.
  state.counters["points"] = 20.0 * 200.0;
  parent->release();
  TerrainBlockProvider::destroyInstance();
}
BENCHMARK(BM_BuildLargeBlockSection)->Unit(benchmark::kMillisecond);

void BM_FrameWithFiveSections(benchmark::State& state) {
  cocos2d::PixelHarness harness(480, 320);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  // An empty body list leaves the provider without blocks, so this frame measures sections that
  // take nothing from a block file.
  TerrainBlockProvider::getInstance()->loadText("{\"body\": []}", "no-blocks");
  PhysicsWorld physics(b2Vec2(0, -10), nullptr, nullptr);
  BenchCamp stage;
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  cocos2d::CCNode* world = cocos2d::CCNode::create();
  world->setScale(8.0f);
  harness.scene()->addChild(world);
  JsonComponent* previous = nullptr;
  float x = -20.0f;
  for (int n = 0; n < 5; ++n) {
    const float width = stage.getSectionLength(n);
    // Sections are chained: each gets its predecessor and starts where that one ended, because x
    // grows by the width just used. The first has no predecessor and starts at -20.
    JsonComponent* section = JsonComponent::create(world, &physics, width, nullptr, previous, n, n + 1, &stage, x, 0.0f);
    // Ground mode 2 gets the lower z order, so those sections are drawn before, and therefore
    // beneath, the others.
    world->addChild(section, section->groundMode() == 2 ? 3 : 4);
    section->buildObjects();
    previous = section;
    x += width;
  }
  for (auto _ : state) harness.drawFrame(1.0 / 60.0);  // each section's per-frame hook, then the draw
  // Must happen before the function returns. Locals die in reverse order, so the physics world and
  // the stage go before the harness; sections left in its scene would outlive both objects they
  // were created with.
  world->removeFromParentAndCleanup(true);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  TerrainBlockProvider::destroyInstance();
}
BENCHMARK(BM_FrameWithFiveSections)->Iterations(600);

// One headless frame of a shipped block-built stage a few hundred metres in:
// its sections (blocks and hill stretches) with their moving blocks moving
// and drawn. The argument is the stage number.
Stage* makeBlockStage(int number) {
  switch (number) {
    case 28: return new StageNuclear();
    case 8: return new StageBootCamp();
    case 15: return new StageRagnarok();
    case 19: return new StageFactory();
    case 2: return new StageSeasons();
    case 29: return new StageTrickTrack();
    case 30: return new StageJungle();
    // Also serves 25, which is registered below without a case of its own. The caller owns the
    // returned stage.
    default: return new StageRainbow();
  }
}

void BM_ShippedStageFrame(benchmark::State& state) {
  cocos2d::PixelHarness harness(480, 320);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  std::unique_ptr<Stage> stage(makeBlockStage(static_cast<int>(state.range(0))));
  TerrainBlockProvider::getInstance()->load(stage->getBlockFile());
  if (TerrainBlockProvider::getInstance()->getBlocks().empty()) {
    state.SkipWithError("the stage's block file is not in the resources");
    return;
  }
  PhysicsWorld physics(b2Vec2(0, -10), nullptr, nullptr);
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  cocos2d::CCNode* world = cocos2d::CCNode::create();
  world->setScale(8.0f);
  harness.scene()->addChild(world);
  JsonComponent* previous = nullptr;
  float x = 0.0f;
  std::vector<JsonComponent*> live;
  // Spawns sections until their end passes 400 units; afterwards x is the right end of the newest
  // one.
  for (int n = 0; x < 400.0f; ++n) {
    const float width = stage->getSectionLength(n);
    JsonComponent* section =
        JsonComponent::create(world, &physics, width, nullptr, previous, n, n + 1, stage.get(), x, 0.0f);
    world->addChild(section, section->groundMode() == 2 ? 3 : 4);
    section->buildObjects();
    live.push_back(section);
    // The seventh section pushes out the first, so at most six stay. The one removed is the oldest
    // and never the newest, so `previous` still points to a live section.
    if (live.size() > 6) {  // the spawner keeps a window of sections
      live.front()->removeFromParentAndCleanup(true);
      live.erase(live.begin());
    }
    previous = section;
    x += width;
  }
  // Positions are in pixels and the world is scaled by 8, so the 480-pixel view is 60 units wide.
  // This shows the last 60 units: with x = 410 the offset is -2800, and the view runs from 350 to
  // 410.
  world->setPosition(cocos2d::CCPoint(-(x - 60.0f) * 8.0f, 0.0f));
  for (auto _ : state) {
    // Steps the Box2D world directly, ahead of the draw, so that the frame shows the bodies where
    // this step left them.
    physics.world->Step(1.0f / 60.0f, 8, 3);
    harness.drawFrame(1.0 / 60.0);
  }
  world->removeFromParentAndCleanup(true);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  TerrainBlockProvider::destroyInstance();
}
// Every argument is a run of its own that loads and builds its stage afresh; 120 iterations are
// two simulated seconds.
BENCHMARK(BM_ShippedStageFrame)->Arg(28)->Arg(8)->Arg(15)->Arg(19)->Arg(2)->Arg(29)->Arg(30)->Arg(25)->Iterations(120);

}  // namespace
