#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nodes/CCNode.h"

using namespace cocos2d;

// The undrawn frame's walk goes only where game code can see what it does:
// nodes that work their transform out themselves (a physics sprite places
// itself as it does) and children waiting to be sorted. What it must still
// reach after any change of the tree is pinned here.
namespace {

// Places itself in nodeToParentTransform, as a physics sprite does.
class SelfPlacingNode : public CCNode {
 public:
  static SelfPlacingNode* create(const std::string& name, std::vector<std::string>* log) {
    auto* node = new SelfPlacingNode();
    node->init();
    node->name_ = name;
    node->log_ = log;
    node->autorelease();
    return node;
  }
  CCAffineTransform nodeToParentTransform() override {
    log_->push_back(name_);
    return CCNode::nodeToParentTransform();
  }

 private:
  std::string name_;
  std::vector<std::string>* log_ = nullptr;
};

// A plain node's class, seen walking (it does not place itself).
class WalkedNode : public CCNode {
 public:
  static WalkedNode* create(int* visits) {
    auto* node = new WalkedNode();
    node->init();
    node->visits_ = visits;
    node->autorelease();
    return node;
  }
  void visitWithoutDrawing() override {
    ++*visits_;
    CCNode::visitWithoutDrawing();
  }

 private:
  int* visits_ = nullptr;
};

std::vector<int> zOrdersOf(CCNode* parent) {
  std::vector<int> z;
  for (CCObject* object : parent->getChildren()->data()) z.push_back(static_cast<CCNode*>(object)->getZOrder());
  return z;
}

TEST(NodeUndrawnWalk, SelfPlacingNodesAreReachedAfterEveryChange) {
  std::vector<std::string> log;
  CCNode* root = CCNode::create();
  CCNode* mid = CCNode::create();
  CCNode* inner = CCNode::create();
  SelfPlacingNode* deep = SelfPlacingNode::create("deep", &log);
  SelfPlacingNode* late = SelfPlacingNode::create("late", &log);
  for (CCNode* node : {root, mid, inner, static_cast<CCNode*>(deep), static_cast<CCNode*>(late)}) node->retain();
  inner->addChild(deep);
  mid->addChild(inner);
  root->addChild(mid);

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> expected;
  };
  const std::vector<Step> steps = {
      {"built bottom-up", [] {}, {"deep"}},
      {"added below an attached plain node", [&] { inner->addChild(late, 1); }, {"deep", "late"}},
      {"removed from deep down", [&] { inner->removeChild(deep, false); }, {"late"}},
      {"plain node's children all removed", [&] { inner->removeAllChildrenWithCleanup(false); }, {}},
      {"re-added two levels down", [&] { inner->addChild(deep); }, {"deep"}},
      {"hidden with a plain ancestor", [&] { mid->setVisible(false); }, {}},
      {"shown again", [&] { mid->setVisible(true); }, {"deep"}},
      {"plain subtree detached", [&] { mid->removeFromParentAndCleanup(false); }, {}},
      {"plain subtree moved under a self-placing node",
       [&] {
         late->addChild(mid);
         root->addChild(late);
       },
       {"late", "deep"}},
  };
  for (const Step& step : steps) {
    step.change();
    log.clear();
    root->visitWithoutDrawing();
    EXPECT_EQ(log, step.expected) << step.what;
  }
  for (CCNode* node : {root, mid, inner, static_cast<CCNode*>(deep), static_cast<CCNode*>(late)}) node->release();
}

// Children added or reordered anywhere visible are in draw order after an
// undrawn frame, as after a drawn one, with no self-placing node near them;
// a hidden subtree is sorted once it shows.
TEST(NodeUndrawnWalk, SortsWaitingChildrenOfVisibleSubtrees) {
  CCNode* root = CCNode::create();
  root->retain();
  CCNode* shown = CCNode::create();
  CCNode* hidden = CCNode::create();
  CCNode* deep = CCNode::create();
  root->addChild(shown);
  root->addChild(hidden);
  shown->addChild(deep);
  hidden->setVisible(false);
  root->visitWithoutDrawing();

  for (int z : {3, -1, 2}) deep->addChild(CCNode::create(), z);
  for (int z : {5, 4}) hidden->addChild(CCNode::create(), z);
  root->visitWithoutDrawing();
  EXPECT_EQ(zOrdersOf(deep), (std::vector<int>{-1, 2, 3}));
  EXPECT_EQ(zOrdersOf(hidden), (std::vector<int>{5, 4})) << "a hidden node is left as a drawn frame leaves it";

  CCNode* moved = static_cast<CCNode*>(deep->getChildren()->objectAtIndex(0));
  moved->setZOrder(9);
  root->visitWithoutDrawing();
  EXPECT_EQ(zOrdersOf(deep), (std::vector<int>{2, 3, 9}));

  hidden->setVisible(true);
  root->visitWithoutDrawing();
  EXPECT_EQ(zOrdersOf(hidden), (std::vector<int>{4, 5}));
  root->release();
}

// Once sorted, a subtree without self-placing nodes is not walked again.
TEST(NodeUndrawnWalk, SettledPlainSubtreesAreLeftOut) {
  int visits = 0;
  CCNode* root = CCNode::create();
  root->retain();
  WalkedNode* plain = WalkedNode::create(&visits);
  root->addChild(plain);
  plain->addChild(CCNode::create(), 1);
  root->visitWithoutDrawing();
  EXPECT_EQ(visits, 1) << "its children waited to be sorted";
  root->visitWithoutDrawing();
  EXPECT_EQ(visits, 1);
  std::vector<std::string> log;
  plain->addChild(SelfPlacingNode::create("placed", &log));
  root->visitWithoutDrawing();
  root->visitWithoutDrawing();
  EXPECT_EQ(visits, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"placed", "placed"}));
  root->release();
}

}  // namespace
