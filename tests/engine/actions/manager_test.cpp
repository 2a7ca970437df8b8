// The action manager with nodes in a running scene: tags, removal,
// lifetime, pausing, custom actions.
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "swatch.h"

using namespace cocos2d;

namespace {

// Counts from one number to another, like a score label ticking up.
class CountAction : public CCActionInterval {
 public:
  static CountAction* create(int from, int to, float duration) {
    auto* action = new CountAction();
    action->initWithDuration(duration);
    action->m_from = from;
    action->m_to = to;
    action->autorelease();
    return action;
  }
  // t is the progress through the duration, not seconds. The cast drops the fraction, so from 10
  // to 20 at 0.65 gives 16. The time is recorded even when there is no target.
  void update(float t) override {
    if (getTarget()) getTarget()->setTag(m_from + static_cast<int>((m_to - m_from) * t));
    seen.push_back(t);
  }
  std::vector<float> seen;

 private:
  int m_from = 0;
  int m_to = 0;
};

class Watcher : public CCObject {
 public:
  void removeNode(CCNode* node) { node->removeFromParentAndCleanup(true); }
};

// Reports its own destruction through a flag the test owns; the flag has to outlive the node.
class DeathFlag : public CCNode {
 public:
  explicit DeathFlag(bool* dead) : m_dead(dead) {}
  ~DeathFlag() override { *m_dead = true; }
  static DeathFlag* create(bool* dead) {
    auto* node = new DeathFlag(dead);
    node->init();
    node->autorelease();
    return node;
  }

 private:
  bool* m_dead;
};

// Runs a real director and scene, so actions go through runAction and the director's own action
// manager. Frames default to 0.1 s, which moves a node 10 units per frame in a one-second move of
// 100.
class ActionManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene = CCScene::create();
    director()->runWithScene(m_scene);
    // One frame gets the scene running before a test starts; nodes added to it afterwards can then
    // run their actions at once.
    frame();
  }
  void TearDown() override { CCDirector::purgeSharedDirector(); }

  CCDirector* director() { return CCDirector::sharedDirector(); }
  void frame(double dt = 0.1) { director()->drawFrame(dt); }

  CCScene* m_scene = nullptr;
};

}  // namespace

TEST_F(ActionManagerTest, GetActionByTagFindsRunningActions) {
  Swatch* node = Swatch::create();
  m_scene->addChild(node);
  CCAction* move = CCMoveBy::create(0.3f, ccp(10, 0));
  move->setTag(7);
  node->runAction(move);
  node->runAction(CCFadeOut::create(1.0f));
  EXPECT_EQ(node->getActionByTag(7), move);
  EXPECT_EQ(node->getActionByTag(8), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 2u);
  // 0.4 s in all: past the end of the 0.3 s move, but well within the one-second fade.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(node->getActionByTag(7), nullptr);  // done and gone
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  node->stopActionByTag(7);  // nothing to stop
  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOutAndFreesIt) {
  bool dead = false;
  DeathFlag* node = DeathFlag::create(&dead);
  m_scene->addChild(node);
  // The removal at 0.15 s falls in the second frame. The move behind it is still waiting at that
  // point, so taking the node out must also end the rest of the sequence.
  node->runAction(CCSequence::create(CCDelayTime::create(0.15f), CCRemoveSelf::create(),
                                     CCMoveBy::create(1.0f, ccp(5, 5)), nullptr));
  frame();
  EXPECT_EQ(m_scene->getChildrenCount(), 1u);
  frame();
  EXPECT_EQ(m_scene->getChildrenCount(), 0u);
  frame();
  EXPECT_TRUE(dead);
}

TEST_F(ActionManagerTest, CallbackRemovingItsNodeIsSafe) {
  bool dead = false;
  Watcher* watcher = new Watcher();
  DeathFlag* node = DeathFlag::create(&dead);
  m_scene->addChild(node);
  node->runAction(CCCallFuncN::create(watcher, callfuncN_selector(Watcher::removeNode)));
  // A second action on the same node is still running when the callback removes the node, so the
  // manager loses a target while it is stepping that target's actions.
  node->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 360.0f)));
  watcher->release();  // the callback keeps it alive
  frame();
  frame();
  EXPECT_TRUE(dead);
}

TEST_F(ActionManagerTest, DestroyedNodesActionsAreDropped) {
  bool dead = false;
  // Not autoreleased, so the test holds the node's reference itself and the release below can
  // destroy it on the spot. That also shows that neither the manager nor the action keeps a target
  // alive.
  DeathFlag* node = new DeathFlag(&dead);
  node->init();
  CCActionManager* manager = director()->getActionManager();
  CCAction* move = CCMoveBy::create(1.0f, ccp(10, 0));
  // Keeps the action readable after the manager has dropped it, to check that its target was
  // cleared.
  move->retain();
  manager->addAction(move, node, false);
  node->release();
  ASSERT_TRUE(dead);
  EXPECT_EQ(move->getTarget(), nullptr);
  frame();  // nothing touches the dead node
  move->release();
}

TEST_F(ActionManagerTest, ActionsOfANodeNotRunningWaitForOnEnter) {
  Swatch* node = Swatch::create();
  // The node has no parent yet, so the test's own reference keeps it alive through the frames
  // before addChild.
  node->retain();
  node->runAction(CCMoveBy::create(1.0f, ccp(100, 0)));
  frame();
  frame();
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  // Entering the running scene starts the waiting move. One frame later x is 10, not 30, so the
  // two frames spent waiting do not count.
  m_scene->addChild(node);
  frame();
  EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4);
  node->release();
}

