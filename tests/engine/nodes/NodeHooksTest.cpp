#include <gtest/gtest.h>

#include <functional>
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

// Changes the tree once, in its next pass, before its children's turn.
class ChangingNode : public RecordingNode {
 public:
  static ChangingNode* create(const std::string& name, std::vector<std::string>* log) {
    auto* node = new ChangingNode();
    node->init();
    node->m_name = name;
    node->m_log = log;
    node->autorelease();
    return node;
  }
  std::function<void()> onPre;
  void preFrameUpdate(double dt) override {
    record("pre");
    if (onPre) onPre();
    onPre = nullptr;
    CCNode::preFrameUpdate(dt);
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

// Only the pre-frame record: the steps below look at one pass at a time.
std::vector<std::string> prePasses(const std::vector<std::string>& log) {
  std::vector<std::string> pre;
  for (const std::string& line : log)
    if (line.size() > 4 && line.compare(line.size() - 4, 4, ":pre") == 0) pre.push_back(line);
  return pre;
}

// Walks skip subtrees without hooked classes, so the counts behind that
// must follow every change of the tree, however deep the hooked node sits.
TEST(NodeHooks, HookedNodesUnderPlainNodesAreReachedAfterEveryChange) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  root->retain();
  CCNode* mid = CCNode::create();
  CCNode* inner = CCNode::create();
  RecordingNode* deep = RecordingNode::create("deep", &log);
  RecordingNode* late = RecordingNode::create("late", &log);
  for (CCNode* node : {mid, inner, static_cast<CCNode*>(deep), static_cast<CCNode*>(late)}) node->retain();
  inner->addChild(deep);
  mid->addChild(inner);
  root->addChild(mid);

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> expected;
  };
  const std::vector<Step> steps = {
      {"built bottom-up", [] {}, {"root:pre", "deep:pre"}},
      {"added below an attached plain node", [&] { inner->addChild(late, 1); }, {"root:pre", "deep:pre", "late:pre"}},
      {"removed from deep down", [&] { inner->removeChild(deep, false); }, {"root:pre", "late:pre"}},
      {"plain node's children all removed", [&] { inner->removeAllChildrenWithCleanup(false); }, {"root:pre"}},
      {"re-added two levels down", [&] { inner->addChild(deep); }, {"root:pre", "deep:pre"}},
      {"plain subtree detached", [&] { mid->removeFromParentAndCleanup(false); }, {"root:pre"}},
      {"plain subtree re-attached", [&] { root->addChild(mid); }, {"root:pre", "deep:pre"}},
      {"plain subtree moved under a hooked node",
       [&] {
         mid->removeFromParentAndCleanup(false);
         late->addChild(mid);
         root->addChild(late);
       },
       {"root:pre", "late:pre", "deep:pre"}},
      {"everything under the root removed", [&] { root->removeAllChildrenWithCleanup(false); }, {"root:pre"}},
  };
  for (const Step& step : steps) {
    step.change();
    log.clear();
    root->preFrameUpdate(0.0);
    EXPECT_EQ(prePasses(log), step.expected) << step.what;
  }
  for (CCNode* node : {mid, inner, static_cast<CCNode*>(deep), static_cast<CCNode*>(late), static_cast<CCNode*>(root)})
    node->release();
}

// Children that arrive during a pass wait for the next one; children that
// leave and come back are still visited once.
TEST(NodeHooks, ChildrenAddedDuringThePassWaitForTheNextOne) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  RecordingNode* newcomer = RecordingNode::create("newcomer", &log);
  RecordingNode* returning = RecordingNode::create("returning", &log);
  newcomer->retain();
  returning->retain();

  ChangingNode* adder = ChangingNode::create("adder", &log);
  root->addChild(adder, -1);
  root->addChild(returning, 1);
  adder->onPre = [&] {
    root->addChild(newcomer, 0);
    returning->removeFromParentAndCleanup(false);
    root->addChild(returning, 2);
  };
  root->preFrameUpdate(0.0);
  EXPECT_EQ(prePasses(log), (std::vector<std::string>{"root:pre", "adder:pre", "returning:pre"}));
  log.clear();
  root->preFrameUpdate(0.0);
  EXPECT_EQ(prePasses(log), (std::vector<std::string>{"root:pre", "adder:pre", "newcomer:pre", "returning:pre"}));
  newcomer->release();
  returning->release();
}

// A child with nothing to call when the pass starts is asked again at its
// turn: an earlier sibling may have given it a hooked node meanwhile.
TEST(NodeHooks, PlainChildGivenAHookedNodeEarlierInThePassIsReachedInIt) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  CCNode* plain = CCNode::create();
  RecordingNode* given = RecordingNode::create("given", &log);
  given->retain();

  ChangingNode* giver = ChangingNode::create("giver", &log);
  root->addChild(giver, -1);
  root->addChild(plain, 1);
  root->addChild(RecordingNode::create("last", &log), 2);
  giver->onPre = [&] { plain->addChild(given); };
  root->preFrameUpdate(0.0);
  EXPECT_EQ(prePasses(log), (std::vector<std::string>{"root:pre", "giver:pre", "given:pre", "last:pre"}));

  // And the other way: a child whose hooked node left earlier in the pass
  // is passed by.
  log.clear();
  giver->onPre = [&] { given->removeFromParentAndCleanup(false); };
  root->preFrameUpdate(0.0);
  EXPECT_EQ(prePasses(log), (std::vector<std::string>{"root:pre", "giver:pre", "last:pre"}));
  given->release();
}

}  // namespace

