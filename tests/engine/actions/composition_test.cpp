// Sequences, spawns and repeats: instant members fire once per cycle at any
// frame rate, members end at their end values, long repeats stay in phase.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cocos2d.h"
#include "swatch.h"

using namespace cocos2d;

namespace {

// Counts callback calls (the selector target of CCCallFunc).
class Counter : public CCObject {
 public:
  void hit() { ++hits; }
  void hitNode(CCNode* node) {
    ++hits;
    lastNode = node;
  }
  int hits = 0;
  CCNode* lastNode = nullptr;
};

// Steps a bare action manager by hand, so each test decides exactly how much time a frame covers.
class CompositionTest : public ::testing::Test {
 protected:
  // No main loop drains the autorelease pool here; this drops the pool's references to the nodes,
  // actions and callback targets a test created.
  void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }

  // Callback targets live as long as the callbacks holding them.
  template <typename T>
  static T& make() {
    // A new object starts with one reference. Handing it to the pool means the test never releases
    // it, and the returned reference stays usable until TearDown.
    T* object = new T();
    object->autorelease();
    return *object;
  }

  CCCallFunc* call(Counter& counter) {
    return CCCallFunc::create(&counter, callfunc_selector(Counter::hit));
  }

  CCActionManager m_manager;
};

// Frame times from very fine to coarser than a whole cycle.
const float kFrameTimes[] = {1.0f / 240.0f, 1.0f / 60.0f, 1.0f / 7.0f, 0.33f, 2.0f};

}  // namespace

TEST_F(CompositionTest, RepeatedSequenceFiresItsCallbackOncePerCycleAtAnyFrameRate) {
  for (float dt : kFrameTimes) {
    SCOPED_TRACE(dt);
    Counter& counter = make<Counter>();
    Swatch* node = Swatch::create();
    // Cycle of 0.15 s with the callback at 0.1 s.
    m_manager.addAction(
        CCRepeat::create(CCSequence::create(CCDelayTime::create(0.1f), call(counter),
                                            CCDelayTime::create(0.05f), nullptr),
                         10),
        node, false);
    double elapsed = 0.0;
    // The number of frames depends on dt: ten cycles last 1.5 s, so a frame of 2 s must fire all
    // ten callbacks in a single update.
    while (m_manager.numberOfRunningActionsInTarget(node) > 0) {
      m_manager.update(dt);
      elapsed += dt;
      // Callbacks due so far (cycle k fires at 0.15 k + 0.1), with slack
      // for frames that end right on a callback time.
      int lower = 0, upper = 0;
      for (int k = 0; k < 10; ++k) {
        const double due = 0.15 * k + 0.1;
        // The comparisons add 0 or 1. After one frame of 0.33 s the callbacks at 0.1 and 0.25 are
        // due and the one at 0.4 is not, so both bounds are 2. When a frame ends on a due time the
        // bounds differ by one, and either count passes.
        lower += due <= elapsed - 1e-6;
        upper += due <= elapsed + 1e-6;
      }
      ASSERT_GE(counter.hits, lower) << "at " << elapsed;
      ASSERT_LE(counter.hits, upper) << "at " << elapsed;
    }
    EXPECT_EQ(counter.hits, 10);
  }
}

TEST_F(CompositionTest, RepeatForeverFiresOncePerCycleAtAnyFrameRate) {
  for (float dt : kFrameTimes) {
    SCOPED_TRACE(dt);
    Counter& counter = make<Counter>();
    Swatch* node = Swatch::create();
    CCAction* forever = CCRepeatForever::create(
        CCSequence::create(call(counter), CCDelayTime::create(0.125f), nullptr));
    m_manager.addAction(forever, node, false);
    double elapsed = 0.0;
    // The callback comes first in the cycle, so cycle k calls at 0.125 k. One frame of 0.33 s
    // gives floor(2.64) + 1 = 3 calls, and one of 2 s ends on a cycle start that already counts:
    // 16 + 1 = 17.
    for (int frame = 0; frame < 40; ++frame) {
      m_manager.update(dt);
      elapsed += dt;
      // One call at the start of every cycle begun so far.
      EXPECT_EQ(counter.hits, static_cast<int>(std::floor(elapsed / 0.125 + 1e-9)) + 1);
    }
    // An endless action does not finish by itself, so it is taken out before the next frame time
    // is tried.
    m_manager.removeAllActionsFromTarget(node);
  }
}

TEST_F(CompositionTest, OneLongFrameRunsEveryMemberOnceInOrderToItsEnd) {
  // Keeps the order of the calls, which a plain counter could not show.
  struct Logger : CCObject {
    std::vector<std::string> log;
    void a() { log.push_back("a"); }
    void b() { log.push_back("b"); }
    void c() { log.push_back("c"); }
  };
  Logger& logger = make<Logger>();
  Swatch* node = Swatch::create();
  m_manager.addAction(
      CCSequence::create(CCMoveTo::create(0.5f, ccp(100, 0)),
                         CCCallFunc::create(&logger, callfunc_selector(Logger::a)),
                         CCCallFunc::create(&logger, callfunc_selector(Logger::b)),
                         CCScaleTo::create(0.5f, 2.0f), CCFadeTo::create(0.25f, 0),
                         CCCallFunc::create(&logger, callfunc_selector(Logger::c)), nullptr),
      node, false);
  // The members last 1.25 s together, so this one frame jumps over all of them. Each must still
  // start, reach its end value and stop before the next, or the log or the end values would
  // differ.
  m_manager.update(10.0f);
  EXPECT_EQ(logger.log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(m_manager.numberOfRunningActionsInTarget(node), 0u);
}

TEST_F(CompositionTest, FinishedSequenceLeavesEveryMemberAtItsEndValue) {
  for (float dt : kFrameTimes) {
    SCOPED_TRACE(dt);
    Swatch* node = Swatch::create();
    m_manager.addAction(CCSequence::create(CCMoveBy::create(0.3f, ccp(30, 0)),
                                           CCMoveBy::create(0.3f, ccp(0, 40)),
                                           CCRotateBy::create(0.2f, 90.0f), nullptr),
                        node, false);
    // The sequence lasts 0.8 s, about 192 of the finest frames, so the limit of 400 only keeps a
    // sequence that fails to finish from hanging the test.
    for (int i = 0; i < 400 && m_manager.numberOfRunningActionsInTarget(node); ++i) {
      m_manager.update(dt);
    }
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 90.0f, 1e-4);
  }
}

