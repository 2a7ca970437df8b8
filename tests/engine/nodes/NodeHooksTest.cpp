#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestNodes.h"

using namespace cocos2d;
using scene_test::RecordingNode;

namespace {

// Returns early: its subtree is frozen.
class FreezingNode : public RecordingNode {
 public:
  static FreezingNode* create(const std::string& name, std::vector<std::string>* log) {
    auto* node = new FreezingNode();
    node->init();
    node->m_name = name;
    node->m_log = log;
    node->autorelease();
    return node;
  }
  bool frozen = true;
  void preFrameUpdate(double dt) override {
    record("pre");
    if (frozen) return;
    CCNode::preFrameUpdate(dt);
  }
};

// Removes a sibling (and itself, optionally) while the pass runs.
class RemovingNode : public RecordingNode {
 public:
  static RemovingNode* create(const std::string& name, std::vector<std::string>* log, CCNode* victim) {
    auto* node = new RemovingNode();
    node->init();
    node->m_name = name;
    node->m_log = log;
    node->m_victim = victim;
    node->autorelease();
    return node;
  }
  void preFrameUpdate(double dt) override {
    record("pre");
    if (m_victim) m_victim->removeFromParent();
    CCNode::preFrameUpdate(dt);
  }

 private:
  CCNode* m_victim = nullptr;
};

// Calls its children itself instead of the base.
class ManualNode : public RecordingNode {
 public:
  static ManualNode* create(const std::string& name, std::vector<std::string>* log) {
    auto* node = new ManualNode();
    node->init();
    node->m_name = name;
    node->m_log = log;
    node->autorelease();
    return node;
  }
  void preFrameUpdate(double dt) override {
    record("pre");
    CCObject* object = nullptr;
    CCARRAY_FOREACH(getChildren(), object) { static_cast<CCNode*>(object)->preFrameUpdate(dt); }
  }
};

TEST(NodeHooks, ForwardInDrawOrder) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  root->addChild(RecordingNode::create("front", &log), 2);
  root->addChild(RecordingNode::create("back", &log), -1);
  root->addChild(RecordingNode::create("mid", &log), 0);
  root->preFrameUpdate(0.016);
  root->postFrameUpdate(0.016);
  root->onScreenResize(CCSize(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"root:pre", "back:pre", "mid:pre", "front:pre", "root:post", "back:post",
                                           "mid:post", "front:post", "root:resize", "back:resize", "mid:resize",
                                           "front:resize"}));
}

TEST(NodeHooks, EarlyReturnFreezesTheSubtree) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  FreezingNode* freezer = FreezingNode::create("freezer", &log);
  freezer->addChild(RecordingNode::create("frozenChild", &log));
  root->addChild(freezer);
  root->addChild(RecordingNode::create("sibling", &log));

  root->preFrameUpdate(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"root:pre", "freezer:pre", "sibling:pre"}));

  log.clear();
  freezer->frozen = false;
  root->preFrameUpdate(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"root:pre", "freezer:pre", "frozenChild:pre", "sibling:pre"}));
}

TEST(NodeHooks, ChildrenRemovedDuringThePassAreSkipped) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  RecordingNode* later = RecordingNode::create("later", &log);
  root->addChild(RemovingNode::create("remover", &log, later));
  root->addChild(later);
  root->addChild(RecordingNode::create("last", &log));

  root->preFrameUpdate(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"root:pre", "remover:pre", "later:cleanup", "last:pre"}));
  EXPECT_EQ(root->getChildrenCount(), 2u);
}

TEST(NodeHooks, ChildHeldOnlyByItsParentSurvivesRemovalMidPass) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  root->retain();
  {
    // Held only by the parent: removing itself must not free it mid-call.
    auto* self = new RecordingNode();
    self->init();
    root->addChild(self);
    self->release();
    RemovingNode* remover = RemovingNode::create("remover", &log, self);
    root->addChild(remover, -1);
  }
  root->preFrameUpdate(0.0);
  EXPECT_EQ(root->getChildrenCount(), 1u);
  root->release();
}

TEST(NodeHooks, OverrideThatCallsChildrenItselfReachesThemOnce) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  ManualNode* manual = ManualNode::create("manual", &log);
  manual->addChild(RecordingNode::create("child", &log));
  root->addChild(manual);
  root->preFrameUpdate(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"root:pre", "manual:pre", "child:pre"}));
}

}  // namespace