namespace {

// Has only one of the two frame hooks.
class PreOnlyNode : public CCNode {
 public:
  explicit PreOnlyNode(std::vector<std::string>* log) : m_log(log) {}
  void preFrameUpdate(double dt) override {
    m_log->push_back("preOnly:pre");
    CCNode::preFrameUpdate(dt);
  }

 private:
  std::vector<std::string>* m_log;
};

class PostOnlyNode : public CCNode {
 public:
  explicit PostOnlyNode(std::vector<std::string>* log) : m_log(log) {}
  void postFrameUpdate(double dt) override {
    m_log->push_back("postOnly:post");
    CCNode::postFrameUpdate(dt);
  }

 private:
  std::vector<std::string>* m_log;
};

// Each pass reaches the classes with its own hook, directly under the node
// walked and below plain nodes, and passes by those with only the other.
TEST(NodeHooks, EachPassReachesOnlyTheClassesWithItsHook) {
  std::vector<std::string> log;
  CCNode* root = CCNode::create();
  CCNode* plain = CCNode::create();
  auto* preOnly = new PreOnlyNode(&log);
  auto* postOnly = new PostOnlyNode(&log);
  auto* deepPreOnly = new PreOnlyNode(&log);
  auto* deepPostOnly = new PostOnlyNode(&log);
  for (CCNode* node : {static_cast<CCNode*>(preOnly), static_cast<CCNode*>(postOnly),
                       static_cast<CCNode*>(deepPreOnly), static_cast<CCNode*>(deepPostOnly)}) {
    node->init();
    node->autorelease();
  }
  plain->addChild(deepPostOnly, 0);
  plain->addChild(deepPreOnly, 1);
  root->addChild(postOnly, 0);
  root->addChild(preOnly, 1);
  root->addChild(plain, 2);
  root->addChild(RecordingNode::create("both", &log), 3);

  root->preFrameUpdate(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"preOnly:pre", "preOnly:pre", "both:pre"}));
  log.clear();
  root->postFrameUpdate(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"postOnly:post", "postOnly:post", "both:post"}));
}

// Takes a sibling away when it is cleaned up.
class CleanupRemovingNode : public RecordingNode {
 public:
  static CleanupRemovingNode* create(const std::string& name, std::vector<std::string>* log, CCNode* victim) {
    auto* node = new CleanupRemovingNode();
    node->init();
    node->m_name = name;
    node->m_log = log;
    node->m_victim = victim;
    node->autorelease();
    return node;
  }
  void cleanup() override {
    RecordingNode::cleanup();
    if (m_victim && m_victim->getParent()) m_victim->removeFromParent();
  }

 private:
  CCNode* m_victim = nullptr;
};

// Starts its parent's pass again from inside it, once.
class RestartingNode : public RecordingNode {
 public:
  static RestartingNode* create(const std::string& name, std::vector<std::string>* log) {
    auto* node = new RestartingNode();
    node->init();
    node->m_name = name;
    node->m_log = log;
    node->autorelease();
    return node;
  }
  void preFrameUpdate(double dt) override {
    record("pre");
    if (!m_restarted && getParent()) {
      m_restarted = true;
      getParent()->preFrameUpdate(dt);
    }
    CCNode::preFrameUpdate(dt);
  }

 private:
  bool m_restarted = false;
};

// A walk of a node's children inside another walk of the same node's
// children: a change made while both run must leave each one with the list
// it began with.
TEST(NodeHooks, WalksOfOneNodeInsideEachOtherBothKeepTheirList) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  RecordingNode* victim = RecordingNode::create("victim", &log);
  ChangingNode* clearer = ChangingNode::create("clearer", &log);
  root->addChild(clearer, -1);
  root->addChild(CleanupRemovingNode::create("remover", &log, victim), 0);
  root->addChild(victim, 1);
  root->addChild(RecordingNode::create("last", &log), 2);
  clearer->onPre = [&] { root->removeAllChildrenWithCleanup(true); };
  root->preFrameUpdate(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"root:pre", "clearer:pre", "clearer:cleanup", "remover:cleanup",
                                           "victim:cleanup", "last:cleanup"}));
  EXPECT_EQ(root->getChildrenCount(), 0u);
}

// The same with a pass started again from inside the pass: a sibling taken
// away in the inner one is passed by in both, and the rest are reached in
// both.
TEST(NodeHooks, PassStartedInsideAPassOfTheSameNodeKeepsBothLists) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  RecordingNode* victim = RecordingNode::create("victim", &log);
  victim->retain();
  root->addChild(RestartingNode::create("again", &log), -1);
  root->addChild(RemovingNode::create("remover", &log, victim), 0);
  root->addChild(victim, 1);
  root->addChild(RecordingNode::create("last", &log), 2);
  root->preFrameUpdate(0.0);
  EXPECT_EQ(prePasses(log), (std::vector<std::string>{"root:pre", "again:pre", "root:pre", "again:pre", "remover:pre",
                                                      "last:pre", "remover:pre", "last:pre"}));
  victim->release();
}

}  // namespace