TEST_F(ActionManagerTest, ActionRunDuringAFrameFirstStepsInTheNext) {
  Swatch* node = Swatch::create();
  m_scene->addChild(node);
  struct Starter : CCObject {
    void start(CCNode* n) { n->runAction(CCMoveBy::create(1.0f, ccp(100, 0))); }
  } s;
  node->runAction(CCCallFuncN::create(&s, callfuncN_selector(Starter::start)));
  // The callback adds the move during this frame; x still at 0 shows that a new action is not
  // stepped by the update that added it.
  frame();
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  frame();
  EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4);
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirActionsStill) {
  Swatch* node = Swatch::create();
  m_scene->addChild(node);
  node->runAction(CCMoveBy::create(1.0f, ccp(100, 0)));
  frame();
  // The two frames drawn while paused are lost to the move: after resuming, one more frame brings
  // x to 20, not 40.
  node->pauseSchedulerAndActions();
  frame();
  frame();
  EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4);
  node->resumeSchedulerAndActions();
  frame();
  EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-4);
}

TEST_F(ActionManagerTest, BlinkPutsBackTheVisibilityItFound) {
  // Visibility has to come back both when the blink runs to its end and when it is stopped while
  // the node is hidden.
  for (bool stopEarly : {false, true}) {
    SCOPED_TRACE(stopEarly);
    Swatch* node = Swatch::create();
    m_scene->addChild(node);
    // Four blinks a second make a period of 0.25 s, with the node hidden for the first 0.125 s.
    CCAction* blink = node->runAction(CCBlink::create(1.0f, 4));
    frame();  // t = 0.1: first half of a blink, hidden
    EXPECT_FALSE(node->isVisible());
    if (stopEarly) {
      node->stopAction(blink);
    } else {
      for (int i = 0; i < 12; ++i) frame();
    }
    EXPECT_TRUE(node->isVisible());
  }
}

TEST_F(ActionManagerTest, FadesAndTintsReachAnyColourNode) {
  Swatch* swatch = Swatch::create();
  m_scene->addChild(swatch);
  swatch->runAction(CCFadeTo::create(0.2f, 55));
  swatch->runAction(CCTintTo::create(0.2f, 10, 20, 30));
  CCNode* plain = CCNode::create();  // no colour: left alone
  m_scene->addChild(plain);
  plain->runAction(CCFadeOut::create(0.2f));
  frame();
  // Halfway through the 0.2 s fade: 255 - 200 / 2 = 155.
  EXPECT_EQ(swatch->getOpacity(), 155);
  frame();
  EXPECT_EQ(swatch->getOpacity(), 55);
  const ccColor3B color = swatch->getColor();
  EXPECT_EQ(color.r, 10);
  EXPECT_EQ(color.g, 20);
  EXPECT_EQ(color.b, 30);
  EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CustomIntervalActionGetsItsTargetAndTime) {
  CCNode* label = CCNode::create();
  m_scene->addChild(label);
  CountAction* count = CountAction::create(10, 20, 0.5f);
  count->retain();  // read after the sequence let it go
  label->runAction(CCSequence::create(CCDelayTime::create(0.2f), count, nullptr));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(label->getTag(), 16);  // 0.3 s into the 0.5 s count: 60 %
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(label->getTag(), 20);
  EXPECT_FLOAT_EQ(count->seen.back(), 1.0f);
  count->release();
}

namespace {

// Stops every action of some nodes when it is stopped itself, as a game
// action cleaning up after itself might.
class SweepingAction : public CCActionInterval {
 public:
  // The node pointers are not retained, so the nodes must still exist when the action is stopped.
  static SweepingAction* create(std::vector<CCNode*> sweep) {
    auto* action = new SweepingAction();
    action->initWithDuration(10.0f);
    action->m_sweep = std::move(sweep);
    action->autorelease();
    return action;
  }
  void stop() override {
    std::vector<CCNode*> sweep;
    // Empties the member before any node is touched. A swept node may be this action's own target,
    // so stopAllActions can call stop on this action again; that inner call then finds an empty
    // list and the recursion ends.
    sweep.swap(m_sweep);
    for (CCNode* node : sweep) node->stopAllActions();
    CCActionInterval::stop();
  }

 private:
  std::vector<CCNode*> m_sweep;
};

}  // namespace

TEST_F(ActionManagerTest, StopCallbacksThatStopOtherActionsAreSafe) {
  Swatch* a = Swatch::create();
  Swatch* b = Swatch::create();
  m_scene->addChild(a);
  m_scene->addChild(b);
  b->runAction(CCMoveBy::create(1.0f, ccp(10, 0)));
  a->runAction(SweepingAction::create({a, b}));
  a->runAction(CCMoveBy::create(1.0f, ccp(10, 0)));
  CCAction* sweepB = b->runAction(SweepingAction::create({a, b}));
  frame();
  // Stopping this action sweeps both nodes, which stops the other sweeping action on the first
  // node, which sweeps both again. The manager's lists shrink several calls deep and must still
  // end up empty.
  b->stopAction(sweepB);
  EXPECT_EQ(a->numberOfRunningActions(), 0u);
  EXPECT_EQ(b->numberOfRunningActions(), 0u);
  // A new move on a swept node shows that the manager still accepts and steps actions after the
  // nested removals.
  a->runAction(CCMoveBy::create(1.0f, ccp(10, 0)));
  frame();
  EXPECT_NEAR(a->getPositionX(), 2.0f, 1e-4);  // 1 from before the sweep, 1 since
}
