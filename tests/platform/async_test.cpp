/*
 * Exercises chains of asynchronous steps. A source, a ready value or runOn starts a chain, and
 * then and onError attach steps bound to a context: the thread pool, a serial context or a
 * dispatcher. A value or an error travels from step to step. Dispatcher steps run while its thread
 * drains it, so most tests pump the dispatcher on their own thread before reading the result. The
 * last two tests shut down process-wide contexts and must reopen them, or later work would be
 * refused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Async.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "platform/WorkItem.h"

using namespace std::chrono_literals;
using platform::Async;
using platform::AsyncSource;
using platform::Dispatcher;
using platform::ErrorCode;
using platform::PlatformError;

namespace {

// Drains `dispatcher` on this thread until `async` is done (bounded).
template <class T>
bool pump(Dispatcher& dispatcher, const Async<T>& async) {
  // The steady clock keeps the limit correct if the wall time is changed. When it runs out the
  // result is false, so a stuck chain fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!async.isDone() && std::chrono::steady_clock::now() < deadline) {
    // The short wait lets the loop look at isDone again even if the chain finishes on another
    // thread without giving this dispatcher work.
    dispatcher.waitForWork(5ms);
    dispatcher.drain();
  }
  return async.isDone();
}

}  // namespace

TEST(Async, EachStepRunsOnceInItsNamedContext) {
  Dispatcher ui("ui");
  std::atomic<int> poolRuns{0};
  // Starts as true so that a pool step that never ran would fail the check below.
  std::atomic<bool> poolStepOnUiThread{true};
  std::thread::id uiThread = std::this_thread::get_id();
  // A plain int is enough because its step runs on this thread during pump; poolRuns is changed on
  // a pool thread and must be atomic.
  int uiRuns = 0;

  AsyncSource<int> source;
  auto chain = source.async()
                   .then(platform::threadPool(),
                         [&](int v) {
                           ++poolRuns;
                           poolStepOnUiThread = std::this_thread::get_id() == uiThread;
                           return std::to_string(v * 2);
                         })
                   .then(ui, [&](const std::string& text) {
                     ++uiRuns;
                     EXPECT_TRUE(ui.hasThreadAccess());
                     return text + "!";
                   });
  // Completing from a foreign thread does not run the steps there.
  std::thread([&] { source.complete(21); }).join();
  ASSERT_TRUE(pump(ui, chain));
  // 21 is doubled and turned into text on the pool, giving 42, and the ui step adds the
  // exclamation mark.
  EXPECT_EQ(chain.result().value(), "42!");
  EXPECT_EQ(poolRuns.load(), 1);
  EXPECT_FALSE(poolStepOnUiThread.load());
  EXPECT_EQ(uiRuns, 1);
}

TEST(Async, AReturnedAsyncIsFlattened) {
  Dispatcher ui("ui");
  AsyncSource<int> inner;
  auto chain = Async<int>::fromValue(1)
                   .then(ui, [&](int) { return inner.async(); })
                   .then(ui, [](int v) { return v + 1; });
  // This runs the first step, which returns an operation that is still open. The second step takes
  // a plain int, so it has to wait for 41 and then yields 42.
  ui.drain();
  EXPECT_FALSE(chain.isDone());  // waits for the inner operation
  inner.complete(41);
  ASSERT_TRUE(pump(ui, chain));
  EXPECT_EQ(chain.result().value(), 42);
}

TEST(Async, AnErrorSkipsToTheFirstHandler) {
  Dispatcher ui("ui");
  int skippedSteps = 0;
  std::string handled;
  auto chain = runOn(ui, []() -> int { throw PlatformError(ErrorCode::NotFound, "no save"); })
                   .then(ui, [&](int v) {
                     ++skippedSteps;
                     return v;
                   })
                   .then(ui, [&](int) { ++skippedSteps; })
                   .onError(ui, [&](const PlatformError& e) {
                     EXPECT_TRUE(ui.hasThreadAccess());
                     handled += e.message();
                   })
                   .onError(ui, [&](const PlatformError&) { handled += "twice"; });
  ASSERT_TRUE(pump(ui, chain));
  // The error passes over both value steps to the first handler. That handler settles it, so the
  // second one stays silent and the chain ends without an error.
  EXPECT_EQ(skippedSteps, 0);
  EXPECT_EQ(handled, "no save");
  EXPECT_TRUE(chain.result().ok());
}

TEST(Async, AHandlerMayStandInWithAValue) {
  Dispatcher ui("ui");
  // The handler's return value replaces the error, so the next step runs normally: 7 * 6 = 42.
  auto recovered = Async<int>::fromError(PlatformError(ErrorCode::Fail, "x"))
                       .onError(ui, [](const PlatformError&) { return 7; })
                       .then(ui, [](int v) { return v * 6; });
  ASSERT_TRUE(pump(ui, recovered));
  EXPECT_EQ(recovered.result().value(), 42);
}

TEST(Async, StepsOnASerialContextRunInOrderWithoutOverlap) {
  platform::SerialContext saves("saves");
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::string order;
  std::mutex orderMutex;
  std::vector<Async<void>> writes;
  for (char label : std::string("abcdef")) {
    // The label is captured by value because each step runs after the loop may have moved on.
    writes.push_back(Async<void>::completed().then(saves, [&, label] {
      // fetch_add returns the count before the increment, so anything but 0 means another step is
      // still inside. The sleep below widens the window in which an overlap would be seen.
      if (inside.fetch_add(1) != 0) overlapped = true;
      std::this_thread::sleep_for(1ms);
      {
        // Keeps the string intact even if steps do overlap, so the test reports a failure rather
        // than corrupting it.
        std::lock_guard lock(orderMutex);
        order += label;
      }
      inside.fetch_sub(1);
    }));
  }
  for (auto& write : writes) ASSERT_TRUE(write.waitFor(10s));
  EXPECT_FALSE(overlapped.load());
  EXPECT_EQ(order, "abcdef");
}

TEST(Async, AnUnhandledErrorIsLoggedOnce) {
  platform::ScopedDebugOutputCapture capture;
  Dispatcher ui("ui");
  {
    auto chain = Async<int>::fromError(PlatformError(ErrorCode::Io, "write failed"))
                     .then(ui, [](int v) { return v; })
                     .then(ui, [](int) {});
    ASSERT_TRUE(pump(ui, chain));
  }
  // Counted after the chain has left its scope, so a report made when the chain is dropped is
  // included. Two steps pass the error along, yet it appears once.
  EXPECT_EQ(capture.count("write failed"), 1u);

  // A handled one is not logged at all.
  {
    auto chain = Async<int>::fromError(PlatformError(ErrorCode::Io, "handled failure"))
                     .onError(ui, [](const PlatformError&) {});
    ASSERT_TRUE(pump(ui, chain));
  }
  EXPECT_EQ(capture.count("handled failure"), 0u);
}

TEST(Async, CompletesExactlyOnce) {
  AsyncSource<int> source;
  // The first completion wins. Later calls, whether a value or an error, return false and leave
  // the value at 1.
  EXPECT_TRUE(source.complete(1));
  EXPECT_FALSE(source.complete(2));
  EXPECT_FALSE(source.fail(PlatformError(ErrorCode::Fail, "late")));
  EXPECT_EQ(source.async().result().value(), 1);
}

TEST(Async, AnAbandonedSourceFailsInsteadOfHanging) {
  Async<int> orphan = [] {
    // The source dies when the lambda returns, leaving nobody to complete the operation. It must
    // then be finished with an error at once, without pumping.
    AsyncSource<int> source;
    return source.async();
  }();
  ASSERT_TRUE(orphan.isDone());
  EXPECT_FALSE(orphan.result().ok());
}

TEST(Async, ThrowingStepBecomesTheChainsError) {
  Dispatcher ui("ui");
  auto chain = Async<void>::completed().then(ui, [] { throw std::runtime_error("parse error"); });
  ASSERT_TRUE(pump(ui, chain));
  ASSERT_FALSE(chain.result().ok());
  // An ordinary exception is turned into the chain's error, with its what() text as the message.
  EXPECT_EQ(chain.result().error().message(), "parse error");
}

TEST(Async, ShutdownWaitsForPendingWorkAndChains) {
  std::atomic<bool> saved{false};
  std::atomic<bool> delivered{false};
  auto& ui = platform::uiDispatcher();
  auto save = platform::runOn(platform::threadPool(), [&] {
                std::this_thread::sleep_for(50ms);
                saved = true;
              }).then(ui, [&] { delivered = true; });
  // The final step runs on the UI dispatcher, which shutdown drains because
  // this thread owns it.
  EXPECT_TRUE(platform::shutdown(10s));
  // Nothing pumps here: shutdown itself waits for the pool step and then runs the ui step that
  // follows it.
  EXPECT_TRUE(saved.load());
  EXPECT_TRUE(delivered.load());

  platform::ScopedDebugOutputCapture capture;
  EXPECT_FALSE(ui.runAsync(platform::DispatcherPriority::Normal, [] {}));
  EXPECT_FALSE(platform::threadPool().post([] {}));
  // One message from the dispatcher and one from the pool, each for the work it refused.
  EXPECT_EQ(capture.count("after shutdown"), 2u);
  platform::reopenAfterShutdownForTesting();
  EXPECT_TRUE(ui.runAsync(platform::DispatcherPriority::Normal, [] {}));
  // Runs the empty task just queued, so it is not left behind for a later test.
  ui.drain();
}

TEST(Async, ShutdownGivesUpAfterItsTimeout) {
  std::atomic<bool> release{false};
  auto stuck = platform::runWorkItem([&] {
    while (!release.load()) std::this_thread::sleep_for(1ms);
  });
  EXPECT_FALSE(platform::shutdown(30ms));
  // Must come before the wait, or the item would never end. The wait in turn must finish before
  // this function returns, because the item refers to the local flag.
  release = true;
  stuck.wait();
  platform::reopenAfterShutdownForTesting();
}
