#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cocos2d.h"
#include "platform/Dispatcher.h"

using namespace cocos2d;

namespace {

// A layer that (re)starts its timer whenever it is shown, as menu screens do.
class TickingLayer : public CCLayer {
 public:
  static TickingLayer* create() {
    auto* layer = new TickingLayer();
    layer->init();
    layer->autorelease();
    return layer;
  }
  void onEnter() override {
    CCLayer::onEnter();
    schedule(schedule_selector(TickingLayer::tick));
  }
  void tick(float) { ++ticks; }
  int ticks = 0;
};

class NodeSchedulingTest : public ::testing::Test {
 protected:
  void TearDown() override { CCDirector::purgeSharedDirector(); }
  CCDirector* director() { return CCDirector::sharedDirector(); }
  void frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) director()->drawFrame(dt);
  }
};

}  // namespace

TEST_F(NodeSchedulingTest, SelectorsOfANodeWaitForOnEnter) {
  CCScene* scene = CCScene::create();
  scene->retain();  // the frames drain the autorelease pool
  TickingLayer* layer = TickingLayer::create();
  layer->schedule(schedule_selector(TickingLayer::tick), 0.0f);
  scene->addChild(layer);
  frames(2);
  EXPECT_EQ(layer->ticks, 0);
  director()->runWithScene(scene);
  frames(1);  // the scene enters at the end of this frame
  EXPECT_EQ(layer->ticks, 0);
  frames(3);
  EXPECT_EQ(layer->ticks, 3);
  scene->release();
}

TEST_F(NodeSchedulingTest, ReplacingTheSceneUnschedulesItAndACachedSceneTicksAgain) {
  CCScene* menu = CCScene::create();
  menu->retain();  // cached, like the game's menu screens
  TickingLayer* layer = TickingLayer::create();
  menu->addChild(layer);
  director()->runWithScene(menu);
  frames(3);
  EXPECT_EQ(layer->ticks, 2);

  director()->replaceScene(CCScene::create());
  frames(1);
  EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(TickingLayer::tick), layer));
  frames(5);
  EXPECT_EQ(layer->ticks, 3);  // the frame of the switch still ticked it

  director()->replaceScene(menu);
  frames(4);
  EXPECT_EQ(layer->ticks, 6);
  menu->release();
}

TEST_F(NodeSchedulingTest, ExitPausesAndEnterResumesTimersAndActions) {
  CCScene* scene = CCScene::create();
  TickingLayer* layer = TickingLayer::create();
  scene->addChild(layer);
  director()->runWithScene(scene);
  frames(1);
  layer->runAction(CCMoveBy::create(1.0f, ccp(100, 0)));
  layer->onExit();
  frames(5);
  EXPECT_EQ(layer->ticks, 0);
  EXPECT_FLOAT_EQ(layer->getPositionX(), 0.0f);
  layer->onEnter();
  frames(6, 0.1);
  EXPECT_EQ(layer->ticks, 6);
  EXPECT_NEAR(layer->getPositionX(), 60.0f, 1e-3);
}

TEST_F(NodeSchedulingTest, RunOnGameThreadRunsWorkFromOtherThreadsInOrder) {
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      director()->runOnGameThread([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs before the next frame
  frames(1);
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// Platform completions post to the process-wide game-thread queue; the
// frame runs them on the game thread, after the director's own queue.
TEST_F(NodeSchedulingTest, PlatformGameThreadQueueDrainsInTheFrame) {
  std::vector<std::string> order;
  std::thread::id ranOn;
  std::thread worker([&] {
    platform::gameThreadQueue().post([&] {
      order.push_back("platform");
      ranOn = std::this_thread::get_id();
    });
    director()->runOnGameThread([&] { order.push_back("director"); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"director", "platform"}));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(NodeSchedulingTest, RunOnGameThreadRunsWhileStoppedAndQueuedWorkWaitsAFrame) {
  int steps = 0;
  director()->stopAnimation();
  director()->runOnGameThread([&] {
    ++steps;
    director()->runOnGameThread([&] { ++steps; });
  });
  frames(1);
  EXPECT_EQ(steps, 1);
  frames(1);
  EXPECT_EQ(steps, 2);
}

// A completion on another thread hands its scheduler work to the game
// thread instead of touching the scheduler itself.
TEST_F(NodeSchedulingTest, CompletionOnAnotherThreadSchedulesThroughTheQueue) {
  TickingLayer* target = TickingLayer::create();
  target->retain();
  std::atomic<bool> posted{false};
  std::thread completion([&] {
    director()->runOnGameThread([&] {
      director()->getScheduler()->scheduleSelector(schedule_selector(TickingLayer::tick), target,
                                                    0.0f, false);
    });
    posted = true;
  });
  completion.join();
  ASSERT_TRUE(posted);
  frames(3);
  EXPECT_EQ(target->ticks, 3);  // scheduled at step 2, ticked at step 3
  target->release();
}
