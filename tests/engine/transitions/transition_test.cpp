/*
 * Checks how the director carries out a fade between two scenes: the order of lifecycle calls, the
 * frame in which the fade ends, the colours on screen and what happens to input meanwhile. Probe
 * scenes and their layers append a line to a shared log from their lifecycle hooks, and the tests
 * compare that log with the expected order. Time moves only when a test draws a frame with a
 * chosen time step. Scene changes are requests that a later frame carries out, so each test draws
 * a frame before looking at the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "gl/CCDrawingPrimitives.h"

using namespace cocos2d;

namespace {

using Log = std::vector<std::string>;

// A layer that logs the end of the transition, takes taps and the back key.
class ProbeLayer : public CCLayer {
 public:
  // The log is borrowed, not owned: it must outlive the layer, which writes to it through a plain
  // pointer.
  static ProbeLayer* create(std::string name, Log* log) {
    auto* layer = new ProbeLayer();
    layer->init();
    layer->m_name = std::move(name);
    layer->m_log = log;
    layer->autorelease();
    return layer;
  }
  void onEnterTransitionDidFinish() override {
    CCLayer::onEnterTransitionDidFinish();
    m_log->push_back(m_name + ".onEnterTransitionDidFinish");
  }
  // Counts calls, not touches: a set holding several touches adds one.
  void ccTouchesBegan(CCSet*, CCEvent*) override { ++taps; }
  void keyBackClicked() override { ++backs; }
  void tick(float) { ++ticks; }

  int taps = 0;
  int backs = 0;
  int ticks = 0;

 private:
  std::string m_name;
  Log* m_log = nullptr;
};

// A scene that logs its lifecycle and fills the window with one colour.
class ProbeScene : public CCScene {
 public:
  // The default colour has zero alpha, which makes draw() leave the window untouched; the tests
  // that only read the log use it.
  static ProbeScene* create(std::string name, Log* log, ccColor4F color = ccc4f(0, 0, 0, 0)) {
    auto* scene = new ProbeScene();
    scene->init();
    scene->m_name = name;
    scene->m_log = log;
    scene->m_color = color;
    scene->layer = ProbeLayer::create(name + ".layer", log);
    scene->addChild(scene->layer);
    scene->autorelease();
    return scene;
  }
  void onEnter() override {
    CCScene::onEnter();
    m_log->push_back(m_name + ".onEnter");
    // Scheduled on each entry and never unscheduled here, so the timer goes only when the scene's
    // cleanup reaches the layer.
    layer->schedule(schedule_selector(ProbeLayer::tick));
  }
  void onEnterTransitionDidFinish() override {
    m_log->push_back(m_name + ".onEnterTransitionDidFinish");
    // The base class passes the call on to the children, so logging before it puts the scene's
    // line ahead of its layer's.
    CCScene::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    m_log->push_back(m_name + ".onExitTransitionDidStart");
    CCScene::onExitTransitionDidStart();
  }
  void onExit() override {
    m_log->push_back(m_name + ".onExit");
    CCScene::onExit();
  }
  void cleanup() override {
    m_log->push_back(m_name + ".cleanup");
    CCScene::cleanup();
  }
  void draw() override {
    if (m_color.a <= 0.0f) return;
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    ccDrawSolidRect(CCPointZero, ccp(size.width, size.height), m_color);
  }

  // Owned by the scene as its child; this pointer is valid for as long as the scene keeps it.
  ProbeLayer* layer = nullptr;

 private:
  std::string m_name;
  Log* m_log = nullptr;
  ccColor4F m_color{};
};

class TransitionLifecycleTest : public ::testing::Test {
 protected:
  // The director goes first: scenes still running then log their exit while both they and the log
  // are alive. Only after that are the references taken in scene() given back.
  void TearDown() override {
    CCDirector::purgeSharedDirector();
    for (CCScene* scene : m_kept) scene->release();
  }
  // Frames drain the autorelease pool; scenes made up front must survive.
  ProbeScene* scene(const std::string& name) {
    ProbeScene* made = ProbeScene::create(name, &m_log);
    made->retain();
    m_kept.push_back(made);
    return made;
  }
  CCDirector* director() { return CCDirector::sharedDirector(); }
  void frame(double dt) { director()->drawFrame(dt); }

  // Runs `a`, then asks for a fade to `b`; returns with the fade just entered.
  void startFade(ProbeScene* a, ProbeScene* b, float duration) {
    // The first frame makes `a` the running scene, and clearing the log drops its entry lines. The
    // replacement is only queued until the second frame, whose zero time step enters the fade
    // without using up any of its duration.
    director()->runWithScene(a);
    frame(0.0);
    m_log.clear();
    director()->replaceScene(CCTransitionFade::create(duration, b));
    frame(0.0);
  }

  Log m_log;
  std::vector<CCScene*> m_kept;
};

// At the start the outgoing scene is only told that it will leave; it stays entered while the
// incoming one enters beside it.
const Log kStartOrder = {"A.onExitTransitionDidStart", "B.onEnter"};
// At the end the outgoing scene exits and is cleaned up before the incoming one hears that the
// transition is over.
const Log kEndOrder = {"A.onExit", "A.cleanup", "B.onEnterTransitionDidFinish",
                       "B.layer.onEnterTransitionDidFinish"};

}  // namespace

TEST_F(TransitionLifecycleTest, ZeroSecondFadeSwapsInTheNextFrameWithEveryCall) {
  ProbeScene* a = scene("A");
  ProbeScene* b = scene("B");
  startFade(a, b, 0.0f);
  EXPECT_EQ(m_log, kStartOrder);
  m_log.clear();
  // Even with no duration, starting and ending take a frame each, so no lifecycle call is skipped.
  frame(1.0 / 60.0);
  EXPECT_EQ(m_log, kEndOrder);
  EXPECT_EQ(director()->getRunningScene(), b);
  // The outgoing scene was cleaned up: its timers are gone.
  EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(ProbeLayer::tick), a->layer));
}

TEST_F(TransitionLifecycleTest, FadeOfAFifthOfASecondEndsWhenItsTimeIsUp) {
  ProbeScene* a = scene("A");
  ProbeScene* b = scene("B");
  startFade(a, b, 0.2f);
  EXPECT_EQ(m_log, kStartOrder);
  m_log.clear();
  // 0.03 s frames: the fade's 0.2 s are over in the seventh.
  for (int i = 1; i <= 6; ++i) {
    // Six frames add up to 0.18 s, short of 0.2 s, so the fade is still the running scene; the
    // seventh makes 0.21 s.
    frame(0.03);
    EXPECT_TRUE(m_log.empty()) << "frame " << i;
    EXPECT_EQ(director()->getRunningScene()->getNodeType(), kCCNodeTypeTransitionScene);
  }
  frame(0.03);
  EXPECT_EQ(m_log, kEndOrder);
  EXPECT_EQ(director()->getRunningScene(), b);
  // The incoming scene runs (its timers tick) during the fade.
  EXPECT_GT(b->layer->ticks, 0);
}

// Each frame of a fade asks for the frame in which it ends: given exactly
// that time step it ends there, lasting its time and not up to a frame more.
TEST_F(TransitionLifecycleTest, AFadeAsksForTheFrameThatEndsIt) {
  ProbeScene* a = scene("A");
  ProbeScene* b = scene("B");
  startFade(a, b, 0.1f);
  m_log.clear();
  // Summed in float from the same step as the frames; the tolerance below absorbs the rounding.
  float run = 0.0f;
  for (int i = 1; i <= 5; ++i) {
    frame(1.0 / 60.0);
    run += static_cast<float>(1.0 / 60.0);
    ASSERT_EQ(director()->getRunningScene()->getNodeType(), kCCNodeTypeTransitionScene) << "frame " << i;
    ASSERT_TRUE(director()->frameWantedAfter().has_value()) << "frame " << i;
    EXPECT_NEAR(*director()->frameWantedAfter(), 0.1 - run, 0.001) << "frame " << i;
  }
  // After five frames about 0.083 s have passed, so roughly 0.017 s is left.
  const double left = *director()->frameWantedAfter();
  frame(left);
  EXPECT_EQ(m_log, kEndOrder);
  EXPECT_EQ(director()->getRunningScene(), b);
  frame(1.0 / 60.0);
  // The tick timer of B's layer is still scheduled, yet a timer that runs every frame does not
  // count as a request for one.
  EXPECT_FALSE(director()->frameWantedAfter().has_value()) << "a frame asked for with nothing left to wait for";
}

TEST_F(TransitionLifecycleTest, SceneChangesDuringAFadeWaitForItsEndAndTheLastWins) {
  ProbeScene* a = scene("A");
  ProbeScene* b = scene("B");
  ProbeScene* c = scene("C");
  ProbeScene* d = scene("D");
  startFade(a, b, 0.1f);
  // Both requests come while the fade runs. The second replaces the first, so C never enters and
  // leaves no line in the log.
  director()->replaceScene(c);
  director()->replaceScene(d);
  m_log.clear();
  frame(0.2);  // the fade ends
  EXPECT_EQ(m_log, kEndOrder);
  EXPECT_EQ(director()->getRunningScene(), b);
  m_log.clear();
  frame(0.0);  // then the last request
  // No transition this time: B leaves completely before D enters, and D is told at once, in the
  // same frame, that its entry is finished.
  EXPECT_EQ(m_log, (Log{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup", "D.onEnter",
                        "D.onEnterTransitionDidFinish", "D.layer.onEnterTransitionDidFinish"}));
  EXPECT_EQ(director()->getRunningScene(), d);
}

TEST_F(TransitionLifecycleTest, EndingDuringAFadeLetsBothScenesLeave) {
  ProbeScene* a = scene("A");
  ProbeScene* b = scene("B");
  startFade(a, b, 1.0f);
  frame(0.1);
  m_log.clear();
  // One tenth into the fade both scenes are entered, so both must exit and be cleaned up, the
  // outgoing one first. B gets no call saying the transition finished, because it never did.
  CCDirector::purgeSharedDirector();
  EXPECT_EQ(m_log, (Log{"A.onExit", "A.cleanup", "B.onExit", "B.cleanup"}));
  EXPECT_FALSE(a->isRunning());
  EXPECT_FALSE(b->isRunning());
}

TEST_F(TransitionLifecycleTest, ReplacingTheRunningSceneWithItselfIsIgnored) {
  ProbeScene* a = scene("A");
  director()->runWithScene(a);
  frame(0.0);
  m_log.clear();
  director()->replaceScene(a);
  frame(0.1);
  // No exit and no second entry: the scene carries on as if nothing had been asked.
  EXPECT_TRUE(m_log.empty());
  EXPECT_EQ(director()->getRunningScene(), a);
}

TEST(TransitionPixels, FadeGoesThroughBlackAndDropsInputMeanwhile) {
  Log log;  // outlives the harness, whose teardown still logs
  PixelHarness harness(16, 16);
  ASSERT_TRUE(harness.ok()) << harness.error();
  ProbeScene* a = ProbeScene::create("A", &log, ccc4f(1, 1, 1, 1));
  ProbeScene* b = ProbeScene::create("B", &log, ccc4f(1, 0, 0, 1));
  // The frames drawn below drain the autorelease pool, and both scenes are used after that.
  a->retain();
  b->retain();
  b->layer->setTouchEnabled(true);
  b->layer->setKeypadEnabled(true);
  CCDirector* director = harness.director();
  director->replaceScene(a);
  harness.drawFrame(0.0);
  harness.drawFrame(0.0);
  EXPECT_TRUE(colorNear(harness.pixelAt(8, 8), ccc4(255, 255, 255, 255)));

  director->replaceScene(CCTransitionFade::create(0.2f, b));
  harness.drawFrame(0.0);  // the fade starts: A, no curtain yet
  EXPECT_TRUE(colorNear(harness.pixelAt(8, 8), ccc4(255, 255, 255, 255)));

  // Only queues the events; the next frame drawn delivers them, so each call comes before a
  // drawFrame().
  auto tapAndBack = [&] {
    harness.view()->QueuePointerEvent(PointerEventType::Pressed, PointerEventArgs{0, 8, 8});
    harness.view()->QueuePointerEvent(PointerEventType::Released, PointerEventArgs{0, 8, 8});
    harness.view()->QueueEvent(std::make_shared<KeyboardEvent>(Cocos2dKeyEvent::Back));
  };
  struct Sample {
    double dt;
    ccColor4B colour;
  };
  // The first 0.1 s darkens A, the second uncovers B. At 0.05 s the curtain is half opaque and
  // white shows as about 128; at 0.15 s the same holds for B's red.
  const Sample samples[] = {
      {0.05, ccc4(128, 128, 128, 255)},  // half way to black
      {0.05, ccc4(0, 0, 0, 255)},        // black at the swap
      {0.05, ccc4(128, 0, 0, 255)},      // half way from black to B
  };
  for (const Sample& s : samples) {
    tapAndBack();
    harness.drawFrame(s.dt);
    EXPECT_TRUE(colorNear(harness.pixelAt(8, 8), s.colour, 3));
  }
  harness.drawFrame(0.05);  // the fade ends and B takes over
  EXPECT_TRUE(colorNear(harness.pixelAt(8, 8), ccc4(255, 0, 0, 255)));
  EXPECT_EQ(b->layer->taps, 0);
  EXPECT_EQ(b->layer->backs, 0);

  tapAndBack();
  harness.drawFrame(1.0 / 60.0);
  // One tap, not four: the three made during the fade were dropped, not kept for later.
  EXPECT_EQ(b->layer->taps, 1);
  EXPECT_EQ(b->layer->backs, 1);
  a->release();
  b->release();
}
