// Trees along a 10 km run: one fixed physics step with the trees of the
// view standing, planted ahead and deleted behind as the run advances at
// 18 m/s. The step costs the same after 10 km as at the start: passed
// trees leave nothing behind (compare the three distances).
#include <benchmark/benchmark.h>

#include <b2compat/b2compat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsWorld.h"
#include "objects/Tree.h"

namespace {

constexpr float kSpacing = 2.5f;
constexpr float kAhead = 40.0f;
constexpr float kBehind = 15.0f;
constexpr float kAdvancePerStep = 0.3f;

class TreeRun {
 public:
  TreeRun() : physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr) {
    parent = cocos2d::CCNode::create();
    parent->retain();
    b2BodyDef def;
    ground = physics.world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-100.0f, 0.0f), b2Vec2(20000.0f, 0.0f));
    ground->CreateFixture(&edge, 0.0f);
  }
  ~TreeRun() {
    trees.clear();
    parent->release();
  }
  void step() {
    x += kAdvancePerStep;
    while (nextTree < x + kAhead) {
      trees.emplace_back(Tree::create(parent, cocos2d::CCPoint(nextTree, 0.0f), &physics, ground, physics.world, 1.0f,
                                      false, 0));
      nextTree += kSpacing;
    }
    trees.erase(std::remove_if(trees.begin(), trees.end(),
                               [this](const std::unique_ptr<Tree>& t) {
                                 return t->getPieces().front()->body &&
                                        t->getPieces().front()->body->GetPosition().x < x - kBehind;
                               }),
                trees.end());
    physics.step(PhysicsWorld::kStepTime);
  }

  PhysicsWorld physics;
  cocos2d::CCNode* parent = nullptr;
  b2Body* ground = nullptr;
  std::vector<std::unique_ptr<Tree>> trees;
  float x = 0.0f;
  float nextTree = 5.0f;
};

void BM_TreeStepAfterDistance(benchmark::State& state) {
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  {
    TreeRun run;
    const float distance = static_cast<float>(state.range(0));
    while (run.x < distance) run.step();
    for (auto _ : state) run.step();
    state.counters["trees"] = static_cast<double>(run.trees.size());
    state.counters["bodies"] = static_cast<double>(run.physics.world->GetBodyCount());
    state.counters["sprites"] = static_cast<double>(run.parent->getChildrenCount());
  }
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_TreeStepAfterDistance)->Arg(0)->Arg(5000)->Arg(10000)->Iterations(600);

}  // namespace
