/*
 * Checks that hooks registered with CCDestructionWatch are told of destroyed objects, and that a
 * scheduler and an action manager drop a dying target while another hook listens. The recorders
 * live on each test's stack, so they must be off the watch before the test returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

struct Recorder : ObjectDestructionHook {
  void objectDestroyed(CCObject* object) override {
    // The pointer is kept for comparison alone: its object is being destroyed, so it must not be
    // dereferenced later.
    seen.push_back(object);
    if (onDestroyed) onDestroyed();
  }
  std::vector<CCObject*> seen;
  std::function<void()> onDestroyed;
};

}  // namespace

TEST(DestructionWatch, EveryListenerHearsOfEveryDestruction) {
  Recorder first;
  Recorder second;
  CCDestructionWatch::addListener(&first);
  CCDestructionWatch::addListener(&second);
  CCDestructionWatch::addListener(&first);  // once is enough
  auto* object = new CCObject();
  object->release();
  EXPECT_EQ(first.seen, std::vector<CCObject*>{object});
  EXPECT_EQ(second.seen, std::vector<CCObject*>{object});
  CCDestructionWatch::removeListener(&first);
  CCDestructionWatch::removeListener(&second);
  (new CCObject())->release();
  EXPECT_EQ(first.seen.size(), 1u);
}

TEST(DestructionWatch, ListenersMayLeaveWhileBeingTold) {
  Recorder leaving;
  Recorder staying;
  leaving.onDestroyed = [&] { CCDestructionWatch::removeListener(&leaving); };
  CCDestructionWatch::addListener(&leaving);
  CCDestructionWatch::addListener(&staying);
  (new CCObject())->release();
  (new CCObject())->release();
  // The first recorder removed itself while hearing of the first object, so it misses the second.
  EXPECT_EQ(leaving.seen.size(), 1u);
  EXPECT_EQ(staying.seen.size(), 2u);
  CCDestructionWatch::removeListener(&staying);
}

TEST(DestructionWatch, SchedulerAndActionManagerShareTheHook) {
  CCScheduler scheduler;
  CCActionManager actions;
  Recorder other;
  CCDestructionWatch::addListener(&other);
  CCNode* node = new CCNode();
  node->init();
  scheduler.scheduleSelector(schedule_selector(CCNode::update), node, 0.0f, false);
  actions.addAction(CCMoveBy::create(1.0f, ccp(1, 1)), node, false);
  node->release();
  EXPECT_EQ(scheduler.scheduledSelectorCount(node), 0u);
  EXPECT_EQ(actions.numberOfRunningActionsInTarget(node), 0u);
  EXPECT_EQ(other.seen.back(), node);
  // Had either one kept the node as a target, these updates would call into freed memory.
  scheduler.update(0.1f);
  actions.update(0.1f);
  CCDestructionWatch::removeListener(&other);
  CCPoolManager::sharedPoolManager()->pop();
}