TEST_F(CompositionTest, SpawnRunsMembersSideBySideAndCallsOnce) {
  Counter& counter = make<Counter>();
  Swatch* node = Swatch::create();
  m_manager.addAction(
      CCSpawn::create(CCMoveBy::create(1.0f, ccp(100, 0)), CCFadeOut::create(0.5f),
                      CCSequence::create(CCDelayTime::create(0.3f), call(counter), nullptr),
                      nullptr),
      node, false);
  m_manager.update(0.25f);
  EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4);
  EXPECT_EQ(node->getOpacity(), 128);  // 255 * 0.5, rounded
  EXPECT_EQ(counter.hits, 0);
  // Now at 0.75 s: the fade ended at 0.5 s and the callback was due at 0.3 s, while the move goes
  // on. The last update passes the spawn's end at 1 s and must not call again.
  m_manager.update(0.5f);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(counter.hits, 1);
  m_manager.update(0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
  EXPECT_EQ(counter.hits, 1);
}

TEST_F(CompositionTest, RepeatOfAnInstantRunsItEveryTime) {
  Counter& counter = make<Counter>();
  Swatch* node = Swatch::create();
  // An instant takes no time, so all five repeats have to run in the first update, however short
  // it is.
  m_manager.addAction(CCRepeat::create(call(counter), 5), node, false);
  m_manager.update(0.016f);
  EXPECT_EQ(counter.hits, 5);
}

TEST_F(CompositionTest, EasedSequenceStillFiresItsCallbackOnce) {
  // Back-in swings below 0 first, elastic-out swings above 1 many times.
  Counter& counter = make<Counter>();
  Swatch* node = Swatch::create();
  m_manager.addAction(CCEaseBackIn::create(CCSequence::create(CCScaleTo::create(0.5f, 0.0f),
                                                              call(counter), nullptr)),
                      node, false);
  Swatch* other = Swatch::create();
  // The callback sits at 0.5 / 0.51, about 0.98 of the sequence. The eased progress swings around
  // 1 and crosses that point again and again, but only the first crossing may call.
  m_manager.addAction(CCEaseElasticOut::create(CCSequence::create(
                          CCMoveBy::create(0.5f, ccp(100, 0)), call(counter),
                          CCDelayTime::create(0.01f), nullptr)),
                      other, false);
  for (int i = 0; i < 100; ++i) m_manager.update(0.01f);
  // Both sequences share the counter, so 2 means one call from each.
  EXPECT_EQ(counter.hits, 2);
  EXPECT_NEAR(node->getScaleX(), 0.0f, 1e-6);
  EXPECT_NEAR(other->getPositionX(), 100.0f, 1e-3);
}

// Three hours at 64 frames a second of a 9,999,999-cycle repeat: the
// callback count and the position within the cycle still match the clock.
TEST_F(CompositionTest, HugeRepeatStaysInPhaseAfterHours) {
  Counter& counter = make<Counter>();
  Swatch* node = Swatch::create();
  // Kept as a float and widened to double for the expected cycle. Rounding makes it about 6e-9 s
  // short of 0.35, which adds up to 0.00018 s of phase over 15,428 cycles and would move the
  // expected scale by more than the tolerance if 0.35 were used instead.
  const float half = 0.35f;
  m_manager.addAction(CCRepeat::create(CCSequence::create(CCScaleTo::create(half, 2.0f),
                                                          CCScaleTo::create(half, 1.0f),
                                                          call(counter), nullptr),
                                       9999999),
                      node, false);
  const int frames = 3 * 3600 * 64;
  for (int i = 0; i < frames; ++i) m_manager.update(1.0f / 64.0f);

  const double cycle = 2.0 * static_cast<double>(half);
  const double elapsed = frames / 64.0;
  const double cycles = elapsed / cycle;
  const double phase = (cycles - std::floor(cycles)) * cycle;
  EXPECT_EQ(counter.hits, static_cast<int>(std::floor(cycles)));
  // Grows from 1 to 2 in the first half and shrinks back in the second. Here the phase is about
  // 0.4 s, so the scale is about 2 - 0.05 / 0.35 = 1.857.
  const double expected = phase < half ? 1.0 + phase / half : 2.0 - (phase - half) / half;
  EXPECT_NEAR(node->getScaleX(), expected, 1e-4) << "phase " << phase;
  EXPECT_EQ(m_manager.numberOfRunningActionsInTarget(node), 1u);
}
