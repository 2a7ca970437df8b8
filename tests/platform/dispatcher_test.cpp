/*
 * Exercises the dispatcher's queue, its ownership by one thread, and the timers that share its
 * drain. Work is posted from any thread with runAsync and runs later, inside drain, on the owning
 * thread; waitForWork lets that owner sleep until an item or a due timer is there. Because items
 * run on the draining thread, the tests let them change plain local variables without a lock.
 * Timer tests install a ScopedManualClock before making the dispatcher, so time moves when advance
 * is called.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"

using namespace std::chrono_literals;
using platform::Dispatcher;
using platform::DispatcherPriority;

namespace {

// Posts one item per (priority, label) and returns what ran, in order.
std::string runInOrder(const std::vector<std::pair<DispatcherPriority, char>>& posts) {
  Dispatcher dispatcher("test");
  std::string ran;
  // The label is copied into each item, since the loop's own variables are gone by the time drain
  // runs it. The string is captured by reference and outlives the drain.
  for (auto [priority, label] : posts) dispatcher.runAsync(priority, [&ran, label = label] { ran += label; });
  dispatcher.drain();
  return ran;
}

}  // namespace

TEST(Dispatcher, RunsHigherPrioritiesFirstAndFifoWithinOne) {
  using P = DispatcherPriority;
  // The letters name the items in posting order, and expected is the order in which they run. With
  // a and b Normal, x and y High, posted as a, x, b, y, the result is "xyab": priority first,
  // posting order within one priority.
  struct Case {
    std::vector<std::pair<P, char>> posts;
    std::string expected;
  };
  const Case cases[] = {
      {{{P::Normal, 'a'}, {P::Normal, 'b'}, {P::Normal, 'c'}}, "abc"},
      {{{P::Low, 'l'}, {P::Normal, 'n'}, {P::High, 'h'}}, "hnl"},
      {{{P::Idle, 'i'}, {P::Low, 'l'}, {P::High, 'h'}, {P::Normal, 'n'}}, "hnli"},
      {{{P::Normal, 'a'}, {P::High, 'x'}, {P::Normal, 'b'}, {P::High, 'y'}}, "xyab"},
      {{{P::Idle, '1'}, {P::Idle, '2'}}, "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(runInOrder(c.posts), c.expected);
}

TEST(Dispatcher, PostsDuringADrainWaitForTheNextDrain) {
  Dispatcher dispatcher("test");
  std::string ran;
  dispatcher.runAsync(DispatcherPriority::Low, [&] {
    ran += 'a';
    // Even a higher priority posted now must not jump into this drain.
    dispatcher.runAsync(DispatcherPriority::High, [&] { ran += 'b'; });
  });
  // The return value counts the items run by this drain, so 1 shows that the nested post was left
  // out.
  EXPECT_EQ(dispatcher.drain(), 1u);
  EXPECT_EQ(ran, "a");
  EXPECT_EQ(dispatcher.drain(), 1u);
  EXPECT_EQ(ran, "ab");
}

// The first drain runs n, which posts l; with l now queued, i stays back and the result is "n".
// The second drain runs l and then i, as nothing else is left, giving "nli".
TEST(Dispatcher, IdleWorkWaitsWhileOtherWorkIsQueued) {
  Dispatcher dispatcher("test");
  std::string ran;
  dispatcher.runAsync(DispatcherPriority::Idle, [&] { ran += 'i'; });
  dispatcher.runAsync(DispatcherPriority::Normal, [&] {
    ran += 'n';
    // Queued for the next drain, but it still holds the idle item back.
    dispatcher.runAsync(DispatcherPriority::Low, [&] { ran += 'l'; });
  });
  dispatcher.drain();
  EXPECT_EQ(ran, "n");
  dispatcher.drain();
  EXPECT_EQ(ran, "nli");
}

TEST(Dispatcher, ThreadAccessBelongsToTheOwner) {
  Dispatcher dispatcher("test");
  EXPECT_TRUE(dispatcher.hasThreadAccess());
  bool otherThreadHasAccess = true;
  // The join comes before the result is read, so the other thread's write is complete and visible
  // here.
  std::thread([&] { otherThreadHasAccess = dispatcher.hasThreadAccess(); }).join();
  EXPECT_FALSE(otherThreadHasAccess);

  // A thread that does not own the dispatcher cannot drain it.
  int ran = 0;
  dispatcher.runAsync(DispatcherPriority::Normal, [&] { ++ran; });
  // Starts at a number this queue of one item cannot give, so the 0 below must have come from
  // drain.
  std::size_t drainedElsewhere = 99;
  std::thread([&] { drainedElsewhere = dispatcher.drain(); }).join();
  EXPECT_EQ(drainedElsewhere, 0u);
  EXPECT_EQ(ran, 0);

  std::thread([&] {
    // Attaching moves ownership to the calling thread: the item refused to it before now runs
    // there, and the thread that made the dispatcher loses access.
    dispatcher.attachToCurrentThread();
    drainedElsewhere = dispatcher.drain();
  }).join();
  EXPECT_EQ(drainedElsewhere, 1u);
  EXPECT_FALSE(dispatcher.hasThreadAccess());
}

TEST(Dispatcher, ManyThreadsPostingLoseNothing) {
  Dispatcher dispatcher("test");
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  // Holds the last number run for each poster. Starting at -1 lets the first item, i = 0, pass the
  // same test as the rest: lastSeen[t] == i - 1.
  std::vector<int> lastSeen(kThreads, -1);
  bool inOrder = true;
  int total = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        dispatcher.runAsync(DispatcherPriority::Normal, [&, t, i] {
          // Order is promised per posting thread; how the eight threads interleave is left open.
          // Once false, the flag stays false.
          inOrder = inOrder && lastSeen[t] == i - 1;
          lastSeen[t] = i;
          ++total;
        });
    });
  }
  // Drain while they post, as the owner would.
  auto deadline = std::chrono::steady_clock::now() + 20s;
  // The deadline turns a lost item into a failed count instead of an endless loop.
  while (total < kThreads * kPerThread && std::chrono::steady_clock::now() < deadline) {
    dispatcher.waitForWork(10ms);
    dispatcher.drain();
  }
  // The posters must be joined before the locals they use go out of scope. The drain after it
  // picks up items posted after the loop gave up.
  for (auto& poster : posters) poster.join();
  dispatcher.drain();
  EXPECT_EQ(total, kThreads * kPerThread);
  EXPECT_TRUE(inOrder);
}

TEST(Dispatcher, WaitForWorkWakesWhenAnotherThreadPosts) {
  Dispatcher dispatcher("test");
  // With nothing queued the wait runs out and returns false.
  EXPECT_FALSE(dispatcher.waitForWork(1ms));
  std::thread poster([&] {
    std::this_thread::sleep_for(20ms);
    dispatcher.runAsync(DispatcherPriority::Normal, [] {});
  });
  // Ten seconds is just the upper limit; the post after about 20 ms should end the wait. If the
  // post came first, the queued item ends it at once.
  EXPECT_TRUE(dispatcher.waitForWork(10s));
  poster.join();
  EXPECT_EQ(dispatcher.drain(), 1u);
}

TEST(Dispatcher, PostingAfterShutdownIsRefusedAndLogged) {
  Dispatcher dispatcher("test dispatcher");
  bool ran = false;
  // Accepted before the shutdown but not yet run, so it must be dropped as well; both items set
  // the same flag.
  dispatcher.runAsync(DispatcherPriority::Normal, [&] { ran = true; });
  dispatcher.shutdown();
  // Starts after the shutdown, so the count covers just the message from the refused post.
  platform::ScopedDebugOutputCapture capture;
  EXPECT_FALSE(dispatcher.runAsync(DispatcherPriority::High, [&] { ran = true; }));
  EXPECT_EQ(capture.count("test dispatcher: work posted after shutdown"), 1u);
  dispatcher.drain();
  EXPECT_FALSE(ran);
}

TEST(Dispatcher, AnItemThatThrowsDoesNotStopTheDrain) {
  Dispatcher dispatcher("test");
  platform::ScopedDebugOutputCapture capture;
  bool secondRan = false;
  // Queued first at the same priority, so the throw happens before the second item has had its
  // turn. The exception must end in the log, not leave drain.
  dispatcher.runAsync(DispatcherPriority::Normal, [] { throw std::runtime_error("boom"); });
  dispatcher.runAsync(DispatcherPriority::Normal, [&] { secondRan = true; });
  dispatcher.drain();
  EXPECT_TRUE(secondRan);
  EXPECT_EQ(capture.count("boom"), 1u);
}

TEST(Dispatcher, ProcessWideInstancesExistFromTheStartAndAreOwnedByTheMainThread) {
  EXPECT_TRUE(platform::uiDispatcher().hasThreadAccess());
  EXPECT_NE(&platform::uiDispatcher(), &platform::gameThreadQueue());
  // Posting from another thread before anyone drains works.
  bool posted = false;
  std::thread([&] {
    posted = platform::gameThreadQueue().runAsync(DispatcherPriority::Normal, [] {});
  }).join();
  EXPECT_TRUE(posted);
  // Besides showing that this thread owns the queue, the drain leaves the process-wide instance
  // empty for the tests that follow.
  EXPECT_EQ(platform::gameThreadQueue().drain(), 1u);
}

// Counted from the start, the interval of 100 ms makes the first tick due at 100: nothing at 99,
// one tick at 100. The jump to 1100 gives a single tick and sets the next for 1200, so 1150 is
// quiet and 1200 brings the third.
TEST(DispatcherTimer, TicksOnTheManualClock) {
  platform::ScopedManualClock clock;
  Dispatcher dispatcher("test");
  platform::DispatcherTimer timer(dispatcher);
  int ticks = 0;
  timer.tick().add([&] { ++ticks; });
  timer.setInterval(100ms);
  timer.start();
  EXPECT_TRUE(timer.isEnabled());

  dispatcher.drain();
  EXPECT_EQ(ticks, 0);
  clock->advance(99ms);
  dispatcher.drain();
  EXPECT_EQ(ticks, 0);
  clock->advance(1ms);
  // With a zero time-out this asks without sleeping; a due timer counts as work although no item
  // is queued.
  EXPECT_TRUE(dispatcher.waitForWork(0ms));
  dispatcher.drain();
  EXPECT_EQ(ticks, 1);
  // A long pause gives one tick, not a burst, and the next one an interval later.
  clock->advance(1000ms);
  dispatcher.drain();
  EXPECT_EQ(ticks, 2);
  clock->advance(50ms);
  dispatcher.drain();
  EXPECT_EQ(ticks, 2);
  clock->advance(50ms);
  dispatcher.drain();
  EXPECT_EQ(ticks, 3);

  timer.stop();
  EXPECT_FALSE(timer.isEnabled());
  clock->advance(1000ms);
  dispatcher.drain();
  EXPECT_EQ(ticks, 3);
}

TEST(DispatcherTimer, TickMayStopItsOwnTimerAndWakesAWaitingOwner) {
  platform::ScopedManualClock clock;
  Dispatcher dispatcher("test");
  platform::DispatcherTimer timer(dispatcher);
  int ticks = 0;
  timer.tick().add([&] {
    ++ticks;
    // Stops the timer while its own tick is being raised, so it must not be armed again
    // afterwards; the 5000 ms advance below checks that.
    timer.stop();
  });
  timer.setInterval(1000ms);
  timer.start();

  std::thread advancer([&] {
    std::this_thread::sleep_for(20ms);
    clock->advance(1000ms);
  });
  // Works in either order: an advance during the wait wakes it, and one made before it leaves the
  // timer already due.
  EXPECT_TRUE(dispatcher.waitForWork(10s));
  advancer.join();
  dispatcher.drain();
  clock->advance(5000ms);
  dispatcher.drain();
  EXPECT_EQ(ticks, 1);
}

// Most frames drain an empty queue; that drain must still see what another
// thread posted before it, and timers that fell due with nothing queued.
TEST(Dispatcher, AnEmptyDrainStillRunsWorkPostedBeforeItAndDueTimers) {
  platform::ScopedManualClock clock;
  Dispatcher dispatcher("test");
  EXPECT_EQ(dispatcher.drain(), 0u);
  std::string ran;
  // The join makes sure the post is finished before drain looks, so the drain has no excuse to
  // miss it.
  std::thread([&] { dispatcher.runAsync(DispatcherPriority::Idle, [&] { ran += 'i'; }); }).join();
  EXPECT_EQ(dispatcher.drain(), 1u);
  EXPECT_EQ(dispatcher.drain(), 0u);
  EXPECT_EQ(ran, "i");

  platform::DispatcherTimer timer(dispatcher);
  timer.tick().add([&] { ran += 't'; });
  timer.setInterval(10ms);
  timer.start();
  clock->advance(10ms);
  EXPECT_EQ(dispatcher.drain(), 1u) << "a due timer ticks with nothing queued";
  timer.stop();
  clock->advance(10ms);
  EXPECT_EQ(dispatcher.drain(), 0u);

  dispatcher.runAsync(DispatcherPriority::Normal, [&] { ran += 'n'; });
  dispatcher.shutdown();
  // Reopening lets new posts in but does not bring back what the shutdown dropped: n never runs, l
  // does, and the string ends as "itl".
  dispatcher.reopen();
  EXPECT_EQ(dispatcher.drain(), 0u) << "shut down: the queued item was dropped";
  dispatcher.runAsync(DispatcherPriority::Low, [&] { ran += 'l'; });
  EXPECT_EQ(dispatcher.drain(), 1u);
  EXPECT_EQ(ran, "itl");
}

// The owner sleeps as long as its timer needs, on the real clock; a manual
// clock moving it due must wake it (on failure this waits an hour).
TEST(DispatcherTimer, AClockAdvanceWakesAnOwnerWaitingOnALongTimer) {
  platform::ScopedManualClock clock;
  Dispatcher dispatcher("test");
  platform::DispatcherTimer timer(dispatcher);
  timer.setInterval(std::chrono::hours(1));
  timer.start();
  std::thread advancer([&] {
    std::this_thread::sleep_for(20ms);
    clock->advance(std::chrono::hours(1));
  });
  EXPECT_TRUE(dispatcher.waitForWork(std::chrono::hours(2)));
  advancer.join();
  // No tick handler was added, yet the due timer still counts as one piece of work.
  EXPECT_EQ(dispatcher.drain(), 1u);
}
