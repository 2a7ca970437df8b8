// One action-manager frame with 5,000 running actions on 1,000 nodes, the
// mix a busy menu screen has: moves, eased scales, fades, rotations forever
// and sequences with callbacks.
#include <benchmark/benchmark.h>

#include <vector>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

class Sink : public CCObject {
 public:
  void ping() { ++calls; }
  long calls = 0;
};

class Swatch : public CCNodeRGBA {
 public:
  static Swatch* create() {
    auto* node = new Swatch();
    node->init();
    node->autorelease();
    return node;
  }
};

void BM_ActionManagerFrame(benchmark::State& state) {
  const int nodeCount = 1000;
  const int actionsPerNode = 5;
  Sink sink;  // outlives the manager, whose callbacks hold it
  CCActionManager manager;
  std::vector<CCNode*> nodes;
  for (int i = 0; i < nodeCount; ++i) {
    Swatch* node = Swatch::create();
    node->retain();
    nodes.push_back(node);
    // Long or endless actions, so the count stays at 5,000 while measuring.
    manager.addAction(CCRepeatForever::create(CCSequence::create(
                          CCMoveBy::create(0.5f, ccp(10, 0)), CCMoveBy::create(0.5f, ccp(-10, 0)),
                          nullptr)),
                      node, false);
    manager.addAction(CCRepeatForever::create(CCEaseElasticOut::create(CCScaleTo::create(0.7f, 1.2f))),
                      node, false);
    manager.addAction(CCRepeatForever::create(CCSequence::create(
                          CCFadeTo::create(0.4f, 100), CCFadeTo::create(0.4f, 255), nullptr)),
                      node, false);
    manager.addAction(CCRepeatForever::create(CCRotateBy::create(18.0f, 360.0f)), node, false);
    manager.addAction(CCRepeatForever::create(CCSequence::create(
                          CCDelayTime::create(0.25f),
                          CCCallFunc::create(&sink, callfunc_selector(Sink::ping)), nullptr)),
                      node, false);
  }
  CCPoolManager::sharedPoolManager()->pop();

  long frames = 0;
  for (auto _ : state) {
    manager.update(1.0f / 60.0f);
    ++frames;
  }
  state.counters["actions"] = static_cast<double>(nodeCount * actionsPerNode);
  state.counters["callbacks_per_frame"] = frames ? static_cast<double>(sink.calls) / frames : 0.0;
  for (CCNode* node : nodes) node->release();
}

BENCHMARK(BM_ActionManagerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
