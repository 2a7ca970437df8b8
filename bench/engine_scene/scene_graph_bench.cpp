/*
 * Times four kinds of scene-graph work on bare nodes: passing an update down a tree, converting a
 * point up a parent chain, reordering with a sort, and a whole director frame. The first three
 * retain their top node and drain the autorelease pool before timing, so parent references alone
 * keep the rest alive until the final release. The frame case hands its tree to the harness's
 * scene instead.
 */
#include <benchmark/benchmark.h>

#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "engine_testing/PixelHarness.h"
#include "nodes/CCNode.h"
#include "nodes/CCScene.h"

using namespace cocos2d;

namespace {

// A root with `groups` children of `perGroup` leaves each.
CCNode* buildTree(int groups, int perGroup) {
  CCNode* root = CCNode::create();
  for (int g = 0; g < groups; ++g) {
    CCNode* group = CCNode::create();
    group->setPosition(CCPoint(static_cast<float>(g), 1.0f));
    for (int i = 0; i < perGroup; ++i) {
      CCNode* leaf = CCNode::create();
      leaf->setPosition(CCPoint(static_cast<float>(i), 2.0f));
      leaf->setRotation(static_cast<float>(i));
      group->addChild(leaf, i % 3);
    }
    root->addChild(group, g % 5);
  }
  return root;
}

void BM_PreFrameUpdateForwarding(benchmark::State& state) {
  CCNode* root = buildTree(40, 25);
  root->retain();
  // The retain has to come first: until then only the pool holds the root, and this pop would free
  // it with its whole tree.
  CCPoolManager::sharedPoolManager()->pop();
  for (auto _ : state) root->preFrameUpdate(1.0 / 60.0);
  // 1 root + 40 groups + 40 * 25 leaves = 1041, so this must change with the buildTree arguments.
  state.counters["nodes"] = 1041;
  root->release();
}
BENCHMARK(BM_PreFrameUpdateForwarding);

void BM_ConvertToWorldSpaceDeepChain(benchmark::State& state) {
  CCNode* root = CCNode::create();
  root->retain();
  CCNode* leaf = root;
  for (int i = 0; i < state.range(0); ++i) {
    CCNode* next = CCNode::create();
    next->setPosition(CCPoint(1, 2));
    next->setRotation(3);
    next->setScale(1.01f);
    leaf->addChild(next);
    leaf = next;
  }
  CCPoolManager::sharedPoolManager()->pop();
  for (auto _ : state) benchmark::DoNotOptimize(leaf->convertToWorldSpace(CCPoint(5, 5)));
  root->release();
}
BENCHMARK(BM_ConvertToWorldSpaceDeepChain)->Arg(4)->Arg(16);

void BM_ReorderAndSort(benchmark::State& state) {
  CCNode* parent = CCNode::create();
  parent->retain();
  for (int i = 0; i < 1000; ++i) parent->addChild(CCNode::create(), i % 7);
  CCPoolManager::sharedPoolManager()->pop();
  int i = 0;
  for (auto _ : state) {
    auto* child = static_cast<CCNode*>(parent->getChildren()->objectAtIndex(static_cast<unsigned int>(i++ % 1000)));
    // The line above has already advanced i, so the first pass takes slot 0 and gives it order 1.
    // Sorting moves children, so a slot does not stay with one child.
    parent->reorderChild(child, i % 7);
    parent->sortAllChildren();
  }
  parent->release();
}
BENCHMARK(BM_ReorderAndSort);

// A whole headless frame of a 1,000-node tree with nothing to draw: the
// director's and the visit's own overhead.
void BM_HeadlessFrameOfEmptyNodes(benchmark::State& state) {
  PixelHarness harness(320, 180);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  harness.scene()->addChild(buildTree(40, 25));
  for (auto _ : state) harness.director()->drawFrame(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessFrameOfEmptyNodes);

}  // namespace
