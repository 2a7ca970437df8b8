/*
 * Drives a CCScheduler by hand with chosen frame times and checks which timers fire, in what order
 * and with how much elapsed time. Probe targets keep the times they are passed in a list of their
 * own and write their names to a log shared by the fixture, so a test can check amounts and order
 * together. A callback set on a probe runs inside its tick, which lets tests change the schedule
 * or destroy a target in the middle of an update.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

// A plain object target that records its calls into a shared log.
class Probe : public CCObject {
 public:
  Probe(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

  void tick(float dt) {
    m_passed.push_back(dt);
    // The name is logged before the callback runs, so anything the callback sets off is logged
    // after it.
    if (m_log) m_log->push_back(m_name);
    if (m_onTick) m_onTick();
  }
  void other(float) {
    if (m_log) m_log->push_back(m_name + ".other");
  }

  std::vector<float> m_passed;
  std::function<void()> m_onTick;

 private:
  std::string m_name;
  std::vector<std::string>* m_log;
};

const SEL_SCHEDULE kTick = schedule_selector(Probe::tick);
const SEL_SCHEDULE kOther = schedule_selector(Probe::other);

class SchedulerTest : public ::testing::Test {
 protected:
  // Members outlive TearDown, so pooled probes are released while the fixture's scheduler and log
  // still exist.
  void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }

  // The pool owns the probe: callers must not release it, and the pointer holds until TearDown
  // pops the pool.
  Probe* probe(const std::string& name) {
    auto* p = new Probe(name, &m_log);
    p->autorelease();
    return p;
  }

  CCScheduler m_scheduler;
  std::vector<std::string> m_log;
};

}  // namespace

TEST_F(SchedulerTest, IntervalZeroRunsEveryFrameWithTheFrameTime) {
  Probe* a = probe("a");
  m_scheduler.scheduleSelector(kTick, a, 0.0f, false);
  // With interval 0 there is no threshold to reach: even the frame of 0.0 s makes a call, and
  // passes 0.0.
  for (float dt : {0.016f, 0.0f, 0.25f}) m_scheduler.update(dt);
  EXPECT_EQ(a->m_passed, (std::vector<float>{0.016f, 0.0f, 0.25f}));
}

TEST_F(SchedulerTest, ReschedulingOnlyUpdatesTheInterval) {
  Probe* a = probe("a");
  m_scheduler.scheduleSelector(kTick, a, 1.0f, false);
  m_scheduler.update(0.25f);
  m_scheduler.scheduleSelector(kTick, a, 0.5f, false);
  EXPECT_EQ(m_scheduler.scheduledSelectorCount(a), 1u);
  // The time already accumulated counts towards the new interval.
  m_scheduler.update(0.25f);
  EXPECT_EQ(a->m_passed, std::vector<float>{0.5f});
  // After a call the count starts again from zero: this 0.25 s stays below 0.5, and the next frame
  // reaches it.
  m_scheduler.update(0.25f);
  EXPECT_EQ(a->m_passed.size(), 1u);
  m_scheduler.update(0.25f);
  EXPECT_EQ(a->m_passed, (std::vector<float>{0.5f, 0.5f}));
}

// Whatever the frame times, an interval timer fires at most once per frame
// and the times it is passed add up to the frames' time (nothing is lost).
TEST_F(SchedulerTest, IntervalTimerPassesAllElapsedTimeAtMostOncePerFrame) {
  Probe* a = probe("a");
  m_scheduler.scheduleSelector(kTick, a, 0.1f, false);
  // The calls pass about 0.12, 0.35, 0.53 and 0.101. The 0.35 frame holds the interval three times
  // over and still brings a single call.
  const std::vector<float> frames = {0.03f, 0.05f, 0.04f, 0.35f, 0.01f, 0.02f, 0.5f, 0.09f, 0.011f};
  double total = 0.0;
  double sinceLastCall = 0.0;
  for (float dt : frames) {
    const size_t before = a->m_passed.size();
    m_scheduler.update(dt);
    total += dt;
    sinceLastCall += dt;
    ASSERT_LE(a->m_passed.size(), before + 1);
    if (a->m_passed.size() == before + 1) {
      EXPECT_NEAR(a->m_passed.back(), sinceLastCall, 1e-6);
      EXPECT_GE(a->m_passed.back(), 0.1f - 1e-6f);
      sinceLastCall = 0.0;
    }
  }
  const double passed = std::accumulate(a->m_passed.begin(), a->m_passed.end(), 0.0);
  // Time gathered since the last call has not been passed yet, so it has to be added before
  // comparing with the total.
  EXPECT_NEAR(passed + sinceLastCall, total, 1e-5);
  EXPECT_EQ(a->m_passed.size(), 4u);  // at 0.12, 0.47, 0.99 and 1.09 s
}

TEST_F(SchedulerTest, PausedTargetsWaitAndDoNotAccumulate) {
  Probe* a = probe("a");
  m_scheduler.scheduleSelector(kTick, a, 0.5f, true);
  m_scheduler.update(1.0f);
  EXPECT_TRUE(a->m_passed.empty());
  EXPECT_TRUE(m_scheduler.isTargetPaused(a));
  m_scheduler.resumeTarget(a);
  m_scheduler.update(0.25f);
  EXPECT_TRUE(a->m_passed.empty());
  // The paused 1.0 s was not credited: two frames of 0.25 are needed, and the call gets 0.5 rather
  // than 1.5.
  m_scheduler.update(0.25f);
  EXPECT_EQ(a->m_passed, std::vector<float>{0.5f});
  m_scheduler.pauseTarget(a);
  m_scheduler.update(5.0f);
  EXPECT_EQ(a->m_passed.size(), 1u);
}

TEST_F(SchedulerTest, TargetsRunInSchedulingOrder) {
  Probe* b = probe("b");
  Probe* a = probe("a");
  Probe* c = probe("c");
  m_scheduler.scheduleSelector(kTick, b, 0.0f, false);
  m_scheduler.scheduleSelector(kTick, a, 0.0f, false);
  m_scheduler.scheduleSelector(kTick, c, 0.0f, false);
  m_scheduler.scheduleSelector(kOther, b, 0.0f, false);
  m_scheduler.update(0.1f);
  // Targets run in the order of their first timer, and a target's timers run together, so b.other
  // precedes a although it was scheduled last.
  EXPECT_EQ(m_log, (std::vector<std::string>{"b", "b.other", "a", "c"}));
}

TEST_F(SchedulerTest, UnscheduledBeforeItsTurnIsNotCalled) {
  Probe* a = probe("a");
  Probe* b = probe("b");
  Probe* c = probe("c");
  // The first target scheduled removes the other two, one by selector and one as a whole; both
  // removals must count within the same update.
  a->m_onTick = [&] {
    m_scheduler.unscheduleSelector(kTick, b);
    m_scheduler.unscheduleAllSelectorsForTarget(c);
  };
  for (Probe* p : {a, b, c}) m_scheduler.scheduleSelector(kTick, p, 0.0f, false);
  m_scheduler.scheduleSelector(kOther, c, 0.0f, false);
  m_scheduler.update(0.1f);
  EXPECT_EQ(m_log, std::vector<std::string>{"a"});
  EXPECT_FALSE(m_scheduler.isScheduled(kTick, b));
  EXPECT_EQ(m_scheduler.scheduledSelectorCount(c), 0u);
}

TEST_F(SchedulerTest, ScheduledDuringATickFirstRunsInTheNextOne) {
  Probe* a = probe("a");
  Probe* b = probe("b");
  a->m_onTick = [&] {
    m_scheduler.scheduleSelector(kOther, a, 0.0f, false);  // existing target
    m_scheduler.scheduleSelector(kTick, b, 0.0f, false);   // new target
  };
  m_scheduler.scheduleSelector(kTick, a, 0.0f, false);
  m_scheduler.update(0.1f);
  EXPECT_EQ(m_log, std::vector<std::string>{"a"});
  a->m_onTick = nullptr;
  m_log.clear();
  m_scheduler.update(0.1f);
  EXPECT_EQ(m_log, (std::vector<std::string>{"a", "a.other", "b"}));
  // The second target gets 0.1 and not 0.2: the update in which it was scheduled is not credited
  // to it.
  EXPECT_EQ(b->m_passed, std::vector<float>{0.1f});
}

// A tick that schedules or unschedules a single timer leaves the scheduler as
// a quiet one does: the new timer runs from the next tick on, the unscheduled
// one is dropped when the tick ends, and ticks with neither change nothing.
TEST_F(SchedulerTest, ATickSettlesWhatItScheduledAndUnscheduled) {
  struct Case {
    const char* name;
    std::function<void(CCScheduler&, Probe* a, Probe* b)> during;  // inside a's first call
    std::vector<std::string> nextTick;
    // Held counts are read after the tick has ended, when a timer unscheduled during it must be
    // gone.
    unsigned int heldByA;
    unsigned int heldByB;
  };
  const std::vector<Case> cases = {
      {"nothing", nullptr, {"a", "b"}, 2, 1},
      {"a timer of a scheduled target",
       [](CCScheduler& s, Probe*, Probe* b) { s.scheduleSelector(kOther, b, 0.0f, false); },
       {"a", "b", "b.other"}, 2, 2},
      {"a sibling timer unscheduled",
       [](CCScheduler& s, Probe* a, Probe*) { s.unscheduleSelector(kOther, a); }, {"a", "b"}, 1, 1},
      {"one unscheduled, one scheduled",
       [](CCScheduler& s, Probe* a, Probe* b) {
         s.unscheduleSelector(kOther, a);
         s.scheduleSelector(kOther, b, 0.0f, false);
       },
       {"a", "b", "b.other"}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCScheduler scheduler;
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler.scheduleSelector(kTick, a, 0.0f, false);
    // At 1000 s this timer cannot fire within three updates of 0.1, so it counts as held but stays
    // out of the log.
    scheduler.scheduleSelector(kOther, a, 1000.0f, false);
    scheduler.scheduleSelector(kTick, b, 0.0f, false);
    scheduler.update(0.1f);  // a quiet tick first: nothing to settle
    // The callback stays set for the third update too; the flag confines the change to the second,
    // so the last log shows its settled result.
    bool first = true;
    a->m_onTick = [&] {
      if (first && c.during) c.during(scheduler, a, b);
      first = false;
    };
    scheduler.update(0.1f);
    EXPECT_EQ(scheduler.heldTimerCount(a), c.heldByA);
    EXPECT_EQ(scheduler.heldTimerCount(b), c.heldByB);
    m_log.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(m_log, c.nextTick);
  }
}

TEST_F(SchedulerTest, SelfUnscheduleAndRescheduleInsideTheCallback) {
  Probe* a = probe("a");
  a->m_onTick = [&] {
    // The replacement must neither run in this same update nor sit beside the old timer: two
    // updates give two calls and one timer.
    m_scheduler.unscheduleSelector(kTick, a);
    m_scheduler.scheduleSelector(kTick, a, 0.0f, false);
  };
  m_scheduler.scheduleSelector(kTick, a, 0.0f, false);
  m_scheduler.update(0.1f);
  m_scheduler.update(0.1f);
  EXPECT_EQ(a->m_passed.size(), 2u);
  EXPECT_EQ(m_scheduler.scheduledSelectorCount(a), 1u);
}

TEST_F(SchedulerTest, DestroyedTargetIsNeverCalled) {
  // Made without the pool so that release() can destroy a probe at a chosen moment; TearDown would
  // release a pooled one a second time.
  auto* a = new Probe("a", &m_log);
  auto* b = new Probe("b", &m_log);
  auto* c = new Probe("c", &m_log);
  a->m_onTick = [&] {
    b->release();  // b dies before its turn in this tick
    b = nullptr;
  };
  for (Probe* p : {a, b, c}) m_scheduler.scheduleSelector(kTick, p, 0.0f, false);
  m_scheduler.update(0.1f);
  EXPECT_EQ(m_log, (std::vector<std::string>{"a", "c"}));
  c->release();  // and between ticks
  a->m_onTick = nullptr;
  m_log.clear();
  m_scheduler.update(0.1f);
  EXPECT_EQ(m_log, std::vector<std::string>{"a"});
  a->release();
  m_scheduler.update(0.1f);
}

TEST_F(SchedulerTest, RepeatAndDelayCountCalls) {
  Probe* once = probe("once");
  Probe* thrice = probe("thrice");
  // After the interval come the repeat count and the delay. Repeats are calls beyond the first, so
  // 0 gives one call and 2 gives three.
  m_scheduler.scheduleSelector(kTick, once, 0.0f, 0, 0.5f, false);
  m_scheduler.scheduleSelector(kTick, thrice, 0.2f, 2, 0.0f, false);
  // Twenty frames make 2 s, well past the 0.5 delay and three intervals of 0.2, so a surplus call
  // would show.
  for (int i = 0; i < 20; ++i) m_scheduler.update(0.1f);
  ASSERT_EQ(once->m_passed.size(), 1u);
  EXPECT_NEAR(once->m_passed[0], 0.5f, 1e-5);
  EXPECT_EQ(thrice->m_passed.size(), 3u);
  EXPECT_FALSE(m_scheduler.isScheduled(kTick, once));
  EXPECT_FALSE(m_scheduler.isScheduled(kTick, thrice));
}
